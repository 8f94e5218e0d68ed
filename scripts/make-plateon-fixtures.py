#!/usr/bin/env python3
"""Writes the small pictures the Plateon tests lay over frames (committed under
tests/plateon/fixtures; run again only to change them)."""
import os
import struct
import zlib

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "plateon", "fixtures")


def png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a)"""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += chunk(b"IEND", b"")
    with open(os.path.join(here, path), "wb") as f:
        f.write(data)


os.makedirs(here, exist_ok=True)
# Opaque, one colour: any scaling keeps the colour inside.
png("opaque.png", 40, 30, lambda x, y: (250, 40, 10, 255))
# Half transparent everywhere.
png("half.png", 20, 20, lambda x, y: (200, 100, 50, 128))
# Quadrants: which way up and which way round the picture lands.
png("quadrants.png", 64, 64, lambda x, y: [(255, 0, 0, 255), (0, 255, 0, 255),
                                             (0, 0, 255, 255), (255, 255, 255, 255)][(y >= 32) * 2 + (x >= 32)])
with open(os.path.join(here, "not-a-picture.png"), "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\nthis file stops here")
