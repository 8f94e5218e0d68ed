#!/usr/bin/env bash
# Makes the pictures Panoglide's reader tests open beyond its built-in readers (PNG, GIF,
# compressed and unusual TIFF, run-length and low-depth BMP, run-length Targa, CMYK
# Photoshop),
# into tests/panoglide/fixtures/decoded, each beside ImageMagick's own decode of it as raw
# 8-bit blue, green, red, alpha rows from the top line (NAME.bgra). Run again only to change
# them; the files are committed.
#
# Every picture is the same 9 x 6 pattern (an odd width, so rows need padding) of six 3 x 3
# blocks, top row red, green, blue, bottom row yellow, white, dark blue-grey; where a file
# keeps alpha, the columns of blocks are opaque, 160 and 64.
set -euo pipefail
out=${1:-"$(cd "$(dirname "$0")/.." && pwd)/tests/panoglide/fixtures/decoded"}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
im=/usr/bin/convert

python3 - "$tmp/pattern.rgba" <<'PY'
import sys
colours = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (255, 255, 255), (32, 64, 96)]
alphas = [255, 160, 64]
data = bytearray()
for y in range(6):
    for x in range(9):
        data += bytes(colours[(y // 3) * 3 + x // 3]) + bytes([alphas[x // 3]])
open(sys.argv[1], "wb").write(data)
PY
rgba=(-size 9x6 -depth 8 "rgba:$tmp/pattern.rgba")
opaque=("${rgba[@]}" -alpha off)
clear=("${rgba[@]}" -alpha on)

# No compression, no alpha, nothing but what ImageMagick writes by default unless named.
"$im" "${opaque[@]}" "PNG24:$out/rgb.png"
"$im" "${clear[@]}" "PNG32:$out/rgba.png"
"$im" "${opaque[@]}" "PNG8:$out/palette.png"
"$im" "${opaque[@]}" -colorspace Gray "PNG:$out/grey.png"
"$im" "${opaque[@]}" -depth 16 "PNG48:$out/deep.png"
"$im" "${opaque[@]}" "GIF:$out/plain.gif"
"$im" "${clear[@]}" -channel A -threshold 50% +channel "GIF:$out/transparent.gif"
"$im" "${opaque[@]}" -compress lzw "TIFF:$out/lzw.tif"
"$im" "${opaque[@]}" -compress zip "TIFF:$out/deflate.tif"
"$im" "${opaque[@]}" -compress rle "TIFF:$out/packbits.tif"
"$im" "${opaque[@]}" -compress jpeg -quality 95 "TIFF:$out/jpeg.tif"
"$im" "${opaque[@]}" -compress none -type Palette -define tiff:bits-per-sample=8 -depth 8 "TIFF:$out/palette.tif"
"$im" "${opaque[@]}" -compress none -colorspace Gray -define quantum:polarity=min-is-white "TIFF:$out/min-is-white.tif"
"$im" "${clear[@]}" -compress none -define tiff:alpha=associated "TIFF:$out/premultiplied.tif"
"$im" "${opaque[@]}" -compress none -depth 16 "TIFF:$out/sixteen.tif"
"$im" "${opaque[@]}" -compress none -threshold 50% -monochrome -depth 1 "TIFF:$out/bilevel.tif"
"$im" "${opaque[@]}" -compress none -interlace plane "TIFF:$out/planar.tif"
# The same files with their directory first, ahead of the pixels (ImageMagick writes it
# after them), so that a file cut short keeps its tags and loses pixel data.
python3 - "$out" lzw deflate packbits sixteen <<'PY'
import os, struct, sys
sizes = {1: 1, 2: 1, 3: 2, 4: 4, 5: 8, 6: 1, 7: 1, 8: 2, 9: 4, 10: 8, 11: 4, 12: 8}
out = sys.argv[1]
for name in sys.argv[2:]:
    data = open(os.path.join(out, name + ".tif"), "rb").read()
    assert data[:4] == b"II*\0"
    at = struct.unpack_from("<I", data, 4)[0]
    count = struct.unpack_from("<H", data, at)[0]
    entries = [list(struct.unpack_from("<HHII", data, at + 2 + 12 * i)) for i in range(count)]
    def values(e):
        n = sizes[e[1]] * e[2]
        return data[e[3]:e[3] + n] if n > 4 else None
    def ints(tag):
        e = next(e for e in entries if e[0] == tag)
        if e[2] == 1:
            return [e[3] & 0xFFFF if e[1] == 3 else e[3]]
        form = "<%d%s" % (e[2], "H" if e[1] == 3 else "I")
        return list(struct.unpack_from(form, data, e[3]))
    offsets, counts = ints(273), ints(279)
    head = 8 + 2 + 12 * count + 4
    blobs = bytearray()
    for e in entries:
        v = values(e)
        if v is not None and e[0] != 273:
            e[3] = head + len(blobs)
            blobs += v + (b"\0" if len(v) % 2 else b"")
    strip_table_at = head + len(blobs)
    strips_at = strip_table_at + 4 * len(offsets)
    pixels = bytearray()
    new_offsets = []
    for o, n in zip(offsets, counts):
        new_offsets.append(strips_at + len(pixels))
        pixels += data[o:o + n]
    for e in entries:
        if e[0] == 273:
            e[1] = 4
            e[3] = new_offsets[0] if len(offsets) == 1 else strip_table_at
    body = bytearray(b"II*\0" + struct.pack("<I", 8) + struct.pack("<H", count))
    for e in entries:
        body += struct.pack("<HHII", *e)
    body += struct.pack("<I", 0) + blobs
    body += b"".join(struct.pack("<I", o) for o in new_offsets) if len(offsets) > 1 else b"\0" * 4
    body += pixels
    open(os.path.join(out, name + "-directory-first.tif"), "wb").write(body)
PY
"$im" "${opaque[@]}" -type Palette -compress RLE "BMP3:$out/rle8.bmp"
"$im" "${opaque[@]}" -colors 8 -depth 4 -type Palette "BMP3:$out/four.bmp"
"$im" "${opaque[@]}" -threshold 50% -type Bilevel "BMP3:$out/mono.bmp"
"$im" "${clear[@]}" "BMP:$out/bitfields.bmp"
"$im" "${opaque[@]}" -colorspace CMYK "PSD:$out/cmyk.psd"
"$im" "${opaque[@]}" -colorspace CMYK -compress RLE "PSD:$out/cmyk-packbits.psd"
# Run-length Targa files come from ffmpeg (top line first, as its origin bit says):
# ImageMagick 6 writes and reads Targa rows in the opposite order to the one the origin bit
# gives, but decodes these correctly.
targa() { ffmpeg -v error -f rawvideo -pix_fmt rgba -s 9x6 -i "$tmp/pattern.rgba" -c:v targa -pix_fmt "$1" -y "$out/$2"; }
targa bgr24 rle.tga
targa bgra rle-alpha.tga
targa gray rle-grey.tga
targa pal8 rle-mapped.tga
# Bottom line first (origin bit clear), written here: one run a block row. Its decode is the
# pattern itself.
python3 - "$tmp/pattern.rgba" "$out/rle-bottom-up.tga" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
out = bytearray(struct.pack("<BBBHHBHHHHBB", 0, 0, 10, 0, 0, 0, 0, 0, 9, 6, 24, 0))
for y in reversed(range(6)):
    for block in range(3):
        r, g, b, a = data[(y * 9 + block * 3) * 4:(y * 9 + block * 3) * 4 + 4]
        out += bytes([0x80 | 2, b, g, r])
open(sys.argv[2], "wb").write(out)
PY
# One column wider than a picture may be (no decode beside it).
"$im" -size 8193x1 xc:red "PNG24:$out/wide.png"

for f in "$out"/*.png "$out"/*.gif "$out"/*.tif "$out"/*.bmp "$out"/*.tga "$out"/*.psd; do
  case "${f##*/}" in
    wide.png) ;;
    rle-bottom-up.tga) "$im" "${opaque[@]}" -alpha on -channel A -evaluate set 100% +channel "bgra:${f%.*}.bgra" ;;
    *) "$im" "$f[0]" -depth 8 "bgra:${f%.*}.bgra" ;;
  esac
done
