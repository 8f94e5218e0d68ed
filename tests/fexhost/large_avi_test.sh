#!/usr/bin/env bash
# An AVI past 1 GiB: fexhost writes it in OpenDML parts, and ffprobe reads every frame.
#   large_avi_test.sh BUILD_DIR TEST_MODULE
set -euo pipefail
export NODERA_BUILD_DIR=$1
fexhost=$(dirname "$(readlink -f "$0")")/../../bin/fexhost
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# 1920 x 1080 at 32 bits is 8,294,400 bytes a frame: 140 frames make about 1.08 GiB.
"$fexhost" render "$2" --size 1920x1080 --bits 32 --frames 0-139 --rate 25/1 --out "$work/large.avi" >/dev/null
size=$(stat -c %s "$work/large.avi")
[ "$size" -gt $((1 << 30)) ] || { echo "FAILED: only $size bytes"; exit 1; }
[ "$(grep -c -a AVIX "$work/large.avi")" -ge 1 ] || { echo "FAILED: no second part"; exit 1; }
frames=$(ffprobe -v error -select_streams v:0 -count_packets -show_entries stream=nb_read_packets -of csv=p=0 "$work/large.avi")
[ "$frames" = 140 ] || { echo "FAILED: ffprobe read $frames frames of 140"; exit 1; }
echo "ok: $size bytes, ffprobe read all $frames frames"
