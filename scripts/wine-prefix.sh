#!/usr/bin/env bash
# Makes sure the project's 32-bit Wine prefix exists, is configured for running without a
# display, and has a wineserver with its service processes running.
#   wine-prefix.sh PREFIX [--kill]
# NODERA_WINE_GRAPHICS=x11 makes a prefix for windows on a real display instead (a prefix
# keeps the driver it was made with).
set -euo pipefail
prefix=$(realpath -m "$1")
export NODERA_WINEPREFIX="$prefix"
source "$(dirname "$0")/wine-env.sh"
mkdir -p "$(dirname "$prefix")"

if [ "${2:-}" = --kill ]; then
  [ -d "$prefix" ] && wineserver -k 2>/dev/null || true
  exit 0
fi

# The lock's descriptor is closed for every Wine process: a wineserver started while it is
# open would hold the lock for as long as it lives.
exec 9>"$prefix.lock"
flock 9
if [ ! -e "$prefix/.nodera-ready" ]; then
  rm -rf "$prefix"
  # Output to /dev/null: the service processes started here inherit it, and a pipe they
  # hold would never close.
  wineboot -i </dev/null >/dev/null 2>&1 9>&-
  reg() { wine reg add "$@" /f </dev/null >/dev/null 2>&1 9>&-; }
  reg 'HKCU\Software\Wine\Drivers' /v Graphics /d "${NODERA_WINE_GRAPHICS:-null}"
  reg 'HKCU\Software\Wine\Drivers' /v Audio /d ""
  reg 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d "Liberation Sans"
  reg 'HKCU\Software\Wine\X11 Driver' /v Managed /d N
  wineserver -w 9>&-
  touch "$prefix/.nodera-ready"
fi
exec 9>&-
# A lingering server keeps later starts fast; its services must again not hold our output.
wineserver -p60 </dev/null >/dev/null 2>&1 || true
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
