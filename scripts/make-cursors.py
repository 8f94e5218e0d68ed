#!/usr/bin/env python3
"""Draws the overlay effects' two hand cursors (open hand, closed hand) as 32 x 32
monochrome .cur files. '#' is black, '.' white, anything else transparent.

    scripts/make-cursors.py overlay/res
"""
import struct
import sys

OPEN_HAND = """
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

CLOSED_HAND = """


     ## ## ##
    #..#..#..##
    #........#.#
   ##..........#
  #.#..........#
  #............#
   #...........#
    #.........#
     #........#
     #........#
"""


def cursor(art, hot_x, hot_y):
    rows = art.strip("\n").split("\n")
    size = 32
    grid = [[" "] * size for _ in range(size)]
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            grid[y + 6][x + 7] = c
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


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    with open(f"{out}/open-hand.cur", "wb") as f:
        f.write(cursor(OPEN_HAND, 15, 14))
    with open(f"{out}/closed-hand.cur", "wb") as f:
        f.write(cursor(CLOSED_HAND, 15, 14))


if __name__ == "__main__":
    main()
