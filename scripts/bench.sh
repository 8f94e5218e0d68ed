#!/usr/bin/env bash
# Render speed of the effects beside ffmpeg doing the same composition on the same frame
# sizes, in one run. Prints frames per second of each and their ratio.
#   scripts/bench.sh [FRAMES]     (frames timed per case, default 200)
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-200}
source scripts/win32-session.sh
work=$(mktemp -d)
trap 'rm -rf "$work"; scripts/wine-prefix.sh "$prefix" --kill >/dev/null 2>&1' EXIT

# fps of `fexhost render --bench`.
effect_fps() { fexhost render "$@" --bench | awk '/^fps:/ {print $2}'; }
# fps of an ffmpeg filter graph over `frames` frames of a generated main input, single
# threaded like the effects' render calls; -benchmark's real time covers the whole run.
ffmpeg_fps() {
  local size=$1 graph=$2; shift 2
  local rtime
  rtime=$(ffmpeg -hide_banner -nostdin -benchmark -threads 1 -filter_threads 1 \
            -f lavfi -i "color=c=0x808080:s=$size:r=30,format=bgr24" "$@" \
            -filter_complex "$graph" -frames:v "$frames" -f null - 2>&1 |
          sed -n 's/.*rtime=\([0-9.]*\)s.*/\1/p' | tail -n 1)
  awk -v f="$frames" -v t="$rtime" 'BEGIN { printf "%.1f", f / t }'
}
row() { awk -v n="$1" -v a="$2" -v b="$3" 'BEGIN { printf "%-34s %10.1f %10.1f %8.2fx\n", n, a, b, a / b }'; }

echo "frames timed per case: $frames"
printf '%-34s %10s %10s %9s\n' case effect ffmpeg ratio

# Plateon: a 320 x 200 picture with alpha over most of the frame at opacity 50.
/usr/bin/convert -size 320x200 xc:none -fill '#1565c0e0' -draw 'roundrectangle 4,4 315,195 36,36' \
  -fill white -draw 'circle 160,100 160,40' "$work/badge.png"
fexhost record build/win32/modules/Plateon.fex --set "path=$(winepath -w "$work/badge.png")" \
  --set placement=20,20,340,220 --set opacity=50 --out "$work/plateon.rec" >/dev/null
for size in 720x480 1920x1080; do
  w=${size%x*}; h=${size#*x}
  # The placement (20, 20, 340, 220) of a 360 x 240 preview in this frame's pixels.
  x=$((20 * w / 360)); y=$((20 * h / 240)); pw=$((320 * w / 360)); ph=$((200 * h / 240))
  ours=$(effect_fps build/win32/modules/Plateon.fex --record "$work/plateon.rec" --input pattern \
           --size "$size" --frames "0-$((frames + 9))")
  theirs=$(ffmpeg_fps "$size" \
    "[1:v]scale=$pw:$ph,format=bgra,colorchannelmixer=aa=0.5[o];[0:v][o]overlay=$x:$y:format=rgb,format=bgr24" \
    -i "$work/badge.png")
  row "Plateon $size" "$ours" "$theirs"
done

# Keyloom: an uncompressed 720 x 480 clip, key green, tolerance 10, smoothing 20, placement
# (10, 10, 350, 230) over most of the frame, looping; read by the AVI file reader (kind 1)
# and the media graph reader (kind 2). ffmpeg keys and overlays the same clip frames.
# Decode time (the reader alone, keyloom_decode_bench) and key-and-blend time (the rest of
# the render: scaling, key rule, blend) are printed apart.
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
for size in 720x480 1920x1080; do
  w=${size%x*}; h=${size#*x}
  x=$((10 * w / 360)); y=$((10 * h / 240)); pw=$((340 * w / 360)); ph=$((220 * h / 240))
  theirs=$(ffmpeg_fps "$size" \
    "[1:v]scale=$pw:$ph,format=rgba,chromakey=0x00C800:0.06:0.08[o];[0:v][o]overlay=$x:$y:format=rgb,format=bgr24" \
    -stream_loop -1 -i "$work/clip.avi")
  for kind in 1 2; do
    ours=$(effect_fps build/win32/modules/Keyloom.fex --record "$work/keyloom$kind.rec" --input pattern \
             --size "$size" --frames "0-$((frames + 9))")
    decode=$(timeout 900 wine build/win32/keyloom_decode_bench.exe "$clipw" $kind "$frames" | awk '/^decode-ms:/ {print $2}')
    row "Keyloom kind $kind $size" "$ours" "$theirs"
    awk -v f="$ours" -v d="$decode" 'BEGIN { printf "  %-32s decode %.2f ms, key-and-blend %.2f ms per frame\n", "", d, 1000 / f - d }'
  done
done

# Panoglide: show frames beside ffmpeg's zoompan.
echo
scripts/bench-panoglide.sh "$((frames / 2))"

# Panoglide's viewer: playback in real time.
echo
scripts/bench-viewer.sh
