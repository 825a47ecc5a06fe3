#!/usr/bin/env python3
"""Draws the PNG icons of the widget kit (table check marks, default head).

Reuses the drawing helpers of ../Image/make_png_icons.py. Run it from this
folder after changing a shape or colour:

    python3 make_kit_icons.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'Image'))

from make_png_icons import disc, hex_rgba, render, stroke, union, write_png  # noqa: E402


def box(x1, y1, x2, y2):
    return lambda x, y: x1 <= x <= x2 and y1 <= y <= y2


def frame(x1, y1, x2, y2, width):
    outer = box(x1, y1, x2, y2)
    inner = box(x1 + width, y1 + width, x2 - width, y2 - width)
    return lambda x, y: outer(x, y) and not inner(x, y)


def main():
    # Check marks of the table cells: 16 px, white rim on the dark cells.
    rim = hex_rgba('#FFFFFF')
    unchecked = [(frame(1, 1, 15, 15, 1.5), rim)]
    checked = [(box(1, 1, 15, 15), hex_rgba('#5998FF')),
               (union(stroke(4, 8.5, 7, 11.5, 2.0), stroke(7, 11.5, 12, 5, 2.0)), rim)]
    write_png(os.path.join(HERE, 'uncheckItem.png'), 16, render(16, unchecked))
    write_png(os.path.join(HERE, 'checkItem.png'), 16, render(16, checked))

    # Default head of the profile button: 80 px, grey figure on a light disc.
    figure = hex_rgba('#A3A8B3')
    head = [(disc(40, 40, 40), hex_rgba('#E6E9ED')),
            (disc(40, 31, 13), figure),
            (lambda x, y: y >= 46 and (x - 40) ** 2 + (y - 72) ** 2 <= 26 * 26
             and (x - 40) ** 2 + (y - 40) ** 2 <= 40 * 40, figure)]
    write_png(os.path.join(HERE, '..', 'Image', 'head.png'), 80, render(80, head))


if __name__ == '__main__':
    main()
