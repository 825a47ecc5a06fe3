#!/usr/bin/env python3
"""Draws the network check's spinner, login/ico_loading_blue_2x.png: a blue
arc that fades along its length, 32 x 32 with 4x4 supersampling. Standard
library only; run it from this folder after changing the shape or colour:

    python3 make_quality_icons.py
"""
import math
import os
import struct
import zlib

SIZE = 32
SS = 4
BLUE = (0x59, 0x98, 0xFF)


def pixel(x, y):
    hits = 0.0
    for sy in range(SS):
        for sx in range(SS):
            px = x + (sx + 0.5) / SS - SIZE / 2
            py = y + (sy + 0.5) / SS - SIZE / 2
            r = math.hypot(px, py)
            if 10.5 <= r <= 14.0:
                angle = (math.atan2(py, px) + 2 * math.pi) % (2 * math.pi)
                hits += angle / (2 * math.pi)
    return int(255 * hits / (SS * SS))


def write_png(path):
    rows = b''
    for y in range(SIZE):
        rows += b'\x00' + b''.join(struct.pack('BBBB', *BLUE, pixel(x, y)) for x in range(SIZE))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    header = struct.pack('>IIBBBBB', SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


if __name__ == '__main__':
    write_png(os.path.join('login', 'ico_loading_blue_2x.png'))
