#!/usr/bin/env bash
# Render speed of the Windows modules (through fexhost under Wine) beside ffmpeg doing the
# same composition on the same frame sizes, with the frame copy as the floor; then Panoglide
# beside zoompan (bench-panoglide.sh) and the Panoglide viewer's playback (bench-viewer.sh).
# scripts/bench.sh --windows runs it after the hosts' table.
#   scripts/bench-windows.sh [--quick] [N]   (N steady frames of 2N per run, default 100;
#                                             --quick 20 and shorter viewer playback)
# How both sides are timed (steady state, one statistic, one thread, interleaved rounds):
# scripts/bench-common.sh. What still differs between the two sides is printed in the header.
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
if [ "${1:-}" = --quick ]; then
  quick=1
  shift
fi
n=${1:-$([ "$quick" = 1 ] && echo 20 || echo 100)}
quick_panoglide=() quick_viewer=()
[ "$quick" = 1 ] && quick_panoglide=(--quick) quick_viewer=(2)
source scripts/win32-session.sh
source scripts/bench-common.sh
work=$(mktemp -d)
trap 'rm -rf "$work"; scripts/wine-prefix.sh "$prefix" --kill >/dev/null 2>&1' EXIT

cat <<EOF
Steady state on both sides: the mean frame time of frames N..2N-1 (2N frames minus N), N = $n;
ffmpeg in two runs of N and 2N frames, fexhost in one run of 2N. One thread on both sides.
$ROUNDS interleaved rounds per row: medians, and the median ratio with its range. Ratios are
ffmpeg's time / the effect's (above 1: the effect is faster) unless the row says otherwise.
Both sides compose into 32-bit BGRA frames (fexhost --bits 32; ffmpeg bgra main input and
output, overlay format=rgb), over a flat grey main input (ffmpeg) or the test pattern (fexhost).
What still differs:
- the effect copies the input frame with the host's CopyTo; ffmpeg copies its shared main
  frame to make it writable (the same bytes);
- ffmpeg's overlay also composes the main frame's alpha; the effects leave the fourth byte;
- Plateon draws its picture into a frame-sized layer and blends every pixel of the frame;
  ffmpeg's overlay blends the picture's rectangle only; both scale the picture once;
