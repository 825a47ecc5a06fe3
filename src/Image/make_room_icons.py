#!/usr/bin/env python3
"""Draws the PNG icons of the meeting room that are referenced by PNG path:
the network levels of the title bar, the buttons of the minimised window,
the hand-raise badge, the search glass and the side panel's drop arrow.

Reuses the drawing helpers of make_png_icons.py. Run it from this folder
after changing a shape or colour:

    python3 make_room_icons.py
"""
import os

from make_png_icons import disc, hex_rgba, render, ring, stroke, union, write_png

HERE = os.path.dirname(os.path.abspath(__file__))

ON = hex_rgba('#E6E9ED')
OFF = hex_rgba('#EE4D4B')
DIM = hex_rgba('#6B7078')
GOOD = hex_rgba('#3DC28A')
BLUE = hex_rgba('#5998FF')


def box(x1, y1, x2, y2):
    return lambda x, y: x1 <= x <= x2 and y1 <= y <= y2


def bars(level, size=36):
    """Five rising bars; the first `level` ones lit."""
    layers = []
    for i in range(5):
        x1 = 3 + i * 6.6
        top = size - 6 - (i + 1) * 5.4
        lit = i < level
        colour = (GOOD if level >= 3 else hex_rgba('#FFB147') if level == 2 else OFF) if lit else DIM
        layers.append((box(x1, top, x1 + 4.4, size - 5), colour))
    return layers


def spinner(size=36):
    c = size / 2.0
    return [(ring(c, c, 13, 10), DIM), (stroke(c, c - 11.5, c + 8, c - 8, 3), ON)]


def mic(colour, crossed, size=56):
    c = size / 2.0
    shape = union(stroke(c, 16, c, 27, 9), stroke(c - 10, 27, c - 8, 33, 2.5), stroke(c + 10, 27, c + 8, 33, 2.5),
                  stroke(c - 8, 33, c + 8, 33, 2.5), stroke(c, 35, c, 41, 2.5))
    layers = [(shape, colour)]
    if crossed:
        layers.append((stroke(14, 14, 42, 42, 3), OFF))
    return layers


def camera(colour, crossed, size=56):
    shape = union(box(12, 19, 34, 37), union(stroke(36, 28, 44, 22, 3), stroke(36, 28, 44, 34, 3),
                                             stroke(44, 22, 44, 34, 3)))
    layers = [(shape, colour)]
    if crossed:
        layers.append((stroke(12, 14, 44, 42, 3), OFF))
    return layers


def fold(colour, size=56):
    return [(union(box(12, 16, 44, 40), ), colour), (box(15, 19, 41, 30), hex_rgba('#2A2E36')),
            (stroke(20, 35, 36, 35, 3), colour)]


def restore(size=56):
    return [(union(stroke(14, 14, 14, 42, 3), stroke(14, 42, 42, 42, 3), stroke(42, 42, 42, 14, 3),
                   stroke(42, 14, 14, 14, 3)), ON), (stroke(22, 34, 34, 22, 3), ON),
            (stroke(26, 22, 34, 22, 3), ON), (stroke(34, 22, 34, 30, 3), ON)]


def hand(size=138):
    palm = union(box(44, 60, 96, 108), disc(70, 108, 26))
    fingers = union(stroke(50, 34, 50, 66, 11), stroke(62, 24, 62, 64, 11), stroke(76, 24, 76, 64, 11),
                    stroke(89, 34, 89, 66, 11), stroke(40, 86, 30, 70, 11))
    return [(disc(69, 69, 66), hex_rgba('#383C44', 230)), (union(palm, fingers), hex_rgba('#FFB147'))]


def scaled(layers, factor):
    """The same layers drawn at factor times their size."""
    return [(lambda x, y, f=shape: f(x / factor, y / factor), colour) for shape, colour in layers]


def glass(size=28):
    return [(ring(12, 12, 8, 6), hex_rgba('#AFB1B3')), (stroke(18, 18, 24, 24, 2.5), hex_rgba('#AFB1B3'))]


def drop_arrow(size=24):
    return [(union(stroke(6, 9, 12, 15, 2.5), stroke(12, 15, 18, 9, 2.5)), ON)]


def main():
    for level in range(1, 6):
        write_png(os.path.join(HERE, 'signal', 'NetLevel_%d.png' % level), 36, render(36, bars(level)))
    write_png(os.path.join(HERE, 'signal', 'NetLevel_Loading.png'), 36, render(36, spinner()))
    video = os.path.join(HERE, 'video')
    write_png(os.path.join(video, 'yincangxiaotu_2x.png'), 56, render(56, fold(ON)))
    write_png(os.path.join(video, 'xiaoshixiaotu_2x.png'), 56, render(56, fold(BLUE)))
    write_png(os.path.join(video, 'quxiaojingyin_2x.png'), 56, render(56, mic(ON, False)))
    write_png(os.path.join(video, 'quxiaojingyinbeifen_2x.png'), 56, render(56, mic(ON, True)))
    write_png(os.path.join(video, 'kaiqishexiangtou_2x.png'), 56, render(56, camera(ON, False)))
    write_png(os.path.join(video, 'kaiqishexiangtoubeifen_2x.png'), 56, render(56, camera(ON, True)))
    write_png(os.path.join(video, 'huanyuanbeifen2_2x.png'), 56, render(56, restore()))
    write_png(os.path.join(video, 'youcexiala_2x.png'), 24, render(24, drop_arrow()))
    write_png(os.path.join(HERE, 'fenzu 3_3x.png'), 138, render(138, hand()))
    write_png(os.path.join(HERE, 'fenzu 3_2x.png'), 92, render(92, scaled(hand(), 92 / 138.0)))
    write_png(os.path.join(HERE, 'sousuo_2x.png'), 28, render(28, glass()))


if __name__ == '__main__':
    main()
