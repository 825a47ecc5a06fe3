#!/usr/bin/env python3
"""Writes the SVG icons of the whiteboard toolbar (normal and highlighted)
and the resource file that lists them. Run it from this folder after
changing a shape or colour:

    python3 make_whiteboard_icons.py
"""
import os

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
}

# File names as the toolbar asks for them (the select icon's "nomal" included).
NAMES = {'wb_tool_select': ('wb_tool_select_nomal', 'wb_tool_select_on')}


def svg(body, colour):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" '
            f'stroke="{colour}" stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round">{body}</svg>\n')


def main():
    files = []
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
