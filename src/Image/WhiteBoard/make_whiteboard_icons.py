#!/usr/bin/env python3
"""Writes the SVG icons of the whiteboard toolbar (normal and highlighted),
the PNG pictures of the pickers, page panel and share tip bar, and the
resource file that lists them all. Run it from this folder after
changing a shape or colour:

    python3 make_whiteboard_icons.py
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
NORMAL = '#54565A'
ON = '#5998FF'

# Each icon: SVG elements on a 24 x 24 grid, drawn with the stroke colour.
SHAPES = {
    'wb_tool_hide': '<path d="M6 9l6 6 6-6"/>',
    'wb_tool_select': '<path d="M6 4l12 7-5 1.5 3 6-2 1-3-6-4 3.5z"/>',
    'wb_tool_pen_highlighter': '<path d="M4 20l3-1 11-11-2-2L5 17z"/><path d="M14 6l2 2"/>',
    'wb_tool_pen': '<path d="M6 18l2-6 6-6 4 4-6 6z"/><path d="M4 20h8"/>',
    'wb_tool_pen_laser': '<circle cx="8" cy="16" r="3"/><path d="M11 13l8-8"/><path d="M17 3l4 4"/>',
    'wb_tool_text2': '<path d="M5 6h14"/><path d="M12 6v13"/><path d="M9 19h6"/>',
    'wb_tool_photo': '<rect x="3" y="5" width="18" height="14" rx="2"/><path d="M3 16l5-5 4 4 3-3 6 6"/>'
                     '<circle cx="16" cy="9" r="1.5"/>',
    'wb_tool_erase': '<path d="M4 16l9-9 6 6-6 6H8z"/><path d="M10 19h10"/>',
    'wb_tool_cancel': '<path d="M9 7L5 11l4 4"/><path d="M5 11h9a5 5 0 010 10h-3"/>',
    'wb_tool_redo': '<path d="M15 7l4 4-4 4"/><path d="M19 11h-9a5 5 0 000 10h3"/>',
    'wb_tool_cleanscreen': '<path d="M5 7h14"/><path d="M9 7V4h6v3"/><path d="M7 7l1 13h8l1-13"/>',
    'wb_tool_save2': '<path d="M5 4h11l3 3v13H5z"/><path d="M8 4v5h7V4"/><rect x="8" y="13" width="8" height="5"/>',
    'wb_tool_comment_right': '<circle cx="9" cy="8" r="3"/><path d="M3 19a6 6 0 0112 0"/>'
                             '<path d="M16 11l2 2 4-4"/>',
    'wb_tool_exit': '<path d="M10 4H5v16h5"/><path d="M14 8l4 4-4 4"/><path d="M9 12h9"/>',
    'wb_shape_square': '<rect x="5" y="5" width="14" height="14"/>',
    'wb_shape_circle': '<circle cx="12" cy="12" r="7"/>',
    'wb_shape_ellipae': '<ellipse cx="12" cy="12" rx="9" ry="6"/>',
    'wb_shape_triangle': '<path d="M12 4l8 15H4z"/>',
    'wb_shape_line': '<path d="M5 19L19 5"/>',
    'wb_shape_vector': '<path d="M5 19L19 5"/><path d="M11 5h8v8"/>',
    'wb_shape_diamond': '<path d="M12 3l8 9-8 9-8-9z"/>',
    'wb_hide': '<path d="M6 15l6-6 6 6"/>',
}

# File names as the toolbar asks for them (the select icon's "nomal" included).
NAMES = {'wb_tool_select': ('wb_tool_select_nomal', 'wb_tool_select_on')}


def svg(body, colour):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" '
            f'stroke="{colour}" stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round">{body}</svg>\n')


def png(path, width, height, coverage, colour):
    """A PNG of one colour whose alpha is coverage(x, y) in 0..1, sampled 4 x 4 per pixel."""
    r, g, b = int(colour[1:3], 16), int(colour[3:5], 16), int(colour[5:7], 16)
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            hits = sum(coverage(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
            row += bytes([r, g, b, round(255 * hits / 16)])
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n')
        out.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b'IDAT', zlib.compress(b''.join(rows), 9)))
        out.write(chunk(b'IEND', b''))


def near_segments(segments, radius):
    """Covers the points within radius of any segment ((x1, y1), (x2, y2))."""
    def cover(x, y):
        for (ax, ay), (bx, by) in segments:
            dx, dy = bx - ax, by - ay
            t = 0 if dx == dy == 0 else max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            if math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= radius:
                return 1
        return 0
    return cover


def pictures():
    files = []
    # Pen widths: a dot that grows with the width, in a 56 x 56 picture.
    for i, radius in enumerate((3, 5, 7, 9, 12), start=1):
        for state, colour in (('normal', NORMAL), ('on', ON)):
            name = f'wb_pen_width_{i}_{state}.png'
            png(os.path.join(HERE, name), 56, 56, near_segments([((28, 28), (28, 28))], radius), colour)
            files.append(name)
    # Page arrows, 40 x 40: grey while the page cannot change, dark when it can.
    for kind, pts in (('next', [((16, 10), (26, 20)), ((26, 20), (16, 30))]),
                      ('pre', [((24, 10), (14, 20)), ((14, 20), (24, 30))])):
        for state, colour in (('normal', '#C8C9CC'), ('on', NORMAL)):
            name = f'wb_page_{kind}_{state}.png'
            png(os.path.join(HERE, name), 40, 40, near_segments(pts, 2), colour)
            files.append(name)
    # The loading spinner, 48 x 48, turned by its window: a faint ring and a
    # bright quarter arc with round ends.
    name = 'wb_loading.svg'
    with open(os.path.join(HERE, name), 'w') as out:
        out.write('<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48" fill="none" '
                  'stroke-width="4" stroke-linecap="round">'
                  '<circle cx="24" cy="24" r="18" stroke="#5998FF" stroke-opacity="0.25"/>'
                  f'<path d="M24 6a18 18 0 0 1 18 18" stroke="{ON}"/></svg>\n')
    files.append(name)
    # The share tip bar's collapse mark, white, 58 x 48.
    name = 'wb_sharetip_cllopse.png'
    png(os.path.join(HERE, name), 58, 48, near_segments([((19, 29), (29, 19)), ((29, 19), (39, 29))], 3), '#FFFFFF')
    files.append(name)
    return files


def main():
    files = pictures()
    for key, body in SHAPES.items():
        if key.startswith('wb_shape_'):
            normal, on = key, key + '_on'
        else:
            normal, on = NAMES.get(key, (key + '_normal', key + '_on'))
        for name, colour in ((normal, NORMAL), (on, ON)):
            with open(os.path.join(HERE, name + '.svg'), 'w') as out:
                out.write(svg(body, colour))
            files.append(name + '.svg')
    qrc = os.path.join(HERE, '..', '..', 'resources_whiteboard.qrc')
    with open(qrc, 'w') as out:
        out.write('<RCC>\n    <qresource prefix="/">\n')
        for name in sorted(files):
            out.write(f'        <file>Image/WhiteBoard/{name}</file>\n')
        out.write('    </qresource>\n</RCC>\n')


if __name__ == '__main__':
    main()
