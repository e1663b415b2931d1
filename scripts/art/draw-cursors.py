#!/usr/bin/env python3
"""Draws the cursor art: one 16 x 16 SVG per cursor under resources/art/cursors/macos/.

Every cursor is black line work with a white halo, so that it reads on light and dark canvases alike, and points
with its hot spot: a pointer's tip, a cross-hair's centre, a tool's working end. Small badges in a free corner tell
apart the variants of one tool. Run it again after changing a drawing; the build renders the SVGs to PNG.
"""

import math
import os
import sys

HALO = 3.0
LINE = 1.0


def line_work(d, fill=None):
    """A path drawn as a white halo, then in black; closed shapes may be filled."""
    fill_halo = "#fff" if fill else "none"
    fill_ink = fill if fill else "none"
    return (f'<path d="{d}" fill="{fill_halo}" stroke="#fff" stroke-width="{HALO}" '
            f'stroke-linejoin="round" stroke-linecap="round"/>\n'
            f'<path d="{d}" fill="{fill_ink}" stroke="#000" stroke-width="{LINE}" '
            f'stroke-linejoin="round" stroke-linecap="round"/>\n')


def solid(d):
    """A filled shape: black with a white halo."""
    return line_work(d, fill="#000")


def hollow(d):
    """A closed shape with a white inside and a black edge."""
    return line_work(d, fill="#fff")


def p(x, y):
    return f"{x:.2f} {y:.2f}"


# Pointers and cross-hairs, placed on their hot spot.

def pointer(x, y, filled=True):
    tip = (x + 0.5, y + 0.5)
    pts = [(0, 0), (0, 10), (2.5, 7.5), (4.3, 11.2), (5.8, 10.5), (4.1, 7), (7.2, 7)]
    d = "M" + " L".join(p(tip[0] + a, tip[1] + b) for a, b in pts) + " Z"
    return solid(d) if filled else hollow(d)


def crosshair(x, y, arm=3.5, gap=1.0):
    cx, cy = x + 0.5, y + 0.5
    d = (f"M{p(cx - arm - gap, cy)} L{p(cx - gap, cy)} M{p(cx + gap, cy)} L{p(cx + arm + gap, cy)} "
         f"M{p(cx, cy - arm - gap)} L{p(cx, cy - gap)} M{p(cx, cy + gap)} L{p(cx, cy + arm + gap)}")
    return line_work(d)


def arrow_head(tx, ty, angle, size=3.2):
    """A filled arrow head with its point at (tx, ty), pointing along angle (radians, screen axes)."""
    back = angle + math.pi
    left = (tx + size * math.cos(back + 0.6), ty + size * math.sin(back + 0.6))
    right = (tx + size * math.cos(back - 0.6), ty + size * math.sin(back - 0.6))
    return f"M{p(tx, ty)} L{p(*left)} L{p(*right)} Z"


def double_arrow(cx, cy, degrees, half=6.5):
    """A two-headed resize arrow through (cx, cy); degrees count counter-clockwise from the right."""
    a = math.radians(degrees)
    dx, dy = math.cos(a), -math.sin(a)
    x1, y1 = cx - dx * half, cy - dy * half
    x2, y2 = cx + dx * half, cy + dy * half
    shaft = f"M{p(x1 + dx * 2, y1 + dy * 2)} L{p(x2 - dx * 2, y2 - dy * 2)}"
    heads = arrow_head(x2, y2, math.atan2(dy, dx)) + " " + arrow_head(x1, y1, math.atan2(-dy, -dx))
    return line_work(shaft) + solid(heads)


def four_way(cx, cy, half=6.0):
    shaft = f"M{p(cx - half + 2, cy)} L{p(cx + half - 2, cy)} M{p(cx, cy - half + 2)} L{p(cx, cy + half - 2)}"
    heads = " ".join(arrow_head(cx + half * math.cos(a), cy + half * math.sin(a), a)
                     for a in (0, math.pi / 2, math.pi, -math.pi / 2))
    return line_work(shaft) + solid(heads)


# Badges in a corner: about 5 x 5 pixels around (cx, cy).

