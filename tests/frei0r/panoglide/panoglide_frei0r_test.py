#!/usr/bin/env python3
"""The native panoglide source in the real programs that load it, against the Windows
module rendered through fexhost under Wine for the same show, size and frame.

    panoglide_frei0r_test.py frames|paths|bad-input|melt|install|editor

frames     ffmpeg's frei0r_src frames equal fexhost's byte for byte: pan and zoom, turning and
           tilting, motion blur, draft, a 4096-byte record file; from a JPEG picture within
           one step on a few bytes (the two sides' JPEG decoders differ)
paths      a show made on Windows finds its picture by its Z:\\ path, beside the show file,
           and in the alternative picture folder of the native settings
bad-input  missing, unreadable and damaged shows and pictures and a bad frame rate: ffmpeg
           ends normally with the show's placeholder frame and one line on stderr
melt       melt renders the show as a producer, frames equal to fexhost's
editor     the show the Qt editor's test saved and the one the Windows editor's test saved for the
           same steps are the same bytes but for the picture's path and the change tag, and
           each renders the same frames in ffmpeg and through Panoglide.fex
install    cmake --install puts the four plug-ins in lib/frei0r-1, each exporting only the frei0r
           functions and telling its own name; ffmpeg renders from there as from the build
"""
import ctypes
import os
import shutil
import struct
import subprocess
import sys
import tempfile

SOURCE = os.environ["NODERA_SOURCE_DIR"]
BUILD = os.environ["NODERA_BINARY_DIR"]
WIN32 = os.environ["NODERA_WIN32_DIR"]
# The tree whose Qt editor test saved a show (the editor group).
NATIVE = os.environ.get("NODERA_NATIVE_DIR", os.path.join(SOURCE, "build", "native"))
PLUGINS = os.path.join(BUILD, "frei0r-1")
PREFIX = os.path.join(BUILD, "wine-prefix")
FEXHOST = os.path.join(WIN32, "fexhost.exe")
MODULE = os.path.join(WIN32, "modules", "Panoglide.fex")
WINE_RUN = os.path.join(SOURCE, "scripts", "wine-run.sh")
WINDOWS_SETTINGS = os.path.join(PREFIX, "drive_c", "windows", "Panoglide.ini")

failures = []


