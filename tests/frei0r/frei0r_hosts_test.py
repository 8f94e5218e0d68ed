#!/usr/bin/env python3
"""The four native plug-ins in the hosts beside ffmpeg, and the inputs that used to stop a
host: GStreamer's frei0r elements (gst-launch-1.0) give the frames ffmpeg gives; a host that
puts "0" in every text it does not know (Kdenlive's panels from MLT's metadata, `melt ...
6=0`) still gets the effect; a playlist or list naming a pipe, and /proc/kmsg, as a picture,
clip, record, show or a show's picture end in one line within seconds; and a problem is said
once in a process however many instances the host makes. And the names, types and
defaults hosts see, which saved projects hold, are what they were.

Every program runs from a folder of its own, with FREI0R_PATH naming the build's plug-ins and
HOME and the XDG folders in that folder, so nothing of the user's (plug-ins, GStreamer's
registry, Panoglide's settings) takes part."""
import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

SOURCE = os.environ["NODERA_SOURCE_DIR"]
PLUGINS = os.environ["NODERA_FREI0R_PLUGINS"]
sys.path.insert(0, os.path.join(SOURCE, "tests", "frei0r", "panoglide"))
import panoglide_frei0r_test as shows  # noqa: E402  (the show records and test pictures)

CLIP = os.path.join(SOURCE, "tests", "keyloom", "fixtures", "counter-32x24.avi")
W, H, N = 320, 240, 14
FRAME = W * H * 4
# A host that waits on a file is stopped after this long; one that works ends in well under 2 s.
HANG = 20
QUICK = 8


class Host:
    """A folder to run hosts in, with an environment of its own."""

    def __init__(self):
        self.work = tempfile.mkdtemp(prefix="frei0r-hosts-")
        home = os.path.join(self.work, "home")
        os.makedirs(home)
        self.env = dict(os.environ, FREI0R_PATH=PLUGINS, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                        XDG_CACHE_HOME=os.path.join(home, "cache"), XDG_DATA_HOME=os.path.join(home, "data"),
                        GST_REGISTRY=os.path.join(home, "gst-registry.bin"))
        for var in ("GST_PLUGIN_PATH", "MLT_REPOSITORY", "MLT_PROFILES_PATH"):
            self.env.pop(var, None)

    def path(self, name):
        return os.path.join(self.work, name)

    def run(self, args, timeout=HANG):
        """(exit code, stderr, seconds); a host still running after `timeout` is killed and
        reported as exit None."""
        start = time.monotonic()
        try:
            r = subprocess.run(args, cwd=self.work, env=self.env, capture_output=True, timeout=timeout,
                               stdin=subprocess.DEVNULL)
            return r.returncode, r.stderr.decode(errors="replace"), time.monotonic() - start
        except subprocess.TimeoutExpired:
            return None, "", time.monotonic() - start

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def gst(self, pipeline, out):
        if os.path.exists(self.path(out)):
            os.remove(self.path(out))
        code, err, _ = self.run(["gst-launch-1.0", "-q", *pipeline.split()])
        if code != 0:
            raise AssertionError("gst-launch-1.0 %s: exit %s\n%s" % (pipeline, code, err))
        return self.read(out)

    def ffmpeg(self, inputs, graph, frames, out, filter_option="-vf"):
        code, err, _ = self.run(["ffmpeg", "-nostdin", "-v", "error", "-y", *inputs, filter_option, graph,
                                 "-frames:v", str(frames), "-f", "rawvideo", "-pix_fmt", "bgra", out])
        if code != 0:
            raise AssertionError("ffmpeg %s: exit %s\n%s" % (graph, code, err))
        return self.read(out), err


def ours(stderr, plugin):
    return [line for line in stderr.splitlines() if line.startswith(plugin + ": ")]


def raw_input():
    """ffmpeg's input: the BGRA frames of in.raw."""
    return ["-f", "rawvideo", "-pix_fmt", "bgra", "-s", "%dx%d" % (W, H), "-r", "25", "-i", "in.raw"]


