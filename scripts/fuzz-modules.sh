#!/usr/bin/env bash
# Fuzzes a real effect module under Wine: mutated records, pictures and clips rendered,
# 3 frames a run, through `fexhost render` and build/win32/modules/MODULE.fex, in JOBS Wine
# prefixes at once (one wineserver each).
#   scripts/fuzz-modules.sh MODULE SECONDS [JOBS]      MODULE: keyloom, plateon or panoglide
# A run that crashes (an exit other than 0, or 1 with fexhost's own message; a Wine
# exception; "wine: Unhandled") or does not finish within NODERA_FUZZ_TIMEOUT seconds
# (default 10) is saved with its input files and command line in
# out/module-fuzz/MODULE/crash-N/ or timeout-N/ (see repro.sh and info.txt there; the folder
# is emptied first), at most NODERA_FUZZ_KEEP (10) of each kind of fault. Ends with
# a summary; exits 1 when anything was found. NODERA_FUZZ_SEED fixes the cases' seeds.
# Wine prefixes: build/module-fuzz/MODULE/wine-prefix-N (about 600 MB each, kept for reuse).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
module=${1:?usage: fuzz-modules.sh keyloom|plateon|panoglide SECONDS [JOBS]}
seconds=${2:?usage: fuzz-modules.sh MODULE SECONDS [JOBS]}
module=${module,,}
case "$module" in keyloom|plateon|panoglide) ;; *) echo "fuzz-modules.sh: unknown module '$1'" >&2; exit 2;; esac
jobs=${3:-4}

scripts/install-deps.sh >/dev/null
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j 4 >/dev/null

work="$root/build/module-fuzz/$module"
seeds="$work/seeds"
mkdir -p "$work"

# Seeds: the tests' fixtures and small files made here with ffmpeg and ImageMagick, again
# whenever this script changes.
stamp=$(sha1sum scripts/fuzz-modules.sh | cut -c1-40)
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

# One prefix and wineserver per job, made in parallel.
pids=()
for ((j = 0; j < jobs; j++)); do
  scripts/wine-prefix.sh "$work/wine-prefix-$j" &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done

exec python3 scripts/fuzz_modules.py "$module" "$seconds" "$jobs" "$seeds" "$work" "$root/out/module-fuzz/$module"
