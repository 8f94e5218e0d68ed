#!/usr/bin/env python3
"""Writes a Panoglide show file (.pgx) for the demo: one picture and a few keys that pan,
zoom and turn over it.

    make-demo-show.py PICTURE_WINDOWS_PATH WIDTH HEIGHT FRAMES OUT.pgx
"""
import struct
import sys


def key(x, y, width, rot, time, first=False, frames=0):
    # x, formatVersion, y, width, height, rotX, rotY, rotZ, ease, start, overlap, showLength,
    # time, marker halves; ease 1000 is "In & Out" at speed 0.
    return struct.pack("<12fi2h", x, 110.0 if first else 0.0, y, width, width * 0.75, 0.0, 0.0, rot,
                       1000.0, 0.0, 0.0, float(frames) if first else 0.0, time, 0, 0)


def main():
    path, w, h, frames, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
    t = lambda f: int(frames * f)
    keys = [
        key(w / 2, h / 2, w, 0.0, 0, True, frames),          # the whole picture
        key(w * 0.30, h * 0.35, w * 0.35, 0.0, t(0.3)),      # zoom into the upper left
        key(w * 0.62, h * 0.55, w * 0.30, 25.0, t(0.6)),     # across, turning
        key(w * 0.55, h * 0.60, w * 0.55, -10.0, t(0.85)),   # back out a little
        key(w / 2, h / 2, w, 0.0, frames - 1),               # and home
    ]
    item = struct.pack("<hi", 0, 0) + path.encode("latin-1")[:255].ljust(256, b"\0")
    item += struct.pack("<i", len(keys)) + b"".join(keys)
    trailer = struct.pack("<iiihh", 0, 0, 0, 1, 0x3232) + b"\0" * 4
    length = 8 + len(item) + len(trailer)
    with open(out, "wb") as f:
        f.write(struct.pack("<Hhi", 0x1234, 1, length) + item + trailer)


main()