def write_png(path):
    """A 64 x 48 picture whose alpha runs across it."""
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                    "testsrc2=s=64x48,format=rgba,geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':a='4*X+Y'",
                    "-frames:v", "1", path], check=True)


RAW = "rawvideoparse width=%d height=%d format=bgra framerate=25/1" % (W, H)


def setUpModule():
    for program in ("gst-launch-1.0", "ffmpeg", "melt"):
        if not shutil.which(program):
            raise RuntimeError(program + " is missing (gstreamer1.0-tools, ffmpeg, melt)")


class PluginInfo(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char_p), ("author", ctypes.c_char_p), ("plugin_type", ctypes.c_int),
                ("color_model", ctypes.c_int), ("frei0r_version", ctypes.c_int), ("major_version", ctypes.c_int),
                ("minor_version", ctypes.c_int), ("num_params", ctypes.c_int), ("explanation", ctypes.c_char_p)]


class ParamInfo(ctypes.Structure):
    _fields_ = [("name", ctypes.c_char_p), ("type", ctypes.c_int), ("explanation", ctypes.c_char_p)]


BOOL, DOUBLE, COLOUR, TEXT = 0, 1, 2, 4
PLACEMENT = [("left", DOUBLE, 0.0), ("top", DOUBLE, 0.0), ("right", DOUBLE, 1.0), ("bottom", DOUBLE, 1.0)]
KEY = PLACEMENT + [("key", COLOUR, (0.0, 1.0, 0.0)), ("tolerance", DOUBLE, 0.0), ("transparency", DOUBLE, 1.0),
                   ("smoothing", DOUBLE, 0.0), ("loop", BOOL, 0.0), ("hold", BOOL, 0.0), ("record", TEXT, b"")]
# What hosts see and projects store (by name in MLT, by number in Kdenlive's projects and
# ffmpeg's filter_params): plug-in type, then each parameter's name, type and default. The
# files' second names, which MLT's project reader makes whole, come after all the others.
PUBLISHED = {
    "plateon": (0, [("picture", TEXT, b"")] + PLACEMENT + [("opacity", DOUBLE, 1.0), ("record", TEXT, b""),
                                                          ("resource", TEXT, b""), ("filename", TEXT, b"")]),
    "keyloom": (0, [("clip", TEXT, b"")] + KEY + [("resource", TEXT, b""), ("filename", TEXT, b"")]),
    "keyloom-mix": (2, KEY + [("resource", TEXT, b"")]),
    # Motion blur and draft start from the user's settings, none here.
    "panoglide": (1, [("show", TEXT, b""), ("frame rate", TEXT, b"30000/1001"), ("motion blur", BOOL, 0.0),
                      ("draft", BOOL, 0.0), ("resource", TEXT, b"")]),
}


class WhatHostsSee(unittest.TestCase):
    def test_names_types_and_defaults(self):
        config = tempfile.mkdtemp(prefix="frei0r-info-")
        os.environ["XDG_CONFIG_HOME"] = config
        try:
            for name, (plugin_type, params) in PUBLISHED.items():
                with self.subTest(plugin=name):
                    library = ctypes.CDLL(os.path.join(PLUGINS, name + ".so"))
                    library.f0r_construct.restype = ctypes.c_void_p
                    library.f0r_get_param_value.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int]
                    library.f0r_destruct.argtypes = [ctypes.c_void_p]
                    info = PluginInfo()
                    library.f0r_init()
                    library.f0r_get_plugin_info(ctypes.byref(info))
                    self.assertEqual((info.name, info.author, info.plugin_type, info.color_model, info.num_params),
                                     (name.encode(), b"Nodera", plugin_type, 0, len(params)))
                    instance = library.f0r_construct(64, 48)
                    self.assertTrue(instance)
                    for index, (param, kind, default) in enumerate(params):
                        p = ParamInfo()
                        library.f0r_get_param_info(ctypes.byref(p), index)
                        self.assertEqual((p.name, p.type), (param.encode(), kind), index)
                        self.assertTrue(p.explanation)
                        if kind == TEXT:
                            value = ctypes.c_char_p()
                            library.f0r_get_param_value(instance, ctypes.byref(value), index)
                            self.assertEqual(value.value, default, param)
                        elif kind == COLOUR:
                            value = (ctypes.c_float * 3)()
                            library.f0r_get_param_value(instance, ctypes.byref(value), index)
                            self.assertEqual(tuple(value), default, param)
                        else:
                            value = ctypes.c_double()
                            library.f0r_get_param_value(instance, ctypes.byref(value), index)
                            self.assertEqual(value.value, default, param)
                    library.f0r_destruct(instance)
        finally:
            os.environ.pop("XDG_CONFIG_HOME")
            shutil.rmtree(config, ignore_errors=True)


