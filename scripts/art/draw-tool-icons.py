#!/usr/bin/env python3
"""Draws the tool icons of the floating tool bars (one 32 x 32 SVG per tool under resources/art/icons/tools/) and the
toggle icons of the text panel (under resources/art/icons/FontUI/).

Mid-grey line work like the action icons, since the tool bars fade every icon toward white; the build renders each
SVG at 32 and 24 pixels. Run it again after changing a drawing.
"""

import os
import sys

INK = "#7a7a7a"

ARROW = "M9 5 L9 25 L14 20 L18 28 L21 27 L17 19 L24 19 Z"
MAGNIFIER = '<circle cx="13" cy="13" r="8"/><path d="M19 19 L27 27"/>'
KEY = "M16 8 L22 16 L16 24 L10 16 Z"
HAND = ("M10 27 C7 22 6 18 7 14 C8 12 10 13 10 15 L10 7 C10 5 13 5 13 7 L13 14 L13 5 C13 3 16 3 16 5 L16 14 "
        "L16 6 C16 4 19 4 19 6 L19 15 L19 9 C19 7 22 7 22 9 L22 19 C22 23 20 26 18 27 Z")

TOOLS = {
    # drawing tools
    "select": f'<path d="{ARROW}"/>',
    "contour_editor": f'<path d="{ARROW}"/><rect x="22" y="4" width="6" height="6"/>',
    "cutter": '<path d="M6 26 L26 6"/><path d="M6 6 L14 14" stroke-dasharray="2 3"/>',
    "perspective": '<path d="M6 24 L26 24 L21 8 L11 8 Z"/>',
    "reposition_all": '<path d="M16 4 L16 28 M4 16 L28 16 M12 8 L16 4 L20 8 M12 24 L16 28 L20 24 '
                      'M8 12 L4 16 L8 20 M24 12 L28 16 L24 20"/>',
    "edit_texture": '<rect x="5" y="5" width="22" height="22"/><path d="M5 16 L16 5 M5 27 L27 5 M16 27 L27 16"/>',
    "brush": '<path d="M24 4 L14 18"/><path d="M14 18 C10 18 8 21 8 24 C8 26 6 27 5 28 C12 28 17 25 16 20 Z"/>',
    "pencil": '<path d="M22 4 L28 10 L12 26 L5 27 L6 20 Z M19 7 L25 13"/>',
    "text": '<path d="M7 7 L25 7 M16 7 L16 26 M12 26 L20 26"/>',
    "line": '<path d="M6 26 L26 6"/>',
    "polyline": '<path d="M5 24 L12 8 L19 22 L27 6"/>',
    "rectangle": '<rect x="5" y="8" width="22" height="16"/>',
    "ellipse": '<ellipse cx="16" cy="16" rx="11" ry="8"/>',
    "paint": '<path d="M6 14 L16 4 L26 14 L16 24 Z"/><path d="M26 18 C28 22 28 24 26 25 C24 24 24 22 26 18 Z"/>',
    "paint_unpainted": '<path d="M6 14 L16 4 L26 14 L16 24 Z"/><circle cx="16" cy="14" r="3"/>',
    "unpaint": '<path d="M6 14 L16 4 L26 14 L16 24 Z"/><path d="M20 22 L28 30 M28 22 L20 30"/>',
    "stroke": '<path d="M5 24 C10 6 22 26 27 8" stroke-width="4"/>',
    "close_gap": '<path d="M6 20 L13 20 M19 20 L26 20"/><path d="M13 12 L19 12" stroke-dasharray="2 2"/>',
    "eraser": '<path d="M6 20 L18 8 L26 16 L16 26 L10 26 Z M12 14 L20 22"/>',
    "scissor": '<circle cx="9" cy="23" r="4"/><circle cx="23" cy="23" r="4"/><path d="M11 20 L24 4 M21 20 L8 4"/>',
    "dropper": '<path d="M20 4 L28 12 M24 8 L10 22 L6 26 M14 14 L18 18"/>',
    "zoom": MAGNIFIER,
    "grabber": f'<path d="{HAND}"/>',
    # scene-planning tools
    "scene_select": f'<path d="{ARROW}"/><rect x="20" y="22" width="8" height="6"/>',
    "transform": '<rect x="8" y="8" width="16" height="16"/><path d="M4 4 L10 10 M28 4 L22 10 M4 28 L10 22 '
                 'M28 28 L22 22"/>',
    "rotate": '<path d="M24 10 A10 10 0 1 0 26 18"/><path d="M24 4 L24 10 L18 10"/>',
    "scale": '<rect x="5" y="15" width="12" height="12"/><path d="M13 19 L26 6 M19 6 L26 6 L26 13"/>',
    "skew": '<path d="M10 24 L4 8 L22 8 L28 24 Z"/>',
    "motion": '<path d="M5 26 C10 4 22 28 27 6"/><circle cx="5" cy="26" r="2"/><circle cx="27" cy="6" r="2"/>',
    "scene_zoom": MAGNIFIER + '<path d="M10 13 L16 13"/>',
    "scene_grabber": f'<path d="{HAND}"/><path d="M4 4 L8 4"/>',
    # keyframes with their hold keys: a key, and a flat line before it, after it or on both sides
    "add_left_keyframe": f'<path d="{KEY}"/><path d="M3 16 L8 16"/>',
    "add_right_keyframe": f'<path d="{KEY}"/><path d="M24 16 L29 16"/>',
    "add_both_keyframe": f'<path d="{KEY}"/><path d="M3 16 L8 16 M24 16 L29 16"/>',
}


# The text panel's toggles: a bold B, a slanted I, and four lines of text placed as each alignment places them.
def lines(spans):
    return "".join(f'<path d="M{x0} {y} L{x1} {y}"/>' for (x0, x1), y in zip(spans, (8, 13, 18, 23)))


FONT_TOGGLES = {
    "toggle_Bold": '<path d="M10 6 L10 26 L18 26 C24 26 24 16 18 16 L10 16 M10 6 L17 6 C22 6 22 16 17 16" '
                   'stroke-width="4"/>',
    "toggle_Italic": '<path d="M18 6 L13 26 M14 6 L22 6 M9 26 L17 26"/>',
    "toggle_leftAlign": lines([(5, 27), (5, 19), (5, 25), (5, 15)]),
    "toggle_CenterAlign": lines([(5, 27), (9, 23), (6, 26), (11, 21)]),
    "toggle_RightAlign": lines([(5, 27), (13, 27), (7, 27), (17, 27)]),
    "toggle_JustifyAlign": lines([(5, 27), (5, 27), (5, 27), (5, 17)]),
}


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32" width="32" height="32">'
            f'<g fill="none" stroke="{INK}" stroke-width="2.5" stroke-linecap="round" stroke-linejoin="round">'
            f'{body}</g></svg>\n')


def main():
    icons = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "art", "icons")
    for folder, drawings in (("tools", TOOLS), ("FontUI", FONT_TOGGLES)):
        root = os.path.join(icons, folder)
        os.makedirs(root, exist_ok=True)
        for name, body in drawings.items():
            with open(os.path.join(root, name + ".svg"), "w", encoding="utf-8") as out:
                out.write(svg(body))
    return 0


if __name__ == "__main__":
    sys.exit(main())
