#!/usr/bin/env python3
"""The README's key colour commands, taken from the README itself and run as written in a
folder of their own with an H.264 green-screen clip of HD size (green made as 0, 199, 0, a
magenta square in the middle): the colour picked as the README says keys the clip's green in
keyloom-mix (melt) and in keyloom (ffmpeg), and the colour the clip was made with misses it
in keyloom-mix, as the README warns."""
import os
import re
import subprocess
import tempfile
import unittest

SOURCE = os.environ["NODERA_SOURCE_DIR"]
PLUGINS = os.environ["NODERA_FREI0R_PLUGINS"]
W, H = 1280, 720
GREY, MAGENTA = (128, 128, 128), (255, 0, 255)


def readme_commands():
    """The shell lines of the README's code blocks, continuation lines joined."""
    with open(os.path.join(SOURCE, "README.md")) as f:
        blocks = re.findall(r"```sh\n(.*?)```", f.read(), re.S)
    lines = []
    for block in blocks:
        lines += [l.split("  #")[0].strip() for l in block.replace("\\\n", " ").splitlines()]
    return [l for l in lines if l and not l.startswith("#")]


def command(starting):
    found = {l for l in readme_commands() if l.startswith(starting)}
    assert len(found) == 1, "README has %d different commands starting %r" % (len(found), starting)
    return found.pop()


def shell(cwd, line):
    env = dict(os.environ, FREI0R_PATH=PLUGINS + ":/usr/lib/frei0r-1")
    env.pop("DISPLAY", None)
    r = subprocess.run(["bash", "-c", line], cwd=cwd, capture_output=True, text=True, timeout=240, env=env)
    assert r.returncode == 0, "%s: %s" % (line, r.stderr)
    return r


def frame(cwd, movie, n):
    r = subprocess.run(["ffmpeg", "-v", "error", "-i", movie, "-vf", "select=eq(n\\,%d)" % n, "-frames:v", "1",
                        "-f", "rawvideo", "-pix_fmt", "rgb24", "-"], cwd=cwd, capture_output=True, timeout=60, check=True)
    return r.stdout


def pixel(data, x, y, width=W):
    i = (y * width + x) * 3
    return tuple(data[i:i + 3])


def near(a, b, tolerance=16):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


class KeyColour(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix="key colour ")
        w = cls.work.name
        make = ["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i"]
        encode = ["-c:v", "libx264", "-pix_fmt", "yuv420p"]
        subprocess.run(make + ["color=c=0x808080:s=%dx%d:r=25:d=2" % (W, H)] + encode + ["a.mp4"], cwd=w, check=True)
        green = "color=c=0x00c700:s=%dx%d:r=25:d=2,drawbox=x=480:y=200:w=320:h=320:color=0xff00ff:t=fill" % (W, H)
        subprocess.run(make + [green] + encode + ["b.mp4"], cwd=w, check=True)
        os.link(os.path.join(w, "b.mp4"), os.path.join(w, "clip.mp4"))
        os.link(os.path.join(w, "a.mp4"), os.path.join(w, "in.mp4"))

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def pick(self, frame_command):
        w = self.work.name
        shell(w, frame_command)
        picked = shell(w, command("convert key.png")).stdout.strip()
        self.assertRegex(picked, r"^[0-9A-F]{6}$")
        return picked.lower()

    def mix(self, key):
        """The README's keyloom-mix line with `key`; a frame where the two clips overlap."""
        line = command("melt a.mp4 b.mp4 -mix 50 -mixer frei0r.keyloom-mix")
        self.assertIn("key=0x", line)
        shell(self.work.name, re.sub(r"key=0x[0-9a-f]{8}", "key=0x%sff" % key, line))
        return frame(self.work.name, "mix.mp4", 25)

    def test_the_key_picked_for_keyloom_mix_keys_the_clip(self):
        picked = self.pick(command("melt b.mp4 in=0 out=0"))
        readme_key = re.search(r"key=0x([0-9a-f]{6})ff", command("melt a.mp4 b.mp4 -mix 50")).group(1)
        # The README's example key is what the pick gives for such a clip.
        self.assertEqual(readme_key, picked)
        keyed = self.mix(picked)
        self.assertTrue(near(pixel(keyed, 100, 100), GREY), pixel(keyed, 100, 100))
        self.assertTrue(near(pixel(keyed, 640, 360), MAGENTA, 40), pixel(keyed, 640, 360))
        # The colour the clip was made with is too far from what MLT delivers.
        missed = self.mix("00c700")
        self.assertFalse(near(pixel(missed, 100, 100), GREY), pixel(missed, 100, 100))

    def test_the_key_picked_for_keyloom_keys_the_clip(self):
        picked = self.pick(command("ffmpeg -v error -y -i clip.mp4 -frames:v 1 key.png"))
        line = command('ffmpeg -i in.mp4 -vf "frei0r=keyloom:')
        line = re.sub(r"\|0x[0-9a-f]{6}\|", "|0x%s|" % picked, line).replace("ffmpeg -i", "ffmpeg -v error -y -i")
        shell(self.work.name, line)
        keyed = frame(self.work.name, "out.mp4", 10)
        self.assertTrue(near(pixel(keyed, 100, 100), GREY), pixel(keyed, 100, 100))
        self.assertTrue(near(pixel(keyed, 640, 360), MAGENTA, 40), pixel(keyed, 640, 360))


if __name__ == "__main__":
    unittest.main(verbosity=2)
