#!/usr/bin/env python3
"""The native plug-ins in the hosts people use, beside each host's own filters doing the same
work, at 720x480, 1080p and 4K, in one table with the goal each row meets or misses.

  scripts/bench_hosts.py PLUGINS [--quick] [--rounds R] [--sizes 720x480,1920x1080,3840x2160]
  (--sizes "" for the thread rows alone)

How both sides are timed, the same way:
- Steady state: every case runs twice, for N and for 2N frames of the same path, and the
  difference of the two runs' CPU time (user + system of the host process, from the kernel's
  accounting of the finished child) is the time of frames N to 2N-1 alone: start-up, picture
  decoding and preparation drop out.
- One thread on both sides: ffmpeg with -threads 1 -filter_threads 1
  -filter_complex_threads 1; melt with real_time=-1 (one render thread, no dropped frames)
  and MLT_SLICES_COUNT=1 (MLT's sliced filters, affine among them, on that thread too),
  writing raw RGBA frames (MLT's own pixel layout) to /dev/null.
- Interleaved rounds: in each round every pair runs back to back, the side going first
  changing from round to round; a row shows the medians of the rounds and the median of the
  rounds' ratios (peer time / ours: above 1, the plug-in is faster) with their range.
- Thread scaling: melt real_time=-T for T = 1, 2, 4, 8, timed by wall clock (the CPU time of
  T threads says nothing of how soon the frames are done), steady state as above. CPU-fair:
  a run of T render threads is held to T CPUs (the idlest of this process's CPUs just before
  the run, by the kernel's counts), so one thread gets no help from idle cores for melt's
  reading and writing threads and T threads cannot spread over more than T; the CPU time a
  frame beside the wall time shows what the threads cost, and the range over the rounds how
  noisy the row is.
- The floor: one single-threaded copy of a frame (memmove of W x H x 4 bytes), warm (the same
  two buffers) and cold (a ring of frames larger than the caches), the mean of the last N of 2N.
The machine is shared: CPU time rather than wall time, interleaving and medians keep other
work out of the single-thread rows as far as they can; the thread rows (wall clock) are
the noisiest.
"""
import argparse
import ctypes
import os
import resource
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

SIZES = ["720x480", "1920x1080", "3840x2160"]
CLIP_FRAMES = 30
SINGLE = ["-threads", "1", "-filter_threads", "1", "-filter_complex_threads", "1"]


def frames_at(size, quick):
    """N for a frame size: enough frames that the CPU time of N of them is well above the
    kernel's accounting step, fewer for larger frames."""
    w, h = map(int, size.split("x"))
    base = 20 if quick else 60
    # Whole loops of the 30-frame clip, which melt plays as a playlist of repeats.
    return -(-max(base, int(base * 3840 * 2160 / (w * h))) // CLIP_FRAMES) * CLIP_FRAMES


class Bench:
    def __init__(self, plugins, work, rounds):
        self.work = work
        self.rounds = rounds
        self.env = dict(os.environ, FREI0R_PATH=plugins, MLT_SLICES_COUNT="1",
                        XDG_CONFIG_HOME=os.path.join(work, "config"))
        os.makedirs(self.env["XDG_CONFIG_HOME"], exist_ok=True)

    def run(self, args, env=None, cpus=None):
        """CPU seconds and wall seconds of one host run, on CPUS (a set) when given."""
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.monotonic()
        pin = (lambda: os.sched_setaffinity(0, cpus)) if cpus else None
        r = subprocess.run(args, cwd=self.work, env=env or self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.PIPE, timeout=1800, preexec_fn=pin)
        wall = time.monotonic() - start
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        if r.returncode != 0:
            raise RuntimeError("%s failed: %s" % (" ".join(args[:12]), r.stderr.decode(errors="replace")[-800:]))
        return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime), wall

    def steady(self, case, size, n, wall=False, env=None):
        """Milliseconds a frame over frames N..2N-1: CASE(frames, size) gives the command."""
        i = 1 if wall else 0
        short = self.run(case(n, size), env)[i]
        long = self.run(case(2 * n, size), env)[i]
        return max(long - short, 1e-9) * 1000.0 / n

    def steady_pinned(self, case, size, n, threads):
        """Wall and CPU milliseconds a frame over frames N..2N-1, each run on the THREADS
        idlest CPUs of this process."""
        short = self.run(case(n, size), cpus=idlest_cpus(threads))
        long = self.run(case(2 * n, size), cpus=idlest_cpus(threads))
        return tuple(max(l - s, 1e-9) * 1000.0 / n for s, l in ((short[1], long[1]), (short[0], long[0])))