def check(condition, what):
    print(("ok     " if condition else "FAILED ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def run(args, timeout=120, env=None, cwd=None):
    return subprocess.run(args, capture_output=True, timeout=timeout, env=env, cwd=cwd)


def windows_path(unix_path):
    return "Z:" + os.path.abspath(unix_path).replace("/", "\\")


# --- shows -----------------------------------------------------------------------------

def key(x, y, width, time, rot_z=0.0, rot_x=0.0, rot_y=0.0, ease=1000.0, first=False, frames=0):
    # x, formatVersion, y, width, height, rotX, rotY, rotZ, ease, start, overlap, showLength,
    # time and the two halves of the marker.
    return struct.pack("<12fi2h", x, 110.0 if first else 0.0, y, width, width * 0.75, rot_x, rot_y, rot_z,
                       ease, 0.0, 0.0, float(frames) if first else 0.0, time, 0, 0)


def show_record(picture_path, keys, frames):
    """A show record with one picture item (the first key carries the version and length)."""
    item = struct.pack("<hi", 0, 0) + picture_path.encode("latin-1")[:255].ljust(256, b"\0")
    item += struct.pack("<i", len(keys)) + b"".join(keys)
    trailer = struct.pack("<iiihh", 0, 0, 0, 1, 0x3232) + b"\0" * 4
    length = 8 + len(item) + len(trailer)
    return struct.pack("<Hhi", 0x1234, 77, length) + item + trailer


def pan_and_zoom(picture_path, w, h, frames):
    return show_record(picture_path, [
        key(w / 2, h / 2, w, 0, first=True, frames=frames),
        key(w * 0.3, h * 0.35, w * 0.3, frames // 3, ease=2040.0),
        key(w * 0.7, h * 0.6, w * 0.45, (2 * frames) // 3, ease=4001.0),
        key(w / 2, h / 2, w * 0.9, frames - 1),
    ], frames)


def turn_and_tilt(picture_path, w, h, frames):
    return show_record(picture_path, [
        key(w / 2, h / 2, w * 0.8, 0, first=True, frames=frames),
        key(w * 0.4, h * 0.45, w * 0.4, frames // 3, rot_z=30.0, rot_x=20.0),
        key(w * 0.6, h * 0.55, w * 0.5, (2 * frames) // 3, rot_z=-15.0, rot_y=-25.0),
        key(w / 2, h / 2, w * 0.7, frames - 1, rot_z=5.0),
    ], frames)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)
    return path


def make_picture(path, size, source="testsrc2"):
    """A picture with detail everywhere (ffmpeg's test source), as BMP or JPEG by name."""
    args = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi",
            "-i", f"{source}=s={size}", "-frames:v", "1"]
    # JPEG without chroma subsampling: the decoders on the two sides upsample chroma each
    # their own way, which would hide everything else in the comparison.
    args += ["-pix_fmt", "bgr24"] if path.endswith(".bmp") else ["-pix_fmt", "yuvj444p", "-q:v", "3"]
    subprocess.run(args + [path], check=True, timeout=60)
    return path


# --- the Windows module through fexhost ---------------------------------------------------

def windows_settings(text):
    """The Windows module's settings file in the test's prefix; None removes it."""
    if text is None:
        if os.path.exists(WINDOWS_SETTINGS):
            os.remove(WINDOWS_SETTINGS)
    else:
        write(WINDOWS_SETTINGS, ("[Panoglide]\r\n" + text).encode())


def fexhost_frame(show, size, rate, frame, duration, work):
    """One frame from Panoglide.fex as top-down BGRA bytes."""
    out = os.path.join(work, "fexhost_%04d.bmp")
    r = run([WINE_RUN, "--prefix", PREFIX, FEXHOST, "render", MODULE, "--record", show, "--size", size,
             "--bits", "32", "--rate", rate if "/" in rate else rate + "/1", "--duration", str(duration), "--frames", str(frame), "--out", out],
            timeout=180, cwd=work)
    if r.returncode != 0:
        raise RuntimeError("fexhost failed: " + r.stderr.decode(errors="replace"))
    path = out % frame
    with open(path, "rb") as f:
        bmp = f.read()
    os.remove(path)
    offset = struct.unpack_from("<I", bmp, 10)[0]
    width, height = struct.unpack_from("<ii", bmp, 18)
    bits = struct.unpack_from("<H", bmp, 28)[0]
    assert bits == 32, bits
    stride = width * 4
    rows = [bmp[offset + i * stride:offset + (i + 1) * stride] for i in range(abs(height))]
    return b"".join(rows[::-1] if height > 0 else rows)


# --- the native plug-in through ffmpeg and melt --------------------------------------------

def native_env(config_folder):
    """The plug-ins of the build, and settings from the given folder only."""
    return dict(os.environ, FREI0R_PATH=PLUGINS, XDG_CONFIG_HOME=config_folder)


def ffmpeg_frames(show, size, rate, count, work, config, blur=False, draft=False, plugins=PLUGINS, host_rate=None):
    """`count` frames of frei0r_src (at the show's rate unless another is given), each as
    top-down BGRA bytes, and what ffmpeg wrote on stderr."""
    params = "|".join([show, rate, "y" if blur else "n", "y" if draft else "n"])
    graph = f"frei0r_src=size={size}:framerate={host_rate or rate}:filter_name=panoglide:filter_params={params}"
    env = dict(native_env(config), FREI0R_PATH=plugins)
    r = run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-f", "lavfi", "-i", graph,
             "-frames:v", str(count), "-f", "rawvideo", "-pix_fmt", "bgra", "pipe:1"], env=env, cwd=work, timeout=120)
    return r.returncode, split_frames(r.stdout, size), r.stderr.decode(errors="replace")


def split_frames(raw, size):
    w, h = (int(v) for v in size.split("x"))
    n = w * h * 4
    return [raw[i:i + n] for i in range(0, len(raw) - n + 1, n)]


def first_difference(a, b):
    if len(a) != len(b):
        return f"sizes {len(a)} and {len(b)}"
    for i in range(len(a)):
        if a[i] != b[i]:
            return f"byte {i} (pixel {i // 4}, channel {i % 4}): {a[i]} against {b[i]}"
    return None


def same_frames(native, reference, what):
    difference = first_difference(native, reference)
    check(difference is None, what + ("" if difference is None else ": " + difference))


def empty_config(work):
    folder = os.path.join(work, "config-empty")
    os.makedirs(folder, exist_ok=True)
    return folder


# --- the groups -------------------------------------------------------------------------

def near_frames(native, reference, what, most_bytes):
    """Equal but for a few bytes off by one: for JPEG pictures, whose two decoders (Wine's
    imaging library and libjpeg-turbo) round a few coefficients differently."""
    if len(native) != len(reference):
        check(False, f"{what}: sizes {len(native)} and {len(reference)}")
        return
    off = [abs(a - b) for a, b in zip(native, reference) if a != b]
    check(max(off, default=0) <= 1 and len(off) <= most_bytes * len(native),
          f"{what}: {len(off)} bytes differ, by at most {max(off, default=0)}")


def test_frames(work):
    config = empty_config(work)
    bmp = make_picture(os.path.join(work, "detail.bmp"), "640x480")
    fractal = make_picture(os.path.join(work, "fractal.bmp"), "800x600", "mandelbrot")
    jpeg = make_picture(os.path.join(work, "fractal.jpg"), "800x600", "mandelbrot")
    frames = 48
    pan = write(os.path.join(work, "pan.pgx"), pan_and_zoom(windows_path(bmp), 640, 480, frames))
    tilt = write(os.path.join(work, "tilt.pgx"), turn_and_tilt(windows_path(fractal), 800, 600, frames))
    pan_jpeg = write(os.path.join(work, "pan-jpeg.pgx"), pan_and_zoom(windows_path(jpeg), 800, 600, frames))
    # A show whose one item is a sound track (a file reference and no keys), in the host's
    # 4096 bytes: no picture.
    sound = show_record(r"C:\Music\gone.wav", [], frames)
    sound = write(os.path.join(work, "sound.rec"), sound.ljust(4096, b"\0"))
    # The host's 4096-byte parameter as a record file.
    record = write(os.path.join(work, "pan.rec"), open(pan, "rb").read().ljust(4096, b"\0"))
    cases = [
        # what, show, size, rate, Windows settings, motion blur, draft, frames; every one
        # byte for byte but the JPEG one
        ("pan and zoom", pan, "720x480", "25", None, False, False, [0, 9, 16, 30, 47]),
        ("turn and tilt", tilt, "384x288", "30000/1001", None, False, False, [0, 11, 24, 40]),
        ("motion blur", pan, "720x480", "25", "BlurFrames=1\r\n", True, False, [0, 10, 33]),
        ("draft", tilt, "384x288", "30000/1001", "DraftRender=1\r\n", False, True, [5, 27]),
        ("a 4096-byte record file", record, "384x288", "25", None, False, False, [0, 20]),
        ("a show with a sound track only", sound, "384x288", "25", None, False, False, [0, 3]),
        ("a JPEG picture", pan_jpeg, "384x288", "25", None, False, False, [0, 14]),
    ]
    for what, show, size, rate, settings, blur, draft, picks in cases:
        code, native, stderr = ffmpeg_frames(show, size, rate, max(picks) + 1, work, config, blur, draft)
        check(code == 0 and len(native) == max(picks) + 1 and stderr == "",
              f"{what}: ffmpeg renders {max(picks) + 1} frames quietly (exit {code}, {len(native)} frames, "
              f"stderr {stderr.strip()!r})")
        windows_settings(settings)
        for n in picks:
            if n >= len(native):
                continue
            reference = fexhost_frame(show, size, rate, n, frames, work)
            label = f"{what}: {size} frame {n} as Panoglide.fex renders it"
            if show == pan_jpeg:
                near_frames(native[n], reference, label, 0.001)
            else:
                same_frames(native[n], reference, label)
        windows_settings(None)
    # Frames that move: a comparison of two black frames would prove nothing.
    code, native, _ = ffmpeg_frames(pan, "384x288", "25", 20, work, config)
    check(len(native) == 20 and native[0] != native[19] and len(set(native[0][0::4])) > 16,
          "the show moves and shows the picture's detail")

    # Two sources with different shows in one process, side by side: each keeps its own show.
    tilt_alone = ffmpeg_frames(tilt, "384x288", "25", 20, work, config)[1]
    source = "frei0r_src=size=384x288:framerate=25:filter_name=panoglide:filter_params={}|25|n|n"
    graph = f"{source.format(pan)}[a];{source.format(tilt)}[b];[a][b]hstack"
    r = run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-filter_complex", graph, "-frames:v", "20",
             "-f", "rawvideo", "-pix_fmt", "bgra", "pipe:1"], env=native_env(config), cwd=work)
    both = split_frames(r.stdout, "768x288")
    row = 384 * 4
    halves = [(b"".join(f[i:i + row] for i in range(0, len(f), 2 * row)),
               b"".join(f[i + row:i + 2 * row] for i in range(0, len(f), 2 * row))) for f in both]
    check(r.returncode == 0 and len(halves) == 20 and [h[0] for h in halves] == native and
          [h[1] for h in halves] == tilt_alone, "two sources in one process each render their own show")


