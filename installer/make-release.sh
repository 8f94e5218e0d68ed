#!/usr/bin/env bash
# Makes the setup program and the release zip from the built modules:
#   make-release.sh MODULES_DIR OUT_DIR
# leaves OUT_DIR/NoderaEffects-VERSION-Setup.exe and OUT_DIR/NoderaEffects-VERSION.zip (the
# same modules in the same folders, the user guide and the licence); prints both paths.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
modules=$(realpath "$1")
mkdir -p "$2"
out=$(realpath "$2")
version=$(tr -d ' \r\n' < "$here/VERSION")
# The version resource wants four numbers.
quad=$version
while [ "$(tr -cd . <<<"$quad" | wc -c)" -lt 3 ]; do quad=$quad.0; done
name=NoderaEffects-$version

for f in Keyloom.fex Plateon.fex Panoglide.fex TarnwickJpeg.dll; do
  [ -f "$modules/$f" ] || { echo "make-release.sh: $modules/$f is missing; build the win32 preset first" >&2; exit 1; }
done

makensis -V2 -DVERSION="$version" -DVERSION_QUAD="$quad" -DMODULES="$modules" \
  -DOUTFILE="$out/$name-Setup.exe" "$here/NoderaEffects.nsi" >&2

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
root=$stage/$name
mkdir -p "$root/Plugins/RTFx/Nodera" "$root/Plugins/RTFx/Tarnwick"
cp "$modules/Keyloom.fex" "$modules/Plateon.fex" "$root/Plugins/RTFx/Nodera/"
cp "$modules/Panoglide.fex" "$modules/TarnwickJpeg.dll" "$root/Plugins/RTFx/Tarnwick/"
# Texts with Windows line ends, for Notepad.
sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$here/Guide.txt" > "$root/Guide.txt"
sed -e 's/$/\r/' "$here/LICENSE.txt" > "$root/LICENSE.txt"
rm -f "$out/$name.zip"
(cd "$stage" && zip -q -X -r "$out/$name.zip" "$name")

if grep -q '^LICENCE TEXT MISSING' "$here/LICENSE.txt"; then
  echo "make-release.sh: note: installer/LICENSE.txt still holds no licence text" >&2
fi
echo "$out/$name-Setup.exe"
echo "$out/$name.zip"