def cpu_busy():
    """Busy and total jiffies of every CPU, from /proc/stat."""
    counts = {}
    with open("/proc/stat") as f:
        for line in f:
            name, *fields = line.split()
            if name.startswith("cpu") and name != "cpu":
                v = list(map(int, fields))
                idle = v[3] + (v[4] if len(v) > 4 else 0)
                counts[int(name[3:])] = (sum(v) - idle, sum(v))
    return counts


def idlest_cpus(count):
    """The COUNT CPUs of this process that were the least busy over the last 0.3 seconds."""
    allowed = os.sched_getaffinity(0)
    a = cpu_busy()
    time.sleep(0.3)
    b = cpu_busy()
    load = {c: (b[c][0] - a[c][0]) / max(b[c][1] - a[c][1], 1) for c in allowed if c in a and c in b}
    return set(sorted(load, key=lambda c: (load[c], c))[:count]) or allowed


def floor_ms(size, n):
    """A single-threaded copy of a W x H x 4 frame: warm and cold, milliseconds."""
    w, h = map(int, size.split("x"))
    nbytes = w * h * 4
    ring = max(2, (64 << 20) // nbytes + 1)  # each side larger than the caches
    libc = ctypes.CDLL(None)
    libc.memmove.restype = ctypes.c_void_p
    libc.memmove.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t]
    src = [ctypes.create_string_buffer(b"\1" * nbytes, nbytes) for _ in range(ring)]
    dst = [ctypes.create_string_buffer(b"\2" * nbytes, nbytes) for _ in range(ring)]

    def mean(count):
        start = 0.0
        for k in range(2 * count):
            if k == count:
                start = time.process_time()
            libc.memmove(dst[k % count_ring], src[k % count_ring], nbytes)
        return (time.process_time() - start) * 1000.0 / count

    count_ring = 1
    mean(3)
    warm = mean(max(n, 50))
    count_ring = ring
    cold = mean(max(n, 2 * ring))
    return warm, cold


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("plugins")
    ap.add_argument("--quick", action="store_true")
    ap.add_argument("--rounds", type=int)
    ap.add_argument("--sizes", default=",".join(SIZES))
    a = ap.parse_args()
    rounds = a.rounds or (3 if a.quick else 5)
    sizes = [s for s in a.sizes.split(",") if s]
    work = tempfile.mkdtemp(prefix="bench-hosts-")
    try:
        table(Bench(os.path.abspath(a.plugins), work, rounds), sizes, a.quick)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def make_inputs(work):
    def ff(*args):
        subprocess.run(["ffmpeg", "-v", "error", "-nostdin", "-y", *args], cwd=work, check=True, timeout=600)

    # A 4000 x 3000 picture, Panoglide's and the peers' source.
    ff("-f", "lavfi", "-i", "mandelbrot=s=4000x3000:end_pts=1", "-frames:v", "1", "-pix_fmt", "bgr24", "picture.bmp")
    # Plateon's picture: 320 x 200 with alpha.
    subprocess.run(["/usr/bin/convert", "-size", "320x200", "xc:none", "-fill", "#1565c0e0", "-draw",
                    "roundrectangle 4,4 315,195 36,36", "-fill", "white", "-draw", "circle 160,100 160,40",
                    "badge.png"], cwd=work, check=True)
    # Keyloom's clip: 720 x 480 uncompressed, 30 frames, key green below a red band, a test
    # picture crossing the middle.
    ff("-f", "lavfi", "-i", "color=c=0x00C800:s=720x480:r=25:d=1.2,drawbox=x=0:y=0:w=720:h=160:color=0xDC2828:t=fill",
       "-f", "lavfi", "-i", "testsrc2=s=160x160:r=25:d=1.2", "-filter_complex",
       "[0:v][1:v]overlay=x='mod(t*400,560)':y=160", "-c:v", "rawvideo", "-pix_fmt", "bgr24", "clip.avi")


