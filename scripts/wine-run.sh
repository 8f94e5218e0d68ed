#!/usr/bin/env bash
# Runs a Windows program of the build under Wine in the project's prefix, with a time limit.
#   wine-run.sh --prefix PREFIX PROGRAM.exe ARGS...
set -euo pipefail
here=$(dirname "$0")
prefix=${NODERA_WINEPREFIX:-}
if [ "${1:-}" = --prefix ]; then prefix=$2; shift 2; fi
[ -n "$prefix" ] || { echo "wine-run.sh: no prefix given" >&2; exit 2; }
"$here/wine-prefix.sh" "$prefix"
export NODERA_WINEPREFIX=$(realpath -m "$prefix")
source "$here/wine-env.sh"
exec timeout -k 5 "${NODERA_WINE_TIMEOUT:-600}" wine "$@"