def badge_plus(cx=12.5, cy=12.5):
    return line_work(f"M{p(cx - 2, cy)} L{p(cx + 2, cy)} M{p(cx, cy - 2)} L{p(cx, cy + 2)}")


def badge_minus(cx=12.5, cy=12.5):
    return line_work(f"M{p(cx - 2, cy)} L{p(cx + 2, cy)}")


def badge_cross(cx=12.5, cy=12.5):
    return line_work(f"M{p(cx - 1.8, cy - 1.8)} L{p(cx + 1.8, cy + 1.8)} M{p(cx - 1.8, cy + 1.8)} L{p(cx + 1.8, cy - 1.8)}")


def badge_square(cx=12.5, cy=12.5, filled=False):
    d = f"M{p(cx - 1.5, cy - 1.5)} L{p(cx + 1.5, cy - 1.5)} L{p(cx + 1.5, cy + 1.5)} L{p(cx - 1.5, cy + 1.5)} Z"
    return solid(d) if filled else hollow(d)


def badge_circle(cx=12.5, cy=12.5, r=2.0, filled=False):
    d = f"M{p(cx - r, cy)} A{r} {r} 0 1 0 {p(cx + r, cy)} A{r} {r} 0 1 0 {p(cx - r, cy)} Z"
    return solid(d) if filled else hollow(d)


def badge_curve(cx=12, cy=12):
    return line_work(f"M{p(cx - 3, cy + 2.5)} C{p(cx - 2, cy - 3)} {p(cx + 2, cy + 3)} {p(cx + 3, cy - 2.5)}")


def badge_broken_curve(cx=12, cy=12):
    return line_work(f"M{p(cx - 3, cy + 2.5)} Q{p(cx - 2, cy - 1)} {p(cx - 0.8, cy)} "
                     f"M{p(cx + 0.8, cy)} Q{p(cx + 2, cy + 1)} {p(cx + 3, cy - 2.5)}")


def badge_handle(cx=12, cy=12, open_=True):
    out = line_work(f"M{p(cx - 3, cy + (2 if open_ else 0))} L{p(cx + 3, cy - (2 if open_ else 0))}")
    return out + badge_square(cx, cy, filled=not open_)


def badge_trapezoid(cx=11.5, cy=12, filled=False, mark=None):
    d = f"M{p(cx - 1.5, cy - 2)} L{p(cx + 1.5, cy - 2)} L{p(cx + 3, cy + 2)} L{p(cx - 3, cy + 2)} Z"
    out = solid(d) if filled else hollow(d)
    if mark == "corner":
        out += badge_square(cx + 3, cy + 2, filled=True)
    if mark == "reset":
        out += line_work(f"M{p(cx - 1, cy)} L{p(cx + 1, cy)}")
    return out


def lens(cx, cy, sign):
    r = 4.2
    ring = f"M{p(cx - r, cy)} A{r} {r} 0 1 0 {p(cx + r, cy)} A{r} {r} 0 1 0 {p(cx - r, cy)} Z"
    handle = f"M{p(cx + r * 0.72, cy + r * 0.72)} L{p(14.5, 14.5)}"
    mark = f"M{p(cx - 2, cy)} L{p(cx + 2, cy)}"
    if sign == "+":
        mark += f" M{p(cx, cy - 2)} L{p(cx, cy + 2)}"
    return (line_work(handle).replace(f'stroke-width="{LINE}"', 'stroke-width="2"') +
            hollow(ring) + line_work(mark))


def arc_with_heads(cx, cy, r, start_deg, end_deg, both=False):
    """An arc around (cx, cy) from one angle to another (degrees, clockwise on screen), with a head at the end."""
    a0, a1 = math.radians(start_deg), math.radians(end_deg)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    large = 1 if (end_deg - start_deg) % 360 > 180 else 0
    arc = f"M{p(x0, y0)} A{r} {r} 0 {large} 1 {p(x1, y1)}"
    heads = arrow_head(x1, y1, a1 + math.pi / 2)
    if both:
        heads += " " + arrow_head(x0, y0, a0 - math.pi / 2)
    return line_work(arc) + solid(heads)


