#!/usr/bin/env bash
# Makes the seeds of the module and plug-in fuzzing (scripts/fuzz-modules.sh,
# scripts/fuzz-frei0r.sh): the tests' fixtures and small files made with ffmpeg and
# ImageMagick, in SEED_DIR, again whenever this script changes.
#   scripts/fuzz-seeds.sh keyloom|plateon|panoglide SEED_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
module=${1:?usage: fuzz-seeds.sh MODULE SEED_DIR}
seeds=${2:?usage: fuzz-seeds.sh MODULE SEED_DIR}
mkdir -p "$(dirname "$seeds")"
stamp=$(sha1sum scripts/fuzz-seeds.sh | cut -c1-40)
if [ "$(cat "$seeds/.ready" 2>/dev/null)" != "$stamp" ]; then
  rm -rf "$seeds"
  mkdir -p "$seeds"
  im=/usr/bin/convert
  ff() { ffmpeg -loglevel error -y "$@"; }
  case "$module" in
  keyloom)
    cp tests/keyloom/fixtures/*.avi tests/keyloom/fixtures/*.mpg "$seeds/"
    rm -f "$seeds/not-a-movie.avi" "$seeds/empty.mpg"
    src=(-f lavfi -i "testsrc2=s=48x32:r=25:d=0.4")
    ff "${src[@]}" -c:v rawvideo -pix_fmt bgr24 "$seeds/ff-raw-48x32.avi"
    ff "${src[@]}" -c:v cinepak "$seeds/ff-cinepak-48x32.avi"
    ff "${src[@]}" -c:v msvideo1 "$seeds/ff-msvideo1-48x32.avi"
    ff "${src[@]}" -c:v mjpeg -q:v 5 "$seeds/ff-mjpeg-48x32.avi"
    ff "${src[@]}" -c:v mpeg1video -g 4 -bf 2 -f mpeg "$seeds/ff-mpeg1-bframes-48x32.mpg"
    ff "${src[@]}" -c:v mpeg1video -g 1 -f mpeg1video "$seeds/ff-mpeg1-es-48x32.m1v"
    ;;
  plateon)
    cp tests/plateon/fixtures/*.png "$seeds/"
    rm -f "$seeds/not-a-picture.png"
    pic=(-size 40x30 gradient:'#d02020'-'#2040e0' -fill '#30c030' -draw 'rectangle 5,5 20,20')
    $im "${pic[@]}" "PNG24:$seeds/rgb-40x30.png"
    $im "${pic[@]}" -alpha set -channel A -evaluate set 60% +channel "PNG32:$seeds/rgba-40x30.png"
    $im "${pic[@]}" -colors 16 "PNG8:$seeds/palette-40x30.png"
    $im "${pic[@]}" -colorspace Gray "$seeds/grey-40x30.png"
    $im "${pic[@]}" -depth 16 "PNG48:$seeds/deep-40x30.png"
    $im "${pic[@]}" -interlace PNG "PNG24:$seeds/interlaced-40x30.png"
    $im "${pic[@]}" -type TrueColor "BMP3:$seeds/rgb-40x30.bmp"
    $im "${pic[@]}" -colors 16 -type Palette "BMP3:$seeds/palette-40x30.bmp"
    $im "${pic[@]}" -colors 16 -type Palette "BMP:$seeds/palette-v5-40x30.bmp"
    $im "${pic[@]}" -alpha set "BMP:$seeds/rgba-v5-40x30.bmp"
    $im "${pic[@]}" "$seeds/plain-40x30.gif"
    $im "${pic[@]}" -transparent '#30c030' "$seeds/transparent-40x30.gif"
    $im -delay 10 "${pic[@]}" \( -size 40x30 xc:navy \) "$seeds/animated-40x30.gif"
    $im "${pic[@]}" -quality 80 "$seeds/baseline-40x30.jpg"
    $im "${pic[@]}" -interlace JPEG "$seeds/progressive-40x30.jpg"
    $im "${pic[@]}" -colorspace Gray "$seeds/grey-40x30.jpg"
    ;;
  panoglide)
    for f in tests/panoglide/fixtures/*.jpg; do
      cp "$f" "$seeds/fixture-$(/usr/bin/identify -format '%wx%h' "$f")-$(basename "$f")"
    done
    pic=(-size 48x36 gradient:'#d02020'-'#2040e0' -fill '#30c030' -draw 'rectangle 5,5 20,20')
    $im "${pic[@]}" -type TrueColor "BMP3:$seeds/rgb-48x36.bmp"
    $im "${pic[@]}" -colors 16 -type Palette "BMP3:$seeds/palette-48x36.bmp"
    $im "${pic[@]}" -colors 16 -type Palette "BMP:$seeds/palette-v5-48x36.bmp"
    $im "${pic[@]}" -alpha set "BMP:$seeds/rgba-v5-48x36.bmp"
    $im "${pic[@]}" -type TrueColor "$seeds/rgb-48x36.tga"
    $im "${pic[@]}" -alpha set "$seeds/rgba-48x36.tga"
    $im "${pic[@]}" -compress RLE "$seeds/rle-48x36.tga"
    $im "${pic[@]}" -colorspace Gray "$seeds/grey-48x36.tga"
    $im -size 40x8191 gradient:red-blue -type TrueColor "$seeds/tall-40x8191.tga"
    $im "${pic[@]}" -compress None "$seeds/rgb-48x36.tif"
    $im "${pic[@]}" -compress LZW "$seeds/lzw-48x36.tif"
    $im "${pic[@]}" -compress None -define tiff:rows-per-strip=5 "$seeds/strips-48x36.tif"
    $im "${pic[@]}" -compress None -endian MSB "$seeds/motorola-48x36.tif"
    $im "${pic[@]}" -compress None -colorspace Gray "$seeds/grey-48x36.tif"
    $im "${pic[@]}" -compress None -colors 16 -type Palette "$seeds/palette-48x36.tif"
    $im "${pic[@]}" -compress None "$seeds/raw-48x36.psd"
    $im "${pic[@]}" -compress RLE "$seeds/rle-48x36.psd"
    $im "${pic[@]}" -compress None -colorspace Gray "$seeds/grey-48x36.psd"
    $im "${pic[@]}" -quality 80 "$seeds/baseline-48x36.jpg"
    $im "${pic[@]}" -interlace JPEG "$seeds/progressive-48x36.jpg"
    $im "${pic[@]}" -colorspace Gray "$seeds/grey-48x36.jpg"
    ;;
  esac
  echo "$stamp" >"$seeds/.ready"
fi