def test_paths(work):
    config = empty_config(work)
    size, rate, frames, pick = "384x288", "25", 30, 12
    made = os.path.join(work, "made")
    os.makedirs(made, exist_ok=True)
    picture = make_picture(os.path.join(made, "holiday.bmp"), "512x384")
    original = write(os.path.join(made, "show.pgx"), pan_and_zoom(windows_path(picture), 512, 384, frames))
    reference = fexhost_frame(original, size, rate, pick, frames, work)

    # Copied with its picture to a folder of its own: the stored path is nowhere here.
    copied = os.path.join(work, "copied")
    os.makedirs(copied, exist_ok=True)
    shutil.copy(picture, os.path.join(copied, "holiday.bmp"))
    elsewhere = write(os.path.join(copied, "show.pgx"),
                      pan_and_zoom(r"C:\Users\someone\Pictures\holiday.bmp", 512, 384, frames))
    # Only the alternative picture folder has it, named as on Windows and as here.
    alt = os.path.join(work, "alt pictures")
    os.makedirs(alt, exist_ok=True)
    shutil.copy(picture, os.path.join(alt, "holiday.bmp"))
    lonely = os.path.join(work, "lonely")
    os.makedirs(lonely, exist_ok=True)
    lonely_show = write(os.path.join(lonely, "show.pgx"), pan_and_zoom(r"D:holiday.bmp", 512, 384, frames))

    def alt_config(name, folder):
        path = os.path.join(work, name)
        os.makedirs(path, exist_ok=True)
        write(os.path.join(path, "Panoglide.ini"), f"[Panoglide]\r\nAltImageFolder={folder}\r\n".encode())
        return path

    cases = [
        ("the stored Z:\\ path", original, config),
        ("the file name beside the show file", elsewhere, config),
        ("the alternative folder as a Windows path", lonely_show, alt_config("config-alt-win", windows_path(alt) + "\\")),
        ("the alternative folder as a native path", lonely_show, alt_config("config-alt-native", alt)),
    ]
    for what, show, cfg in cases:
        code, native, stderr = ffmpeg_frames(show, size, rate, pick + 1, work, cfg)
        check(code == 0 and stderr == "", f"{what}: ffmpeg quiet (exit {code}, stderr {stderr.strip()!r})")
        if len(native) > pick:
            same_frames(native[pick], reference, f"picture found by {what}")
        else:
            check(False, f"{what}: frame {pick} rendered")


