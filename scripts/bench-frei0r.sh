#!/usr/bin/env bash
# The native frei0r plug-ins in ffmpeg and melt beside the hosts' own filters doing the same
# work, at 720x480, 1080p and 4K, in one table with the floor, thread scaling in melt and the
# goal each row meets or misses. How both sides are timed (steady state by CPU time, one
# thread each, interleaved rounds, median ratio): scripts/bench_hosts.py.
#   scripts/bench-frei0r.sh [--quick] [--rounds R] [--sizes 720x480,1920x1080,3840x2160]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset frei0r >/dev/null
cmake --build --preset frei0r -j 4 --target frei0r_plugins >/dev/null
exec python3 scripts/bench_hosts.py build/frei0r/frei0r-1 "$@"