def pivot(cx, cy):
    return solid(f"M{p(cx - 1.2, cy)} L{p(cx, cy - 1.2)} L{p(cx + 1.2, cy)} L{p(cx, cy + 1.2)} Z")


def circular_arrow(cx, cy, r=5.0):
    return arc_with_heads(cx, cy, r, 150, 60) + pivot(cx, cy)


def corner_rotation(x, y):
    cx, cy = x + 0.5, y + 0.5
    return arc_with_heads(cx, cy, 6.0, -55, 25, both=True) + pivot(cx, cy)


def hand(open_):
    if open_:
        fingers = ""
        for i, (x, top) in enumerate([(5, 3.0), (7.3, 1.8), (9.6, 2.2), (11.8, 3.6)]):
            fingers += f"M{p(x, 9)} L{p(x, top)} "
        palm = "M4 8 L13.3 8 L13.3 11.5 Q13 14.5 10 14.8 L7 14.8 Q4.5 14.5 3.8 12 L1.8 9.2 Q2.4 7.8 3.8 8.8 Z"
        return line_work(fingers) + hollow(palm) + line_work("M6.3 10 L6.3 12 M8.6 10 L8.6 12 M10.9 10 L10.9 12")
    fist = "M3.5 6.5 Q3.5 4.6 5.3 4.6 L11 4.6 Q12.8 4.6 12.8 6.5 L12.8 10.5 Q12.6 13.8 9.5 14 L6.5 14 Q3.7 13.7 3.5 10.5 Z"
    knuckles = "M5.8 4.8 L5.8 7.2 M8.1 4.8 L8.1 7.2 M10.4 4.8 L10.4 7.2"
    return hollow(fist) + line_work(knuckles)


def pen_nib(x, y):
    """A pen with its nib on (x, y), the body running down to the right."""
    tx, ty = x + 0.5, y + 0.5
    body = f"M{p(tx, ty)} L{p(tx + 1.2, ty + 4.5)} L{p(tx + 7.5, ty + 10.8)} L{p(tx + 10.8, ty + 7.5)} L{p(tx + 4.5, ty + 1.2)} Z"
    return hollow(body) + solid(f"M{p(tx, ty)} L{p(tx + 1.0, ty + 3.2)} L{p(tx + 3.2, ty + 1.0)} Z")


def dropper(x, y):
    tx, ty = x + 0.5, y + 0.5
    tube = f"M{p(tx, ty)} L{p(tx + 1, ty - 3)} L{p(tx + 8, ty - 10)} L{p(tx + 10, ty - 8)} L{p(tx + 3, ty - 1)} Z"
    bulb = f"M{p(tx + 8.5, ty - 11.5)} L{p(tx + 11.5, ty - 8.5)} L{p(tx + 13.5, ty - 10.5)} Q{p(tx + 13.5, ty - 13.5)} {p(tx + 10.5, ty - 13.5)} Z"
    return hollow(tube) + solid(bulb)


def bucket(dx, dy, filled=True):
    """A tipped paint bucket whose drip ends on (dx, dy)."""
    tx, ty = dx + 0.5, dy + 0.5
    can = f"M{p(tx - 10, ty - 6)} L{p(tx - 5, ty - 11)} L{p(tx + 0.5, ty - 5.5)} L{p(tx - 4.5, ty - 0.5)} Z"
    drip = f"M{p(tx, ty)} Q{p(tx - 1.2, ty - 2.5)} {p(tx, ty - 5)} Q{p(tx + 1.2, ty - 2.5)} {p(tx, ty)} Z"
    handle = f"M{p(tx - 9, ty - 7)} Q{p(tx - 11, ty - 13)} {p(tx - 5, ty - 11)}"
    inside = solid(can) if filled else hollow(can)
    return line_work(handle) + inside + solid(drip)


def eraser(x, y):
    tx, ty = x + 0.5, y + 0.5
    block = f"M{p(tx, ty)} L{p(tx - 3, ty - 3)} L{p(tx + 6, ty - 12)} L{p(tx + 9, ty - 9)} Z"
    tip = f"M{p(tx, ty)} L{p(tx - 3, ty - 3)} L{p(tx - 0.5, ty - 5.5)} L{p(tx + 2.5, ty - 2.5)} Z"
    return hollow(block) + solid(tip)