- Keyloom scales each clip frame with GDI+ (bilinear) and keys in RGB; ffmpeg scales with
  swscale (flags=bilinear) and keys either in YUV (chromakey, in yuva444p, then converted to
  bgra for the overlay; most of its time is the keyer's) or by RGB distance in bgra (colorkey,
  the nearer to Keyloom's key rule); the clip is a 720x480 bgr24 uncompressed AVI, decoded on
  both sides.
EOF
echo

# The floor: a frame of W x H x 4 copied, warm (in the cache) and cold (from memory).
printf '%-44s %10s %10s\n' "frame copy W x H x 4 (ms)" warm cold
declare -A cold_ms
for size in 720x480 1920x1080; do
  warm=() cold=()
  for _ in $(seq "$ROUNDS"); do
    out=$(timeout 300 wine build/win32/frame_copy_bench.exe "$size" 4 "$n" | tr -d '\r')
    warm+=("$(field warm-ms "$out")")
    cold+=("$(field cold-ms "$out")")
  done
  cold_ms[$size]=$(median "${cold[@]}")
  printf '%-44s %10.3f %10.3f\n' "$size" "$(median "${warm[@]}")" "${cold_ms[$size]}"
done
echo

# Plateon: a 320 x 200 picture with alpha over most of the frame at opacity 50.
/usr/bin/convert -size 320x200 xc:none -fill '#1565c0e0' -draw 'roundrectangle 4,4 315,195 36,36' \
  -fill white -draw 'circle 160,100 160,40' "$work/badge.png"
fexhost record build/win32/modules/Plateon.fex --set "path=$(winepath -w "$work/badge.png")" \
  --set placement=20,20,340,220 --set opacity=50 --out "$work/plateon.rec" >/dev/null
table_header effect-fps ffmpeg-fps
plateon_rows=()
for size in 720x480 1920x1080; do
  w=${size%x*} h=${size#*x}
  # The placement (20, 20, 340, 220) of a 360 x 240 preview in this frame's pixels.
  x=$((20 * w / 360)) y=$((20 * h / 240)) pw=$((320 * w / 360)) ph=$((200 * h / 240))
  ours=() theirs=() ratios=() own=() copy=() owncold=()
  for _ in $(seq "$ROUNDS"); do
    out=$(fexhost_bench "$n" build/win32/modules/Plateon.fex --record "$work/plateon.rec" --input pattern \
            --size "$size" --bits 32)
    ffm=$(ffmpeg_ms "$n" -threads 1 -f lavfi -i "color=c=0x808080:s=$size:r=30,format=bgra" \
            -threads 1 -i "$work/badge.png" -filter_complex \
            "[1:v]scale=$pw:$ph:flags=bilinear,format=bgra,colorchannelmixer=aa=0.5[o];[0:v][o]overlay=$x:$y:format=rgb")
    ours+=("$(field steady-ms "$out")")
    theirs+=("$ffm")
    ratios+=("$(quotient "$ffm" "$(field steady-ms "$out")")")
    own+=("$(field own-ms "$out")")
    copy+=("$(field copy-ms "$out")")
    owncold+=("$(quotient "$(field own-ms "$out")" "${cold_ms[$size]}")")
  done
  table_row "Plateon $size vs overlay" fps "${ours[*]}" "${theirs[*]}" "${ratios[*]}"
  plateon_rows+=("$(printf '%-44s %10.3f %10.3f   %.2fx (%.2f-%.2f)   CopyTo %.3f ms' \
    "Plateon $size own work (Render - CopyTo)" "$(median "${own[@]}")" "${cold_ms[$size]}" \
    "$(median "${owncold[@]}")" "$(smallest "${owncold[@]}")" "$(largest "${owncold[@]}")" \
    "$(median "${copy[@]}")")")
done
echo
printf '%-44s %10s %10s   %s\n' "own work beside the cold copy (ms)" own cold-copy "own / cold copy"
printf '%s\n' "${plateon_rows[@]}"
echo

# Keyloom: an uncompressed 720 x 480 clip, key green, tolerance 10, smoothing 20, placement
# (10, 10, 350, 230) over most of the frame, looping; read by the AVI file reader (kind 1)
# and the media graph reader (kind 2). ffmpeg decodes, keys and overlays the same clip frames.
# The reader alone (keyloom_decode_bench, the same steady frames) gives the decode share;
# the host's CopyTo is timed by fexhost; the rest is scaling, key rule and blend.
# Written as a bottom-up DIB AVI: Video for Windows under Wine misreads the top-down ones
# ffmpeg writes.
python3 - "$work/clip.avi" <<'PY'
import struct, sys
w, h, count, fps = 720, 480, 30, 25
stride = (w * 3 + 3) & ~3
size = stride * h
def chunk(fourcc, data):
    return fourcc + struct.pack('<I', len(data)) + data + (b'\0' if len(data) % 2 else b'')
frames = []
for n in range(count):
    rows = []
    for y in range(h):
        if y < h // 3: r, g, b = 220, 40, 40
        elif y < 2 * h // 3: r, g, b = (240, 240, 240) if (n + y // 40) % 2 else (16, 16, 16)
        else: r, g, b = 0, 200, 0
        rows.append(bytes((b, g, r)) * w + b'\0' * (stride - w * 3))
    frames.append(b''.join(reversed(rows)))
avih = struct.pack('<14I', 1000000 // fps, size * fps, 0, 0x10, count, 0, 1, size, w, h, 0, 0, 0, 0)
strh = b'vids' + b'\0\0\0\0' + struct.pack('<IHHIIIIIIII4h', 0, 0, 0, 0, 1, fps, 0, count, size, 0xFFFFFFFF, 0, 0, 0, w, h)
strf = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, size, 0, 0, 0, 0)
hdrl = chunk(b'LIST', b'hdrl' + chunk(b'avih', avih) + chunk(b'LIST', b'strl' + chunk(b'strh', strh) + chunk(b'strf', strf)))
movi, index = b'', b''
for data in frames:
    index += b'00db' + struct.pack('<III', 0x10, 4 + len(movi), len(data))
    movi += chunk(b'00db', data)
body = b'AVI ' + hdrl + chunk(b'LIST', b'movi' + movi) + chunk(b'idx1', index)
open(sys.argv[1], 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)
PY
clipw=$(winepath -w "$work/clip.avi")
for kind in 1 2; do
  fexhost record build/win32/modules/Keyloom.fex --set "path=$clipw" --set kind=$kind \
    --set placement=10,10,350,230 --set key=0,200,0 --set tolerance=10 --set transparency=100 \
    --set smoothing=20 --set loop=1 --out "$work/keyloom$kind.rec" >/dev/null
done
# ffmpeg's two keyers over the clip scaled to the placement: chromakey (the compared one) keys
# in YUV; colorkey keys by RGB distance, as Keyloom does.
keyer_graph() {
  case $1 in
    chromakey) echo "scale=$2:$3:flags=bilinear,format=yuva444p,chromakey=0x00C800:0.06:0.08,format=bgra" ;;
    colorkey) echo "scale=$2:$3:flags=bilinear,format=bgra,colorkey=0x00C800:0.06:0.08" ;;
  esac
}
# The readers' share, the same at every frame size.
declare -A decode_ms=()
for kind in 1 2; do
  d=()
  for _ in $(seq "$ROUNDS"); do
    d+=("$(timeout 900 wine build/win32/keyloom_decode_bench.exe "$clipw" $kind "$n" | tr -d '\r' |
           awk '/^decode-ms:/ {print $2}')")
  done
  decode_ms[$kind]=$(median "${d[@]}")
