#!/usr/bin/env python3
"""Draws the PNG icons of src/Image that are referenced by PNG path.

The pictures are simple geometry (discs and round-capped strokes), drawn
with 4x4 supersampling so that edges are smooth. Standard library only;
run it from this folder after changing a shape or colour:

    python3 make_png_icons.py
"""
import os
import struct
import zlib

SS = 4  # samples per pixel along each axis


def hex_rgba(text, alpha=255):
    text = text.lstrip('#')
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_out, r_in):
    return lambda x, y: r_in * r_in < (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out


def stroke(x1, y1, x2, y2, width):
    """Segment with round caps."""
    dx, dy = x2 - x1, y2 - y1
    length2 = dx * dx + dy * dy
    half = width / 2.0

    def inside(x, y):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / length2))
        px, py = x1 + t * dx, y1 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half * half
    return inside


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def render(size, layers, height=None):
    """layers: list of (shape, rgba); later layers are drawn over earlier ones.
    The picture is size x size, or size x height when a height is given."""
    rows = []
    for py in range(height or size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0.0  # premultiplied accumulation
            for shape, colour in layers:
                hits = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if shape(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS):
                            hits += 1
                if not hits:
                    continue
                ca = colour[3] / 255.0 * hits / (SS * SS)
                r = colour[0] * ca + r * (1 - ca)
                g = colour[1] * ca + g * (1 - ca)
                b = colour[2] * ca + b * (1 - ca)
                a = ca + a * (1 - ca)
            if a > 0:
                row += bytes((round(r / a), round(g / a), round(b / a), round(a * 255)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return rows


def write_png(path, size, rows, height=None):
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    raw = b''.join(b'\x00' + row for row in rows)
    png = b'\x89PNG\r\n\x1a\n'
    png += chunk(b'IHDR', struct.pack('>IIBBBBB', size, height or size, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9))
    png += chunk(b'IEND', b'')
    with open(path, 'wb') as out:
        out.write(png)


# Window dots: 24 px pictures for 12 px buttons. Fill, rim, symbol on hover.
DOTS = {
    'Red': ('#EE4D4B', '#D23F3D', '#7A1A19'),
    'Yellow': ('#F5B83D', '#D99E2B', '#7A5410'),
    'Green': ('#3DC163', '#2FA653', '#145C29'),
}
STROKE = 2.0  # symbol stroke on a 24 px picture


def dot_layers(fill, rim):
    return [(disc(12, 12, 11.5), hex_rgba(rim)), (disc(12, 12, 10.75), hex_rgba(fill))]


def symbol_layers(name, colour):
    ink = hex_rgba(colour, 200)
    if name == 'Red':      # close: a cross
        return [(union(stroke(8, 8, 16, 16, STROKE), stroke(16, 8, 8, 16, STROKE)), ink)]
    if name == 'Yellow':   # minimise: a bar
        return [(stroke(7, 12, 17, 12, STROKE), ink)]
    # maximise: a plus
    return [(union(stroke(7, 12, 17, 12, STROKE), stroke(12, 7, 12, 17, STROKE)), ink)]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, (fill, rim, ink) in DOTS.items():
        plain = dot_layers(fill, rim)
        write_png(os.path.join(here, 'Mac_%sPoint.png' % name), 24, render(24, plain))
        write_png(os.path.join(here, 'Mac_%sPoint_Tag.png' % name), 24,
                  render(24, plain + symbol_layers(name, ink)))

    # Tip icon (32 px for 16 px): accent disc with a white exclamation mark.
    white = hex_rgba('#FFFFFF')
    tip = [(disc(16, 16, 15), hex_rgba('#5998FF')),
           (stroke(16, 8.5, 16, 18, 3.0), white),
           (disc(16, 23, 1.75), white)]
    write_png(os.path.join(here, 'video', 'tishi_2x.png'), 32, render(32, tip))

    # Load failure of the past-meeting list (160 px): a grey disc with a
    # broken ring and an exclamation mark.
    grey = hex_rgba('#C9CDD4')
    failed = [(disc(80, 80, 70), hex_rgba('#F2F4F7')),
              (ring(80, 80, 40, 35), grey),
              (stroke(80, 62, 80, 86, 6.0), grey),
              (disc(80, 99, 4), grey)]
    write_png(os.path.join(here, 'video', 'shujujiazaishibai_2x.png'), 160, render(160, failed))

    # Avatar of the main window's profile button (72 px for 36 px): a
    # default head on a light disc, with an accent badge holding a pencil.
    head = [(disc(36, 36, 35), hex_rgba('#E3ECFB')),
            (disc(36, 28, 11), hex_rgba('#8FB3F0')),
            (lambda x, y: (x - 36) ** 2 / 400.0 + (y - 60) ** 2 / 225.0 <= 1 and
             (x - 36) ** 2 + (y - 36) ** 2 <= 35 * 35, hex_rgba('#8FB3F0')),
            (disc(57, 57, 13), hex_rgba('#FFFFFF')),
            (disc(57, 57, 11), hex_rgba('#5998FF')),
            (stroke(52, 62, 62, 52, 3.0), white)]
    write_png(os.path.join(here, 'head-xiugai.png'), 72, render(72, head))

    # Switch of the layout picker (48 x 24, drawn as a background): a pill
    # with the knob at the off or the on end, as the switch SVGs.
    for name, track, knob_x in (('switch_off2x.png', '#E0E0E0', 11), ('switch_on2x.png', '#5998FF', 31)):
        switch = [(stroke(11, 12, 31, 12, 20.0), hex_rgba(track)), (disc(knob_x, 12, 8), white)]
        write_png(os.path.join(here, name), 48, render(48, switch, 24), 24)


if __name__ == '__main__':
    main()
