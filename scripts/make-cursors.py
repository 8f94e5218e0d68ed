#!/usr/bin/env python3
"""Draws the overlay effects' two hand cursors (open hand, closed hand) as 32 x 32
monochrome .cur files. '#' is black, '.' white, anything else transparent.

    scripts/make-cursors.py overlay/dialog/res
"""
import sys

from cursor_art import cursor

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


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    with open(f"{out}/open-hand.cur", "wb") as f:
        f.write(cursor(OPEN_HAND, 15, 14))
    with open(f"{out}/closed-hand.cur", "wb") as f:
        f.write(cursor(CLOSED_HAND, 15, 14))


if __name__ == "__main__":
    main()
