#!/usr/bin/env python3
"""The setup program under Wine, in a fresh prefix of its own: a silent install finds the
editor's folder in the registry and puts the built files, byte for byte, where the effects
look for them; the installed modules render through fexhost; the uninstaller removes what
setup made and leaves what the user had; /D= installs without the editor; a second run
upgrades in place. The release zip holds the same files."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

SOURCE = os.environ["NODERA_SOURCE_DIR"]
BUILD = os.environ["NODERA_BINARY_DIR"]
MODULES = os.path.join(BUILD, "modules")
PREFIX = os.path.join(BUILD, "installer-prefix")
WORK = os.path.join(BUILD, "installer-test")
VERSION = open(os.path.join(SOURCE, "installer", "VERSION")).read().strip()

HOST_KEY = r"HKLM\Software\Pinnacle Systems\Studio 9"
ENTRY_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\NoderaEffects"
HOST_FOLDER = r"C:\Program Files\Pinnacle\Studio 9"

def read_layout():
    """installer/Layout.txt: (effect, folder, file) rows."""
    rows = []
    for line in open(os.path.join(SOURCE, "installer", "Layout.txt"), encoding="utf-8"):
        line = line.split("#", 1)[0].strip()
        if line:
            rows.append(tuple(line.split()))
    return rows


LAYOUT = read_layout()
# Installed path below the chosen folder → built file.
MODULE_FILES = {folder + "\\" + name: name for _, folder, name in LAYOUT}
EFFECT_FOLDER = {effect: folder for effect, folder, _ in reversed(LAYOUT)}
UNINSTALLER = EFFECT_FOLDER["Keyloom"] + r"\Uninstall Nodera Effects.exe"

failures = []


def check(condition, what):
    print(("ok     " if condition else "FAILED ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def unix(windows_path):
    """The prefix's file for a path on drive C:, or the Unix file for one on Z:."""
    drive, rest = windows_path[0].lower(), windows_path[3:].replace("\\", "/")
    return os.path.join(PREFIX, "drive_c", rest) if drive == "c" else "/" + rest


def windows(unix_path):
    return "Z:" + os.path.abspath(unix_path).replace("/", "\\")


def files_under(windows_folder):
    """Every file below the folder, as paths relative to it with backslashes."""
    top = unix(windows_folder)
    found = set()
    for folder, _, names in os.walk(top):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), top).replace("/", "\\"))
    return found


def wine(*args, cwd=WORK, timeout=120):
    """Runs a Windows program in the test prefix; its exit code and output. Output goes
    through a file: service processes a first call starts would hold a pipe open."""
    with tempfile.TemporaryFile() as out:
        code = subprocess.call(
            ["bash", "-c", 'source "$0"; exec timeout -k 5 %d wine "$@"' % timeout,
             os.path.join(SOURCE, "scripts", "wine-env.sh"), *args],
            cwd=cwd, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
            env=dict(os.environ, NODERA_WINEPREFIX=PREFIX))
        out.seek(0)
        return code, out.read().decode("utf-8", "replace")


def wait_for_wine():
    """Waits until every program in the prefix has ended (the uninstaller runs on from a
    copy of itself after the one started returns)."""
    subprocess.call(["bash", "-c", 'source "$0"; exec timeout -k 5 120 wineserver -w',
                     os.path.join(SOURCE, "scripts", "wine-env.sh")],
                    stdin=subprocess.DEVNULL, env=dict(os.environ, NODERA_WINEPREFIX=PREFIX))


def registry_values(key):
    """The key's values as name → text, or None when the key does not exist."""
    code, out = wine("reg", "query", key)
    if code != 0:
        return None
    values = {}
    for line in out.splitlines():
        parts = line.strip().split("    ")
        if len(parts) >= 2 and parts[1].startswith("REG_"):
            values[parts[0]] = parts[2] if len(parts) > 2 else ""
    return values


def set_host_folder(folder):
    if folder is None:
        wine("reg", "delete", HOST_KEY, "/f")
    else:
        wine("reg", "add", HOST_KEY, "/v", "Main path", "/d", folder, "/f")


