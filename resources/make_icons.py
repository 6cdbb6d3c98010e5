#!/usr/bin/env python3
"""Writes the toolbar icons of Sketchveil as SVG files.

Usage: python3 resources/make_icons.py [output-folder]   (default: resources/icons)

Every icon is drawn on a 24 x 24 grid in black outlines (stroke 2, round caps and joins) on
transparency; the toolbar tints them by their alpha. The toolbar paints them 20 px wide, where
one pixel is 1.2 units, so horizontal and vertical edges sit on multiples of 1.2 where the shape
allows it, which keeps frames crisp at 1x and 2x. Only path, line, rect, circle, ellipse and
polyline elements, with plain attributes, so QtSvg's Tiny 1.2 renderer draws them all.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "icons")


def f(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def svg(body, sw=2):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24">\n'
            f'<g fill="none" stroke="#000" stroke-width="{f(sw)}" stroke-linecap="round" stroke-linejoin="round">\n'
            + body.strip() + "\n</g>\n</svg>\n")


icons = {}

# Mouse pointer: arrow head with a short tail.
icons["cursorarrow"] = svg("""
<path d="M5.8 3.2 V18.8 L9.8 15 L12.4 20.8 L14.9 19.7 L12.4 14 H18 Z"/>
""")

# Chevrons.
icons["chevron.left"] = svg('<polyline points="15.5,4.5 8.5,12 15.5,19.5"/>', 2.25)
icons["chevron.right"] = svg('<polyline points="8.5,4.5 15.5,12 8.5,19.5"/>', 2.25)
icons["chevron.up"] = svg('<polyline points="4.5,15.5 12,8.5 19.5,15.5"/>', 2.25)
icons["chevron.down"] = svg('<polyline points="4.5,8.5 12,15.5 19.5,8.5"/>', 2.25)

# Pencil on the diagonal, point at lower left, rounded end and a ferrule line.
icons["pencil"] = svg("""
<path d="M4 20 L5.25 14.75 L15.5 4.5 A2.83 2.83 0 0 1 19.5 8.5 L9.25 18.75 Z"/>
<line x1="13" y1="7" x2="17" y2="11"/>
""")

# Marker: drawn upright (tip down) and tilted 45 degrees; a wide barrel, a collar, a filled
# chisel tip, and the band it has laid down.
icons["highlighter"] = svg("""
<g transform="translate(1.5 -0.5) rotate(45 12 12)">
<rect x="8" y="4.25" width="8" height="7.25" rx="2"/>
<path d="M9.5 11.5 V14.5 H14.5 V11.5"/>
<path d="M10 14.5 V18.5 L14 14.5 Z" fill="#000"/>
</g>
<line x1="3" y1="20" x2="10.5" y2="20"/>
""")

# Eraser block tilted up to the right with its sleeve line, resting on a base line.
icons["eraser"] = svg("""
<g transform="translate(0 -1.1) rotate(-45 12 12)">
<rect x="4.5" y="8" width="15" height="7.5" rx="2"/>
<line x1="10.5" y1="8" x2="10.5" y2="15.5"/>
</g>
<line x1="7" y1="20.4" x2="19.4" y2="20.4"/>
""")

# Dashed circle: eight even dashes, one centred on each compass point.
r, n, dash = 8.5, 8, 2.4
period = 2 * math.pi * r / n
icons["circle.dashed"] = svg(
    f'<circle cx="12" cy="12" r="{f(r)}" stroke-dasharray="{f(dash)} {f(period - dash)}" '
    f'stroke-dashoffset="{f(dash / 2)}"/>')

icons["line.diagonal"] = svg('<line x1="5" y1="19" x2="19" y2="5"/>')
icons["rectangle"] = svg('<rect x="3.4" y="5.8" width="17.2" height="12.4" rx="2"/>')
icons["oval"] = svg('<ellipse cx="12" cy="12" rx="9" ry="6.5"/>')
icons["arrow.up.right"] = svg("""
<line x1="6" y1="18" x2="18" y2="6"/>
<polyline points="9,6 18,6 18,15"/>
""")

# Docking: one window frame, with a solid inset band on the side the toolbar docks to;
# the floating window has a title bar line instead.
frame = '<rect x="3.4" y="4.6" width="17.2" height="14.8" rx="2.5"/>'


def band(x, y, w, h):
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="0.75" fill="#000" stroke="none"/>'


icons["sidebar.left"] = svg(frame + "\n" + band(6, 7.2, 3.6, 9.6))
icons["sidebar.right"] = svg(frame + "\n" + band(14.4, 7.2, 3.6, 9.6))
icons["rectangle.tophalf.inset.filled"] = svg(frame + "\n" + band(6, 7.2, 12, 3.6))
icons["rectangle.bottomhalf.inset.filled"] = svg(frame + "\n" + band(6, 13.2, 12, 3.6))
icons["macwindow"] = svg(frame + '\n<line x1="3.4" y1="9.8" x2="20.6" y2="9.8"/>')


# Undo / redo: a head on the upper shaft, which turns round a half circle and comes back.
def uturn(mirror):
    X = (lambda x: 24 - x) if mirror else (lambda x: x)
    sweep = 0 if mirror else 1
    return svg(f"""
