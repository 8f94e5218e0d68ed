#!/usr/bin/env bash
# Makes sure the project's 32-bit Wine prefix exists, is configured for running without a
# display, and has a wineserver with its service processes running.
#   wine-prefix.sh PREFIX [--kill]
# NODERA_WINE_GRAPHICS=x11 makes a prefix for windows on a real display instead. Its windows
# are managed by the desktop's window manager, which alone keeps the show editor's stacking
# right (the viewer on top, the stage and the timeline above the main window);
# NODERA_WINE_MANAGED=N leaves them unmanaged, for runs on a virtual display without a window
# manager, where it saves a wait at every window close.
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
graphics=${NODERA_WINE_GRAPHICS:-null}
managed=N
[ "$graphics" = x11 ] && managed=${NODERA_WINE_MANAGED:-Y}
settings="graphics=$graphics managed=$managed"
# The marker holds the settings the prefix was configured with; a prefix configured otherwise
# (an older one, or one made for the other kind of run) gets them again without being remade.
if [ ! -e "$prefix/.nodera-ready" ]; then
  rm -rf "$prefix"
  # Output to /dev/null: the service processes started here inherit it, and a pipe they
  # hold would never close.
  wineboot -i </dev/null >/dev/null 2>&1 9>&-
fi
if [ "$(cat "$prefix/.nodera-ready" 2>/dev/null)" != "$settings" ]; then
  reg() { wine reg add "$@" /f </dev/null >/dev/null 2>&1 9>&-; }
  reg 'HKCU\Software\Wine\Drivers' /v Graphics /d "$graphics"
  reg 'HKCU\Software\Wine\Drivers' /v Audio /d ""
  reg 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d "Liberation Sans"
  reg 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$managed"
  wineserver -w 9>&-
  echo "$settings" >"$prefix/.nodera-ready"
fi
exec 9>&-
# A lingering server keeps later starts fast; its services must again not hold our output.
wineserver -p60 </dev/null >/dev/null 2>&1 || true
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