class GStreamerGivesFfmpegsFrames(unittest.TestCase):
    """Each plug-in in GStreamer against the same plug-in in ffmpeg, byte for byte, over the
    same BGRA frames (ffmpeg hands a BGRA input to a BGRA plug-in unconverted)."""

    @classmethod
    def setUpClass(cls):
        cls.h = h = Host()
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=s=%dx%d:r=25" % (W, H),
                        "-frames:v", str(N), "-f", "rawvideo", "-pix_fmt", "bgra", h.path("in.raw")], check=True)
        cls.input = h.read("in.raw")
        write_png(h.path("logo.png"))
        shutil.copy(CLIP, h.path("clip.avi"))
        # The second track: green with a red box that moves; as a lossless clip for ffmpeg's
        # keyloom and as BGRA frames for GStreamer's keyloom-mix.
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
                        "color=c=0x00c800:s=%dx%d:r=25,drawbox=x=40+t*100:y=60:w=80:h=60:c=red:t=fill" % (W, H),
                        "-frames:v", str(N), "-c:v", "rawvideo", "-pix_fmt", "bgr24", h.path("b.avi")], check=True)
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", h.path("b.avi"), "-f", "rawvideo", "-pix_fmt", "bgra",
                        h.path("b.raw")], check=True)
        picture = shows.make_picture(h.path("detail.bmp"), "640x480")
        shows.write(h.path("show.pgx"), shows.pan_and_zoom(shows.windows_path(picture), 640, 480, 30))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.h.work, ignore_errors=True)

    def frames(self, data, count=N, size=FRAME):
        self.assertEqual(len(data), count * size)
        return [data[i * size:(i + 1) * size] for i in range(count)]

    def test_plateon(self):
        h = self.h
        logo = h.path("logo.png")
        gst = h.gst("filesrc location=in.raw ! %s ! frei0r-filter-plateon picture=%s left=0.1 top=0.2 right=0.6 "
                    "bottom=0.7 opacity=0.7 ! filesink location=gst.raw" % (RAW, logo), "gst.raw")
        ff, err = h.ffmpeg(raw_input(), "frei0r=plateon:logo.png|0.1|0.2|0.6|0.7|0.7", N, "ff.raw")
        self.assertEqual(err, "")
        self.assertEqual(len(gst), N * FRAME)
        self.assertTrue(gst == ff, "GStreamer's plateon frames differ from ffmpeg's")
        self.assertNotEqual(gst[:FRAME], self.input[:FRAME])

    def test_keyloom(self):
        h = self.h
        gst = h.gst("filesrc location=in.raw ! %s ! frei0r-filter-keyloom clip=%s left=0.1 top=0.1 right=0.8 "
                    "bottom=0.9 key-r=0 key-g=0.784 key-b=0 tolerance=0.2 transparency=0.9 smoothing=0.2 loop=true "
                    "! filesink location=gst.raw" % (RAW, h.path("clip.avi")), "gst.raw")
        ff, err = h.ffmpeg(raw_input(), "frei0r=keyloom:clip.avi|0.1|0.1|0.8|0.9|0/0.784/0|0.2|0.9|0.2|y|n", N,
                           "ff.raw")
        self.assertEqual(err, "")
        self.assertTrue(gst == ff, "GStreamer's keyloom frames differ from ffmpeg's")
        # The clip runs (GStreamer hands seconds, ffmpeg milliseconds) and loops after ten.
        frames = self.frames(gst)
        self.assertNotEqual(frames[0], self.input[:FRAME])
        self.assertNotEqual(frames[0][:FRAME // 2], frames[1][:FRAME // 2])

    def test_keyloom_mix_as_keyloom_with_that_clip(self):
        # The mixer keys its second input as keyloom keys a clip of the same frames.
        h = self.h
        params = "left=0.1 top=0.1 right=0.8 bottom=0.9 key-r=0 key-g=0.784 key-b=0 tolerance=0.2 " \
                 "transparency=0.9 smoothing=0.2"
        gst = h.gst("frei0r-mixer-keyloom-mix name=m %s ! filesink location=gst.raw filesrc location=in.raw ! %s ! "
                    "m.sink_0 filesrc location=b.raw ! %s ! m.sink_1" % (params, RAW, RAW), "gst.raw")
        ff, err = h.ffmpeg(raw_input(), "frei0r=keyloom:b.avi|0.1|0.1|0.8|0.9|0/0.784/0|0.2|0.9|0.2|n|n", N, "ff.raw")
        self.assertEqual(err, "")
        self.assertTrue(gst == ff, "GStreamer's keyloom-mix frames differ from ffmpeg's keyloom")
        frames = self.frames(gst)
        self.assertNotEqual(frames[3], self.input[3 * FRAME:4 * FRAME])
        self.assertNotEqual(frames[3], frames[9])

    def test_panoglide(self):
        h = self.h
        w, hh, n = 384, 288, 30
        gst = h.gst("frei0r-src-panoglide show=%s frame-rate=25 num-buffers=%d ! "
                    "video/x-raw,format=BGRA,width=%d,height=%d,framerate=25/1 ! filesink location=gst.raw"
                    % (h.path("show.pgx"), n, w, hh), "gst.raw")
        ff, err = h.ffmpeg([], "frei0r_src=size=%dx%d:framerate=25:filter_name=panoglide:filter_params=show.pgx|25|n|n"
                           % (w, hh), n, "ff.raw", filter_option="-filter_complex")
        self.assertEqual(err, "")
        self.assertTrue(gst == ff, "GStreamer's panoglide frames differ from ffmpeg's")
        frames = self.frames(gst, n, w * hh * 4)
        self.assertNotEqual(frames[0], frames[n - 1])


class TextsNotGiven(unittest.TestCase):
    """A text of "0" or nothing is not given: the effect renders from the other parameters,
    as if the host had left the text alone."""

    @classmethod
    def setUpClass(cls):
        cls.h = h = Host()
        write_png(h.path("logo.png"))
        shutil.copy(CLIP, h.path("clip.avi"))
        picture = shows.make_picture(h.path("detail.bmp"), "320x240")
        shows.write(h.path("show.pgx"), shows.pan_and_zoom(shows.windows_path(picture), 320, 240, 20))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.h.work, ignore_errors=True)

    def melt(self, *args, out="melt.raw"):
        h = self.h
        if os.path.exists(h.path(out)):
            os.remove(h.path(out))
        code, err, _ = h.run(["melt", "-quiet", "-profile", "square_pal", *args, "-consumer", "avformat:" + out,
                              "f=rawvideo", "pix_fmt=bgra", "width=160", "height=120"])
        self.assertEqual(code, 0, err)
        return h.read(out), err

    def test_melt_with_zero_in_every_text(self):
        blue = ["color:blue", "out=4"]
        plain, _ = self.melt(*blue)
        cases = [
            ("plateon", blue + ["-filter", "frei0r.plateon", "0=logo.png", "1=0.1", "2=0.2", "3=0.6", "4=0.7", "5=0.7"],
             ["6=0", "7=0", "8=0"]),
            ("keyloom", blue + ["-filter", "frei0r.keyloom", "0=clip.avi", "1=0.1", "2=0.1", "3=0.8", "4=0.9",
                                "6=0.1"], ["11=0", "12=0", "13=0"]),
            ("keyloom-mix", ["color:blue", "out=4", "-track", "clip.avi", "out=4", "-transition",
                             "frei0r.keyloom-mix", "in=0", "out=4", "a_track=0", "b_track=1", "0=0.1", "1=0.1",
                             "2=0.9", "3=0.9", "5=0.2"], ["10=0", "11=0"]),
            ("panoglide", ["frei0r.panoglide", "0=show.pgx", "out=4"], ["1=0", "4=0"]),
            ("panoglide", ["frei0r.panoglide", "0=show.pgx", "out=4"], ["1=", "4="]),
        ]
        for plugin, args, zeros in cases:
            with self.subTest(plugin=plugin, zeros=zeros):
                given, err = self.melt(*args)
                self.assertEqual(ours(err, plugin), [])
                zeroed, err = self.melt(*(args + zeros))
                self.assertEqual(ours(err, plugin), [])
                self.assertTrue(zeroed == given, "%s with %s renders otherwise" % (plugin, zeros))
                if plugin != "panoglide":
                    self.assertNotEqual(given, plain)

    def test_every_text_zero_is_nothing_given(self):
        # Kdenlive without a description of the effect: every parameter by number, "0" in the
        # texts. Nothing to lay over: the frames pass through, and one line says so.
        plain, _ = self.melt("color:blue", "out=4")
        zeroed, err = self.melt("color:blue", "out=4", "-filter", "frei0r.plateon", "0=0", "1=0", "2=0", "3=1",
                                "4=1", "5=1", "6=0", "7=0", "8=0")
        self.assertEqual(zeroed, plain)
        self.assertEqual(len(ours(err, "plateon")), 1, err)
        self.assertIn("no picture given", ours(err, "plateon")[0])


class FilesThatWouldStopTheHost(unittest.TestCase):
    """Pictures, clips, records and shows that could hold the host's thread for ever: a
    playlist or a list whose entry is a pipe (FFmpeg's demuxer would open it inside the frame
    call), and /proc/kmsg (a "regular" file of size 0 whose read waits for the kernel; as root
    it opens). Each ends in seconds with one line, the frames passed through or the show's
    placeholder."""

    @classmethod
    def setUpClass(cls):
        cls.h = h = Host()
        os.mkfifo(h.path("pipe.avi"))
        os.mkfifo(h.path("pipe.png"))
        with open(h.path("list.m3u8"), "w") as f:
            f.write("#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\npipe.avi\n#EXT-X-ENDLIST\n")
        with open(h.path("list.ffconcat"), "w") as f:
            f.write("ffconcat version 1.0\nfile pipe.avi\n")
        with open(h.path("pictures.ffconcat"), "w") as f:
            f.write("ffconcat version 1.0\nfile pipe.png\n")
        shows.write(h.path("kmsg-picture.pgx"), shows.pan_and_zoom("/proc/kmsg", 320, 240, 20))
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=s=160x120:r=25", "-frames:v",
                        "3", "-f", "rawvideo", "-pix_fmt", "bgra", h.path("in.raw")], check=True)
        cls.input = h.read("in.raw")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.h.work, ignore_errors=True)

    def test_each_ends_in_one_line(self):
        h = self.h
        source = "frei0r_src=size=160x120:framerate=25:filter_name=panoglide:filter_params=%s|25|n|n"
        cases = [
            # plug-in, graph, what the line says
            ("keyloom", "frei0r=keyloom:list.m3u8", "no picture or video file"),
            ("keyloom", "frei0r=keyloom:list.ffconcat", "no picture or video file"),
            ("plateon", "frei0r=plateon:pictures.ffconcat", "no picture or video file"),
            ("keyloom", "frei0r=keyloom:/proc/kmsg", "not a plain file"),
            ("plateon", "frei0r=plateon:/proc/kmsg", "not a plain file"),
            ("plateon", "frei0r=plateon:||||||/proc/kmsg", "cannot open the record"),
            ("keyloom", "frei0r=keyloom:|0|0|1|1|0/1/0|0|1|0|n|n|/proc/kmsg", "cannot open the record"),
            ("panoglide", source % "/proc/kmsg", "cannot be opened"),
            ("panoglide", source % "kmsg-picture.pgx", "/proc/kmsg cannot be found"),
        ]
        for plugin, graph, why in cases:
            with self.subTest(graph=graph):
                is_source = plugin == "panoglide"
                inputs = [] if is_source else ["-f", "rawvideo", "-pix_fmt", "bgra", "-s", "160x120", "-r", "25",
                                               "-i", "in.raw"]
                code, err, seconds = h.run(["ffmpeg", "-nostdin", "-v", "error", "-y", *inputs,
                                            "-filter_complex" if is_source else "-vf", graph, "-frames:v", "3", "-f",
                                            "rawvideo", "-pix_fmt", "bgra", "out.raw"])
                self.assertIsNotNone(code, "ffmpeg was still running after %d s" % HANG)
                self.assertEqual(code, 0, err)
                self.assertLess(seconds, QUICK)
                lines = ours(err, plugin)
                self.assertEqual(len(lines), 1, err)
                self.assertIn(why, lines[0])
                out = h.read("out.raw")
                if is_source:
                    self.assertEqual(len(out), len(self.input))
                    self.assertEqual(set(out[3::4]), {255})
                else:
                    self.assertEqual(out, self.input)

    def test_melt_ends_too(self):
        h = self.h
        code, err, seconds = h.run(["melt", "-quiet", "color:blue", "out=2", "-filter", "frei0r.keyloom",
                                    "clip=list.m3u8", "-consumer", "avformat:melt.raw", "f=rawvideo"])
        self.assertIsNotNone(code, "melt was still running after %d s" % HANG)
        self.assertLess(seconds, QUICK)
        self.assertEqual(len(ours(err, "keyloom")), 1, err)


