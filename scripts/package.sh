#!/usr/bin/env bash
# Builds the 32-bit Windows modules and makes the release from them in out/release/:
# NoderaEffects-VERSION-Setup.exe (the setup program) and NoderaEffects-VERSION.zip (the same
# files, the user guide and the licence). VERSION is in installer/VERSION.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs" --target Keyloom Plateon Panoglide TarnwickJpeg
installer/make-release.sh build/win32/modules out/release
