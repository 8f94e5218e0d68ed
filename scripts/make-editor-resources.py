#!/usr/bin/env python3
"""Draws Panoglide's editor resources: the icon, the three custom cursors (hand, rotate,
tilt), the viewer and OK buttons, the key markers and the background texture.

    scripts/make-editor-resources.py panoglide/resources/editor
"""
import math
import struct
import sys

from cursor_art import cursor_at_art

# ---------------------------------------------------------------- cursors (32 x 32, 1 bit)
HAND = """
      ##
   ## #..# ##
  #..##..##..#
  #..##..##..# #
   #..#..#..##.#
   #..#..#..#..#
##  #.......#..#
#..# #..........#
#...##.........#
 #...#.........#
  #............#
   #...........#
   #..........#
    #.........#
     #.......#
     #.......#
"""

ROTATE = """
      #######
    ##.......##
   #..#######..#
  #.##       ##.#
 #.#           #.#
 #.#           #.#
#.#             #.#
#.#             #.#
#.#           #######
#.#            #...#
 #.#            #.#
 #.#             #
  #.#
   #.#
    ##
"""

TILT = """
        #
       #.#
      #...#
     #.....#
    ####.####
       #.#
  #    #.#    #
 ##    #.#    ##
#.######.######.#
 ##    #.#    ##
  #    #.#    #
       #.#
    ####.####
     #.....#
      #...#
       #.#
        #
"""


def bmp24(width, height, pixel):
    """pixel(x, y) -> (r, g, b), y from the top."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (stride - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54) + info + data


def bmp8(width, height, palette, index):
    """index(x, y) -> palette index, y from the top."""
    stride = (width + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytes(index(x, y) for x in range(width))
        rows.append(row + b"\0" * (stride - width))
    data = b"".join(rows)
    pal = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(data), 2835, 2835, len(palette), 0)
    offset = 14 + 40 + len(pal)
    return struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset) + info + pal + data


def inside_triangle(px, py, a, b, c):
    def side(p, q, r):
        return (p[0] - r[0]) * (q[1] - r[1]) - (q[0] - r[0]) * (p[1] - r[1])
    d1, d2, d3 = side((px, py), a, b), side((px, py), b, c), side((px, py), c, a)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


def button(symbol, face, ink, pressed=False):
    """An 18 x 18 bevelled button with a symbol(x, y) -> bool drawn in ink."""
    light, dark = ((96, 96, 96), (255, 255, 255)) if pressed else ((255, 255, 255), (64, 64, 64))
    shift = 1 if pressed else 0

    def pixel(x, y):
        if x == 0 or y == 0:
            return light
        if x == 17 or y == 17:
            return dark
        if symbol(x - shift, y - shift):
            return ink
        return face
    return bmp24(18, 18, pixel)


def play_back(x, y):
    return inside_triangle(x + 0.5, y + 0.5, (12, 4), (12, 14), (5, 9))


def stop(x, y):
    return 5 <= x <= 12 and 5 <= y <= 12


def play(x, y):
    return inside_triangle(x + 0.5, y + 0.5, (6, 4), (6, 14), (13, 9))


def add_key(x, y):
    return (8 <= x <= 9 and 4 <= y <= 13) or (4 <= x <= 13 and 8 <= y <= 9)


def ok_mark(x, y):
    # A check mark: down from (4, 9) to (7, 12), then up to (13, 5).
    for (x0, y0, x1, y1) in ((4, 9, 7, 12), (7, 12, 13, 5)):
        for t in range(0, 41):
            sx = x0 + (x1 - x0) * t / 40.0
            sy = y0 + (y1 - y0) * t / 40.0
            if abs(sx - x) < 1.0 and abs(sy - y) < 1.0:
                return True
    return False


def key_marker(highlight):
    fill = (255, 200, 0) if highlight else (0, 96, 192)

    def pixel(x, y):
        # A diamond on a light ground.
        d = abs(x - 5.5) + abs(y - 5.5)
        if d <= 4.5:
            return fill
        if d <= 5.5:
            return (0, 0, 0)
        return (224, 224, 224)
    return bmp24(12, 12, pixel)


def texture():
    """128 x 128 tile: soft diagonal weave in blue-greys, seamless at 128."""
    palette = [(int(70 + 40 * i / 15), int(80 + 42 * i / 15), int(100 + 50 * i / 15)) for i in range(16)]

    def index(x, y):
        a = math.sin(2 * math.pi * (x + y) / 32.0)
        b = math.sin(2 * math.pi * (x - y) / 64.0)
        v = (a * 0.6 + b * 0.4 + 1) / 2
        return min(15, int(v * 16))
    return bmp8(128, 128, palette, index)


# ---------------------------------------------------------------- icon (32 x 32, 32 bit)
def icon():
    size = 32
    rows = []
    for y in range(size - 1, -1, -1):
        row = bytearray()
        for x in range(size):
            # A picture frame with a mountain and a sun: a still picture that moves.
            if x < 2 or y < 4 or x > 29 or y > 27:
                r, g, b, a = 0, 0, 0, 0 if (y < 4 or y > 27) else 255
                if y < 4 or y > 27:
                    a = 0
            elif x < 4 or y < 6 or x > 27 or y > 25:
                r, g, b, a = 40, 40, 40, 255
            elif inside_triangle(x + 0.5, y + 0.5, (6, 25), (16, 11), (26, 25)):
                r, g, b, a = 40, 120, 60, 255
            elif (x - 21) ** 2 + (y - 11) ** 2 <= 9:
                r, g, b, a = 250, 210, 40, 255
            else:
                r, g, b, a = 130, 180, 240, 255
            row += bytes((b, g, r, a))
        rows.append(bytes(row))
    mask = b"\0" * (4 * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    image = header + b"".join(rows) + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    files = {
        "Editor.ico": icon(),
        "Hand.cur": cursor_at_art(HAND, 8, 8),
        "Rotate.cur": cursor_at_art(ROTATE, 9, 1),
        "Tilt.cur": cursor_at_art(TILT, 8, 8),
        "Texture.bmp": texture(),
        "KeyMarker.bmp": key_marker(False),
        "KeyMarkerHighlight.bmp": key_marker(True),
    }
    face, active = (192, 192, 192), (160, 220, 160)
    for name, symbol in (("PlayBack", play_back), ("Stop", stop), ("Play", play), ("AddKey", add_key),
                         ("Ok", ok_mark)):
        files[name + "Normal.bmp"] = button(symbol, face, (0, 0, 0))
        files[name + "Pressed.bmp"] = button(symbol, (160, 160, 160), (0, 0, 0), pressed=True)
        files[name + "Active.bmp"] = button(symbol, active, (0, 0, 0))
    for name, data in files.items():
        with open(f"{out}/{name}", "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