def placeholder_reference(work, size):
    """The show's placeholder frame from the Windows module: a show whose picture is gone,
    rendered with picture errors off."""
    show = write(os.path.join(work, "gone.pgx"), pan_and_zoom(r"C:\nowhere\gone.bmp", 400, 300, 20))
    windows_settings("ShowPicError=0\r\n")
    frame = fexhost_frame(show, size, "25", 3, 20, work)
    windows_settings(None)
    return frame


def test_bad_input(work):
    config = empty_config(work)
    size, count = "384x288", 3
    bgr = lambda frame: bytes(b for i, b in enumerate(frame) if i % 4 != 3)
    placeholder = placeholder_reference(work, size)
    check(len(set(placeholder)) > 1, "the placeholder frame has a drawing in it")

    picture = make_picture(os.path.join(work, "fine.bmp"), "320x240")
    good = pan_and_zoom(windows_path(picture), 320, 240, 20)
    # A bit count no bitmap has, which every reader refuses;
    # bytes that are no JPEG under a JPEG's name.
    bmp = bytearray(open(picture, "rb").read())
    bmp[28] = 7
    compressed_bmp = write(os.path.join(work, "compressed.bmp"), bytes(bmp))
    damaged_jpeg = write(os.path.join(work, "damaged.jpg"), b"\xff\xd8\xff\xe0" + b"\x13" * 500)
    folder = os.path.join(work, "a folder.pgx")
    os.makedirs(folder, exist_ok=True)
    fifo = os.path.join(work, "pipe.pgx")
    if not os.path.exists(fifo):
        os.mkfifo(fifo)
    fifo_picture = os.path.join(work, "pipe.bmp")
    if not os.path.exists(fifo_picture):
        os.mkfifo(fifo_picture)
    cases = [
        ("no show given", ""),
        ("a show file that is not there", os.path.join(work, "missing.pgx")),
        ("a folder", folder),
        ("a pipe", fifo),
        ("a file that is no show", write(os.path.join(work, "text.pgx"), b"not a show at all\n" * 40)),
        ("a fresh instance's zeroed record", write(os.path.join(work, "zero.rec"), b"\0" * 4096)),
        ("a record longer than its file", write(os.path.join(work, "cut.pgx"), good[:300])),
        ("a show whose picture is gone", write(os.path.join(work, "gone2.pgx"),
                                               pan_and_zoom(r"C:\nowhere\gone.bmp", 320, 240, 20))),
        ("a picture the reader refuses", write(os.path.join(work, "compressed.pgx"),
                                               pan_and_zoom(windows_path(compressed_bmp), 320, 240, 20))),
        ("a damaged JPEG", write(os.path.join(work, "damaged.pgx"),
                                 pan_and_zoom(windows_path(damaged_jpeg), 320, 240, 20))),
        ("a picture that is a pipe", write(os.path.join(work, "pipe-picture.pgx"),
                                           pan_and_zoom(fifo_picture, 320, 240, 20))),
    ]
    for what, show in cases:
        try:
            code, frames, stderr = ffmpeg_frames(show, size, "25", count, work, config)
        except subprocess.TimeoutExpired:
            check(False, f"{what}: ffmpeg ends")
            continue
        lines = [l for l in stderr.splitlines() if l.strip()]
        check(code == 0 and len(frames) == count, f"{what}: ffmpeg ends normally with {count} frames "
                                                  f"(exit {code}, {len(frames)} frames)")
        check(len(lines) == 1 and lines[0].startswith("panoglide: "),
              f"{what}: one line on stderr, not one a frame: {lines!r}")
        check(frames and all(bgr(f) == bgr(placeholder) and set(f[3::4]) == {255} for f in frames),
              f"{what}: every frame is the show's placeholder, opaque")

    # A rate that is no rate: said once, and the show runs at the default rate.
    show = write(os.path.join(work, "fine.pgx"), good)
    code, frames, stderr = ffmpeg_frames(show, size, "fast", count, work, config, host_rate="25")
    lines = [l for l in stderr.splitlines() if l.strip()]
    check(code == 0 and len(frames) == count and len(lines) == 1 and "frame rate" in lines[0],
          f"a bad frame rate: one line and frames ({lines!r})")
    # Larger than any frame the show renders: black, and said once.
    code, frames, stderr = ffmpeg_frames(show, "8208x16", "25", 2, work, config)
    lines = [l for l in stderr.splitlines() if l.strip()]
    check(code == 0 and len(frames) == 2 and len(lines) == 1 and set(frames[0]) == {0},
          f"a frame too wide to render: black frames and one line ({lines!r})")


