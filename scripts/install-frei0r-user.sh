#!/usr/bin/env bash
# Installs the native frei0r plug-ins for this user account, where ffmpeg, MLT (melt,
# Kdenlive, Shotcut) and GStreamer all look without FREI0R_PATH, with the Kdenlive
# descriptions and, when the Shotcut on this machine lets this user write beside it, the
# Shotcut filter folders. --uninstall removes exactly what it installs.
#   scripts/install-frei0r-user.sh              # after cmake --build --preset frei0r
#   scripts/install-frei0r-user.sh --uninstall
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
built="${NODERA_FREI0R_BUILD:-$source_dir/build/frei0r}/frei0r-1"
plugins_dir="$HOME/.frei0r-1/lib"
kdenlive_dir="${XDG_DATA_HOME:-$HOME/.local/share}/kdenlive"
plugins=(panoglide plateon keyloom keyloom-mix)
shotcut_filters=(plateon keyloom)

shotcut_dir=""
if program=$(command -v shotcut 2>/dev/null); then
    shotcut_dir="$(dirname "$(readlink -f "$program")")/../share/shotcut/qml/filters"
    [ -d "$shotcut_dir" ] && shotcut_dir="$(cd "$shotcut_dir" && pwd)" || shotcut_dir=""
fi

if [ "${1:-}" = "--uninstall" ]; then
    for p in "${plugins[@]}"; do rm -f "$plugins_dir/$p.so"; done
    (cd "$source_dir/frei0r/kdenlive" && find . -name '*.xml') | while read -r f; do rm -f "$kdenlive_dir/$f"; done
    if [ -n "$shotcut_dir" ]; then
        for f in "${shotcut_filters[@]}"; do
            [ -e "$shotcut_dir/$f/meta.qml" ] && { rm -rf "${shotcut_dir:?}/$f" 2>/dev/null ||
                echo "cannot remove $shotcut_dir/$f: ask the machine's administrator" >&2; }
        done
    fi
    echo "removed the plug-ins from $plugins_dir and their descriptions"
    exit 0
fi
[ -n "${1:-}" ] && { echo "usage: $0 [--uninstall]" >&2; exit 2; }

for p in "${plugins[@]}"; do
    [ -f "$built/$p.so" ] || { echo "$built/$p.so is not built (cmake --preset frei0r && cmake --build --preset frei0r)" >&2; exit 1; }
done
mkdir -p "$plugins_dir"
for p in "${plugins[@]}"; do install -m 644 "$built/$p.so" "$plugins_dir/$p.so"; done
echo "plug-ins: $plugins_dir"
for kind in effects transitions generators; do
    mkdir -p "$kdenlive_dir/$kind"
    install -m 644 "$source_dir/frei0r/kdenlive/$kind/"*.xml "$kdenlive_dir/$kind/"
done
echo "Kdenlive descriptions: $kdenlive_dir"
if [ -z "$shotcut_dir" ]; then
    echo "Shotcut: not found on this machine"
elif [ -w "$shotcut_dir" ]; then
    for f in "${shotcut_filters[@]}"; do
        rm -rf "${shotcut_dir:?}/$f"
        cp -r "$source_dir/frei0r/shotcut/$f" "$shotcut_dir/$f"
    done
    echo "Shotcut filters: $shotcut_dir"
else
    echo "Shotcut: $shotcut_dir is not writable; as root: cmake --install build/frei0r --component shotcut"
fi
echo "restart Kdenlive or Shotcut to see the effects"