def same_bytes(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def check_installed(root, what, modules=MODULE_FILES):
    """The modules and the uninstaller under root, the modules equal to the built ones."""
    ok = check(all(os.path.isfile(unix(root + "\\" + p)) and same_bytes(unix(root + "\\" + p), os.path.join(MODULES, b))
                   for p, b in modules.items()), what + ": every module byte-identical to the build")
    return check(os.path.isfile(unix(root + "\\" + UNINSTALLER)), what + ": the uninstaller beside the overlay modules") and ok


def check_entry(root, what):
    entry = registry_values(ENTRY_KEY)
    if not check(entry is not None, what + ": entry in the list of installed programs"):
        return
    check(entry.get("DisplayName") == "Nodera Effects" and entry.get("Publisher") == "Nodera"
          and entry.get("DisplayVersion") == VERSION, what + ": entry's name, publisher and version %r" % entry)
    size = sum(os.path.getsize(unix(root + "\\" + p)) for p in list(MODULE_FILES) + [UNINSTALLER]
               if os.path.isfile(unix(root + "\\" + p)))
    check(int(entry.get("EstimatedSize", "0"), 0) == (size + 1023) // 1024, what + ": entry's size in KB")
    check(entry.get("InstallLocation") == root and entry.get("UninstallString") == '"%s\\%s"' % (root, UNINSTALLER),
          what + ": entry's folder and uninstaller")
    # No web address: the project has none yet, and a made-up one would lead nowhere.
    check("URLInfoAbout" not in entry, what + ": entry names no web address")
    check(entry.get("DisplayIcon") == '"%s\\%s",0' % (root, UNINSTALLER), what + ": entry's icon, the uninstaller's")


def uninstall(root, what):
    """Runs the uninstaller silently, as a script that waits for it does: the effects and the
    entry must be gone when it returns. The uninstaller's own file goes too on Windows, where
    a running program can move itself away; under Wine it cannot, and a copy of the
    uninstaller removes it, and the folders it kept, once it has ended."""
    code, out = wine(root + "\\" + UNINSTALLER, "/S")
    left = {p for p in MODULE_FILES if os.path.exists(unix(root + "\\" + p))}
    check(not left, what + ": every installed module gone when the uninstaller returns: %s" % sorted(left))
    check(registry_values(ENTRY_KEY) is None, what + ": the entry gone when the uninstaller returns")
    wait_for_wine()
    return code


def check_layout_in_code():
    """The folders of Layout.txt are the ones the modules name: the overlay effects' Help
    looks for its files in their folder, Panoglide's editor takes its own as its plug-in
    folder."""
    def sources_naming(top, text):
        found = []
        for folder, _, names in os.walk(os.path.join(SOURCE, top)):
            for name in names:
                if name.endswith((".cpp", ".h")):
                    with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                        if text in f.read():
                            found.append(name)
        return found
    c_text = lambda folder: "\\\\" + folder.replace("\\", "\\\\") + "\\\\"
    nodera = EFFECT_FOLDER["Keyloom"]
    check(EFFECT_FOLDER["Plateon"] == nodera, "Keyloom and Plateon share one folder, where their Help looks")
    check(sources_naming("overlay", c_text(nodera) + '" + name + L" Help'),
          "the overlay effects' Help looks in the layout's %s" % nodera)
    check(sources_naming("panoglide", "Studio 9" + c_text(EFFECT_FOLDER["Panoglide"])),
          "Panoglide's plug-in folder is the layout's %s" % EFFECT_FOLDER["Panoglide"])


def bmp_pixels(path):
    """Pixel (x, y) of a 24- or 32-bit BMP as (red, green, blue), y from the top."""
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
    stride = (width * bits // 8 + 3) & ~3

    def pixel(x, y):
        row = height - 1 - y if height > 0 else y
        p = offset + row * stride + x * bits // 8
        return data[p + 2], data[p + 1], data[p]
    return pixel


def near(colour, expected):
    return all(abs(a - b) <= 12 for a, b in zip(colour, expected))


def render_installed(root):
    """Each installed module renders through fexhost run from another folder."""
    media = os.path.join(WORK, "elsewhere")
    os.makedirs(media, exist_ok=True)
    fexhost = os.path.join(BUILD, "fexhost.exe")
    subprocess.check_call(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "color=c=0xFF8000:s=32x24:r=25:d=0.2",
                           "-c:v", "cinepak", "clip.avi"], cwd=media)
    subprocess.check_call(["/usr/bin/convert", "-size", "16x12", "xc:#20C040", "picture.png"], cwd=media)
    subprocess.check_call(["/usr/bin/convert", "(", "-size", "32x24", "xc:red", "xc:lime", "+append", ")",
                           "(", "-size", "32x24", "xc:blue", "xc:white", "+append", ")", "-append",
                           "-quality", "95", "quadrants.jpg"], cwd=media)
    subprocess.check_call([sys.executable, os.path.join(SOURCE, "scripts", "make-demo-show.py"),
                           windows(os.path.join(media, "quadrants.jpg")), "64", "48", "25", "show.pgx"], cwd=media)
    # An unreadable picture gives Panoglide's placeholder, not a box that would hold the run.
    with open(os.path.join(PREFIX, "drive_c", "windows", "Panoglide.ini"), "wb") as f:
        f.write(b"[Panoglide]\r\nShowPicError=0\r\nVideoColors=0\r\n")
    overlay = ["--set", "placement=0,0,360,240"]
    cases = [  # module, record fields or show file, pixels (x, y) and their colours
        (r"Plugins\RTFx\Nodera\Keyloom.fex",
         overlay + ["--set", "path=" + windows(os.path.join(media, "clip.avi")), "--set", "kind=1",
                    "--set", "key=0,0,255", "--set", "transparency=0", "--set", "loop=1"],
         [((32, 24), (255, 128, 0))]),
        (r"Plugins\RTFx\Nodera\Plateon.fex",
         overlay + ["--set", "path=" + windows(os.path.join(media, "picture.png")), "--set", "opacity=100"],
         [((32, 24), (32, 192, 64))]),
        (r"Plugins\RTFx\Tarnwick\Panoglide.fex", "show.pgx",
         [((16, 12), (255, 0, 0)), ((48, 12), (0, 255, 0)), ((16, 36), (0, 0, 255)), ((48, 36), (255, 255, 255))]),
    ]
    for module, record, pixels in cases:
        name = module.rsplit("\\", 1)[1]
        path = root + "\\" + module
        if isinstance(record, list):
            code, out = wine(fexhost, "record", path, *record, "--out", name + ".rec", cwd=media)
            check(code == 0, "record for the installed %s (%s)" % (name, out.strip()))
            record = name + ".rec"
        frame = os.path.join(media, name + ".bmp")
        if os.path.exists(frame):
            os.remove(frame)
        code, out = wine(fexhost, "render", path, "--record", record, "--input", "colour:000000",
                         "--size", "64x48", "--out", name + ".bmp", cwd=media)
        if not check(code == 0 and os.path.isfile(frame), "the installed %s renders (%s)" % (name, out.strip())):
            continue
        pixel = bmp_pixels(frame)
        check(all(near(pixel(x, y), colour) for (x, y), colour in pixels),
              "the installed %s draws its clip or picture: %r" % (name, [pixel(x, y) for (x, y), _ in pixels]))


def check_release_zip(release):
    """The zip holds the installed files in the same folders, the guide and the licence."""
    name = "NoderaEffects-" + VERSION
    with zipfile.ZipFile(os.path.join(release, name + ".zip")) as z:
        files = {n for n in z.namelist() if not n.endswith("/")}
        expected = {name + "/" + p.replace("\\", "/") for p in MODULE_FILES} | {name + "/Guide.txt", name + "/LICENSE.txt"}
        check(files == expected, "release zip holds the modules, the guide and the licence: %s" % sorted(files))
        check(all(z.read(name + "/" + p.replace("\\", "/")) == open(os.path.join(MODULES, b), "rb").read()
                  for p, b in MODULE_FILES.items() if name + "/" + p.replace("\\", "/") in files),
              "release zip's modules byte-identical to the build")
        guide = z.read(name + "/Guide.txt").decode("utf-8") if name + "/Guide.txt" in files else ""
        check("Panoglide.ini" in guide and "@VERSION@" not in guide and VERSION in guide, "guide names the version and the settings file")


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    release = os.path.join(WORK, "release")
    subprocess.check_call([os.path.join(SOURCE, "installer", "make-release.sh"), MODULES, release],
                          stdout=subprocess.DEVNULL)
    setup = os.path.join(release, "NoderaEffects-%s-Setup.exe" % VERSION)
    check_release_zip(release)
    check_layout_in_code()

    # A fresh prefix, whose wineserver then ends when the last program has (for the waits).
    ready = os.path.join(PREFIX, ".nodera-ready")
    if os.path.exists(ready):
        os.remove(ready)
    subprocess.check_call([os.path.join(SOURCE, "scripts", "wine-prefix.sh"), PREFIX])
    subprocess.call(["bash", "-c", 'source "$0"; wineserver -k', os.path.join(SOURCE, "scripts", "wine-env.sh")],
                    env=dict(os.environ, NODERA_WINEPREFIX=PREFIX))

    # The editor is installed, with another plug-in of its own and a file the user put in
    # the show's plug-in folder.
    set_host_folder(HOST_FOLDER)
    user_files = {r"Plugins\RTFx\Other.fex": b"another maker's plug-in", r"Plugins\RTFx\Tarnwick\Glide.hlp": b"help"}
    for p, data in user_files.items():
        os.makedirs(os.path.dirname(unix(HOST_FOLDER + "\\" + p)), exist_ok=True)
        with open(unix(HOST_FOLDER + "\\" + p), "wb") as f:
            f.write(data)
    code, _ = wine(setup, "/S")
    check(code == 0, "silent install into the editor's folder from the registry")
    check(files_under(HOST_FOLDER) == set(MODULE_FILES) | {UNINSTALLER} | set(user_files),
          "installs nothing but the modules and the uninstaller: %s" % sorted(files_under(HOST_FOLDER)))
    check_installed(HOST_FOLDER, "editor's folder")
    check_entry(HOST_FOLDER, "editor's folder")
    render_installed(HOST_FOLDER)

    check(uninstall(HOST_FOLDER, "silent uninstall") == 0, "silent uninstall")
    check(files_under(HOST_FOLDER) == set(user_files), "uninstall removes every installed file: %s" % sorted(files_under(HOST_FOLDER)))
    check(not os.path.exists(unix(HOST_FOLDER + r"\Plugins\RTFx\Nodera")) and os.path.isdir(unix(HOST_FOLDER + r"\Plugins\RTFx")),
          "uninstall removes the folder setup made and keeps the editor's")
    check(registry_values(ENTRY_KEY) is None, "uninstall removes the entry from the list of installed programs")
    check((registry_values(HOST_KEY) or {}).get("Main path") == HOST_FOLDER, "uninstall leaves the editor's registry value")

    # No editor: the folder given with /D=, below one the user has and one that is new.
    set_host_folder(None)
    os.makedirs(unix(r"C:\Chosen"))
    chosen = r"C:\Chosen\New\Studio"
    code, _ = wine(setup, "/S", "/D=" + chosen)
    check(code == 0, "silent install without the editor into the folder given with /D=")
    check(files_under(chosen) == set(MODULE_FILES) | {UNINSTALLER}, "/D= install: the files below the chosen folder")
    check_installed(chosen, "chosen folder")
    check(not os.path.exists(unix(HOST_FOLDER + r"\Plugins\RTFx\Nodera")), "/D= install: nothing in the editor's usual folder")

    # A second run, without /D= and without the editor, replaces an older copy where it is,
    # with the effects it holds: here one installed without Plateon.
    with open(unix(chosen + r"\Plugins\RTFx\Nodera\Keyloom.fex"), "wb") as f:
        f.write(b"an older Keyloom")
    for gone in (r"\Plugins\RTFx\Tarnwick\TarnwickJpeg.dll", r"\Plugins\RTFx\Nodera\Plateon.fex"):
        if os.path.exists(unix(chosen + gone)):
            os.remove(unix(chosen + gone))
    without_plateon = {p: b for p, b in MODULE_FILES.items() if b != "Plateon.fex"}
    code, _ = wine(setup, "/S")
    check(code == 0, "second silent install over the first")
    check(files_under(chosen) == set(without_plateon) | {UNINSTALLER},
          "upgrade: the same effects in the same folders: %s" % sorted(files_under(chosen)))
    check_installed(chosen, "upgrade", without_plateon)
    check_entry(chosen, "upgrade")
    check(not os.path.exists(unix(HOST_FOLDER + r"\Plugins\RTFx\Nodera")), "upgrade: nothing in the editor's usual folder")

    check(uninstall(chosen, "silent uninstall of the upgraded copy") == 0, "silent uninstall of the upgraded copy")
    check(os.path.isdir(unix(r"C:\Chosen")) and os.listdir(unix(r"C:\Chosen")) == [],
          "uninstall removes the folders setup made and keeps the one the user had")
    check(registry_values(ENTRY_KEY) is None, "uninstall of the upgraded copy removes the entry")

    # Silent, with neither the editor nor /D=: nothing is installed.
    code, _ = wine(setup, "/S")
    check(code == 2, "silent install without the editor and without /D= ends with 2 (%d)" % code)
    check(not os.path.exists(unix(HOST_FOLDER + r"\Plugins\RTFx\Nodera")) and registry_values(ENTRY_KEY) is None,
          "nothing installed without a folder")

    wait_for_wine()
    print("%d failed" % len(failures) if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