def melt_frames(show, size, count, work, config, rate="25"):
    w, h = (int(v) for v in size.split("x"))
    profile = write(os.path.join(work, f"profile-{size}"), (
        f"description=test {size}\nwidth={w}\nheight={h}\nprogressive=1\nsample_aspect_num=1\n"
        f"sample_aspect_den=1\ndisplay_aspect_num={w}\ndisplay_aspect_den={h}\nframe_rate_num={rate}\n"
        f"frame_rate_den=1\ncolorspace=601\n").encode())
    out = os.path.join(work, "melt.raw")
    if os.path.exists(out):
        os.remove(out)
    r = run(["melt", "-quiet", "-profile", profile, "frei0r.panoglide", f"show={show}", f"frame rate={rate}",
             f"out={count - 1}", "-consumer", f"avformat:{out}", "f=rawvideo", "pix_fmt=bgra"],
            env=native_env(config), cwd=work, timeout=120)
    frames = split_frames(open(out, "rb").read(), size) if os.path.exists(out) else []
    stderr = "\n".join(l for l in r.stderr.decode(errors="replace").splitlines()
                       if l.strip() and "LADSPA" not in l)
    return r.returncode, frames, stderr


def test_melt(work):
    config = empty_config(work)
    size, frames = "384x288", 30
    picture = make_picture(os.path.join(work, "melt.bmp"), "640x480", "mandelbrot")
    show = write(os.path.join(work, "melt.pgx"), turn_and_tilt(windows_path(picture), 640, 480, frames))
    code, native, stderr = melt_frames(show, size, frames, work, config)
    check(code == 0 and len(native) == frames, f"melt renders {frames} frames (exit {code}, {len(native)})")
    for n in [0, 14, 29]:
        if n < len(native):
            same_frames(native[n], fexhost_frame(show, size, "25", n, frames, work),
                        f"melt frame {n} as Panoglide.fex renders it")
    code, native, stderr = melt_frames(os.path.join(work, "missing.pgx"), size, 3, work, config)
    check(code == 0 and len(native) == 3 and all(set(f[3::4]) == {255} for f in native) and
          "panoglide: " in stderr, f"melt with a missing show: opaque frames and the reason ({stderr!r})")


