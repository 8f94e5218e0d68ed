#!/usr/bin/env python3
"""The native plateon, keyloom and keyloom-mix plug-ins in the real hosts: ffmpeg's frei0r
filter and MLT's melt load them from FREI0R_PATH, run from a folder of their own. Frames are
compared with what the Windows modules render through fexhost (under Wine) for the same
record, input frame and frame number: byte for byte where the placement needs no scaling
and wherever Keyloom draws (both scale with the portable scaler); within a stated tolerance
where GDI+ scales Plateon's picture on Windows. Bad input passes the frames through with one
line on standard error."""
import hashlib
import os
import shutil
import subprocess
import tempfile
import unittest

SOURCE = os.environ["NODERA_SOURCE_DIR"]
PLUGINS = os.environ["NODERA_FREI0R_PLUGINS"]
WIN32_BUILD = os.environ["NODERA_WIN32_DIR"]
FEXHOST = os.path.join(SOURCE, "bin", "fexhost")
CLIP = os.path.join(SOURCE, "tests", "keyloom", "fixtures", "counter-32x24.avi")
NOT_A_MOVIE = os.path.join(SOURCE, "tests", "keyloom", "fixtures", "not-a-movie.avi")
NOT_A_PICTURE = os.path.join(SOURCE, "tests", "plateon", "fixtures", "not-a-picture.png")

W, H = 720, 480
FRAME = W * H * 3


def run(args, cwd, **kw):
    return subprocess.run(args, cwd=cwd, capture_output=True, text=True, timeout=240, **kw)


def fexhost(cwd, *args):
    env = dict(os.environ, NODERA_BUILD_DIR=WIN32_BUILD)
    r = run([FEXHOST, *args], cwd, env=env)
    if r.returncode != 0:
        raise AssertionError("fexhost %s failed: %s" % (" ".join(args), r.stderr))
    return r


def ffmpeg(cwd, inputs, graph, frames, out="out.raw", check=True):
    """Runs ffmpeg single-threaded with the build's plug-ins; returns (frames as bytes, stderr)."""
    env = dict(os.environ, FREI0R_PATH=PLUGINS)
    args = ["ffmpeg", "-nostdin", "-v", "error", "-y", "-threads", "1", "-filter_threads", "1", *inputs,
            "-vf", graph, "-frames:v", str(frames), "-f", "rawvideo", "-pix_fmt", "bgr24", out]
    r = run(args, cwd, env=env)
    if check and r.returncode != 0:
        raise AssertionError("ffmpeg failed: %s" % r.stderr)
    with open(os.path.join(cwd, out), "rb") as f:
        return f.read(), r.stderr


def raw_frames(cwd, pattern, count):
    """fexhost's BMP frames as bgr24 bytes, one after the other."""
    data = b""
    for n in range(count):
        name = pattern % n if "%" in pattern else pattern
        r = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-i", os.path.join(cwd, name), "-f", "rawvideo",
                            "-pix_fmt", "bgr24", "-"], capture_output=True, timeout=60, check=True)
        data += r.stdout
    return data


def escape(path):
    """A path as one value of ffmpeg's filter_params."""
    return path.replace("\\", "\\\\").replace(":", "\\:").replace("|", "\\|")


def write_png(path, width, height, pixel):
    """A PNG of pixel(x, y) -> (r, g, b, a), through ffmpeg from a PAM file."""
    pam = bytearray(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" % (width, height))
    for y in range(height):
        for x in range(width):
            pam += bytes(pixel(x, y))
    with open(path + ".pam", "wb") as f:
        f.write(pam)
    subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-i", path + ".pam", "-pix_fmt", "rgba", path],
                   check=True, timeout=60)
    os.remove(path + ".pam")