done
table_header effect-fps ffmpeg-fps
for size in 720x480 1920x1080; do
  w=${size%x*} h=${size#*x}
  x=$((10 * w / 360)) y=$((10 * h / 240)) pw=$((340 * w / 360)) ph=$((220 * h / 240))
  declare -A k_ms=() k_ratio=() k_copy=() k_theirs=()
  for _ in $(seq "$ROUNDS"); do
    declare -A ffm=()
    for keyer in chromakey colorkey; do
      ffm[$keyer]=$(ffmpeg_ms "$n" -threads 1 -f lavfi -i "color=c=0x808080:s=$size:r=30,format=bgra" \
        -threads 1 -stream_loop -1 -i "$work/clip.avi" -filter_complex "[1:v]$(keyer_graph $keyer $pw $ph)[o];[0:v][o]overlay=$x:$y:format=rgb")
      k_theirs[$keyer]+="${ffm[$keyer]} "
    done
    for kind in 1 2; do
      out=$(fexhost_bench "$n" build/win32/modules/Keyloom.fex --record "$work/keyloom$kind.rec" --input pattern \
              --size "$size" --bits 32)
      k_ms[$kind]+="$(field steady-ms "$out") "
      k_copy[$kind]+="$(field copy-ms "$out") "
      for keyer in chromakey colorkey; do
        k_ratio[$kind$keyer]+="$(quotient "${ffm[$keyer]}" "$(field steady-ms "$out")") "
      done
    done
    unset ffm
  done
  for kind in 1 2; do
    for keyer in chromakey colorkey; do
      table_row "Keyloom kind $kind $size vs $keyer,overlay" fps "${k_ms[$kind]}" "${k_theirs[$keyer]}" \
        "${k_ratio[$kind$keyer]}"
    done
    # shellcheck disable=SC2086
    awk -v f="$(median ${k_ms[$kind]})" -v d="${decode_ms[$kind]}" -v c="$(median ${k_copy[$kind]})" 'BEGIN {
      printf "  per frame: decode %.2f + CopyTo %.2f + scale, key and blend %.2f = %.2f ms\n", d, c, f - d - c, f }'
  done
  unset k_ms k_ratio k_copy k_theirs
done

# Panoglide: show frames beside ffmpeg's zoompan.
echo
scripts/bench-panoglide.sh "${quick_panoglide[@]}" "$n"

# Panoglide's viewer: playback in real time.
echo
scripts/bench-viewer.sh "${quick_viewer[@]}"
exit 0
