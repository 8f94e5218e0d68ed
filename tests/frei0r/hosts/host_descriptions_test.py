#!/usr/bin/env python3
"""The Kdenlive descriptions and Shotcut filter folders shipped with the plug-ins, checked
against the parameters the built plug-ins declare (read from the .so files themselves):
every parameter a description names exists, with a matching type, and its range, default
and list values are ones the plug-in accepts; a file chooser names a parameter under a name
MLT's project reader makes whole against the project's folder. Then each effect renders in
melt with the description's defaults (and with each end of every range) without a complaint
from the plug-in, run from a folder of its own."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from plugin_params import plugin_params  # noqa: E402

SOURCE = os.environ["NODERA_SOURCE_DIR"]
PLUGINS = os.environ["NODERA_FREI0R_PLUGINS"]
KDENLIVE = os.path.join(SOURCE, "frei0r", "kdenlive")
SHOTCUT = os.path.join(SOURCE, "frei0r", "shotcut")
FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", "project")

# What each plug-in is to Kdenlive: the folder and root element of its description.
KINDS = {"filter": ("effects", "effect"), "mixer2": ("transitions", "transition"), "source": ("generators", "generator")}
# The names under which MLT's XML reader (7.12) turns a path relative to the project's root
# into a whole one, by service kind; a file parameter of a description must use one of them.
PROJECT_PATH_NAMES = {"filter": {"resource", "filename", "luma", "av.file", "av.filename", "filter.resource"},
                      "mixer2": {"resource", "luma", "producer.resource"},
                      "source": {"resource", "luma", "producer.resource"}}
# Kdenlive's parameter types and the frei0r types they store.
TYPES = {"animated": "double", "constant": "double", "simplekeyframe": "double", "double": "double",
         "bool": "bool", "color": "color", "url": "string", "list": None}


def all_plugins():
    found = {}
    for name in ("plateon", "keyloom", "keyloom-mix", "panoglide"):
        kind, params = plugin_params(os.path.join(PLUGINS, name + ".so"))
        found[name] = (kind, {p[0]: (p[1], p[2]) for p in params})
    return found


def allowed_range(explanation):
    """The values a double parameter takes: a placement edge may lie off the frame, the rest
    lie in 0..1 (the plug-ins refuse anything else)."""
    return (-1.0, 2.0) if "fraction of the frame" in explanation else (0.0, 1.0)


def description_params(path):
    root = ET.parse(path).getroot()
    return root, [(p.get("name"), p) for p in root.findall("parameter")]


def melt(cwd, args):
    env = dict(os.environ, FREI0R_PATH=PLUGINS)
    return subprocess.run(["melt", "-silent", *args], cwd=cwd, capture_output=True, text=True, timeout=120, env=env)


class KdenliveDescriptions(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.plugins = all_plugins()

    def description(self, name):
        kind = self.plugins[name][0]
        folder, element = KINDS[kind]
        path = os.path.join(KDENLIVE, folder, "frei0r_%s.xml" % name)
        self.assertTrue(os.path.isfile(path), "no Kdenlive description for %s at %s" % (name, path))
        root, params = description_params(path)
        self.assertEqual(root.tag, element)
        # The same id as the entry Kdenlive makes from MLT's metadata, so this one replaces it.
        self.assertEqual(root.get("tag"), "frei0r." + name)
        self.assertEqual(root.get("id"), "frei0r." + name)
        self.assertTrue(root.findtext("name").strip() and root.findtext("description").strip())
        return kind, params

    def test_every_description_names_only_parameters_the_plug_in_has(self):
        shipped = sorted(os.path.relpath(os.path.join(d, f), KDENLIVE)
                         for d, _, files in os.walk(KDENLIVE) for f in files)
        self.assertEqual(shipped, sorted("%s/frei0r_%s.xml" % (KINDS[k][0], n) for n, (k, _) in self.plugins.items()))
        for name, (kind, declared) in self.plugins.items():
            kind, params = self.description(name)
            for pname, p in params:
                with self.subTest(plugin=name, parameter=pname):
                    self.assertIn(pname, declared, "%s has no parameter %r" % (name, pname))
                    ftype, explanation = declared[pname]
                    ktype = p.get("type")
                    self.assertIn(ktype, TYPES)
                    if ktype == "list":
                        self.assertIn(ftype, ("string", "double"))
                        values = p.get("paramlist").split(";")
                        self.assertEqual(len(values), len(p.findtext("paramlistdisplay").split(",")))
                        self.assertIn(p.get("default"), values)
                    else:
                        self.assertEqual(TYPES[ktype], ftype)
                    if ftype == "double":
                        factor = float(p.get("factor", "1"))
                        low, high = allowed_range(explanation)
                        self.assertGreaterEqual(float(p.get("min")) / factor, low)
                        self.assertLessEqual(float(p.get("max")) / factor, high)
                        # Kdenlive keeps a default in the stored unit, the range in the shown one.
                        self.assertGreaterEqual(float(p.get("default")), float(p.get("min")) / factor)
                        self.assertLessEqual(float(p.get("default")), float(p.get("max")) / factor)
                    if ktype == "url":
                        self.assertIn(pname, PROJECT_PATH_NAMES[kind])
                    self.assertTrue(p.findtext("name").strip())

    def test_the_file_choosers_cover_every_file_the_plug_in_reads(self):
        # Each text parameter is a file the plug-in opens, except the show's frame rate.
        for name, (kind, declared) in self.plugins.items():
            _, params = self.description(name)
            urls = {n for n, p in params if p.get("type") == "url"}
            files = {n for n, (t, _) in declared.items() if t == "string" and n != "frame rate"}
            in_project_names = {n for n in files if n in PROJECT_PATH_NAMES[kind]}
            with self.subTest(plugin=name):
                self.assertEqual(urls, in_project_names)

    def test_melt_renders_each_effect_with_the_description_values(self):
        """Defaults, and every range's two ends, as Kdenlive stores them: no complaint line."""
        with tempfile.TemporaryDirectory() as work:
            for f in os.listdir(FIXTURES):
                shutil.copy(os.path.join(FIXTURES, f), work)
            files = {"plateon": {"resource": "badge.png"}, "keyloom": {"resource": "greenscreen.mp4"},
                     "keyloom-mix": {}, "panoglide": {"resource": "show.pgx"}}
            for name, (kind, declared) in self.plugins.items():
                _, params = self.description(name)
                settings = [{}, {}, {}]  # defaults, lows, highs
                for pname, p in params:
                    if p.get("type") == "url":
                        continue
                    default = p.get("default")
                    if p.get("type") == "color":
                        default = default.lower()
                    for s in settings:
                        s[pname] = default
                    if declared[pname][0] == "double" and p.get("type") != "list":
                        factor = float(p.get("factor", "1"))
                        settings[1][pname] = repr(float(p.get("min")) / factor)
                        settings[2][pname] = repr(float(p.get("max")) / factor)
                # A placement at the ends of the edges' ranges is empty: left and top stay low.
                for edge in ("left", "top"):
                    if edge in settings[2]:
                        settings[2][edge] = settings[1][edge]
                for edge in ("right", "bottom"):
                    if edge in settings[1]:
                        settings[1][edge] = "1"
                for which, s in zip(("defaults", "lows", "highs"), settings):
                    values = ["%s=%s" % kv for kv in {**s, **files[name]}.items()]
                    if kind == "source":
                        args = ["-profile", "square_pal", "frei0r." + name, *values, "out=1"]
                    elif kind == "filter":
                        args = ["-profile", "square_pal", "backdrop.png", "out=1", "-filter", "frei0r." + name, *values]
                    else:
                        args = ["-profile", "square_pal", "backdrop.png", "out=1", "-track", "greenscreen.mp4", "out=1",
                                "-transition", "frei0r." + name, "a_track=0", "b_track=1", *values]
                    r = melt(work, args + ["-consumer", "avformat:out.raw", "f=rawvideo", "pix_fmt=rgba"])
                    complaints = [l for l in r.stderr.splitlines() if l.startswith(name + ":")]
                    with self.subTest(plugin=name, values=which):
                        self.assertEqual(r.returncode, 0, r.stderr)
                        self.assertEqual(complaints, [])
                        self.assertGreater(os.path.getsize(os.path.join(work, "out.raw")), 0)


