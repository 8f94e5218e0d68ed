# Sourced: the environment every Wine run of the project uses. Set NODERA_WINEPREFIX first.
export WINEPREFIX="${NODERA_WINEPREFIX:?}"
export WINEARCH=win32
export WINEDEBUG=-all
# No .NET or Gecko downloads, and a crashing program never starts the debugger (which
# would wait forever without a display).
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
