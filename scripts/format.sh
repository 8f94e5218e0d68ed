#!/usr/bin/env bash
# Formats every tracked C++ source and header with the project's .clang-format, in place.
# With --check it changes nothing and fails when a file would change.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
[ "${1:-}" = "--check" ] && mode=(--dry-run -Werror)
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --style=file "${mode[@]}"
