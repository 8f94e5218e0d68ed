#!/usr/bin/env bash
# bin/fexhost as a user runs it, from a folder of its own: no stray Wine prefix, `ui` without a
# display, an interrupted render, a full disk, and video files through ffmpeg.
#   launcher_test.sh BUILD_DIR TEST_MODULE
set -uo pipefail
build=$1
module=$2
fexhost=$(dirname "$(readlink -f "$0")")/../../bin/fexhost
prefix_script=$(dirname "$(readlink -f "$0")")/../../scripts/wine-prefix.sh
export NODERA_BUILD_DIR=$build
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# A fresh home: a launcher that let Wine fall back to ~/.wine would make one here.
export HOME=$work/home
mkdir "$HOME"
failures=0
check() {  # check DESCRIPTION CONDITION...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
one_line() { [ "$(wc -l <"$1")" -eq 1 ]; }
no_output_left() { [ -z "$(ls -A "$work/out")" ]; }
mkdir out

"$fexhost" --version >version.txt 2>&1
check "--version from another folder" grep -q '^fexhost ' version.txt
check "no Wine prefix made in the current folder or the home" \
  test ! -e "$HOME/.wine" -a ! -e "$work/wine-prefix" -a ! -e "$work/drive_c"

# The README's examples name modules by file name alone, from any folder.
"$fexhost" render Plateon.fex --size 64x48 --out out/bare.bmp >bare.out 2>bare.err
rc=$?
check "a module named by file name alone is found in the build (got $rc)" test $rc -eq 0 -a -s out/bare.bmp
rm -f out/bare.bmp

env -u DISPLAY "$fexhost" ui "$module" --record out/x.rec >ui.out 2>ui.err
rc=$?
check "ui without a display exits 1 (got $rc)" test $rc -eq 1
check "ui without a display says so on one line" grep -q 'ui needs a display' ui.err
check "ui without a display: one line" one_line ui.err

# Ctrl-C: the terminal sends SIGINT to the foreground job's process group; job control gives
# this script's background job a group of its own to send it to, as a terminal would.
for out in out/long.avi out/long.mp4; do
  set -m
  "$fexhost" render "$module" --size 320x240 --frames 0-1000000 --out "$out" >/dev/null 2>int.err &
  pid=$!
  set +m
  until ls -A out | grep -q '\.part$'; do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  kill -INT -- -$pid
  wait $pid
  rc=$?
  check "an interrupted render into $out exits 130 (got $rc)" test $rc -eq 130
  check "an interrupted render into $out leaves nothing" no_output_left
done

# A full disk, as a file-size limit: writes fail with the system's reason instead of killing.
for out in out/full.avi out/full%04d.bmp; do
  (ulimit -f 100; trap '' XFSZ; exec "$fexhost" render "$module" --size 320x240 --frames 0-3 --out "$out") \
    >full.out 2>full.err
  rc=$?
  check "a full disk exits 1 for $out (got $rc)" test $rc -eq 1
  check "a full disk names the file and the reason" grep -q "cannot write ${out//%04d/0000}: " full.err
  check "a full disk leaves nothing for $out" no_output_left
done

# Video files: ffmpeg encodes what fexhost streams.
"$fexhost" render "$module" --size 64x48 --frames 0-11 --rate 25/1 --out out/clip.mp4 >mp4.out 2>mp4.err
rc=$?
check "an MP4 render succeeds (got $rc: $(cat mp4.err))" test $rc -eq 0
frames=$(ffprobe -v error -select_streams v:0 -count_packets -show_entries stream=nb_read_packets -of csv=p=0 out/clip.mp4)
check "the MP4 holds the 12 frames (ffprobe: $frames)" test "$frames" = 12
codec=$(ffprobe -v error -select_streams v:0 -show_entries stream=codec_name -of csv=p=0 out/clip.mp4)
expected=mpeg4
grep -q ' libx264 ' <<<"$(ffmpeg -hide_banner -encoders 2>/dev/null)" && expected=h264
check "the MP4 is $expected, the best encoder this ffmpeg has (got $codec)" test "$codec" = "$expected"
check "the render says where it wrote, last" test "$(tail -n 1 mp4.out)" = "wrote 12 frames to out/clip.mp4 (64×48, 25 fps)"
rm -f out/clip.mp4
check "no temporary file beside the MP4" no_output_left
NODERA_FFMPEG=/nonexistent/ffmpeg "$fexhost" render "$module" --out out/clip.mkv >/dev/null 2>noff.err
rc=$?
check "without ffmpeg a video render fails (got $rc)" test $rc -eq 1
check "without ffmpeg the error says so" grep -q 'needs ffmpeg, which is not installed' noff.err

# The prefix `ui` opens its windows in: managed by the desktop's window manager (unmanaged
# windows lose the editor's stacking at the first click on the main window); the tests'
# prefix and a display run without a window manager stay unmanaged. A prefix configured
# before (its marker says otherwise) is configured again without being remade.
managed() {  # managed PREFIX -> the X11 driver's Managed value in the prefix's user registry
  sed -n '/^\[Software\\\\Wine\\\\X11 Driver\]/,/^\[/s/^"Managed"="\(.*\)"/\1/p' "$1/user.reg"
}
NODERA_WINE_GRAPHICS=x11 "$prefix_script" "$work/x11-prefix" >/dev/null 2>&1
check "the display prefix's windows are managed (got '$(managed "$work/x11-prefix")')" \
  test "$(managed "$work/x11-prefix")" = Y
NODERA_WINE_GRAPHICS=x11 NODERA_WINE_MANAGED=N "$prefix_script" "$work/x11-prefix" >/dev/null 2>&1
check "NODERA_WINE_MANAGED=N makes them unmanaged (got '$(managed "$work/x11-prefix")')" \
  test "$(managed "$work/x11-prefix")" = N
touch "$work/x11-prefix/.nodera-ready"  # as a prefix made before the marker held its settings
NODERA_WINE_GRAPHICS=x11 "$prefix_script" "$work/x11-prefix" >/dev/null 2>&1
check "an older display prefix becomes managed (got '$(managed "$work/x11-prefix")')" \
  test "$(managed "$work/x11-prefix")" = Y
"$prefix_script" "$work/x11-prefix" --kill >/dev/null 2>&1

[ $failures -eq 0 ] && echo "all launcher checks passed"
exit $((failures > 0))
