#!/usr/bin/env bash
# Fuzzes a real effect module under Wine: mutated records, pictures and clips rendered,
# 3 frames a run, through `fexhost render` and build/win32/modules/MODULE.fex, in JOBS Wine
# prefixes at once (one wineserver each).
#   scripts/fuzz-modules.sh MODULE SECONDS [JOBS]      MODULE: keyloom, plateon or panoglide
# A run that crashes (an exit other than 0, or 1 with fexhost's own message; a Wine
# exception; "wine: Unhandled") or does not finish within NODERA_FUZZ_TIMEOUT seconds
# (default 10) is saved with its input files and command line in
# out/module-fuzz/MODULE/crash-N/ or timeout-N/ (see repro.sh and info.txt there; the folder
# is emptied first), at most NODERA_FUZZ_KEEP (10) of each kind of fault. Ends with
# a summary; exits 1 when anything was found. NODERA_FUZZ_SEED fixes the cases' seeds.
# Wine prefixes: build/module-fuzz/MODULE/wine-prefix-N (about 600 MB each, kept for reuse).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
module=${1:?usage: fuzz-modules.sh keyloom|plateon|panoglide SECONDS [JOBS]}
seconds=${2:?usage: fuzz-modules.sh MODULE SECONDS [JOBS]}
module=${module,,}
case "$module" in keyloom|plateon|panoglide) ;; *) echo "fuzz-modules.sh: unknown module '$1'" >&2; exit 2;; esac
jobs=${3:-4}

scripts/install-deps.sh >/dev/null
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j 4 >/dev/null

work="$root/build/module-fuzz/$module"
seeds="$work/seeds"
mkdir -p "$work"

scripts/fuzz-seeds.sh "$module" "$seeds"

# One prefix and wineserver per job, made in parallel.
pids=()
for ((j = 0; j < jobs; j++)); do
  scripts/wine-prefix.sh "$work/wine-prefix-$j" &
  pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done

exec python3 scripts/fuzz_modules.py "$module" "$seconds" "$jobs" "$seeds" "$work" "$root/out/module-fuzz/$module"
