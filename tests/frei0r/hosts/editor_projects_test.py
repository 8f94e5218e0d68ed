#!/usr/bin/env python3
"""Projects saved by the real editors with the shipped descriptions (fixtures/project, made
once in Kdenlive 22.12 and Shotcut 22.12, their media beside them) render in melt after the
project's folder has moved (with `root` naming its new folder, as Kdenlive saves it), run
from another folder: Plateon's badge, Keyloom's keyed clip,
Keyloom-mix's keyed track and Panoglide's show are all in the frames. MLT stores the files
relative to the project; only the names its reader makes whole find them again."""
import os
import shutil
import subprocess
import tempfile
import unittest

PLUGINS = os.environ["NODERA_FREI0R_PLUGINS"]
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "project")
W, H = 320, 240  # the Kdenlive project's profile
SAVED_IN = "/home/editor/Videos/effects"  # the folder the fixtures' `root` names

# Kdenlive's own track compositing is a stock frei0r plug-in (cairoblend): the standard
# folder stays on the path, as a user's must.
STANDARD_FOLDERS = "/usr/lib/frei0r-1"


def render(project, frame, cwd, size=(W, H)):
    """The project's frame `frame` as rows of (r, g, b)."""
    env = dict(os.environ, FREI0R_PATH=PLUGINS + ":" + STANDARD_FOLDERS)
    # No display is needed: without one, MLT's Qt picture reader leaves the backdrop out,
    # which the checks below allow for.
    env.pop("DISPLAY", None)
    r = subprocess.run(["melt", "-silent", "xml:" + project, "in=%d" % frame, "out=%d" % frame, "-consumer",
                        "avformat:frame.raw", "f=rawvideo", "pix_fmt=rgb24", "s=%dx%d" % size],
                       cwd=cwd, capture_output=True, text=True, timeout=240, env=env)
    complaints = [l for l in r.stderr.splitlines() if l.split(":")[0] in ("plateon", "keyloom", "keyloom-mix", "panoglide")]
    with open(os.path.join(cwd, "frame.raw"), "rb") as f:
        data = f.read()
    assert r.returncode == 0 and len(data) >= size[0] * size[1] * 3, r.stderr
    return data[:size[0] * size[1] * 3], complaints


def pixel(data, x, y, width=W):
    i = (y * width + x) * 3
    return tuple(data[i:i + 3])


def near(a, b, tolerance=12):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


class SavedProject(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="kdenlive-project-")
        # The project and its media in a folder of another name, rendered from a third one.
        moved = os.path.join(cls.work, "moved", "project elsewhere")
        shutil.copytree(FIXTURES, moved)
        # Kdenlive writes the project's folder into `root` whenever it saves the project (and
        # so when it is opened and saved, or rendered, in its new place); melt makes the stored
        # names whole against it. The fixtures hold the folder they were saved in elsewhere.
        for name in ("effects.kdenlive", "show.mlt"):
            path = os.path.join(moved, name)
            with open(path) as f:
                text = f.read()
            with open(path, "w") as f:
                f.write(text.replace('root="%s"' % SAVED_IN, 'root="%s"' % moved))
        cls.project = os.path.join(moved, "effects.kdenlive")
        cls.cwd = os.path.join(cls.work, "render here")
        os.makedirs(cls.cwd)
        cls.mixed, cls.mixed_complaints = render(os.path.relpath(cls.project, cls.cwd), 80, cls.cwd)
        cls.show, cls.show_complaints = render(cls.project, 160, cls.cwd)
        cls.shotcut, cls.shotcut_complaints = render(os.path.join(moved, "overlays.mlt"), 10, cls.cwd, (1920, 1080))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def test_the_project_names_its_files_relative_to_its_folder(self):
        with open(self.project) as f:
            text = f.read()
        for stored in ('<property name="resource">badge.png</property>',
                       '<property name="resource">greenscreen.mp4</property>',
                       '<property name="resource">show.mlt</property>'):
            self.assertIn(stored, text)
        self.assertNotIn("/fixtures/project/", text.split("root=", 1)[1].split(">", 1)[1])

    def test_every_effect_is_in_the_frames(self):
        self.assertEqual(self.mixed_complaints + self.show_complaints, [])
        backdrop = pixel(self.mixed, 100, 100)  # no effect there
        cases = [
            # Plateon: the red badge over the top left quarter.
            ("plateon badge", self.mixed, (20, 20), lambda p: near(p, (255, 0, 0), 20)),
            ("plateon stops at its right edge", self.mixed, (100, 20), lambda p: near(p, backdrop)),
            # Keyloom: the clip over the top right quarter, its blue square kept, its green keyed.
            ("keyloom square", self.mixed, (240, 60), lambda p: near(p, (0, 0, 255), 30)),
            ("keyloom green keyed", self.mixed, (175, 100), lambda p: near(p, backdrop)),
            # Keyloom-mix: the upper track over the bottom left quarter, keyed the same way.
            ("keyloom-mix square", self.mixed, (80, 180), lambda p: near(p, (0, 0, 255), 30)),
            ("keyloom-mix green keyed", self.mixed, (30, 150), lambda p: near(p, backdrop)),
            ("nothing over the bottom right", self.mixed, (240, 200), lambda p: near(p, backdrop)),
            # Panoglide: the show's picture, magenta on the left, yellow on the right.
            ("panoglide left", self.show, (80, 120), lambda p: p[0] > 200 and p[1] < 60 and p[2] > 200),
            ("panoglide right", self.show, (240, 120), lambda p: p[0] > 200 and p[1] > 200 and p[2] < 60),
        ]
        for what, frame, (x, y), ok in cases:
            with self.subTest(what):
                self.assertTrue(ok(pixel(frame, x, y)), "%s: %s at %d,%d" % (what, pixel(frame, x, y), x, y))

    def test_the_shotcut_project_has_both_filters(self):
        # Shotcut's 1920 x 1080 profile with the 4:3 backdrop between black bars.
        self.assertEqual(self.shotcut_complaints, [])
        backdrop = pixel(self.shotcut, 1000, 800, 1920)
        cases = [("plateon badge", (300, 150), lambda p: near(p, (255, 0, 0), 20)),
                 ("keyloom square", (1440, 210), lambda p: near(p, (0, 0, 255), 30)),
                 ("keyloom green keyed", (1100, 450), lambda p: near(p, backdrop)),
                 ("nothing below the badge", (300, 500), lambda p: near(p, backdrop))]
        for what, (x, y), ok in cases:
            with self.subTest(what):
                p = pixel(self.shotcut, x, y, 1920)
                self.assertTrue(ok(p), "%s: %s at %d,%d" % (what, p, x, y))


if __name__ == "__main__":
    unittest.main(verbosity=2)