class OncePerProcess(unittest.TestCase):
    """MLT makes an instance per render thread (and one more): a problem is still one line.
    Two different problems are two lines."""

    @classmethod
    def setUpClass(cls):
        cls.h = Host()
        write_png(cls.h.path("logo.png"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.h.work, ignore_errors=True)

    def test_melt_render_threads(self):
        # MLT's null consumer never ends: the frames go to a file.
        for threads in ("1", "-4"):
            with self.subTest(real_time=threads):
                code, err, _ = self.h.run(["melt", "-quiet", "color:blue", "out=24", "-track", "color:green", "out=24",
                                           "-transition", "frei0r.keyloom-mix", "in=0", "out=24", "a_track=0",
                                           "b_track=1", "left=nan", "-consumer", "avformat:melt.raw", "f=rawvideo",
                                           "real_time=" + threads])
                self.assertEqual(code, 0, err)
                lines = ours(err, "keyloom-mix")
                self.assertEqual(len(lines), 1, err)
                self.assertIn("left must be a number", lines[0])

    def test_ffmpeg_instances(self):
        chain = "testsrc2=s=160x120:r=25,frei0r=plateon:logo.png|0|0|1|1|%s"
        # The same bad opacity in two instances; other bad opacities, which are the same
        # problem; then a different problem in each instance.
        cases = [(("1.5", "1.5"), 1), (("1.5", "-1"), 1), (("1.5", "nan"), 1)]
        for (a, b), lines in cases:
            with self.subTest(values=(a, b)):
                graph = "%s[a];%s[b];[a][b]hstack" % (chain % a, chain % b)
                code, err, _ = self.h.run(["ffmpeg", "-nostdin", "-v", "error", "-filter_complex", graph,
                                           "-frames:v", "5", "-f", "null", "-"])
                self.assertEqual(code, 0, err)
                self.assertEqual(len(ours(err, "plateon")), lines, err)
        graph = "%s[a];testsrc2=s=160x120:r=25,frei0r=plateon:gone.png[b];[a][b]hstack" % (chain % "1.5")
        code, err, _ = self.h.run(["ffmpeg", "-nostdin", "-v", "error", "-filter_complex", graph, "-frames:v", "5",
                                   "-f", "null", "-"])
        self.assertEqual(code, 0, err)
        self.assertEqual(len(ours(err, "plateon")), 2, err)


if __name__ == "__main__":
    unittest.main(verbosity=2)
