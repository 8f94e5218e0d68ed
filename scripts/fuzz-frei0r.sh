#!/usr/bin/env bash
# Fuzzes the real native frei0r plug-ins: mutated records, shows, pictures and clips and
# mutated parameter values, sizes and times, through build/frei0r/fuzz/frei0r_fuzz_host
# (see scripts/fuzz_frei0r.py), in JOBS processes at once.
#   scripts/fuzz-frei0r.sh plateon|keyloom|keyloom-mix|panoglide|all SECONDS [JOBS]
# Faults are saved in out/frei0r-fuzz/PLUGIN/crash-N/ or timeout-N/ (with repro.sh; the
# folder is emptied first). NODERA_FUZZ_SEED fixes the cases' seeds. Exits 1 when anything
# was found.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
plugin=${1:?usage: fuzz-frei0r.sh PLUGIN|all SECONDS [JOBS]}
seconds=${2:?usage: fuzz-frei0r.sh PLUGIN|all SECONDS [JOBS]}
jobs=${3:-4}

cmake --preset frei0r >/dev/null
cmake --build --preset frei0r -j 4 >/dev/null

work="$root/build/frei0r-fuzz"
for module in plateon keyloom panoglide; do
  scripts/fuzz-seeds.sh "$module" "$work/seeds/$module"
done
exec python3 scripts/fuzz_frei0r.py "$plugin" --seconds "$seconds" --jobs "$jobs" \
  ${NODERA_FUZZ_SEED:+--seed "$NODERA_FUZZ_SEED"} \
  "$work/seeds" "$work/$plugin" "$root/out/frei0r-fuzz/$plugin" \
  "$root/build/frei0r/fuzz/frei0r_fuzz_host" "$root/build/frei0r/frei0r-1"