def write_show(work, frames):
    """A show of FRAMES frames: a window half the picture's width (zoom 2) panning in a
    straight line from 0.3, 0.4 of the picture to 0.7, 0.6, so every frame costs the same.
    The first run of a pair stops halfway along the same path as the second."""
    path = os.path.join(work, "show%d.pgx" % frames)
    if os.path.exists(path):
        return path
    w, h = 4000, 3000

    def key(x, y, width, at, first=False):
        return struct.pack("<12fi2h", x, 110.0 if first else 0.0, y, width, width * 0.75, 0, 0, 0, 4001.0, 0, 0,
                           float(frames) if first else 0.0, at, 0, 0)

    keys = [key(w * 0.3, h * 0.4, w * 0.5, 0, True), key(w * 0.7, h * 0.6, w * 0.5, frames - 1)]
    picture = os.path.join(work, "picture.bmp").encode()
    item = struct.pack("<hi", 0, 0) + picture[:255].ljust(256, b"\0") + struct.pack("<i", len(keys)) + b"".join(keys)
    trailer = struct.pack("<iiihh", 0, 0, 0, 1, 0x3232) + b"\0" * 4
    with open(path, "wb") as f:
        f.write(struct.pack("<Hhi", 0x1234, 1, 8 + len(item) + len(trailer)) + item + trailer)
    return path


def write_profile(work, size):
    w, h = map(int, size.split("x"))
    path = os.path.join(work, "profile-" + size)
    with open(path, "w") as f:
        f.write("description=%s\nwidth=%d\nheight=%d\nprogressive=1\nframe_rate_num=25\nframe_rate_den=1\n"
                "sample_aspect_num=1\nsample_aspect_den=1\ndisplay_aspect_num=%d\ndisplay_aspect_den=%d\n"
                "colorspace=%d\n" % (size, w, h, w, h, 709 if h >= 720 else 601))
    return path


