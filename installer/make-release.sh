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

for f in $(sed -e 's/#.*//' "$here/Layout.txt" | awk 'NF == 3 { print $3 }'); do
  [ -f "$modules/$f" ] || { echo "make-release.sh: $modules/$f is missing; build the win32 preset first" >&2; exit 1; }
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
build=$stage/build
mkdir -p "$build"
# The files and their folders come from one list, Layout.txt, for the setup program and
# the zip alike.
python3 "$here/make-layout.py" "$here/Layout.txt" "$build/Layout.nsh"
sed -e 's/$/\r/' "$here/LICENSE.txt" > "$build/LICENSE.txt"
nsis=(makensis -V2 -DVERSION="$version" -DVERSION_QUAD="$quad" -DMODULES="$modules"
  -DLAYOUT="$build/Layout.nsh" -DLICENSE="$build/LICENSE.txt")
# First the uninstaller proper, then the program that runs it and waits, then the setup
# program that installs that one.
"${nsis[@]}" -DUNINSTALLER_OUT="$build/uninstaller.exe" -DOUTFILE="$build/first-pass.exe" \
  "$here/NoderaEffects.nsi" >&2
"${nsis[@]}" -DUNINSTALLER="$build/uninstaller.exe" -DOUTFILE="$build/remover.exe" "$here/Remover.nsi" >&2
"${nsis[@]}" -DREMOVER="$build/remover.exe" -DOUTFILE="$out/$name-Setup.exe" "$here/NoderaEffects.nsi" >&2

root=$stage/$name
sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$here/Layout.txt" | while read -r _ folder file; do
  folder=${folder//\\//}
  mkdir -p "$root/$folder"
  cp "$modules/$file" "$root/$folder/"
done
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