def max_difference(a, b, box=None):
    """Largest channel difference of two bgr24 frames, within box (x0, y0, x1, y1) if given."""
    x0, y0, x1, y1 = box or (0, 0, W, H)
    worst = 0
    for y in range(y0, y1):
        row = (y * W + x0) * 3
        end = (y * W + x1) * 3
        worst = max(worst, max(abs(p - q) for p, q in zip(a[row:end], b[row:end])))
    return worst


class Frei0rFilters(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="frei0r-filters-")
        w = cls.work
        # The input frame: fexhost's test pattern, as an effect that draws nothing leaves it.
        fexhost(w, "render", "Plateon.fex", "--input", "pattern", "--size", "%dx%d" % (W, H), "--bits", "32",
                "--frames", "0", "--out", "pattern.bmp")
        cls.pattern = raw_frames(w, "pattern.bmp", 1)
        # A smooth opaque gradient and one whose alpha runs from 0 to 255.
        write_png(os.path.join(w, "gradient.png"), 64, 48, lambda x, y: (x * 4, y * 5, 255 - x * 2, 255))
        write_png(os.path.join(w, "alpha.png"), 64, 48, lambda x, y: (255 - y * 5, x * 4, 90, (x * 4 + y) % 256))
        shutil.copy(CLIP, os.path.join(w, "clip.avi"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def record(self, module, name, *fields):
        fexhost(self.work, "record", module, *["--set=" + f for f in fields], "--out", name)
        return name

    def windows_frames(self, module, record, count, rate="25/1"):
        fexhost(self.work, "render", module, "--record", record, "--input", "pattern.bmp", "--size",
                "%dx%d" % (W, H), "--bits", "32", "--rate", rate, "--frames", "0-%d" % (count - 1), "--out",
                "win%04d.bmp")
        return raw_frames(self.work, "win%04d.bmp", count)

    def pattern_input(self, rate=25):
        return ["-loop", "1", "-framerate", str(rate), "-i", "pattern.bmp"]

    def test_plateon_without_scaling_matches_the_windows_module(self):
        # 720 x 480 is twice the 360 x 240 preview: a placement of 32 x 24 preview pixels is
        # the 64 x 48 picture unscaled, at frame pixel (20, 40). An opaque picture gives the
        # same bytes; where a picture is partly transparent GDI+ draws it into its layer
        # premultiplied, which moves such pixels by one step at most.
        cases = [("gradient.png", 70, 0), ("alpha.png", 100, 1), ("alpha.png", 37, 1)]
        for picture, opacity, tolerance in cases:
            with self.subTest(picture=picture, opacity=opacity):
                rec = self.record("Plateon.fex", "plateon.rec", "path=" + os.path.join(self.work, picture),
                                  "placement=10,20,42,44", "opacity=%d" % opacity)
                windows = self.windows_frames("Plateon.fex", rec, 1)
                self.assertGreater(max_difference(windows, self.pattern, (20, 40, 84, 88)), 50)
                by_record, _ = ffmpeg(self.work, self.pattern_input(), "frei0r=plateon:||||||" + rec, 1)
                params = "%s|%r|%r|%r|%r|%r" % (picture, 20 / W, 40 / H, 84 / W, 88 / H, opacity / 100)
                by_params, _ = ffmpeg(self.work, self.pattern_input(), "frei0r=plateon:" + params, 1)
                self.assertEqual(by_params, by_record)
                if tolerance == 0:
                    self.assertEqual(by_record, windows)
                else:
                    self.assertLessEqual(max_difference(by_record, windows), tolerance)
                    self.assertEqual(max_difference(by_record, windows, (0, 0, W, 40)), 0)
                    self.assertEqual(max_difference(by_record, windows, (0, 88, W, H)), 0)

    def test_plateon_record_finds_its_picture_beside_it(self):
        # A record made on Windows names a path this machine does not have.
        rec = self.record("Plateon.fex", "elsewhere.rec", r"path=C:\Pictures\gradient.png", "placement=10,20,42,44")
        moved = os.path.join(self.work, "moved")
        os.makedirs(moved, exist_ok=True)
        shutil.copy(os.path.join(self.work, rec), moved)
        shutil.copy(os.path.join(self.work, "gradient.png"), moved)
        shutil.copy(os.path.join(self.work, "pattern.bmp"), moved)
        out, err = ffmpeg(moved, self.pattern_input(), "frei0r=plateon:||||||elsewhere.rec", 1)
        direct = self.record("Plateon.fex", "direct.rec", "path=" + os.path.join(self.work, "gradient.png"),
                             "placement=10,20,42,44")
        self.assertEqual(out, self.windows_frames("Plateon.fex", direct, 1))
        self.assertEqual(err, "")

    def test_plateon_scaled_within_tolerance_of_gdiplus(self):
        # 64 x 48 scaled to 214 x 162 frame pixels (about 3.3 times). GDI+ and the portable
        # scaler sample the gradient a fraction of a pixel apart (2 levels at most here), and
        # GDI+ fades the picture's last source pixel into the frame at the right and bottom
        # edges: that band of 4 frame pixels is left out. Outside the placement: identical.
        rec = self.record("Plateon.fex", "scaled.rec", "path=" + os.path.join(self.work, "gradient.png"),
                          "placement=10,20,117,101")
        windows = self.windows_frames("Plateon.fex", rec, 1)
        native, _ = ffmpeg(self.work, self.pattern_input(), "frei0r=plateon:||||||" + rec, 1)
        x0, y0, x1, y1 = 20, 40, 234, 202
        self.assertLessEqual(max_difference(native, windows, (x0, y0, x1 - 4, y1 - 4)), 2)
        self.assertEqual(max_difference(native, windows, (0, 0, W, y0)), 0)
        self.assertEqual(max_difference(native, windows, (0, y1, W, H)), 0)
        self.assertEqual(max_difference(native, windows, (0, y0, x0, y1)), 0)
        self.assertEqual(max_difference(native, windows, (x1, y0, W, y1)), 0)
        self.assertGreater(max_difference(native, self.pattern, (x0, y0, x1, y1)), 100)

    def test_keyloom_matches_the_windows_module(self):
        # The 32 x 24 clip of ten frames scaled three times, keyed with a smoothing band, past
        # its end with loop and with hold: both scale and key with the same portable code.
        clip = os.path.join(self.work, "clip.avi")
        key = ["placement=10,20,58,56", "key=0,200,0", "tolerance=10", "smoothing=20", "transparency=100"]
        params = "clip.avi|%r|%r|%r|%r|0/0.784/0|0.1|1|0.2" % (20 / W, 40 / H, 116 / W, 112 / H)
        for mode, flags, frames in (("loop", "y|n", 13), ("hold", "n|y", 12)):
            with self.subTest(mode=mode):
                rec = self.record("Keyloom.fex", "keyloom.rec", "path=" + clip, *key, mode + "=1")
                windows = self.windows_frames("Keyloom.fex", rec, frames)
                self.assertNotEqual(windows[:FRAME], windows[FRAME:2 * FRAME])
                by_record, _ = ffmpeg(self.work, self.pattern_input(), "frei0r=keyloom:|0|0|1|1|0/1/0|0|1|0|n|n|" + rec,
                                      frames)
                self.assertEqual(by_record, windows)
                by_params, _ = ffmpeg(self.work, self.pattern_input(), "frei0r=keyloom:%s|%s" % (params, flags), frames)
                self.assertEqual(by_params, windows)

    def test_keyloom_clip_runs_on_the_hosts_clock(self):
        # At 50 frames a second the 25-frame clip shows each frame twice, then stops.
        graph = "frei0r=keyloom:clip.avi|0.1|0.1|0.5|0.5|0/0.784/0|0.1|1|0"
        at25, _ = ffmpeg(self.work, self.pattern_input(25), graph, 12, out="25.raw")
        at50, _ = ffmpeg(self.work, self.pattern_input(50), graph, 24, out="50.raw")
        for n in range(12):
            self.assertEqual(at50[2 * n * FRAME:(2 * n + 1) * FRAME], at25[n * FRAME:(n + 1) * FRAME], n)
            self.assertEqual(at50[(2 * n + 1) * FRAME:(2 * n + 2) * FRAME], at25[n * FRAME:(n + 1) * FRAME], n)
        # Past the clip's ten frames, without loop or hold, the input passes through.
        self.assertNotEqual(at25[9 * FRAME:10 * FRAME], self.pattern)
        self.assertEqual(at25[10 * FRAME:11 * FRAME], self.pattern)

    def test_keyloom_counts_frames_that_come_without_a_time(self):
        # ffmpeg hands the frames of a 24-bit picture, which it converts for the plug-in,
        # without a time stamp: the clip runs as over the 32-bit picture, frame n on frame n.
        run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-i", "pattern.bmp", "-pix_fmt", "bgr24", "pattern24.bmp"],
            self.work, check=True)
        graph = "frei0r=keyloom:clip.avi|0.1|0.1|0.5|0.5|0/0.784/0|0.1|1|0|y|n"
        timed, _ = ffmpeg(self.work, self.pattern_input(), graph, 12, out="timed.raw")
        counted, _ = ffmpeg(self.work, ["-loop", "1", "-framerate", "25", "-i", "pattern24.bmp"], graph, 12,
                            out="counted.raw")
        self.assertNotEqual(timed[:FRAME], timed[FRAME:2 * FRAME])
        self.assertTrue(counted == timed, "the counted frames differ from the timed ones")

    def test_keyloom_mix_keys_the_second_track_in_melt(self):
        # Track a is blue; track b green with a red box. MLT hands the tracks over through its
        # YUV conversions, so the key has a tolerance and colours are checked within a few steps.
        # A tolerance outside 0..1 is bad input: track a passes through, with one line saying so.
        w = self.work
        write_png(os.path.join(w, "a.png"), 160, 120, lambda x, y: (0, 0, 255, 255))
        write_png(os.path.join(w, "b.png"), 160, 120,
                  lambda x, y: (255, 0, 0, 255) if 40 <= x < 80 and 30 <= y < 60 else (0, 255, 0, 255))
        blue, red = (0, 0, 255), (255, 0, 0)
        # b's box moved right by the placement's 20 pixels: (60..99, 30..59); green keyed.
        keyed = {(10, 10): blue, (70, 45): red, (97, 58): red, (50, 45): blue, (150, 100): blue}
        cases = [("tolerance=0.1", keyed, 0), ("tolerance=2", {p: blue for p in keyed}, 1)]
        for tolerance, expected, lines in cases:
            with self.subTest(tolerance=tolerance):
                for old in [n for n in os.listdir(w) if n.startswith("melt")]:
                    os.remove(os.path.join(w, old))
                env = dict(os.environ, FREI0R_PATH=PLUGINS)
                r = run(["melt", "-silent", "a.png", "out=2", "-track", "b.png", "out=2", "-transition",
                         "frei0r.keyloom-mix", "in=0", "out=2", "a_track=0", "b_track=1", "left=0.125", "top=0",
                         "right=1.125", "bottom=1", tolerance, "-profile", "square_pal", "-consumer",
                         "avformat:melt%02d.png", "vcodec=png", "width=160", "height=120"], w, env=env)
                self.assertEqual(r.returncode, 0, r.stderr)
                ours = [line for line in r.stderr.splitlines() if line.startswith("keyloom-mix:")]
                self.assertEqual(len(ours), lines, r.stderr)
                frames = sorted(n for n in os.listdir(w) if n.startswith("melt") and n.endswith(".png"))
                self.assertEqual(len(frames), 3)
                for name in frames:
                    px = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-i", os.path.join(w, name), "-f",
                                         "rawvideo", "-pix_fmt", "rgb24", "-"], capture_output=True, check=True).stdout
                    self.assertEqual(len(px), 160 * 120 * 3)
                    for (x, y), colour in expected.items():
                        got = px[(y * 160 + x) * 3:(y * 160 + x) * 3 + 3]
                        self.assertTrue(all(abs(g - c) <= 4 for g, c in zip(got, colour)), (name, x, y, tuple(got)))

    def test_keyloom_in_melt_shows_clip_frame_n_at_frame_n(self):
        # MLT passes seconds (ffmpeg milliseconds): at 25 frames a second frame n shows the
        # counter clip's frame n, and after its ten frames the track below.
        w = self.work
        write_png(os.path.join(w, "blue.png"), 160, 120, lambda x, y: (0, 0, 255, 255))
        env = dict(os.environ, FREI0R_PATH=PLUGINS)
        r = run(["melt", "-silent", "blue.png", "out=11", "-filter", "frei0r.keyloom", "clip=clip.avi",
                 "tolerance=0.1", "-profile", "square_pal", "-consumer", "avformat:keyed%02d.png", "vcodec=png",
                 "width=160", "height=120"], w, env=env)
        self.assertEqual(r.returncode, 0, r.stderr)
        for n in range(12):
            px = subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-i", os.path.join(w, "keyed%02d.png" % (n + 1)),
                                 "-f", "rawvideo", "-pix_fmt", "rgb24", "-"], capture_output=True, check=True).stdout
            # The middle band's four blocks: white (240) for a set bit of n, near-black (16).
            greens = [px[(60 * 160 + x) * 3 + 1] for x in (20, 60, 100, 140)]
            if n < 10:
                bits = [(n >> (3 - b)) & 1 for b in range(4)]
                self.assertTrue(all(abs(g - (240 if bit else 16)) <= 4 for g, bit in zip(greens, bits)), (n, greens))
            else:
                self.assertTrue(all(g <= 4 for g in greens), (n, greens))

    def melt_frames(self, producers, profile, out, real_time, simd=None):
        """melt's frames of PRODUCERS (argument list) as rgba bytes, REAL_TIME render threads
        (negative: without dropping frames), at the NODERA_SIMD level SIMD."""
        env = dict(os.environ, FREI0R_PATH=PLUGINS)
        env.pop("NODERA_SIMD", None)
        if simd:
            env["NODERA_SIMD"] = simd
        r = run(["melt", "-silent", *producers, "-profile", profile, "-consumer", "avformat:" + out, "f=rawvideo",
                 "pix_fmt=rgba", "real_time=%d" % real_time], self.work, env=env)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(os.path.join(self.work, out), "rb") as f:
            return f.read()

    def test_frames_are_the_same_whatever_the_threads_simd_level_and_host(self):
        # A clip whose header claims ten frames and holds seven, looping: the loop must start
        # again at frame 7 in every instance, though MLT makes one per render thread and each
        # sees other frames. Frames from melt (1, 2, 4 threads, several runs), ffmpeg and
        # GStreamer, at each vector level, compared by hash; ffmpeg's BGRA against melt's RGBA.
        w = self.work
        with open(CLIP, "rb") as f:
            avi = f.read()
        movi = avi.find(b"movi") + 4
        with open(os.path.join(w, "short.avi"), "wb") as f:
            f.write(avi[:movi + 7 * (8 + 32 * 24 * 3)])
        with open(os.path.join(w, "flat.profile"), "w") as f:
            f.write("description=flat\nwidth=%d\nheight=%d\nprogressive=1\nframe_rate_num=25\nframe_rate_den=1\n"
                    "sample_aspect_num=1\nsample_aspect_den=1\ndisplay_aspect_num=3\ndisplay_aspect_den=2\n"
                    "colorspace=601\n" % (W, H))
        run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-i", "pattern.bmp", "pattern.png"], w).check_returncode()
        count = 24
        rgba = W * H * 4
        place = ["left=%s", "top=%s", "right=%s", "bottom=%s"]
        cases = {
            "plateon": ("alpha.png|0.03|0.08|0.5|0.6|0.37",
                        ["picture=alpha.png", *[f % v for f, v in zip(place, (0.03, 0.08, 0.5, 0.6))], "opacity=0.37"],
                        []),
            "keyloom": ("short.avi|0.1|0.05|0.9|0.7|0/0.784/0|0.1|1|0.2|y|n",
                        ["clip=short.avi", *[f % v for f, v in zip(place, (0.1, 0.05, 0.9, 0.7))], "tolerance=0.1",
                         "smoothing=0.2", "loop=1"], ["key=0x00c800ff"]),
        }
        gst_key = ["key-r=0", "key-g=0.784", "key-b=0"]

        def hashes(data, size):
            self.assertEqual(len(data), count * size)
            return [hashlib.md5(data[i * size:(i + 1) * size]).hexdigest() for i in range(count)]

        def rgb_of(data, first):
            """The colour bytes of 4-byte pixels, from the one at byte FIRST (0 or 2) of each."""
            out = bytearray(len(data) // 4 * 3)
            out[0::3], out[1::3], out[2::3] = data[first::4], data[1::4], data[2 - first::4]
            return bytes(out)

        for plugin, (params, shared, melt_key) in cases.items():
            melt_params = shared + melt_key
            with self.subTest(plugin=plugin):
                env = dict(os.environ, FREI0R_PATH=PLUGINS)
                by_simd = {}
                for simd in ("avx2", "sse41", "sse2"):
                    env["NODERA_SIMD"] = simd
                    r = run(["ffmpeg", "-nostdin", "-v", "error", "-y", "-threads", "1", *self.pattern_input(),
                             "-vf", "format=bgra,frei0r=%s:%s" % (plugin, params), "-frames:v", str(count), "-f",
                             "rawvideo", "-pix_fmt", "bgra", "ff.raw"], w, env=env)
                    self.assertEqual(r.returncode, 0, r.stderr)
                    with open(os.path.join(w, "ff.raw"), "rb") as f:
                        by_simd[simd] = f.read()
                ffmpeg_frames = by_simd["avx2"]
                for simd, data in by_simd.items():
                    self.assertEqual(hashes(data, rgba), hashes(ffmpeg_frames, rgba), simd)
                # The effect drew: the first frame is not the input (bgr24), nor the clip still.
                first = rgb_of(ffmpeg_frames[:rgba], 0)
                self.assertNotEqual(first, self.pattern)
                if plugin == "keyloom":
                    self.assertNotEqual(ffmpeg_frames[:rgba], ffmpeg_frames[rgba:2 * rgba])
                # GStreamer, which hands BGRA at 25 frames a second as ffmpeg does.
                r = run(["gst-launch-1.0", "-q", "filesrc", "location=pattern.png", "!", "pngdec", "!", "imagefreeze",
                         "num-buffers=%d" % count, "!", "video/x-raw,framerate=25/1", "!", "videoconvert", "!",
                         "video/x-raw,format=BGRA", "!", "frei0r-filter-" + plugin,
                         *[p.replace("loop=1", "loop=true") for p in shared], *(gst_key if melt_key else []), "!",
                         "filesink", "location=gst.raw"], w, env=dict(os.environ, FREI0R_PATH=PLUGINS))
                self.assertEqual(r.returncode, 0, r.stderr)
                with open(os.path.join(w, "gst.raw"), "rb") as f:
                    self.assertEqual(hashes(f.read(), rgba), hashes(ffmpeg_frames, rgba), "GStreamer")
                producers = ["pattern.png", "out=%d" % (count - 1), "-filter", "frei0r." + plugin, *melt_params]
                one = self.melt_frames(producers, "flat.profile", "melt.raw", -1)
                self.assertEqual(hashes(rgb_of(one, 0), W * H * 3), hashes(rgb_of(ffmpeg_frames, 2), W * H * 3))
                for real_time, simd in ((-4, None), (-4, None), (-4, "sse2"), (-2, None), (-8, "sse41")):
                    many = self.melt_frames(producers, "flat.profile", "melt.raw", real_time, simd)
                    self.assertEqual(hashes(many, rgba), hashes(one, rgba), (real_time, simd))

        # keyloom-mix in melt: the clip track keyed over the picture, by thread count and level.
        producers = ["pattern.png", "out=%d" % (count - 1), "-track", "short.avi", "out=%d" % (count - 1),
                     "-transition", "frei0r.keyloom-mix", "in=0", "out=%d" % (count - 1), "a_track=0", "b_track=1",
                     "left=0.1", "top=0.05", "right=0.9", "bottom=0.7", "tolerance=0.1", "smoothing=0.2"]
        one = self.melt_frames(producers, "flat.profile", "mix.raw", -1)
        self.assertNotEqual(one[:rgba], one[rgba:2 * rgba])
        for real_time, simd in ((-4, None), (-4, "sse2"), (-2, "sse41")):
            many = self.melt_frames(producers, "flat.profile", "mix.raw", real_time, simd)
            self.assertEqual(hashes(many, rgba), hashes(one, rgba), (real_time, simd))

    def test_bad_input_passes_the_frames_through(self):
        w = self.work
        with open(os.path.join(w, "short.rec"), "wb") as f:
            f.write(b"\0" * 100)
        os.mkfifo(os.path.join(w, "pipe.rec"))
        no_kind = self.record("Keyloom.fex", "nokind.rec", "placement=10,20,58,56")
        cases = [
            ("plateon", "missing.png|0|0|1|1|1", "cannot find the picture"),
            ("plateon", escape(NOT_A_PICTURE) + "|0|0|1|1|1", "cannot read the picture"),
            ("plateon", "gradient.png|0|0|1|1|1.5", "opacity"),
            ("plateon", "gradient.png|0|0|1|1|nan", "opacity"),
            ("plateon", "gradient.png|0.5|0|0.5|1|1", "placement is empty"),
            ("plateon", "gradient.png|2|0|3|1|1", "outside the frame"),
            ("plateon", "||||||missing.rec", "cannot open the record"),
            ("plateon", "||||||short.rec", "not a record of 532 bytes"),
            ("plateon", "||||||pipe.rec", "not a file"),
            ("keyloom", "missing.avi", "cannot find the clip"),
            ("keyloom", escape(NOT_A_MOVIE), "cannot read the clip"),
            ("keyloom", "clip.avi|0|0|1|1|0/2/0", "key colour"),
            ("keyloom", "clip.avi|0|0|1|1|0/1/0|-0.1", "tolerance"),
            ("keyloom", "|0|0|1|1|0/1/0|0|1|0|n|n|short.rec", "not a record of 560 bytes"),
            ("keyloom", "|0|0|1|1|0/1/0|0|1|0|n|n|pipe.rec", "not a file"),
            ("keyloom", "|0|0|1|1|0/1/0|0|1|0|n|n|" + no_kind, "names no clip"),
        ]
        for plugin, params, why in cases:
            with self.subTest(plugin=plugin, params=params):
                out, err = ffmpeg(w, self.pattern_input(), "frei0r=%s:%s" % (plugin, params), 5)
                self.assertEqual(out, self.pattern * 5)
                # One line of the plug-in's own for five frames (FFmpeg's libraries may add
                # their own diagnostics, at the host's log level).
                lines = [line for line in err.splitlines() if not line.startswith("[")]
                self.assertEqual(len(lines), 1, err)
                self.assertTrue(lines[0].startswith(plugin + ": ") and why in lines[0], lines[0])


if __name__ == "__main__":
    unittest.main(verbosity=2)
