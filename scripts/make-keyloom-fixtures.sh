#!/usr/bin/env bash
# Makes the small clips Keyloom's tests read, into tests/keyloom/fixtures.
#
# Every frame shows its own number so a test can check by pixels which frame came back and
# that it is upright and unsheared. Frame layout (W x H, bands of H/3 rows):
#   top band     reddish (220, 40, 40); the 322-pixel clip ends each of these rows with a
#                two-pixel blue (40, 40, 220) marker at its right edge
#   middle band  four blocks of W/4 pixels, most significant bit on the left: white
#                (240, 240, 240) for a set bit of the frame number mod 16, near-black
#                (16, 16, 16) for a clear one
#   bottom band  key green (0, 200, 0)
#
# Uncompressed clips are written here directly as bottom-up AVIs (the usual DIB order):
# Wine's Video for Windows returns stale frames on random access to top-down ones, which
# ffmpeg writes. Cinepak and MPEG-1 come from ffmpeg.
set -euo pipefail
out=${1:-"$(cd "$(dirname "$0")/.." && pwd)/tests/keyloom/fixtures"}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

python3 - "$out" "$tmp" <<'PY'
import struct, sys, os
out, tmp = sys.argv[1], sys.argv[2]

TOP, BLUE, WHITE, BLACK, GREEN = (220, 40, 40), (40, 40, 220), (240, 240, 240), (16, 16, 16), (0, 200, 0)

def frame(w, h, n, edge_marker=False):
    """Rows top-down, each a list of (r, g, b)."""
    rows = []
    third = h // 3
    for y in range(h):
        row = []
        for x in range(w):
            if y < third:
                c = BLUE if edge_marker and x >= w - 2 else TOP
            elif y < 2 * third:
                bit = 3 - min(x * 4 // w, 3)
                c = WHITE if ((n % 16) >> bit) & 1 else BLACK
            else:
                c = GREEN
            row.append(c)
        rows.append(row)
    return rows

def write_raw(path, w, h, count, edge_marker=False):
    with open(path, 'wb') as f:
        for n in range(count):
            for row in frame(w, h, n, edge_marker):
                f.write(bytes(v for px in row for v in px))

def chunk(fourcc, data):
    pad = b'\0' if len(data) % 2 else b''
    return fourcc + struct.pack('<I', len(data)) + data + pad

def lst(kind, body):
    return chunk(b'LIST', kind + body)

def write_avi(path, w, h, count, fps=25, edge_marker=False):
    stride = (w * 3 + 3) & ~3
    size = stride * h
    frames = []
    for n in range(count):
        data = bytearray()
        for row in reversed(frame(w, h, n, edge_marker)):   # bottom-up
            for r, g, b in row:
                data += bytes((b, g, r))
            data += b'\0' * (stride - w * 3)
        frames.append(bytes(data))
    avih = struct.pack('<14I', 1000000 // fps, size * fps, 0, 0x10, count, 0, 1, size, w, h, 0, 0, 0, 0)
    strh = b'vids' + b'\0\0\0\0' + struct.pack('<IHHIIIIIIII4h', 0, 0, 0, 0, 1, fps, 0, count, size,
                                               0xFFFFFFFF, 0, 0, 0, w, h)
    strf = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, size, 0, 0, 0, 0)
    hdrl = lst(b'hdrl', chunk(b'avih', avih) + lst(b'strl', chunk(b'strh', strh) + chunk(b'strf', strf)))
    movi_body = b''
    index = b''
    for data in frames:
        index += b'00db' + struct.pack('<III', 0x10, 4 + len(movi_body), len(data))
        movi_body += chunk(b'00db', data)
    movi = lst(b'movi', movi_body)
    body = b'AVI ' + hdrl + movi + chunk(b'idx1', index)
    with open(path, 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', len(body)) + body)

write_avi(os.path.join(out, 'counter-32x24.avi'), 32, 24, 10)
write_avi(os.path.join(out, 'counter-322x6.avi'), 322, 6, 4, edge_marker=True)
write_raw(os.path.join(tmp, 'counter-64x48.rgb'), 64, 48, 10)
write_raw(os.path.join(tmp, 'counter-64x48x64.rgb'), 64, 48, 64)
PY

raw=(-f rawvideo -pix_fmt rgb24 -s 64x48 -r 25)
ffmpeg -loglevel error -y "${raw[@]}" -i "$tmp/counter-64x48.rgb" -c:v cinepak "$out/counter-cinepak.avi"
ffmpeg -loglevel error -y "${raw[@]}" -i "$tmp/counter-64x48x64.rgb" \
  -c:v mpeg1video -q:v 2 -g 1 -bf 0 -f mpeg "$out/counter-mpeg1.mpg"
# A program stream with B-frames (no frame counter): a damage spliced into it.
ffmpeg -loglevel error -y -f lavfi -i "testsrc2=s=48x32:r=25:d=0.4" \
  -c:v mpeg1video -g 4 -bf 2 -f mpeg "$out/testsrc-bframes.mpg"

# Damaged files: opening or reading them must fail cleanly, never crash or hang.
python3 - "$out" <<'PY'
import os, sys
out = sys.argv[1]
def cut(src, dst, fraction):
    data = open(os.path.join(out, src), 'rb').read()
    open(os.path.join(out, dst), 'wb').write(data[:int(len(data) * fraction)])
cut('counter-32x24.avi', 'truncated.avi', 0.55)   # the last frames and the index are gone
cut('counter-mpeg1.mpg', 'truncated.mpg', 0.4)
data = bytearray(open(os.path.join(out, 'counter-32x24.avi'), 'rb').read())
strf = data.index(b'strf') + 8
data[strf + 4:strf + 12] = b'\xff\xff\xff\x7f\xff\xff\xff\x7f'   # absurd width and height
data[strf + 14:strf + 16] = b'\x07\x00'                          # 7 bits per pixel
open(os.path.join(out, 'corrupt-header.avi'), 'wb').write(bytes(data))
data = bytearray(open(os.path.join(out, 'counter-32x24.avi'), 'rb').read())
movi = data.index(b'movi') + 4
data[movi:] = bytes((i * 151 + 7) & 0xff for i in range(len(data) - movi))   # garbage after the headers
open(os.path.join(out, 'corrupt-data.avi'), 'wb').write(bytes(data))
open(os.path.join(out, 'not-a-movie.avi'), 'wb').write(b'This is a text file, not a movie.\n')
open(os.path.join(out, 'empty.mpg'), 'wb').write(b'')
PY
ls -l "$out"