def cutter(x, y):
    tx, ty = x + 0.5, y + 0.5
    blade = f"M{p(tx, ty)} L{p(tx + 6, ty - 7)} L{p(tx + 8, ty - 5)} Z"
    grip = f"M{p(tx + 6, ty - 7)} L{p(tx + 11, ty - 11)} L{p(tx + 13, ty - 9)} L{p(tx + 8, ty - 5)} Z"
    return hollow(blade) + solid(grip)


def lasso(x, y):
    tx, ty = x + 0.5, y + 0.5
    loop = "M3 6 C3 2 14 1.5 14.5 5 C15 8.5 6 10 4.8 7.8"
    rope = f"M4.8 7.8 Q{p(tx + 2.5, ty - 3)} {p(tx, ty)}"
    return line_work(loop) + line_work(rope)


def ink_drop(x, y):
    tx, ty = x + 0.5, y + 0.5
    drop = f"M{p(tx, ty)} Q{p(tx + 9, ty + 2)} {p(tx + 9, ty + 7)} A3.5 3.5 0 1 1 {p(tx + 2.5, ty + 6)} Q{p(tx + 1, ty + 3)} {p(tx, ty)} Z"
    return solid(drop)


def i_beam(cx, cy):
    return line_work(f"M{p(cx - 2, cy - 6)} Q{p(cx, cy - 6)} {p(cx, cy - 4)} Q{p(cx, cy - 6)} {p(cx + 2, cy - 6)} "
                     f"M{p(cx, cy - 4)} L{p(cx, cy + 4)} "
                     f"M{p(cx - 2, cy + 6)} Q{p(cx, cy + 6)} {p(cx, cy + 4)} Q{p(cx, cy + 6)} {p(cx + 2, cy + 6)} "
                     f"M{p(cx - 1.5, cy)} L{p(cx + 1.5, cy)}")


def diamond(cx, cy, r=2.8):
    return hollow(f"M{p(cx, cy - r)} L{p(cx + r, cy)} L{p(cx, cy + r)} L{p(cx - r, cy)} Z")


def left_right_bar(x, y):
    cx, cy = x + 0.5, y + 0.5
    shaft = f"M{p(cx - 6, cy)} L{p(cx - 1.5, cy)} M{p(cx + 1.5, cy)} L{p(cx + 5.5, cy)}"
    heads = arrow_head(cx - 8, cy, math.pi) + " " + arrow_head(cx + 6.3, cy, 0)
    bar = f"M{p(cx - 1, cy - 6)} L{p(cx + 1, cy - 6)} L{p(cx + 1, cy + 6)} L{p(cx - 1, cy + 6)} Z"
    return line_work(shaft) + solid(heads) + solid(bar)


def c(x, y):
    """The centre of pixel (x, y)."""
    return x + 0.5, y + 0.5


