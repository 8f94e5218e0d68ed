#!/usr/bin/env bash
# Speed of the native plateon and keyloom plug-ins inside ffmpeg beside ffmpeg's own filters
# doing the same composition (overlay; chromakey and overlay), single-threaded on both sides.
# Each row runs one ffmpeg process for N frames and one for 2N and takes the difference, so
# start-up, the picture's decoding and scaling and the first frames do not count.
#   scripts/bench-frei0r-filters.sh [FRAMES]   (N, default 200)
# scripts/bench-frei0r.sh sources it for the row functions (bench_plateon SIZE,
# bench_keyloom SIZE), which need $frames, $work (a scratch folder) and FREI0R_PATH, and
# prints their rows in its table, timed by CPU time.
set -euo pipefail

# Seconds ffmpeg takes for `count` frames of a grey main input through `graph`, by its own
# -benchmark real time; the shortest of three runs, as other work on the machine only ever
# adds time. A -filter_complex graph takes its thread count from -filter_complex_threads.
frei0r_bench_seconds() {
  local size=$1 count=$2 graph=$3; shift 3
  for _ in 1 2 3; do
    ffmpeg -hide_banner -nostdin -benchmark -threads 1 -filter_threads 1 -filter_complex_threads 1 \
      -f lavfi -i "color=c=0x808080:s=$size:r=25,format=bgra" "$@" \
      -filter_complex "$graph" -frames:v "$count" -f null - 2>&1 |
      sed -n 's/.*rtime=\([0-9.]*\)s.*/\1/p' | tail -n 1
  done | sort -g | head -n 1
}
# Steady-state frames per second: N frames' worth of the time between N and 2N.
frei0r_bench_fps() {
  local size=$1 graph=$2; shift 2
  local t1 t2
  t1=$(frei0r_bench_seconds "$size" "$frames" "$graph" "$@")
  t2=$(frei0r_bench_seconds "$size" "$((2 * frames))" "$graph" "$@")
  awk -v n="$frames" -v a="$t1" -v b="$t2" 'BEGIN { d = b - a; if (d <= 0) d = 1e-9; printf "%.1f", n / d }'
}
frei0r_bench_row() {
  awk -v n="$1" -v a="$2" -v b="$3" -v g="$4" \
    'BEGIN { printf "%-30s %10.1f %10.1f %8.2fx  (goal %sx)\n", n, a, b, a / b, g }'
}

# Plateon: a 320 x 200 picture with alpha over most of the frame at opacity 50.
bench_plateon() {
  local size=$1 w=${1%x*} h=${1#*x}
  [ -f "$work/badge.png" ] || /usr/bin/convert -size 320x200 xc:none -fill '#1565c0e0' \
    -draw 'roundrectangle 4,4 315,195 36,36' -fill white -draw 'circle 160,100 160,40' "$work/badge.png"
  local x=$((20 * w / 360)) y=$((20 * h / 240)) pw=$((320 * w / 360)) ph=$((200 * h / 240))
  local ours theirs
  ours=$(cd "$work" && frei0r_bench_fps "$size" \
    "[0:v]frei0r=plateon:badge.png|$(awk -v a=$x -v b=$w 'BEGIN{print a/b}')|$(awk -v a=$y -v b=$h 'BEGIN{print a/b}')|$(awk -v a=$((x + pw)) -v b=$w 'BEGIN{print a/b}')|$(awk -v a=$((y + ph)) -v b=$h 'BEGIN{print a/b}')|0.5")
  theirs=$(cd "$work" && frei0r_bench_fps "$size" \
    "[1:v]scale=$pw:$ph,format=bgra,colorchannelmixer=aa=0.5[o];[0:v][o]overlay=$x:$y:format=rgb" -i badge.png)
  frei0r_bench_row "plateon $size" "$ours" "$theirs" 2
}

# Keyloom: an uncompressed 720 x 480 clip of 30 frames, looping, key green with tolerance 10
# and smoothing 20, over most of the frame; ffmpeg keys and overlays the same clip.
bench_keyloom() {
  local size=$1 w=${1%x*} h=${1#*x}
  # Key green below a red band, a moving test picture crossing the middle.
  [ -f "$work/clip.avi" ] || ffmpeg -v error -nostdin -y \
    -f lavfi -i "color=c=0x00C800:s=720x480:r=25:d=1.2,drawbox=x=0:y=0:w=720:h=160:color=0xDC2828:t=fill" \
    -f lavfi -i "testsrc2=s=160x160:r=25:d=1.2" -filter_complex "[0:v][1:v]overlay=x='mod(t*400,560)':y=160" \
    -c:v rawvideo -pix_fmt bgr24 "$work/clip.avi"
  local x=$((10 * w / 360)) y=$((10 * h / 240)) pw=$((340 * w / 360)) ph=$((220 * h / 240))
  local ours theirs
  ours=$(cd "$work" && frei0r_bench_fps "$size" \
    "[0:v]frei0r=keyloom:clip.avi|$(awk -v a=$x -v b=$w 'BEGIN{print a/b}')|$(awk -v a=$y -v b=$h 'BEGIN{print a/b}')|$(awk -v a=$((x + pw)) -v b=$w 'BEGIN{print a/b}')|$(awk -v a=$((y + ph)) -v b=$h 'BEGIN{print a/b}')|0/0.784/0|0.1|1|0.2|y|n")
  theirs=$(cd "$work" && frei0r_bench_fps "$size" \
    "[1:v]scale=$pw:$ph,format=rgba,chromakey=0x00C800:0.06:0.08[o];[0:v][o]overlay=$x:$y:format=rgb" \
    -stream_loop -1 -i clip.avi)
  frei0r_bench_row "keyloom $size" "$ours" "$theirs" 1
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  cd "$(dirname "$0")/.."
  frames=${1:-200}
  cmake --preset frei0r >/dev/null
  cmake --build --preset frei0r -j 3 --target plateon keyloom >/dev/null
  export FREI0R_PATH=$PWD/build/frei0r/frei0r-1
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  echo "steady state over $frames frames (the difference of $frames and $((2 * frames)))"
  printf '%-30s %10s %10s %9s\n' case plug-in ffmpeg ratio
  for size in 720x480 1920x1080; do bench_plateon "$size"; done
  for size in 720x480 1920x1080; do bench_keyloom "$size"; done
fi
