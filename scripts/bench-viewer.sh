#!/usr/bin/env bash
# Playback in the editor's viewer at its default size: a show over a 4000 x 3000 picture
# plays in real time, a pan-and-zoom path and the same path rotated, on one render thread
# and on two. Prints the frames rendered, shown and skipped per second.
#   scripts/bench-viewer.sh [SECONDS]   (seconds of playback per case, default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
source scripts/win32-session.sh
work=$(mktemp -d)
trap 'rm -rf "$work"; scripts/wine-prefix.sh "$prefix" --kill >/dev/null 2>&1' EXIT

# The picture: a 24-bit BMP.
ffmpeg -hide_banner -loglevel error -nostdin -f lavfi -i "mandelbrot=s=4000x3000:end_pts=1" \
  -frames:v 1 -pix_fmt bgr24 -y "$work/picture.bmp"

echo "viewer playback, $seconds s per case"
timeout 900 wine build/win32/tests/panoglide_viewer_playback_bench.exe \
  "$(winepath -w "$work/picture.bmp")" "$(winepath -w "$work")" "$seconds" | tr -d '\r'
