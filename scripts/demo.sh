#!/usr/bin/env bash
# Builds the modules and renders a short demo with each effect into an output folder
# (default out/demo), as BMP frames with a PNG of each for quick viewing; the Panoglide
# show also natively, with ffmpeg and the frei0r plug-in.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=$(realpath -m "${1:-out/demo}")
source scripts/win32-session.sh
modules=build/win32/modules
winpath() { winepath -w "$1" 2>/dev/null; }
topng() { for f in "$@"; do /usr/bin/convert "$f" "${f%.*}.png"; done; }

rm -rf "$out"
mkdir -p "$out"

# Plateon: a half-transparent badge with a soft edge over the test pattern, fading in.
mkdir -p "$out/plateon"
/usr/bin/convert -size 320x200 xc:none \
  -fill '#1565c0e0' -draw 'roundrectangle 4,4 315,195 36,36' \
  -fill '#ffffffff' -font Liberation-Sans-Bold -pointsize 64 -gravity center -annotate +0-10 'Plateon' \
  -fill '#ffd54fff' -pointsize 24 -annotate +0+52 'picture overlay' \
  "$out/plateon/badge.png"
for step in 0 1 2 3 4; do
  opacity=$((20 + step * 20))
  fexhost record "$modules/Plateon.fex" --set "path=$(winpath "$out/plateon/badge.png")" \
    --set placement=190,140,350,230 --set "opacity=$opacity" --out "$out/plateon/opacity$opacity.rec"
  fexhost render "$modules/Plateon.fex" --record "$out/plateon/opacity$opacity.rec" --input pattern \
    --size 720x480 --frames "$step" --out "$out/plateon/frame_%04d.bmp"
done
topng "$out"/plateon/frame_*.bmp

# Keyloom: a clip of a test card moving over key green, keyed over the test pattern. Cinepak,
# which Video for Windows reads frame-exactly in any order.
mkdir -p "$out/keyloom"
ffmpeg -loglevel error -y -f lavfi -i "color=c=0x00c800:s=320x240:r=25:d=4" \
  -f lavfi -i "testsrc2=s=128x96:r=25:d=4" \
  -filter_complex "[0][1]overlay=x='16+t*40':y='72+56*sin(t*2.5)'" -c:v cinepak "$out/keyloom/clip.avi"
fexhost record "$modules/Keyloom.fex" --set "path=$(winpath "$out/keyloom/clip.avi")" --set kind=1 \
  --set placement=30,20,330,220 --set key=0,200,0 --set tolerance=30 --set smoothing=20 \
  --set transparency=100 --set loop=1 --out "$out/keyloom/keyed.rec"
fexhost render "$modules/Keyloom.fex" --record "$out/keyloom/keyed.rec" --input pattern --size 720x480 \
  --rate 25/1 --frames 0-49 --out "$out/keyloom/keyed.avi"
for f in 0 25 49; do
  fexhost render "$modules/Keyloom.fex" --record "$out/keyloom/keyed.rec" --input pattern --size 720x480 \
    --rate 25/1 --frames $f --out "$out/keyloom/frame_%04d.bmp"
done
topng "$out"/keyloom/frame_*.bmp

# Panoglide: a show of five keys panning, zooming and turning over a generated picture,
# rendered as an AVI and a few stills.
mkdir -p "$out/panoglide"
/usr/bin/convert -size 1600x1200 gradient:'#0d47a1'-'#80deea' \
  -fill '#ffca28' -draw 'circle 420,380 420,180' \
  -fill '#e53935' -draw 'rectangle 950,620 1400,1000' \
  -fill '#43a047' -draw 'polygon 200,1100 600,700 1000,1100' \
  -fill white -font Liberation-Sans-Bold -pointsize 120 -gravity north -annotate +0+60 'Panoglide' \
  -type TrueColor "BMP3:$out/panoglide/picture.bmp"
frames=125
python3 scripts/make-demo-show.py "$(winpath "$out/panoglide/picture.bmp")" 1600 1200 $frames "$out/panoglide/show.pgx"
fexhost render "$modules/Panoglide.fex" --record "$out/panoglide/show.pgx" --size 720x480 --bits 32 \
  --rate 25/1 --duration $frames --frames "0-$((frames - 1))" --out "$out/panoglide/show.avi"
for f in 0 37 75 100; do
  fexhost render "$modules/Panoglide.fex" --record "$out/panoglide/show.pgx" --size 720x480 --bits 32 \
    --rate 25/1 --duration $frames --frames $f --out "$out/panoglide/frame_%04d.bmp"
done
topng "$out"/panoglide/frame_*.bmp

# The same show natively, without Wine: ffmpeg with the frei0r plug-in of the frei0r tree.
cmake --preset frei0r >/dev/null
cmake --build --preset frei0r -j "$jobs" --target frei0r_plugins >/dev/null
codec=(-c:v libx264 -pix_fmt yuv420p)
[[ $(ffmpeg -hide_banner -encoders 2>/dev/null) == *libx264* ]] || codec=(-c:v mpeg4 -q:v 2)
native=(env "FREI0R_PATH=$root/build/frei0r/frei0r-1" ffmpeg -hide_banner -loglevel error -nostdin -y
  -f lavfi -i "frei0r_src=size=720x480:framerate=25:filter_name=panoglide:filter_params=$out/panoglide/show.pgx|25|n|n"
  -frames:v $frames "${codec[@]}" "$out/panoglide/show.mp4")
echo "Native render: $(printf '%q ' "${native[@]}")"
"${native[@]}"

echo "Demo frames:"
for d in "$out"/*/; do echo "  $d  ($(ls "$d" | grep -c '^frame_.*\.png$') frames as PNG)"; done
echo "  $out/keyloom/keyed.avi  (two seconds of the keyed clip, uncompressed AVI)"
echo "  $out/panoglide/show.avi  (the whole show, uncompressed AVI)"
echo "  $out/panoglide/show.mp4  (the whole show rendered natively by ffmpeg with the frei0r plug-in)"
