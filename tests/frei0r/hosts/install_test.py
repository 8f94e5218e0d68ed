#!/usr/bin/env python3
"""The two installs the README gives, into folders of the test's own: the one for an account
(scripts/install-frei0r-user.sh, with a Shotcut of its own on PATH) puts the plug-ins where
melt finds them without FREI0R_PATH, beside MLT's stock frei0r effects, the Kdenlive
descriptions under the account's data folder and the Shotcut folders beside that Shotcut;
--uninstall takes all of it away again. The one for the machine (cmake --install, under
DESTDIR) puts the descriptions under share/kdenlive and, asked for, the Shotcut folders into
the Shotcut the build found."""
import os
import shutil
import subprocess
import tempfile
import unittest

SOURCE = os.environ["NODERA_SOURCE_DIR"]
BUILD = os.environ["NODERA_BINARY_DIR"]
SCRIPT = os.path.join(SOURCE, "scripts", "install-frei0r-user.sh")
PLUGINS = ("panoglide", "plateon", "keyloom", "keyloom-mix")
DESCRIPTIONS = ("effects/frei0r_plateon.xml", "effects/frei0r_keyloom.xml",
                "transitions/frei0r_keyloom-mix.xml", "generators/frei0r_panoglide.xml")


def files_under(folder):
    return sorted(os.path.relpath(os.path.join(d, f), folder) for d, _, names in os.walk(folder) for f in names)


class AccountInstall(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="account install ")
        self.home = os.path.join(self.work, "home")
        os.makedirs(self.home)
        # A Shotcut of this account's own: its program and its filter folder beside it.
        shotcut = os.path.join(self.work, "shotcut")
        os.makedirs(os.path.join(shotcut, "bin"))
        self.filters = os.path.join(shotcut, "share", "shotcut", "qml", "filters")
        os.makedirs(os.path.join(self.filters, "brightness"))
        with open(os.path.join(shotcut, "bin", "shotcut"), "w") as f:
            f.write("#!/bin/sh\n")
        os.chmod(os.path.join(shotcut, "bin", "shotcut"), 0o755)
        self.env = {k: v for k, v in os.environ.items() if k not in ("FREI0R_PATH", "XDG_DATA_HOME", "DISPLAY")}
        self.env.update(HOME=self.home, NODERA_FREI0R_BUILD=BUILD,
                        PATH=os.path.join(shotcut, "bin") + ":" + os.environ["PATH"])
        self.cwd = os.path.join(self.work, "elsewhere")
        os.makedirs(self.cwd)

    def tearDown(self):
        shutil.rmtree(self.work)

    def run_here(self, args):
        r = subprocess.run(args, cwd=self.cwd, env=self.env, capture_output=True, text=True, timeout=120)
        self.assertEqual(r.returncode, 0, r.stderr)
        return r.stdout

    def melt_filters(self):
        return self.run_here(["melt", "-query", "filters"]).split()

    def test_install_and_uninstall_for_one_account(self):
        stock = [f for f in self.melt_filters() if f.startswith("frei0r.")]
        self.run_here([SCRIPT])
        self.assertEqual(files_under(os.path.join(self.home, ".frei0r-1", "lib")),
                         sorted(p + ".so" for p in PLUGINS))
        self.assertEqual(files_under(os.path.join(self.home, ".local", "share", "kdenlive")), sorted(DESCRIPTIONS))
        self.assertEqual(files_under(self.filters),
                         ["keyloom/meta.qml", "keyloom/ui.qml", "plateon/meta.qml", "plateon/ui.qml"])
        # melt finds them without FREI0R_PATH, and keeps every stock frei0r effect.
        after = self.melt_filters()
        for name in ("frei0r.plateon", "frei0r.keyloom"):
            self.assertIn(name, after)
        self.assertTrue(set(stock) <= set(after))

        self.run_here([SCRIPT, "--uninstall"])
        self.assertEqual(files_under(os.path.join(self.home, ".frei0r-1")), [])
        self.assertEqual(files_under(os.path.join(self.home, ".local", "share", "kdenlive")), [])
        self.assertEqual(sorted(os.listdir(self.filters)), ["brightness"])
        self.assertNotIn("frei0r.plateon", self.melt_filters())


class MachineInstall(unittest.TestCase):
    def test_cmake_install_puts_the_descriptions_beside_the_plug_ins(self):
        with tempfile.TemporaryDirectory() as root:
            env = dict(os.environ, DESTDIR=root)
            subprocess.run(["cmake", "--install", BUILD, "--prefix", "/usr/local"], env=env, check=True,
                           capture_output=True, timeout=120)
            prefix = os.path.join(root, "usr", "local")
            for p in PLUGINS:
                self.assertTrue(os.path.isfile(os.path.join(prefix, "lib", "frei0r-1", p + ".so")))
            self.assertEqual(files_under(os.path.join(prefix, "share", "kdenlive")), sorted(DESCRIPTIONS))
            self.assertFalse(os.path.exists(os.path.join(prefix, "share", "shotcut")))
            with open(os.path.join(BUILD, "CMakeCache.txt")) as f:
                cache = f.read()
            found = [l.split("=", 1)[1] for l in cache.splitlines() if l.startswith("NODERA_SHOTCUT_FILTERS_DIR:")]
            if not found or not found[0]:
                self.skipTest("no Shotcut was found when the build was configured")
            subprocess.run(["cmake", "--install", BUILD, "--component", "shotcut"], env=env, check=True,
                           capture_output=True, timeout=120)
            shotcut = root + found[0]
            for f in ("plateon/meta.qml", "plateon/ui.qml", "keyloom/meta.qml", "keyloom/ui.qml"):
                self.assertTrue(os.path.isfile(os.path.join(shotcut, f)), f)


if __name__ == "__main__":
    unittest.main(verbosity=2)
