#!/usr/bin/env python3
"""Draws the timeline's pictures: the 16 x 16 SVGs of the layer kinds (resources/art/icons/element/), of the layer
band's buttons (resources/art/icons/TimelineLib/) and a few shared marks (magnifier, note, context menu, scene), and
the four BMP images of the timeline rows with their 1-bit masks (resources/timeline/; black in a mask is opaque).

Mid-grey line work like the other icons, with a touch of colour per layer kind. Run it again after changing a
drawing; the build renders the SVGs to PNG.
"""

import os
import struct
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
GREY = "#6a6a6a"


def svg(body, size=16):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {size} {size}" width="{size}" height="{size}">'
            f'{body}</svg>\n')


def stroke(d, colour=GREY, width=1.5, fill="none"):
    return (f'<path d="{d}" fill="{fill}" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>')


def badge(colour):
    """The coloured square every layer-kind icon stands on."""
    return f'<rect x="1.5" y="1.5" width="13" height="13" rx="2" fill="{colour}" stroke="{GREY}" stroke-width="1"/>'


ICONS = {
    "icons/element/vector_element.svg": badge("#dfe9f7") + stroke("M4 12 C6 4 10 4 12 9"),
    "icons/element/image_element.svg": badge("#e6f2df") + stroke("M3.5 11.5 L6.5 7.5 L9 10 L10.5 8.5 L12.5 11.5 Z",
                                                                   fill="#9bbf8a"),
    "icons/element/sound_element.svg": badge("#f7efd9") + stroke("M4 9 V7 M6 11 V5 M8 12 V4 M10 10 V6 M12 9 V7"),
    "icons/element/media_element.svg": badge("#efe0f5") + stroke("M5.5 4.5 L11.5 8 L5.5 11.5 Z", fill="#b593c4"),
    "icons/element/peg_element.svg": badge("#f5e3d7") + stroke("M8 3.5 V12.5 M5 12.5 H11") +
    '<circle cx="8" cy="5" r="1.8" fill="#c98a5f"/>',
    "icons/element/camera_element.svg": badge("#e3e3e3") + stroke("M3.5 6 H10 V11 H3.5 Z M10 7.5 L12.5 6 V11 L10 9.5"),
    "icons/element/effect_element.svg": badge("#f7dede") + stroke("M4 12 L8 4 L12 12 M5.5 9 H10.5"),
    "icons/element/effectparam_element.svg": badge("#f7dede") + stroke("M4 5 H12 M4 8 H12 M4 11 H9"),
    "icons/TimelineLib/eye.svg": stroke("M1.5 8 C4 3.5 12 3.5 14.5 8 C12 12.5 4 12.5 1.5 8 Z") +
    f'<circle cx="8" cy="8" r="2" fill="{GREY}"/>',
    "icons/TimelineLib/eye_right.svg": stroke("M4.5 8 C6.5 4 13 4 15 8 C13 12 6.5 12 4.5 8 Z") +
    f'<circle cx="10" cy="8" r="1.8" fill="{GREY}"/>' + stroke("M1 8 H3"),
    "icons/TimelineLib/solo_on.svg": f'<circle cx="8" cy="8" r="5.5" fill="#e0b030" stroke="{GREY}"/>' +
    stroke("M10 6 C9.5 5 6 5 6 6.5 C6 8 10 8 10 9.5 C10 11 6.5 11 6 10"),
    "icons/TimelineLib/solo_off.svg": f'<circle cx="8" cy="8" r="5.5" fill="none" stroke="{GREY}"/>' +
    stroke("M10 6 C9.5 5 6 5 6 6.5 C6 8 10 8 10 9.5 C10 11 6.5 11 6 10"),
    "icons/TimelineLib/add_peg.svg": stroke("M6 4 V13 M3.5 13 H8.5") + f'<circle cx="6" cy="5" r="1.6" fill="{GREY}"/>' +
    stroke("M12 2.5 V7.5 M9.5 5 H14.5"),
    "icons/TimelineLib/add_peg_reparent.svg": stroke("M6 4 V13 M3.5 13 H8.5") +
    f'<circle cx="6" cy="5" r="1.6" fill="{GREY}"/>' + stroke("M10 9 H14 M12 9 V13.5 M10 13.5 H14"),
    "icons/TimelineLib/separate_view.svg": stroke("M2 3 H14 V13 H2 Z M8 3 V13"),
    "icons/magnifier.svg": stroke("M10 10 L14 14") + f'<circle cx="6.5" cy="6.5" r="4" fill="none" stroke="{GREY}" '
    'stroke-width="1.5"/>',
    "icons/cell_annot.svg": stroke("M3 2.5 H10 L13 5.5 V13.5 H3 Z M10 2.5 V5.5 H13", fill="#fff6c0", width=1.2) +
    stroke("M5 8 H11 M5 10.5 H9", width=1),
    "icons/context.svg": stroke("M3 4 H13 M3 8 H13 M3 12 H13"),
    "icons/scene.svg": stroke("M2.5 4.5 H13.5 V12.5 H2.5 Z") + stroke("M2.5 4.5 L4.5 2.5 H15 L13.5 4.5"),
}