CURSORS = {
    "select": lambda: pointer(1, 1),
    "drag": lambda: four_way(*c(7, 7)),
    "drag_copy": lambda: four_way(*c(7, 7), half=5.5) + badge_plus(13, 13),
    "rotate_c": lambda: corner_rotation(4, 7),
    "handclose": lambda: hand(False),
    "handopen": lambda: hand(True),
    "rectangl": lambda: crosshair(6, 7) + hollow("M10 11 L15 11 L15 15 L10 15 Z"),
    "line": lambda: crosshair(7, 7) + line_work("M11 15 L15 11"),
    "ellipse": lambda: crosshair(6, 6) + badge_circle(12.5, 12.5, 2.5),
    "cutter": lambda: cutter(1, 11),
    "stroke": lambda: crosshair(8, 7, arm=2.5, gap=1.8) + badge_circle(*c(8, 7), r=0.9, filled=True),
    "poly_drag": lambda: pointer(1, 1) + badge_square(12.5, 13, filled=True),
    "poly_end": lambda: pen_nib(4, 1) + badge_circle(3.5, 12.5, 2.0),
    "poly_snap": lambda: pen_nib(4, 1) + badge_circle(3.5, 12.5, 2.0) + badge_circle(3.5, 12.5, 0.8, filled=True),
    "poly_del": lambda: pen_nib(4, 1) + badge_minus(3.5, 12.5),
    "poly_add": lambda: pen_nib(4, 1) + badge_plus(3.5, 12.5),
    "poly": lambda: pen_nib(4, 1),
    "pick_col": lambda: dropper(1, 14),
    "paint_un": lambda: crosshair(3, 3, arm=2.0) + bucket(14, 14, filled=False),
    "persp": lambda: pointer(0, 0) + badge_trapezoid(),
    "pers_rst": lambda: pointer(0, 0) + badge_trapezoid(mark="reset"),
    "pers_act": lambda: pointer(2, 1) + badge_trapezoid(mark="corner"),
    "persp_on": lambda: pointer(0, 0) + badge_trapezoid(filled=True),
    "paint_cu": lambda: bucket(12, 14),
    "auto_paint": lambda: bucket(11, 14) + badge_plus(3, 13),
    "auto_unpaint": lambda: bucket(12, 15, filled=False) + badge_plus(3, 13),
    "unpaint": lambda: bucket(12, 14, filled=False),
    "contour": lambda: pointer(2, 1, filled=False) + badge_curve(),
    "contour_action": lambda: pointer(2, 1, filled=False) + badge_curve() + badge_square(12, 12, filled=True),
    "contour_reset": lambda: pointer(2, 1, filled=False) + badge_curve() + badge_cross(13, 13),
    "handle_close": lambda: pointer(2, 1, filled=False) + badge_handle(open_=False),
    "contour_break": lambda: pointer(2, 1, filled=False) + badge_broken_curve(),
    "handle_open": lambda: pointer(2, 1, filled=False) + badge_handle(open_=True),
    "contour_plus": lambda: pointer(2, 1, filled=False) + badge_plus(),
    "contour_on": lambda: pointer(2, 1, filled=False) + badge_square(12.5, 12.5),
    "zoomout": lambda: lens(*c(6, 6), "-"),
    "zoomin": lambda: lens(*c(6, 6), "+"),
    "rotate": lambda: circular_arrow(*c(7, 8)),
    "eraser": lambda: eraser(4, 14),
    "ink_curs": lambda: ink_drop(0, 0),
    "select_lasso": lambda: lasso(3, 14),
    "AddKeyPoint": lambda: diamond(*c(8, 7)) + badge_plus(3, 13),
    "add_control_point": lambda: badge_circle(*c(8, 7), r=2.4) + badge_plus(3, 13),
    "tl_left_right": lambda: left_right_bar(9, 8),
    "fe_add_control_point": lambda: pointer(0, 0) + badge_circle(12.5, 12.5, 2.6) + badge_plus(12.5, 12.5),
    "fe_delete_control_point": lambda: pointer(0, 0) + badge_circle(12.5, 12.5, 2.6) + badge_minus(12.5, 12.5),
    "text_add": lambda: i_beam(*c(8, 8)) + badge_plus(13, 13),
    "text_edit": lambda: i_beam(*c(8, 8)),
}

# The twelve directional resize cursors, each through its hot spot.
RESIZE = {"resize0": (0, 8, 7), "resize15": (15, 7, 7), "resize30": (30, 8, 7), "resize45": (45, 7, 7),
          "resize60": (60, 8, 7), "resize75": (75, 7, 7), "resize90": (90, 7, 7), "resizem15": (-15, 8, 5),
          "resizem30": (-30, 8, 8), "resizem45": (-45, 7, 7), "resizem60": (-60, 8, 7), "resizem75": (-75, 7, 7)}
for name, (degrees, x, y) in RESIZE.items():
    CURSORS[name] = (lambda degrees=degrees, x=x, y=y: double_arrow(*c(x, y), degrees))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "art", "cursors", "macos")
    os.makedirs(root, exist_ok=True)
    for name, draw in CURSORS.items():
        with open(os.path.join(root, name + ".svg"), "w") as out:
            out.write('<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
                      'width="16" height="16" viewBox="0 0 16 16">\n')
            out.write(draw())
            out.write("</svg>\n")
    print(f"{len(CURSORS)} cursors", file=sys.stderr)


if __name__ == "__main__":
    main()
