#!/usr/bin/env bash
# Builds the three configurations (native with sanitizers, 32-bit Windows, and the native
# frei0r plug-ins without sanitizers) and runs every test, the Windows ones under Wine, the
# plug-ins' in ffmpeg and melt against the Windows modules. The last line printed is the
# test runner's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"
cmake --preset frei0r >/dev/null
cmake --build --preset frei0r -j "$jobs"

prefix=build/win32/wine-prefix
scripts/wine-prefix.sh "$prefix"
trap 'scripts/wine-prefix.sh "$prefix" --kill >/dev/null 2>&1; scripts/wine-prefix.sh build/frei0r/wine-prefix --kill >/dev/null 2>&1' EXIT

# One run over the build trees, so one summary covers everything.
printf 'subdirs("native" "win32" "frei0r")\n' > build/CTestTestfile.cmake
set +e
ctest --test-dir build --output-on-failure --timeout 600 -j "$jobs" 2>&1 | tee build/ctest.log
status=${PIPESTATUS[0]}
set -e
summary=$(grep -E 'tests passed|tests failed' build/ctest.log | tail -n 1)
echo "${summary:-no tests ran}"
exit "$status"
