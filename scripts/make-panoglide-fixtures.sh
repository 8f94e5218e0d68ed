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
"$im" "${opaque[@]}" -compress RLE "TGA:$out/rle.tga"
"$im" "${clear[@]}" -compress RLE "TGA:$out/rle-alpha.tga"
"$im" "${opaque[@]}" -colorspace Gray -compress RLE "TGA:$out/rle-grey.tga"
"$im" "${opaque[@]}" -type Palette -compress RLE "TGA:$out/rle-mapped.tga"

for f in "$out"/*.png "$out"/*.gif "$out"/*.tif "$out"/*.bmp "$out"/*.tga; do
  "$im" "$f[0]" -depth 8 "bgra:${f%.*}.bgra"
done