def write_svgs():
    for name, body in ICONS.items():
        path = os.path.join(ROOT, "art", name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(svg(body))


def bmp24(pixels):
    """A bottom-up 24-bit BMP of rows of (r, g, b)."""
    height, width = len(pixels), len(pixels[0])
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(pixels):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        data += line + bytes(stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + bytes(data)


def bmp1(opaque):
    """A bottom-up 1-bit BMP: index 0 black (opaque), index 1 white (transparent)."""
    height, width = len(opaque), len(opaque[0])
    stride = ((width + 31) // 32) * 4
    data = bytearray()
    for row in reversed(opaque):
        line = bytearray(stride)
        for x, inside in enumerate(row):
            if not inside:
                line[x // 8] |= 0x80 >> (x % 8)
        data += line
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    offset = 54 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 1, 0, len(data), 2835, 2835, 2, 2)
    return header + info + palette + bytes(data)


def radio(state):
    """A 13 x 13 round button: up (raised), down (sunken with a dot) or half down (sunken with a ring)."""
    size, centre = 13, 6.0
    light, face, dark, dot = (255, 255, 255), (229, 229, 229), (115, 115, 115), (40, 40, 40)
    pixels, mask = [], []
    for y in range(size):
        row, inside_row = [], []
        for x in range(size):
            dx, dy = x - centre, y - centre
            distance = (dx * dx + dy * dy) ** 0.5
            inside = distance <= 6.2
            colour = face
            if inside and distance > 4.8:
                upper_left = dx + dy < 0
                colour = (light if upper_left else dark) if state == "up" else (dark if upper_left else light)
            elif state == "down" and distance <= 2.3:
                colour = dot
            elif state == "semi_down" and 1.3 <= distance <= 2.6:
                colour = dot
            row.append(colour if inside else (255, 255, 255))
            inside_row.append(inside)
        pixels.append(row)
        mask.append(inside_row)
    return pixels, mask


def add_effect():
    """A 16 x 16 plus beside the letters of an effect."""
    ink, white = (90, 90, 90), (255, 255, 255)
    opaque = [[False] * 16 for _ in range(16)]
    for i in range(3, 8):
        opaque[5][i] = opaque[i - 2][5] = True  # the plus
    for y in range(8, 15):
        opaque[y][9] = True  # the f
    for x in range(9, 13):
        opaque[8][x] = True
    for x in range(9, 12):
        opaque[11][x] = True
    for i in range(4):
        opaque[10 + i][12 + i if 12 + i < 16 else 15] = True  # the x
        opaque[13 - i][12 + i if 12 + i < 16 else 15] = True
    pixels = [[ink if cell else white for cell in row] for row in opaque]
    return pixels, opaque


def write_bitmaps():
    folder = os.path.join(ROOT, "timeline")
    os.makedirs(folder, exist_ok=True)
    pictures = {"radio_up": radio("up"), "radio_down": radio("down"), "radio_semi_down": radio("semi_down"),
                "addfx": add_effect()}
    for name, (pixels, mask) in pictures.items():
        with open(os.path.join(folder, name + ".bmp"), "wb") as out:
            out.write(bmp24(pixels))
        with open(os.path.join(folder, name + "_mask.bmp"), "wb") as out:
            out.write(bmp1(mask))


if __name__ == "__main__":
    write_svgs()
    write_bitmaps()
    sys.exit(0)