class PluginInfo(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char_p), ("author", ctypes.c_char_p), ("plugin_type", ctypes.c_int),
                ("color_model", ctypes.c_int), ("frei0r_version", ctypes.c_int), ("major_version", ctypes.c_int),
                ("minor_version", ctypes.c_int), ("num_params", ctypes.c_int), ("explanation", ctypes.c_char_p)]


# name: frei0r plug-in type (filter 0, source 1, mixer2 2)
INSTALLED_PLUGINS = {"panoglide": 1, "plateon": 0, "keyloom": 0, "keyloom-mix": 2}


def exported_functions(plugin):
    r = run(["nm", "-D", "--defined-only", plugin])
    return {line.split()[-1] for line in r.stdout.decode().splitlines() if line.strip()}


def filter_frames(graph, work, plugins):
    """Three BGRA frames of a test picture through `graph` with the plug-ins of `plugins`."""
    r = run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-f", "lavfi", "-i",
             "testsrc2=s=160x120:r=25", "-vf", graph, "-frames:v", "3", "-f", "rawvideo", "-pix_fmt", "bgra",
             "pipe:1"], env=dict(os.environ, FREI0R_PATH=plugins), cwd=work, timeout=120)
    return r.returncode, r.stdout, r.stderr.decode(errors="replace")


def test_install(work):
    prefix = os.path.join(work, "prefix")
    shutil.rmtree(prefix, ignore_errors=True)
    r = run(["cmake", "--install", BUILD, "--prefix", prefix], timeout=120)
    installed = os.path.join(prefix, "lib", "frei0r-1")
    check(r.returncode == 0, "cmake --install succeeds: " + r.stderr.decode(errors="replace").strip())
    for name, plugin_type in INSTALLED_PLUGINS.items():
        plugin = os.path.join(installed, name + ".so")
        if not check(os.path.isfile(plugin), f"{name}.so is in lib/frei0r-1"):
            continue
        others = {f for f in exported_functions(plugin) if not f.startswith("f0r_")}
        check(not others, f"{name}.so exports only the frei0r functions ({sorted(others)[:5]})")
        library = ctypes.CDLL(plugin)
        info = PluginInfo()
        library.f0r_init()
        library.f0r_get_plugin_info(ctypes.byref(info))
        check(info.name == name.encode() and info.plugin_type == plugin_type and info.color_model == 0,
              f"{name}.so loads and tells its name, type and colour model ({info.name!r}, {info.plugin_type})")

    config = empty_config(work)
    picture = make_picture(os.path.join(work, "installed.bmp"), "320x240")
    show = write(os.path.join(work, "installed.pgx"), pan_and_zoom(windows_path(picture), 320, 240, 20))
    built = ffmpeg_frames(show, "384x288", "25", 12, work, config)[1]
    code, frames, stderr = ffmpeg_frames(show, "384x288", "25", 12, work, config, plugins=installed)
    check(code == 0 and len(frames) == 12 and frames == built and stderr == "",
          f"ffmpeg renders the same frames with the installed plug-in (exit {code}, {stderr.strip()!r})")
    graph = f"frei0r=plateon:{picture}|0.25|0.25|0.75|0.75|0.5"
    built = filter_frames(graph, work, PLUGINS)[1]
    unchanged = filter_frames("null", work, PLUGINS)[1]
    code, frames, stderr = filter_frames(graph, work, installed)
    check(code == 0 and len(frames) == 3 * 160 * 120 * 4 and frames == built and frames != unchanged and stderr == "",
          f"ffmpeg runs the installed plateon as the built one (exit {code}, {stderr.strip()!r})")


