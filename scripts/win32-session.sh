# Sourced by the demo and bench scripts from the project folder: installs what is missing,
# builds the win32 configuration, starts the project's Wine prefix for this shell (stopped
# on exit) and defines `fexhost` to run the host stand-in under it.
scripts/install-deps.sh
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs" >/dev/null

prefix=build/win32/wine-prefix
scripts/wine-prefix.sh "$prefix"
trap 'scripts/wine-prefix.sh "$prefix" --kill >/dev/null 2>&1' EXIT
export NODERA_WINEPREFIX=$(realpath -m "$prefix")
source scripts/wine-env.sh
fexhost() { timeout 900 wine build/win32/fexhost.exe "$@"; }
