# shellcheck shell=bash
# Sourced by bench-windows.sh and bench-panoglide.sh after win32-session.sh: both sides of a row timed
# the same way, and the table.
#
# Steady state on both sides: every figure is the mean time of frames N..2N-1, the time of
# 2N frames minus the time of N frames divided by N, so start-up, set-up and the first
# frames drop out of both.
# - ffmpeg: two runs of N and 2N frames and the difference of their -benchmark real times.
#   Two runs rather than bench=start/bench=stop inside one graph: those filters time one
#   branch between two points, and an overlay's second input (the clip's decoding, its scaling
#   and keying) is pulled through the frame sync in an order that puts it inside the window
#   for some frames and outside it for others; the difference of two whole runs counts all
#   of the per-frame work, whichever thread or order it runs in.
# - fexhost: one run of 2N frames; `render --bench` prints steady-ms, the same difference.
# One thread on the ffmpeg side: -threads 1 on every input and the output, -filter_threads 1
# and -filter_complex_threads 1 (a -filter_complex graph takes its thread count from the
# latter, not from -filter_threads).
# Each row runs its pair interleaved, ROUNDS times; the figures are the medians of the
# rounds, the ratio the median of the rounds' ratios (the smallest and largest beside it).

# shellcheck disable=SC2034  # read by the scripts that source this one
ROUNDS=3

# The mean milliseconds of the last N of 2N frames of an ffmpeg run: N ARGS... (inputs and the
# graph; the graph must already be made for 2N frames, so both runs do the same first N).
ffmpeg_ms() {
  local n=$1 t1 t2
  shift
  t1=$(ffmpeg_rtime "$n" "$@")
  t2=$(ffmpeg_rtime $((2 * n)) "$@")
  awk -v a="$t1" -v b="$t2" -v n="$n" 'BEGIN { printf "%.4f", (b - a) * 1000 / n }'
}

# The -benchmark real time in seconds of an ffmpeg run of FRAMES frames: FRAMES ARGS...
ffmpeg_rtime() {
  local frames=$1 log rtime
  shift
  log=$(mktemp)
  if ! ffmpeg -hide_banner -nostdin -benchmark -filter_threads 1 -filter_complex_threads 1 "$@" \
         -threads 1 -frames:v "$frames" -f null - >"$log" 2>&1; then
    tail -n 5 "$log" >&2
    rm -f "$log"
    return 1
  fi
  rtime=$(sed -n 's/.*rtime=\([0-9.]*\)s.*/\1/p' "$log" | tail -n 1)
  rm -f "$log"
  [ -n "$rtime" ] || { echo "ffmpeg printed no benchmark time" >&2; return 1; }
  echo "$rtime"
}

# `fexhost render ARGS... --bench` over frames 0..2N-1: N ARGS...; prints its output.
fexhost_bench() {
  local n=$1
  shift
  fexhost render "$@" --frames "0-$((2 * n - 1))" --bench | tr -d '\r'
}

# The value of the line "NAME: value" in TEXT: NAME TEXT.
field() { awk -v k="$1:" '$1 == k { print $2 }' <<<"$2"; }

# The median of the numbers given.
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
smallest() { printf '%s\n' "$@" | sort -g | head -n 1; }
largest() { printf '%s\n' "$@" | sort -g | tail -n 1; }
# A / B.
quotient() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", (b > 0 ? a / b : 0) }'; }

table_header() { printf '%-44s %10s %10s   %s\n' case "$1" "$2" "ratio (range)"; }

# One row: LABEL UNIT A-VALUES B-VALUES RATIOS, each list a quoted space-separated string of
# the rounds' numbers; UNIT fps shows 1000 / ms, UNIT ms the milliseconds.
table_row() {
  local label=$1 unit=$2 a b
  # shellcheck disable=SC2086
  a=$(median $3)
  # shellcheck disable=SC2086
  b=$(median $4)
  # shellcheck disable=SC2086
  awk -v l="$label" -v u="$unit" -v a="$a" -v b="$b" -v r="$(median $5)" -v lo="$(smallest $5)" \
      -v hi="$(largest $5)" 'BEGIN {
    if (u == "fps") { a = a > 0 ? 1000 / a : 0; b = b > 0 ? 1000 / b : 0; f = "%10.1f %10.1f" }
    else f = "%10.3f %10.3f"
    printf "%-44s " f "   %.2fx (%.2f-%.2f)\n", l, a, b, r, lo, hi }'
}
