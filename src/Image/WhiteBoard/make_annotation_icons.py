#!/usr/bin/env python3
"""Writes the pictures of the annotation rights dialog and of the member
picker's radios: SVG for the light skin, PNG for the dark one (drawn here
with 4 x 4 samples a pixel, no imaging library needed). Run it from this
folder after changing a shape or colour:

    python3 make_annotation_icons.py
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
LIGHT = os.path.join(HERE, '..', 'skin2', 'WhiteBoard')

# (name, size, dark colours, light colours); colours: accent, ring, dot.
DARK = {'accent': (0x59, 0x98, 0xFF), 'ring': (0x8A, 0x8E, 0x96), 'dot': (0xFF, 0xFF, 0xFF)}
LIGHT_COLOURS = {'accent': '#00AAA6', 'ring': '#C8C9CC', 'dot': '#FFFFFF'}
CHECK = [(9.0, 20.5), (17.0, 28.0), (31.0, 12.0)]   # on a 40 x 40 grid


def seg_dist(px, py, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def raster(size, shade):
    """shade(x, y) -> (r, g, b, a) or None at a sample point."""
    rows = []
    n = 4
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    c = shade(x + (sx + 0.5) / n, y + (sy + 0.5) / n)
                    if c:
                        acc[0] += c[0] * c[3]
                        acc[1] += c[1] * c[3]
                        acc[2] += c[2] * c[3]
                        acc[3] += c[3]
            a = acc[3] / (n * n)
            if acc[3] > 0:
                row += bytes([round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(a * 255)])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return rows


def write_png(path, size, rows):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    head = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', head) + chunk(b'IDAT', zlib.compress(b''.join(rows), 9))
    data += chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(data)


def radio_shade(checked):
    def shade(x, y):
        d = math.hypot(x - 16, y - 16)
        if checked:
            if d <= 6:
                return DARK['dot'] + (1.0,)
            if d <= 14:
                return DARK['accent'] + (1.0,)
            return None
        return DARK['ring'] + (1.0,) if 12 <= d <= 14 else None
    return shade


def check_shade(x, y):
    d = min(seg_dist(x, y, CHECK[0], CHECK[1]), seg_dist(x, y, CHECK[1], CHECK[2]))
    return DARK['accent'] + (1.0,) if d <= 2.0 else None


def svg(size, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n'
            % (size, size, size, size, body))


def main():
    write_png(os.path.join(HERE, 'wb_radio_check.png'), 32, raster(32, radio_shade(True)))
    write_png(os.path.join(HERE, 'wb_radio_uncheck.png'), 32, raster(32, radio_shade(False)))
    write_png(os.path.join(HERE, 'wb_annotation_select.png'), 40, raster(40, check_shade))
    c = LIGHT_COLOURS
    os.makedirs(LIGHT, exist_ok=True)
    files = {
        'wb_radio_check.svg': svg(32, '<circle cx="16" cy="16" r="14" fill="%s"/><circle cx="16" cy="16" r="6" '
                                      'fill="%s"/>' % (c['accent'], c['dot'])),
        'wb_radio_uncheck.svg': svg(32, '<circle cx="16" cy="16" r="13" fill="none" stroke="%s" stroke-width="2"/>'
                                        % c['ring']),
        'wb_annotation_select.svg': svg(40, '<path d="M%g %gL%g %gL%g %g" fill="none" stroke="%s" stroke-width="4" '
                                            'stroke-linecap="round" stroke-linejoin="round"/>'
                                        % (CHECK[0] + CHECK[1] + CHECK[2] + (c['accent'],))),
    }
    for name, text in files.items():
        with open(os.path.join(LIGHT, name), 'w') as f:
            f.write(text)


if __name__ == '__main__':
    main()
