#!/usr/bin/env bash
# The native frei0r plug-ins beside ffmpeg's own filters doing the same work, each side
# inside one ffmpeg process, single-threaded (-threads 1, -filter_threads 1).
#
# Steady state: every case runs twice, for N and for 2N frames of the same path, and the
# difference of the two runs' CPU time (user + system, from ffmpeg's -benchmark; the least
# of REPS runs each) is the time of frames N to 2N-1 alone, without start-up, picture
# decoding or preparation.
#   scripts/bench-frei0r.sh [N] [REPS]   (default 200 frames, each run 3 times)
#
# Each plug-in has a function below that prints its rows with `row`; add a function for
# another plug-in and name it in ROWS.
set -euo pipefail
cd "$(dirname "$0")/.."
N=${1:-200}
REPS=${2:-3}
scripts/install-deps.sh
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6
cmake --preset frei0r >/dev/null
cmake --build --preset frei0r -j "$jobs" --target frei0r_plugins >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export FREI0R_PATH=$PWD/build/frei0r/frei0r-1
# The plug-ins' settings as a new user has them (Panoglide: one render thread).
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME"
single=(-threads 1 -filter_threads 1 -filter_complex_threads 1)

# CPU seconds of one ffmpeg run: ffmpeg ARGS... (output options included).
cpu_seconds() {
  ffmpeg -hide_banner -nostdin -benchmark "${single[@]}" "$@" 2>&1 |
    sed -n 's/.*utime=\([0-9.]*\)s stime=\([0-9.]*\)s.*/\1 \2/p' | tail -n 1 | awk '{ print $1 + $2 }'
}
# Frames per second in steady state: CASE SIZE, where `CASE FRAMES SIZE` prints the
# ffmpeg arguments for that many frames. Each run is repeated REPS times and the least CPU
# time kept: other work on the machine only ever adds to it.
steady_fps() {
  local -a short long
  read -r -a short <<<"$("$1" "$N" "$2")"
  read -r -a long <<<"$("$1" $((2 * N)) "$2")"
  local a="" b="" t i
  for ((i = 0; i < REPS; i++)); do
    t=$(cpu_seconds "${short[@]}")
    a=$(awk -v x="$t" -v m="$a" 'BEGIN { print (m == "" || x < m) ? x : m }')
    t=$(cpu_seconds "${long[@]}")
    b=$(awk -v x="$t" -v m="$b" 'BEGIN { print (m == "" || x < m) ? x : m }')
  done
  awk -v n="$N" -v a="$a" -v b="$b" 'BEGIN { if (b > a) printf "%.1f", n / (b - a); else print "nan" }'
}
row() { awk -v n="$1" -v a="$2" -v b="$3" 'BEGIN { printf "| %-32s | %10.1f | %10.1f | %6.2fx |\n", n, a, b, a / b }'; }

# --- Panoglide: frei0r_src against zoompan from the same 4000 x 3000 picture -----------
# The path over 2N frames: a window half the picture's width (zoom 2) panning in a straight
# line from 0.3, 0.4 of the picture to 0.7, 0.6, so that every frame costs the same; both
# runs of a case follow the same path, the shorter stopping halfway.
picture=$work/picture.bmp
ffmpeg -hide_banner -loglevel error -nostdin -f lavfi -i "mandelbrot=s=4000x3000:end_pts=1" \
  -frames:v 1 -pix_fmt bgr24 -y "$picture"
python3 - "$picture" $((2 * N)) "$work/show.pgx" <<'PY'
import struct, sys
picture, frames, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
w, h = 4000, 3000
def key(x, y, width, time, first=False):
    # x, formatVersion, y, width, height, rotX, rotY, rotZ, ease ("None", straight), start,
    # overlap, showLength, time, marker halves.
    return struct.pack("<12fi2h", x, 110.0 if first else 0.0, y, width, width * 0.75, 0, 0, 0, 4001.0,
                       0, 0, float(frames) if first else 0.0, time, 0, 0)
keys = [key(w * 0.3, h * 0.4, w * 0.5, 0, True), key(w * 0.7, h * 0.6, w * 0.5, frames - 1)]
item = struct.pack("<hi", 0, 0) + picture.encode()[:255].ljust(256, b"\0") + struct.pack("<i", len(keys)) + b"".join(keys)
trailer = struct.pack("<iiihh", 0, 0, 0, 1, 0x3232) + b"\0" * 4
with open(out, "wb") as f:
    f.write(struct.pack("<Hhi", 0x1234, 1, 8 + len(item) + len(trailer)) + item + trailer)
PY
panoglide_case() {
  echo "-f lavfi -i frei0r_src=size=$2:framerate=25:filter_name=panoglide:filter_params=$work/show.pgx|25|n|n" \
       "-frames:v $1 -f null -"
}
zoompan_case() {
  local last=$((2 * N - 1))
  echo "-i $picture -vf format=bgra,zoompan=z=2:x='iw*(0.3+0.4*on/$last)-iw/zoom/2':y='ih*(0.4+0.2*on/$last)-ih/zoom/2':d=$((2 * N)):s=$2:fps=25" \
       "-frames:v $1 -f null -"
}
bench_panoglide() {
  for size in 720x480 1920x1080; do
    row "Panoglide $size (zoompan)" "$(steady_fps panoglide_case "$size")" "$(steady_fps zoompan_case "$size")"
  done
}

# --- Plateon and Keyloom: frei0r=plateon against overlay, frei0r=keyloom against --------
# chromakey,overlay (the cases of bench-frei0r-filters.sh, timed here as above: CPU time,
# the least of REPS runs, in this table).
source scripts/bench-frei0r-filters.sh
frei0r_bench_seconds() {
  local size=$1 count=$2 graph=$3 t m="" i; shift 3
  for ((i = 0; i < REPS; i++)); do
    t=$(cpu_seconds -f lavfi -i "color=c=0x808080:s=$size:r=25,format=bgra" "$@" \
      -filter_complex "$graph" -frames:v "$count" -f null -)
    m=$(awk -v x="$t" -v m="$m" 'BEGIN { print (m == "" || x < m) ? x : m }')
  done
  echo "$m"
}
frei0r_bench_row() { row "$1 (goal ${4}x)" "$2" "$3"; }
bench_filters() {
  frames=$N
  for size in 720x480 1920x1080; do bench_plateon "$size"; done
  for size in 720x480 1920x1080; do bench_keyloom "$size"; done
}

ROWS=(bench_panoglide bench_filters)

echo "Steady state over frames $N to $((2 * N - 1)), single-threaded, CPU time; frames per second:"
echo "| case (ffmpeg's filter)           |    plug-in |     ffmpeg |  ratio |"
echo "|----------------------------------|------------|------------|--------|"
for rows in "${ROWS[@]}"; do "$rows"; done
