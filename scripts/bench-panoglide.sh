#!/usr/bin/env bash
# Panoglide's show frames through the real module (fexhost render --bench, so every frame
# includes the copy into the host's image, 24-bit and 32-bit) beside ffmpeg's zoompan making
# frames of the same sizes from the same 4000 x 3000 picture: a pan-and-zoom path (the box
# filter) and the same path with a turn (the rotating sampler), on one render thread and on
# two. How both sides are timed: scripts/bench-common.sh.
#   scripts/bench-panoglide.sh [--quick] [N]   (N steady frames of 2N per run, default 100;
#                                               --quick 20)
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
if [ "${1:-}" = --quick ]; then
  quick=1
  shift
fi
n=${1:-$([ "$quick" = 1 ] && echo 20 || echo 100)}
source scripts/win32-session.sh
source scripts/bench-common.sh
work=$(mktemp -d)

# The module takes its render threads from its settings file in the prefix's Windows folder
# when it is loaded: each run writes the file, and the one that was there comes back after.
ini="$NODERA_WINEPREFIX/drive_c/windows/Panoglide.ini"
[ -f "$ini" ] && cp -p "$ini" "$work/saved.ini"
restore_ini() { if [ -f "$work/saved.ini" ]; then cp -p "$work/saved.ini" "$ini"; else rm -f "$ini"; fi; }
trap 'restore_ini; rm -rf "$work"; scripts/wine-prefix.sh "$prefix" --kill >/dev/null 2>&1' EXIT
threads() { printf '[Panoglide]\r\nMultiProcess=%d\r\n' $(($1 == 2)) >"$ini"; }

# The picture: a 24-bit BMP, which both sides read.
ffmpeg -hide_banner -loglevel error -nostdin -f lavfi -i "mandelbrot=s=4000x3000:end_pts=1" \
  -frames:v 1 -pix_fmt bgr24 -y "$work/picture.bmp"
picture=$(winepath -w "$work/picture.bmp")
# The shows, 2N frames long: from the whole picture to 0.3 of its width, the centre moving to
# 0.62, 0.56 of it, at frame N, and back, eased; "rotate" turns 40 degrees on the way in and
# back on the way out. The timed frames N..2N-1 thus cover every window size of the path.
for path in pan rotate; do
  timeout 300 wine build/win32/tests/panoglide_render_bench.exe --show "$(winepath -w "$work/$path.pgx")" \
    "$picture" "$n" "$path"
done

# zoompan over nearly the same path (not eased) in 2N frames: SIZE FORMAT.
zoompan_ms() {
  local size=$1 format=$2 way="(1-abs(on/$n-1))"
  # The window's width moves linearly from the picture's to 0.3 of it, as between two keys.
  local zoom="1/(1-0.7*$way)"
  ffmpeg_ms "$n" -threads 1 -i "$work/picture.bmp" -filter_complex \
    "format=$format,zoompan=z='$zoom':x='iw*(0.5+0.12*$way)-iw/zoom/2':y='ih*(0.5+0.06*$way)-ih/zoom/2':d=$((2 * n)):s=$size:fps=30,format=$format"
}
# Steady milliseconds of the module: SIZE PATH THREADS BITS.
panoglide_ms() {
  threads "$3"
  field steady-ms "$(fexhost_bench "$n" build/win32/modules/Panoglide.fex --record "$work/$2.pgx" \
    --size "$1" --bits "$4")"
}

cat <<EOF
Panoglide through fexhost (the frame rendered, then copied into a 24-bit or 32-bit host image)
beside zoompan. What still differs:
- zoompan scales with swscale, a scaler made anew each frame, in planar gbrp/gbrap, and its
  frames are packed into bgr24/bgra at the end; Panoglide averages boxes (pan) or samples the
  turned window (rotate) straight into its 32-bit frame buffer;
- zoompan's window keeps the picture's 4:3 shape and is stretched to the frame, and moves at
  a steady speed; Panoglide's window has the frame's shape and eases in and out of its keys;
- zoompan has no turn: the rotate rows are compared with the same zoompan run.
EOF
echo
table_header panoglide-fps zoompan-fps
extra=()
for size in 720x480 1920x1080; do
  declare -A ms=() ratio=()
  for round in $(seq "$ROUNDS"); do
    declare -A last=()
    # The depths take turns going first, so neither always runs on a cooler machine.
    for bits in $( ((round % 2)) && echo 32 24 || echo 24 32); do
      format=$([ "$bits" = 32 ] && echo bgra || echo bgr24)
      zp=$(zoompan_ms "$size" "$format")
      ms[zoompan$bits]+="$zp "
      for path in pan rotate; do
        last[$path$bits]=$(panoglide_ms "$size" "$path" 1 "$bits")
        ms[$path$bits]+="${last[$path$bits]} "
        ratio[$path$bits]+="$(quotient "$zp" "${last[$path$bits]}") "
      done
    done
    # The turn's cost and the second thread, against this round's one-thread runs.
    for path in pan rotate; do
      two=$(panoglide_ms "$size" "$path" 2 32)
      ms[${path}2]+="$two "
      ratio[${path}2]+="$(quotient "${last[${path}32]}" "$two") "
    done
    ratio[turn]+="$(quotient "${last[rotate32]}" "${last[pan32]}") "
    unset last
  done
  for bits in 32 24; do
    for path in pan rotate; do
      table_row "Panoglide $size $path, 1 thread, $bits-bit" fps "${ms[$path$bits]}" "${ms[zoompan$bits]}" \
        "${ratio[$path$bits]}"
    done
  done
  for path in pan rotate; do
    extra+=("$(table_row "Panoglide $size $path, 32-bit: two threads / one" fps "${ms[${path}2]}" "${ms[${path}32]}" \
      "${ratio[${path}2]}")")
  done
  extra+=("$(table_row "Panoglide $size 32-bit: rotate time / pan time" fps "${ms[rotate32]}" "${ms[pan32]}" \
    "${ratio[turn]}")")
  unset ms ratio
done
echo
table_header "A fps" "B fps"
printf '%s\n' "${extra[@]}"
