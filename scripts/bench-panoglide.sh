#!/usr/bin/env bash
# Panoglide's show frames beside ffmpeg's zoompan making frames of the same sizes from the
# same 4000 x 3000 picture, in one run: a pan-and-zoom path (the box filter) and the same
# path with rotation (the rotating sampler), on one render thread and on two. Prints
# frames per second and ratios.
#   scripts/bench-panoglide.sh [FRAMES]   (frames timed per case, default 100)
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-100}
scripts/install-deps.sh
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs" --target panoglide_render_bench >/dev/null

prefix=build/win32/wine-prefix
scripts/wine-prefix.sh "$prefix"
export NODERA_WINEPREFIX=$(realpath -m "$prefix")
source scripts/wine-env.sh
work=$(mktemp -d)
trap 'rm -rf "$work"; scripts/wine-prefix.sh "$prefix" --kill >/dev/null 2>&1' EXIT

# The picture: a 24-bit BMP, which both sides read.
ffmpeg -hide_banner -loglevel error -nostdin -f lavfi -i "mandelbrot=s=4000x3000:end_pts=1" \
  -frames:v 1 -pix_fmt bgr24 -y "$work/picture.bmp"
picture=$(winepath -w "$work/picture.bmp")

# fps of RenderFrame over `frames` frames: SIZE PATH THREADS.
panoglide_fps() {
  timeout 900 wine build/win32/tests/panoglide_render_bench.exe "$picture" "$1" "$frames" "$2" "$3" |
    tr -d '\r' | awk '/^fps:/ {print $2}'
}
# fps of zoompan over the same path (the whole picture down to 0.3 of its width, the centre
# moving to 0.62, 0.56 of it), single threaded like the host's render calls, in 32-bit BGRA.
zoompan_fps() {
  local size=$1 n=$((frames - 1)) rtime
  local zoom="1+(1/0.3-1)*on/$n"
  local graph="format=bgra,zoompan=z='$zoom':x='iw*(0.5+0.12*on/$n)-iw/zoom/2':y='ih*(0.5+0.06*on/$n)-ih/zoom/2':d=$frames:s=$size:fps=30"
  rtime=$(ffmpeg -hide_banner -nostdin -benchmark -threads 1 -filter_threads 1 -i "$work/picture.bmp" \
            -vf "$graph" -frames:v "$frames" -f null - 2>&1 |
          sed -n 's/.*rtime=\([0-9.]*\)s.*/\1/p' | tail -n 1)
  awk -v f="$frames" -v t="$rtime" 'BEGIN { printf "%.1f", f / t }'
}
row() { awk -v n="$1" -v a="$2" -v b="$3" 'BEGIN { printf "%-34s %10.1f %10.1f %8.2fx\n", n, a, b, a / b }'; }

echo "frames timed per case: $frames"
printf '%-34s %10s %10s %9s\n' case panoglide zoompan ratio
for size in 720x480 1920x1080; do
  theirs=$(zoompan_fps "$size")
  for path in pan rotate; do
    one=$(panoglide_fps "$size" "$path" 1)
    two=$(panoglide_fps "$size" "$path" 2)
    row "Panoglide $size $path, 1 thread" "$one" "$theirs"
    row "Panoglide $size $path, 2 threads" "$two" "$theirs"
    row "  two threads / one" "$two" "$one"
  done
done
