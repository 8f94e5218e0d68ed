"""32 x 32 monochrome cursor files drawn from text art, shared by the resource scripts.
In the art '#' is black, '.' white, anything else transparent; the art is placed 7 pixels
from the left and 6 from the top of the cursor."""
import struct

ART_LEFT, ART_TOP = 7, 6


def cursor(art, hot_x, hot_y):
    """A .cur file; the hot spot is given in cursor pixels."""
    rows = art.strip("\n").split("\n")
    size = 32
    grid = [[" "] * size for _ in range(size)]
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            grid[y + ART_TOP][x + ART_LEFT] = c
    xor_rows, and_rows = [], []
    for y in range(size - 1, -1, -1):  # bottom-up
        xor_bits = and_bits = 0
        for x in range(size):
            c = grid[y][x]
            bit = 1 << (31 - x)
            if c == ".":
                xor_bits |= bit
            elif c != "#":
                and_bits |= bit
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = struct.pack("<II", 0x000000, 0xFFFFFF)
    image = header + palette + b"".join(xor_rows) + b"".join(and_rows)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, hot_x, hot_y, len(image), 6 + 16)
    return directory + entry + image


def cursor_at_art(art, hot_x, hot_y):
    """A .cur file; the hot spot is given in art pixels."""
    return cursor(art, hot_x + ART_LEFT, hot_y + ART_TOP)