GROUPS = {"frames": test_frames, "paths": test_paths, "bad-input": test_bad_input, "melt": test_melt,
          "install": test_install}


def test_editor(work):
    qt_show = os.path.join(NATIVE, "tests", "panoglide", "qt", "editor_qt_scratch", "e2e.pgx")
    windows_show = os.path.join(WIN32, "tests", "panoglide", "effect", "editor_end_to_end_scratch", "e2e.pgx")
    if not check(os.path.exists(qt_show) and os.path.exists(windows_show),
                 "both editors' tests saved their shows (run the native and win32 trees' tests)"):
        return
    qt_bytes, windows_bytes = open(qt_show, "rb").read(), open(windows_show, "rb").read()

    # The change tag (bytes 2 to 5) is new at every save; the picture's file reference (from
    # byte 8: volume, folder, then the 256-byte path from byte 14) names each system's path.
    def masked(data):
        return data[:2] + data[6:14] + data[270:]

    check(len(qt_bytes) == len(windows_bytes) and masked(qt_bytes) == masked(windows_bytes),
          f"the two editors saved the same show ({len(qt_bytes)} and {len(windows_bytes)} bytes)")
    qt_picture = qt_bytes[14:270].split(b"\0")[0].decode()
    check(qt_picture == os.path.join(os.path.dirname(qt_show), "patches.bmp"),
          f"the Qt editor's show names its picture by its native path ({qt_picture})")
    config = empty_config(work)
    size, rate, length, picks = "320x240", "30000/1001", 90, [0, 15, 30, 45, 60, 89]
    native = {}
    for name, show in (("Qt", qt_show), ("Windows", windows_show)):
        code, frames, stderr = ffmpeg_frames(show, size, rate, max(picks) + 1, work, config)
        check(code == 0 and len(frames) == max(picks) + 1 and stderr == "",
              f"ffmpeg renders the {name} editor's show quietly (exit {code}, stderr {stderr.strip()!r})")
        native[name] = frames
    check(len(native["Qt"]) > 60 and native["Qt"][0] != native["Qt"][60], "the show moves")
    for n in picks:
        if n >= min(len(native["Qt"]), len(native["Windows"])):
            continue
        same_frames(native["Qt"][n], native["Windows"][n], f"frame {n}: ffmpeg renders both shows alike")
        for name, show in (("Qt", qt_show), ("Windows", windows_show)):
            reference = fexhost_frame(show, size, rate, n, length, work)
            same_frames(native[name][n], reference, f"frame {n} of the {name} editor's show: ffmpeg as Panoglide.fex")


GROUPS["editor"] = test_editor


def main():
    group = sys.argv[1]
    for path in (PLUGINS, FEXHOST, MODULE):
        if not os.path.exists(path):
            print(f"FAILED {path} is missing: build the frei0r and win32 trees first", flush=True)
            return 1
    work = os.path.join(BUILD, "tests", "panoglide-frei0r-" + group)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    # Another folder than the plug-in's: nothing beside it may help it.
    GROUPS[group](work)
    print(f"{group}: {len(failures)} failed", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
