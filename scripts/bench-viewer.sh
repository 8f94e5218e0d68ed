#!/usr/bin/env bash
# Playback in the editor's viewer at its default size: a show over a 4000 x 3000 picture
# plays in real time, a pan-and-zoom path and the same path rotated, on one render thread
# and on two. Prints the frames rendered, shown and skipped per second, for the Windows
# editor under Wine and then for the native editor on Qt (a release build of its own,
# build/bench-native, without the sanitizers; offscreen unless a display is set).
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

# The native editor: the same bench program on the Qt layer.
cmake -S . -B build/bench-native -G Ninja -DCMAKE_BUILD_TYPE=Release -DNODERA_SANITIZE=OFF >/dev/null
cmake --build build/bench-native -j "$jobs" --target panoglide_viewer_playback_bench >/dev/null
echo "native viewer playback (Qt), $seconds s per case"
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
mkdir -p "$work/native"
timeout 900 build/bench-native/tests/panoglide_viewer_playback_bench "$work/picture.bmp" "$work/native" "$seconds"