class ShotcutFilters(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.plugins = all_plugins()

    def test_each_folder_names_its_service_and_only_parameters_the_plug_in_has(self):
        self.assertEqual(sorted(os.listdir(SHOTCUT)), ["keyloom", "plateon"])
        for name in ("plateon", "keyloom"):
            with open(os.path.join(SHOTCUT, name, "meta.qml")) as f:
                meta = f.read()
            with open(os.path.join(SHOTCUT, name, "ui.qml")) as f:
                ui = f.read()
            kind, declared = self.plugins[name]
            with self.subTest(plugin=name):
                self.assertIn("mlt_service: 'frei0r.%s'" % name, meta)
                self.assertIn("qml: 'ui.qml'", meta)
                self.assertIn("type: Metadata.Filter", meta)
                named = set(re.findall(r"property: '([^']+)'", meta))
                named |= set(re.findall(r"\['(\w+)', '[^']*', -?\d+, \d+, \d+\]", ui))
                named |= set(re.findall(r"filter\.(?:set|get|getDouble)\('([^']+)'", ui))
                named -= {"disable"}
                self.assertTrue({"resource", "left", "top", "right", "bottom"} <= named)
                for p in named:
                    self.assertIn(p, declared, "%s has no parameter %r" % (name, p))
                # Shotcut keeps the file under the name MLT's project reader makes whole.
                self.assertIn(declared["resource"][0], ("string",))
                for p in re.findall(r"Parameter \{[^}]*property: '(\w+)'[^}]*minimum: (-?[\d.]+); maximum: (-?[\d.]+)", meta):
                    low, high = allowed_range(declared[p[0]][1])
                    self.assertGreaterEqual(float(p[1]), low)
                    self.assertLessEqual(float(p[2]), high)


if __name__ == "__main__":
    unittest.main(verbosity=2)