<polyline points="{f(X(9))},5 {f(X(4.5))},9.5 {f(X(9))},14"/>
<path d="M{f(X(4.5))} 9.5 H{f(X(14.75))} A4.75 4.75 0 0 {sweep} {f(X(14.75))} 19 H{f(X(9))}"/>
""")


icons["arrow.uturn.backward"] = uturn(False)
icons["arrow.uturn.forward"] = uturn(True)

# Bin: lid with a handle, tapered body with two ribs.
icons["trash"] = svg("""
<line x1="3.6" y1="6.2" x2="20.4" y2="6.2"/>
<path d="M9 6.2 V4.4 A1.4 1.4 0 0 1 10.4 3 H13.6 A1.4 1.4 0 0 1 15 4.4 V6.2"/>
<path d="M5.6 6.2 L6.6 18.8 A2 2 0 0 0 8.6 20.8 H15.4 A2 2 0 0 0 17.4 18.8 L18.4 6.2"/>
<line x1="9.8" y1="10.2" x2="9.8" y2="16.8"/>
<line x1="14.2" y1="10.2" x2="14.2" y2="16.8"/>
""")

# Eye: almond outline of four cubic curves and a ring pupil.
EYE = [((3, 12), (5.4, 7.6), (8.6, 5.5), (12, 5.5)),
       ((12, 5.5), (15.4, 5.5), (18.6, 7.6), (21, 12)),
       ((21, 12), (18.6, 16.4), (15.4, 18.5), (12, 18.5)),
       ((12, 18.5), (8.6, 18.5), (5.4, 16.4), (3, 12))]
PUPIL_R = 3.5


def curves_path(curves):
    d, last = "", None
    for p0, p1, p2, p3 in curves:
        if last is None or math.dist(last, p0) > 1e-6:
            d += f"M{f(p0[0])} {f(p0[1])} "
        d += f"C{f(p1[0])} {f(p1[1])} {f(p2[0])} {f(p2[1])} {f(p3[0])} {f(p3[1])} "
        last = p3
    return d.strip()


icons["eye"] = svg(f"""
<path d="{curves_path(EYE)} Z"/>
<circle cx="12" cy="12" r="{f(PUPIL_R)}"/>
""")


def bezier_point(c, t):
    (x0, y0), (x1, y1), (x2, y2), (x3, y3) = c
    u = 1 - t
    return (u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3,
            u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3)


def bezier_part(c, a, b):
    def split(c, t):
        p0, p1, p2, p3 = c
        lerp = lambda p, q: (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)
        p01, p12, p23 = lerp(p0, p1), lerp(p1, p2), lerp(p2, p3)
        p012, p123 = lerp(p01, p12), lerp(p12, p23)
        m = lerp(p012, p123)
        return (p0, p01, p012, m), (m, p123, p23, p3)
    _, right = split(c, a)
    if b >= 1:
        return right
    left, _ = split(right, (b - a) / (1 - a))
    return left


# Eye with a slash: the outline and the pupil are cut back wherever they come within
# `clear` of the slash's centre line, so a gap shows on both sides of it.
def eye_slash(x1, y1, x2, y2, clear):
    dx, dy = x2 - x1, y2 - y1
    length = math.hypot(dx, dy)
    dist = lambda p: abs((p[0] - x1) * dy - (p[1] - y1) * dx) / length
    kept = []
    steps = 2000
    for c in EYE:
        out = [dist(bezier_point(c, i / steps)) >= clear for i in range(steps + 1)]
        i = 0
        while i <= steps:
            if not out[i]:
                i += 1
                continue
            j = i
            while j + 1 <= steps and out[j + 1]:
                j += 1
            if j > i:
                kept.append(bezier_part(c, i / steps, j / steps))
            i = j + 1
    arcs = []
    steps = 3600
    ang = [2 * math.pi * i / steps for i in range(steps)]
    out = [dist((12 + PUPIL_R * math.cos(a), 12 + PUPIL_R * math.sin(a))) >= clear for a in ang]
    start = out.index(False)
    run = None
    for k in [(start + i) % steps for i in range(steps)] + [start]:
        if out[k]:
            run = [k, k] if run is None else [run[0], k]
        elif run is not None:
            a0, a1 = ang[run[0]], ang[run[1]]
            span = (a1 - a0) % (2 * math.pi)
            if span * PUPIL_R >= 0.5:
                p = (12 + PUPIL_R * math.cos(a0), 12 + PUPIL_R * math.sin(a0))
                q = (12 + PUPIL_R * math.cos(a1), 12 + PUPIL_R * math.sin(a1))
                arcs.append(f'<path d="M{f(p[0])} {f(p[1])} A{f(PUPIL_R)} {f(PUPIL_R)} 0 '
                            f'{1 if span > math.pi else 0} 1 {f(q[0])} {f(q[1])}"/>')
            run = None
    return svg(f'<path d="{curves_path(kept)}"/>\n' + "\n".join(arcs)
               + f'\n<line x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}"/>')


icons["eye.slash"] = eye_slash(4, 3.5, 20, 20.5, 2.85)


# Gear: eight trapezoid teeth round a ring, with a round hub.
def gear(teeth, outer, inner, top, root, hub):
    pts = []
    step = 2 * math.pi / teeth
    for k in range(teeth):
        c = -math.pi / 2 + k * step
        ht, hr = step * top / 2, step * (1 - root) / 2
        for a, rr in ((c - hr, inner), (c - ht, outer), (c + ht, outer), (c + hr, inner)):
            pts.append((12 + rr * math.cos(a), 12 + rr * math.sin(a)))
    d = "M" + " L".join(f"{f(x)} {f(y)}" for x, y in pts) + " Z"
    return svg(f'<path d="{d}"/>\n<circle cx="12" cy="12" r="{f(hub)}"/>')


icons["gearshape"] = gear(8, 9, 6.5, 0.3, 0.3, 2.75)


# Power: a circle open at the top, a bar through the opening.
def power():
    cx, cy, r, a = 12, 12.75, 8, math.radians(42)
    p = (cx - r * math.sin(a), cy - r * math.cos(a))
    q = (cx + r * math.sin(a), cy - r * math.cos(a))
    return svg(f"""
<path d="M{f(p[0])} {f(p[1])} A{f(r)} {f(r)} 0 1 0 {f(q[0])} {f(q[1])}"/>
<line x1="12" y1="3" x2="12" y2="11.5"/>
""")


icons["power"] = power()

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, text in sorted(icons.items()):
        with open(os.path.join(OUT, name + ".svg"), "w") as fh:
            fh.write(text)
    print(f"wrote {len(icons)} icons to {OUT}")
