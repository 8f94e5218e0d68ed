#!/usr/bin/env bash
# Render speed of the effects in the hosts people use, in one table: the native plug-ins in
# ffmpeg and melt beside each host's own filters doing the same work, at 720x480, 1080p and
# 4K, with the floor (one frame copy), thread scaling in melt and the goal each row meets or
# misses (scripts/bench-frei0r.sh, timed as scripts/bench_hosts.py says).
#   scripts/bench.sh [--quick] [--windows]
#     --quick    fewer frames and three rounds instead of five
#     --windows  then the Windows modules through fexhost under Wine (bench-windows.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
quick=() windows=0
for arg in "$@"; do
  case $arg in
    --quick) quick=(--quick) ;;
    --windows) windows=1 ;;
    *) echo "usage: scripts/bench.sh [--quick] [--windows]" >&2; exit 2 ;;
  esac
done
scripts/bench-frei0r.sh "${quick[@]}"
if [ "$windows" = 1 ]; then
  echo
  scripts/bench-windows.sh "${quick[@]}"
fi