def table(b, sizes, quick):
    work = b.work
    make_inputs(work)

    def frac(v):
        return "%.6f" % v

    # Placements, in fractions of the frame, as the Windows records place them on the
    # 360 x 240 preview: Plateon (20, 20, 340, 220), Keyloom (10, 10, 350, 230).
    plateon_at = (20 / 360, 20 / 240, 340 / 360, 220 / 240)
    keyloom_at = (10 / 360, 10 / 240, 350 / 360, 230 / 240)

    def px(size, at):
        w, h = map(int, size.split("x"))
        x, y = int(at[0] * w), int(at[1] * h)
        return x, y, int(at[2] * w) - x, int(at[3] * h) - y

    grey = lambda size: ["-f", "lavfi", "-i", "color=c=0x808080:s=%s:r=25,format=bgra" % size]
    null = lambda frames: ["-frames:v", str(frames), "-f", "null", "-"]

    # --- ffmpeg ---------------------------------------------------------------------------
    def ff_panoglide(frames, size):
        show = write_show(work, 2 * frames if frames in half else frames)
        return ["ffmpeg", "-nostdin", *SINGLE, "-f", "lavfi", "-i",
                "frei0r_src=size=%s:framerate=25:filter_name=panoglide:filter_params=%s|25|n|n" % (size, show),
                *null(frames)]

    def ff_zoompan(frames, size):
        last = 2 * frames - 1 if frames in half else frames - 1
        return ["ffmpeg", "-nostdin", *SINGLE, "-i", "picture.bmp", "-vf",
                "format=bgra,zoompan=z=2:x='iw*(0.3+0.4*on/%d)-iw/zoom/2':y='ih*(0.4+0.2*on/%d)-ih/zoom/2':d=%d:s=%s:fps=25"
                % (last, last, last + 1, size), *null(frames)]

    def ff_crop(frames, size):
        last = 2 * frames - 1 if frames in half else frames - 1
        # The same window (2000 x 1500) on the same path, cut out and scaled bilinearly.
        return ["ffmpeg", "-nostdin", *SINGLE, "-i", "picture.bmp", "-vf",
                "loop=loop=-1:size=1:start=0,format=bgra,crop=2000:1500:x='4000*(0.3+0.4*n/%d)-1000':"
                "y='3000*(0.4+0.2*n/%d)-750',scale=%s:flags=bilinear" % (last, last, size.replace("x", ":")),
                *null(frames)]

    def ff_plateon(frames, size):
        l, t, r, bo = plateon_at
        return ["ffmpeg", "-nostdin", *SINGLE, *grey(size), "-filter_complex",
                "[0:v]frei0r=plateon:badge.png|%s|%s|%s|%s|0.5" % (frac(l), frac(t), frac(r), frac(bo)), *null(frames)]

    def ff_overlay(frames, size):
        x, y, pw, ph = px(size, plateon_at)
        return ["ffmpeg", "-nostdin", *SINGLE, *grey(size), "-i", "badge.png", "-filter_complex",
                "[1:v]scale=%d:%d:flags=bilinear,format=bgra,colorchannelmixer=aa=0.5[o];[0:v][o]overlay=%d:%d:format=rgb"
                % (pw, ph, x, y), *null(frames)]

    def ff_keyloom(frames, size):
        l, t, r, bo = keyloom_at
        return ["ffmpeg", "-nostdin", *SINGLE, *grey(size), "-filter_complex",
                "[0:v]frei0r=keyloom:clip.avi|%s|%s|%s|%s|0/0.784/0|0.1|1|0.2|y|n" % (frac(l), frac(t), frac(r), frac(bo)),
                *null(frames)]

    def ff_keyer(keyer):
        def case(frames, size):
            x, y, pw, ph = px(size, keyloom_at)
            key = ("format=bgra,colorkey=0x00C800:0.06:0.08" if keyer == "colorkey"
                   else "format=yuva444p,chromakey=0x00C800:0.06:0.08,format=bgra")
            return ["ffmpeg", "-nostdin", *SINGLE, *grey(size), "-stream_loop", "-1", "-i", "clip.avi",
                    "-filter_complex", "[1:v]scale=%d:%d:flags=bilinear,%s[o];[0:v][o]overlay=%d:%d:format=rgb"
                    % (pw, ph, key, x, y), *null(frames)]
        return case

    # --- melt -----------------------------------------------------------------------------
    def melt(size, *args, real_time=-1):
        # Raw RGBA into /dev/null: MLT's null consumer fetches no images for some graphs.
        return ["melt", "-silent", *args, "-profile", write_profile(work, size), "-consumer", "avformat:/dev/null",
                "f=rawvideo", "pix_fmt=rgba", "real_time=%d" % real_time]

    def clip_track(frames):
        # The clip looping over FRAMES frames (a whole number of loops): each loop decoded
        # again, as Keyloom does.
        return ["-track", "clip.avi", "-repeat", str(frames // CLIP_FRAMES)]

    def mlt_panoglide(frames, size, real_time=-1):
        show = write_show(work, 2 * frames if frames in half else frames)
        return melt(size, "frei0r.panoglide", "show=" + show, "out=%d" % (frames - 1), real_time=real_time)

    def mlt_affine(frames, size):
        w, h = map(int, size.split("x"))
        last = 2 * frames - 1 if frames in half else frames - 1
        # The picture fitted to the frame by MLT, then shown at twice that size, its centre
        # moving from 0.3, 0.4 of it to 0.7, 0.6.
        rect = lambda cx, cy: "%d %d %d %d" % (w // 2 - cx * 2 * w, h // 2 - cy * 2 * h, 2 * w, 2 * h)
        return melt(size, "picture.bmp", "out=%d" % (frames - 1), "-attach", "affine",
                    "transition.rect=0=%s;%d=%s" % (rect(0.3, 0.4), last, rect(0.7, 0.6)))

    def mlt_plateon(frames, size, real_time=-1):
        l, t, r, bo = plateon_at
        return melt(size, "color:0x808080ff", "out=%d" % (frames - 1), "-filter", "frei0r.plateon", "picture=badge.png",
                    "left=" + frac(l), "top=" + frac(t), "right=" + frac(r), "bottom=" + frac(bo), "opacity=0.5",
                    real_time=real_time)

    def mlt_watermark(frames, size):
        x, y, pw, ph = px(size, plateon_at)
        return melt(size, "color:0x808080ff", "out=%d" % (frames - 1), "-filter", "watermark", "resource=badge.png",
                    "composite.geometry=%d/%d:%dx%d:50" % (x, y, pw, ph))

    def mlt_keyloom(frames, size, real_time=-1):
        l, t, r, bo = keyloom_at
        return melt(size, "color:0x808080ff", "out=%d" % (frames - 1), "-filter", "frei0r.keyloom", "clip=clip.avi",
                    "left=" + frac(l), "top=" + frac(t), "right=" + frac(r), "bottom=" + frac(bo), "key=0x00c800ff",
                    "tolerance=0.1", "smoothing=0.2", "loop=1", real_time=real_time)

    def mlt_chroma(whole):
        def case(frames, size):
            w, h = map(int, size.split("x"))
            x, y, pw, ph = (0, 0, w, h) if whole else px(size, keyloom_at)
            return melt(size, "color:0x808080ff", "out=%d" % (frames - 1), *clip_track(frames), "-attach-track", "chroma", "key=0x00c800ff", "variance=0.15",
                        "-transition", "composite", "in=0", "out=%d" % (frames - 1), "a_track=0", "b_track=1",
                        "geometry=%d/%d:%dx%d" % (x, y, pw, ph))
        return case

    def mlt_mix(frames, size, real_time=-1):
        # The clip track over the whole frame: MLT hands it already at the frame's size.
        return melt(size, "color:0x808080ff", "out=%d" % (frames - 1), *clip_track(frames), "-transition", "frei0r.keyloom-mix", "in=0", "out=%d" % (frames - 1),
                    "a_track=0", "b_track=1", "key=0x00c800ff", "tolerance=0.1", "smoothing=0.2", "loop=1",
                    real_time=real_time)

    pairs = [
        ("Panoglide (ffmpeg) vs zoompan", ff_panoglide, ff_zoompan, 3.0),
        ("Panoglide (ffmpeg) vs loop,crop,scale", ff_panoglide, ff_crop, 3.0),
        ("Plateon (ffmpeg) vs colorchannelmixer,overlay", ff_plateon, ff_overlay, 2.0),
        ("Keyloom (ffmpeg) vs colorkey,overlay", ff_keyloom, ff_keyer("colorkey"), 2.0),
        ("Keyloom (ffmpeg) vs chromakey,overlay", ff_keyloom, ff_keyer("chromakey"), 2.0),
        ("Panoglide (melt) vs affine", mlt_panoglide, mlt_affine, 3.0),
        ("Plateon (melt) vs watermark", mlt_plateon, mlt_watermark, 2.0),
        ("Keyloom (melt) vs chroma + composite", mlt_keyloom, mlt_chroma(False), 2.0),
        ("keyloom-mix (melt) vs chroma + composite", mlt_mix, mlt_chroma(True), 1.5),
    ]

    print("The plug-ins in ffmpeg and melt beside each host's own filters doing the same work.")
    print("Steady state (CPU of a 2N-frame run less an N-frame run), one thread each side, %d interleaved "
          "rounds, medians; ratio = the peer's time / ours (range over the rounds)." % b.rounds)
    print("Peers see the same input and do the same composition; what differs: ffmpeg's overlay composes "
          "the picture's rectangle only and its alpha, the plug-ins leave the fourth byte; MLT's affine and "
          "watermark scale through MLT's own image path; chromakey keys in YUV.")
    print()
    print("| case | size | N | ours ms | peer ms | ratio (range) | goal | |")
    print("|---|---|---|---|---|---|---|---|")
    plateon_1080 = None
    floors = {}
    for size in sizes:
        n = frames_at(size, quick)
        half.clear()
        half.add(n)
        floors[size] = floor_ms(size, n)
        results = {label: ([], [], []) for label, *_ in pairs}
        for rnd in range(b.rounds):
            for label, ours, peer, goal in pairs:
                sides = [ours, peer] if rnd % 2 == 0 else [peer, ours]
                ms = {}
                for side in sides:
                    ms[side] = b.steady(side, size, n)
                o, p, r = results[label]
                o.append(ms[ours])
                p.append(ms[peer])
                r.append(ms[peer] / ms[ours])
        for label, ours, peer, goal in pairs:
            o, p, r = results[label]
            ratio = statistics.median(r)
            print("| %s | %s | %d | %.3f | %.3f | %.2fx (%.2f-%.2f) | >= %.1fx | %s |" % (
                label, size, n, statistics.median(o), statistics.median(p), ratio, min(r), max(r), goal,
                "met" if ratio >= goal else "MISSED"))
            if label.startswith("Plateon (ffmpeg)") and size == "1920x1080":
                plateon_1080 = statistics.median(o)
        warm, cold = floors[size]
        print("| floor: one frame copy, warm / cold | %s | | %.3f / %.3f | | | | |" % (size, warm, cold))
        sys.stdout.flush()
    if plateon_1080 is not None:
        warm, cold = floors["1920x1080"]
        print("| Plateon (ffmpeg) 1080p over the floor, warm / cold | 1920x1080 | | %.2fx / %.2fx | | | <= 2x | %s |" % (
            plateon_1080 / warm, plateon_1080 / cold, "met" if plateon_1080 <= 2 * warm else
            ("met (cold copy) / MISSED (warm)" if plateon_1080 <= 2 * cold else "MISSED")))

    # --- threads in melt ------------------------------------------------------------------
    size = "1920x1080"
    n = 2 * frames_at(size, quick)
    print()
    counts = [t for t in (1, 2, 4, 8) if t <= len(os.sched_getaffinity(0))]
    print("Render threads in melt (real_time=-T on T CPUs, the idlest just before each run; wall clock, "
          "steady state over frames %d..%d, %s, median of %d rounds; fps, range over the rounds in brackets, "
          "CPU ms a frame after the slash; load average %.1f at the start of %d CPUs):"
          % (n, 2 * n - 1, size, b.rounds, os.getloadavg()[0], os.cpu_count()))
    print("| effect | %s | T=4 over T=1 (range) | goal | |" % " | ".join("T=%d" % t for t in counts))
    print("|---|%s---|---|---|" % ("---|" * len(counts)))
    threads = [("Plateon", mlt_plateon), ("Keyloom", mlt_keyloom), ("keyloom-mix", mlt_mix),
               ("Panoglide", mlt_panoglide)]
    half.clear()
    half.add(n)
    for name, case in threads:
        wall = {t: [] for t in counts}
        cpu = {t: [] for t in counts}
        # Rounds outside, thread counts inside: a change in the machine's load falls on
        # every count alike.
        for _ in range(b.rounds):
            for t in counts:
                w, c = b.steady_pinned(lambda frames, s, t=t: case(frames, s, real_time=-t), size, n, t)
                wall[t].append(w)
                cpu[t].append(c)
        cells = ["%.0f (%.0f-%.0f) / %.2f" % (1000.0 / statistics.median(wall[t]), 1000.0 / max(wall[t]),
                                              1000.0 / min(wall[t]), statistics.median(cpu[t])) for t in counts]
        if 4 in counts:
            gains = [one / four for one, four in zip(wall[1], wall[4])]
            gain = statistics.median(wall[1]) / statistics.median(wall[4])
            verdict = "%.2fx (%.2f-%.2f) | >= 3.5x | %s" % (gain, min(gains), max(gains),
                                                            "met" if gain >= 3.5 else "MISSED")
        else:
            verdict = "| >= 3.5x | fewer than 4 CPUs"
        print("| %s | %s | %s |" % (name, " | ".join(cells), verdict))
        sys.stdout.flush()
    print("Load average %.1f at the end." % os.getloadavg()[0])


# The N of the current rows: a case asked for N frames is the first half of the 2N-frame path.
half = set()

if __name__ == "__main__":
    main()
