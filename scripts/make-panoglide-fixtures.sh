#!/usr/bin/env bash
# Makes the pictures Panoglide's reader tests open through the system's imaging component
# (PNG, GIF, compressed and unusual TIFF, run-length and low-depth BMP, run-length Targa),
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
"$im" "${opaque[@]}" -type Palette -compress RLE "BMP3:$out/rle8.bmp"
"$im" "${opaque[@]}" -colors 8 -depth 4 -type Palette "BMP3:$out/four.bmp"
"$im" "${opaque[@]}" -threshold 50% -type Bilevel "BMP3:$out/mono.bmp"
"$im" "${clear[@]}" "BMP:$out/bitfields.bmp"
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

for f in "$out"/*.png "$out"/*.gif "$out"/*.tif "$out"/*.bmp "$out"/*.tga; do
  case "${f##*/}" in
    wide.png) ;;
    rle-bottom-up.tga) "$im" "${opaque[@]}" -alpha on -channel A -evaluate set 100% +channel "bgra:${f%.*}.bgra" ;;
    *) "$im" "$f[0]" -depth 8 "bgra:${f%.*}.bgra" ;;
  esac
done
