#!/usr/bin/env python3
"""Makes the setup script's part that follows the install layout (installer/Layout.txt):

    make-layout.py LAYOUT.txt OUT.nsh

For each effect E (upper case): E_DIR, its folder, E_DIR_DEPTH, its number of parts,
and E_FILE, its module's path, below the
installation folder; the macros Install_E (its files), DeleteInstalledFiles ROOT,
AddInstalledSizes ROOT and NoteLayoutFolders (each folder of the layout and every parent
of one below the installation folder, innermost first, through NoteMadeFolder)."""
import sys


def read_layout(path):
    rows = []
    for line in open(path, encoding="utf-8"):
        line = line.split("#", 1)[0].strip()
        if line:
            effect, folder, name = line.split()
            rows.append((effect, folder, name))
    return rows


def main():
    rows = read_layout(sys.argv[1])
    out = ["; Made by make-layout.py from Layout.txt; do not edit."]
    effects = []
    for effect, folder, name in rows:
        if effect not in effects:
            effects.append(effect)
            key = effect.upper()
            out.append('!define %s_DIR "%s"' % (key, folder))
            out.append('!define %s_DIR_DEPTH %d' % (key, folder.count("\\") + 1))
            out.append('!define %s_FILE "%s\\%s"' % (key, folder, name))
    for effect in effects:
        out.append("!macro Install_%s" % effect)
        folder = None
        for e, f, name in rows:
            if e != effect:
                continue
            if f != folder:
                out.append('  SetOutPath "$INSTDIR\\%s"' % f)
                folder = f
            out.append('  File "${MODULES}/%s"' % name)
        out.append("!macroend")
    out.append("!macro DeleteInstalledFiles ROOT")
    out += ['  Delete "${ROOT}\\%s\\%s"' % (f, name) for _, f, name in rows]
    out.append("!macroend")
    out.append("!macro AddInstalledSizes ROOT")
    out += ['  !insertmacro AddFileSize "${ROOT}\\%s\\%s"' % (f, name) for _, f, name in rows]
    out.append("!macroend")
    folders = set()
    for _, f, _ in rows:
        parts = f.split("\\")
        for n in range(1, len(parts) + 1):
            folders.add("\\".join(parts[:n]))
    out.append("!macro NoteLayoutFolders")
    for f in sorted(folders, key=lambda f: (-f.count("\\"), f)):
        out.append('  !insertmacro NoteMadeFolder "$INSTDIR\\%s"' % f)
    out.append("!macroend")
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


main()
