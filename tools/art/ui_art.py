#!/usr/bin/env python3
"""Writes the interface pictures (atlas "ui") and the dice (atlas "dice") as SVG.

The game rasterises SVG with nanosvg through SDL_image, so everything here
keeps to what that parser reads: plain shapes and paths, inline attributes,
hex colours, gradients in <defs> (bounding-box coordinates written as
percentages, because nanosvg misreads bare fractions there), group
transforms. No text, filters, masks or clip paths; words are TTF labels the
game lays over these pictures, so each picture leaves room for its label.

Run from the repository root: python3 tools/art/ui_art.py [--out ASSETDIR] [dice|ui|play|icon...]
"""

import math
import os
import sys

from palette import (CREAM, GOLD, GOLD_D, GRASS, NIGHT, OUT, PURPLE, RED, ROOT, SILVER, SILVER_D, SKY, TEAL,
                     WHITE, darker, hex2rgb, lighter, mix, rgb2hex)



def write_into(assets):
    """Where the pictures go: the tree's asset folder, or another (--out DIR)."""
    global UI_DIR, PLAY_DIR, ICON_DIR, DICE_DIR
    UI_DIR = os.path.join(assets, "atlases", "ui")
    PLAY_DIR = os.path.join(assets, "atlases", "play")
    ICON_DIR = os.path.join(assets, "icons")
    DICE_DIR = os.path.join(assets, "atlases", "dice")


write_into(os.path.join(ROOT, "assets"))


def f(v):
    """Short number formatting keeps the files small."""
    s = "%.1f" % v
    if s.endswith(".0"):
        s = s[:-2]
    if s in ("-0", "-0.0"):
        s = "0"
    return s


# ---------------------------------------------------------------- svg writer

def attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = f(v)
        out.append('%s="%s"' % (k, v))
    return (" " + " ".join(out)) if out else ""


def el(tag, **kw):
    return "<%s%s/>" % (tag, attrs(kw))


def rect(x, y, w, h, rx=0, **kw):
    return el("rect", x=f(x), y=f(y), width=f(w), height=f(h), rx=f(rx) if rx else None, **kw)


def circle(cx, cy, r, **kw):
    return el("circle", cx=f(cx), cy=f(cy), r=f(r), **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return el("ellipse", cx=f(cx), cy=f(cy), rx=f(rx), ry=f(ry), **kw)


def path(d, **kw):
    return el("path", d=d, **kw)


def pts_str(pts):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in pts)


def poly(pts, **kw):
    return el("polygon", points=pts_str(pts), **kw)


def polyline(pts, **kw):
    return el("polyline", points=pts_str(pts), **kw)


def group(items, transform=None, **kw):
    if isinstance(items, str):
        items = [items]
    return "<g%s>%s</g>" % (attrs(dict(transform=transform, **kw)), "".join(items))


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.nid = 0

    def add(self, *items):
        for it in items:
            if isinstance(it, (list, tuple)):
                self.add(*it)
            elif it:
                self.body.append(it)

    def _id(self):
        self.nid += 1
        return "g%d" % self.nid

    def linear(self, stops, x1=0, y1=0, x2=0, y2=100, user=False):
        """Stops are (offset 0..1, colour[, opacity]); coordinates in percent
        of the bounding box unless user is set."""
        gid = self._id()
        if user:
            head = '<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">' % (
                gid, f(x1), f(y1), f(x2), f(y2))
        else:
            head = '<linearGradient id="%s" x1="%s%%" y1="%s%%" x2="%s%%" y2="%s%%">' % (
                gid, f(x1), f(y1), f(x2), f(y2))
        self.defs.append(head + _stops(stops) + "</linearGradient>")
        return "url(#%s)" % gid

    def radial(self, stops, cx=50, cy=50, r=50, user=False):
        gid = self._id()
        if user:
            head = '<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s">' % (
                gid, f(cx), f(cy), f(r))
        else:
            head = '<radialGradient id="%s" cx="%s%%" cy="%s%%" r="%s%%">' % (gid, f(cx), f(cy), f(r))
        self.defs.append(head + _stops(stops) + "</radialGradient>")
        return "url(#%s)" % gid

    def text(self):
        head = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (
            self.w, self.h, self.w, self.h)
        defs = ("<defs>" + "".join(self.defs) + "</defs>") if self.defs else ""
        return head + "\n" + defs + "\n" + "\n".join(self.body) + "\n</svg>\n"


def _stops(stops):
    out = []
    for s in stops:
        off, col = s[0], s[1]
        op = s[2] if len(s) > 2 else None
        out.append('<stop offset="%s%%" stop-color="%s"%s/>' % (
            f(off * 100), col, (' stop-opacity="%s"' % f(op)) if op is not None else ""))
    return "".join(out)


WRITTEN = []


def save(folder, name, svg):
    os.makedirs(folder, exist_ok=True)
    p = os.path.join(folder, name + ".svg")
    with open(p, "w", encoding="utf-8") as fh:
        fh.write(svg.text())
    WRITTEN.append((os.path.basename(folder), name, svg.w, svg.h))


# ---------------------------------------------------------------- geometry

def star_pts(cx, cy, R, r, n=5, a0=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(a0 + i * 180.0 / n)
        rr = R if i % 2 == 0 else r
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def round_poly(pts, r):
    """Closed path through the polygon with each corner rounded by r."""
    n = len(pts)
    d = []
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1 = math.hypot(*v1) or 1
        l2 = math.hypot(*v2) or 1
        rr = min(r, l1 * 0.45, l2 * 0.45)
        a = (p1[0] + v1[0] / l1 * rr, p1[1] + v1[1] / l1 * rr)
        b = (p1[0] + v2[0] / l2 * rr, p1[1] + v2[1] / l2 * rr)
        d.append(("M" if i == 0 else "L") + "%s %s" % (f(a[0]), f(a[1])))
        d.append("Q%s %s %s %s" % (f(p1[0]), f(p1[1]), f(b[0]), f(b[1])))
    return "".join(d) + "Z"


def rrect_pts(cx, cy, hw, hh, r, seg=5):
    """Outline points of a rounded rectangle, clockwise from the top-left."""
    pts = []
    corners = [(cx - hw + r, cy - hh + r, 180), (cx + hw - r, cy - hh + r, 270),
               (cx + hw - r, cy + hh - r, 0), (cx - hw + r, cy + hh - r, 90)]
    for (x, y, a0) in corners:
        for k in range(seg + 1):
            a = math.radians(a0 + 90.0 * k / seg)
            pts.append((x + r * math.cos(a), y + r * math.sin(a)))
    return pts


def hull(points):
    pts = sorted(set((round(x, 2), round(y, 2)) for x, y in points))
    if len(pts) < 3:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lo, up = [], []
    for p in pts:
        while len(lo) >= 2 and cross(lo[-2], lo[-1], p) <= 0:
            lo.pop()
        lo.append(p)
    for p in reversed(pts):
        while len(up) >= 2 and cross(up[-2], up[-1], p) <= 0:
            up.pop()
        up.append(p)
    return lo[:-1] + up[:-1]


def arc_d(cx, cy, r, a0, a1):
    """Open circular arc from angle a0 to a1 (degrees, clockwise on screen)."""
    x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
    x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
    large = 1 if abs(a1 - a0) > 180 else 0
    sweep = 1 if a1 > a0 else 0
    return "M%s %s A%s %s 0 %d %d %s %s" % (f(x0), f(y0), f(r), f(r), large, sweep, f(x1), f(y1))


def lines_d(pts):
    return "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts)


def ostroke(d, w, col, ow=5, outline=OUT, cap="round"):
    """A centre line drawn as a chunky outlined stroke: dark wide pass below,
    coloured pass on top. Several lines merge when all dark passes go first."""
    return [path(d, fill="none", stroke=outline, stroke_width=f(w + 2 * ow),
                 stroke_linecap=cap, stroke_linejoin="round"),
            path(d, fill="none", stroke=col, stroke_width=f(w),
                 stroke_linecap=cap, stroke_linejoin="round")]


# ---------------------------------------------------------------- masses

def mass_rrect(x, y, w, h, r, base, sw=8, shade=None, light=None, lip=0, lip_col=None,
               gloss=0.35, fill=None):
    """A rounded slab in house style: optional lip below (its thickness), a
    shade on the lower right, a highlight on the upper left, outline on top."""
    shade = shade or darker(base, 0.22)
    light = light or lighter(base, 0.45)
    out = []
    if lip:
        out.append(rect(x, y + lip, w, h, r, fill=lip_col or darker(base, 0.4), stroke=OUT, stroke_width=sw))
    out.append(rect(x, y, w, h, r, fill=shade))
    inset = max(3.0, min(w, h) * 0.05)
    out.append(rect(x, y, w - inset, h - inset * 1.3, max(0, r - inset * 0.5), fill=fill or base))
    if gloss:
        gh = min(h * 0.28, 40)
        out.append(rect(x + r * 0.55 + 4, y + 6, max(10, (w - r * 1.1) * 0.55), gh, gh / 2,
                        fill=light, opacity=f(gloss + 0.3)))
    out.append(rect(x, y, w, h, r, fill="none", stroke=OUT, stroke_width=sw))
    return out


def mass_circle(cx, cy, r, base, sw=8, lip=0, lip_col=None, gloss=0.6, fill=None):
    shade = darker(base, 0.22)
    out = []
    if lip:
        out.append(circle(cx, cy + lip, r, fill=lip_col or darker(base, 0.4), stroke=OUT, stroke_width=sw))
    out.append(circle(cx, cy, r, fill=shade))
    k = r * 0.06
    out.append(circle(cx - k * 0.7, cy - k, r - k * 1.6, fill=fill or base))
    if gloss:
        out.append(ellipse(cx - r * 0.33, cy - r * 0.5, r * 0.38, r * 0.2, fill=lighter(base, 0.55),
                           opacity=f(gloss), transform="rotate(-28 %s %s)" % (f(cx - r * 0.33), f(cy - r * 0.5))))
    out.append(circle(cx, cy, r, fill="none", stroke=OUT, stroke_width=sw))
    return out


# ---------------------------------------------------------------- dice

# Materials shared by the flat faces, the tumbling frames and the icons.
MATS = {
    "n": dict(face=CREAM, shade="#f0dcaa", lip="#d8b878", edge="#e2c88e", light="#ffffff",
              pip=OUT, pip_hi="#5b4a78", rim=None, plate=None),
    "s": dict(face="#dfe7f1", shade="#b7c5d7", lip="#66788f", edge="#8a9bb3", light="#ffffff",
              pip="#2c3d66", pip_hi="#7f97c8", rim=("#f7fafd", "#7d8ea8"), plate=("#eef3f9", "#c3cfdf")),
    "g": dict(face=GOLD, shade="#f0a626", lip="#b5650f", edge=GOLD_D, light="#fff3b8",
              pip="#a3281c", pip_hi="#f2705a", rim=("#fff2a6", "#d9850f"), plate=("#ffe27a", "#f6ad22")),
}

PIP_LAYOUT = {
    1: [(0, 0)],
    2: [(1, -1), (-1, 1)],
    3: [(1, -1), (0, 0), (-1, 1)],
    4: [(-1, -1), (1, -1), (-1, 1), (1, 1)],
    5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
    6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)],
}


def pip_shape(kind, cx, cy, s):
    """Outline points of one pip of size s (about its radius)."""
    if kind == "n":
        return [(cx + s * math.cos(a * math.pi / 12), cy + s * math.sin(a * math.pi / 12)) for a in range(24)]
    if kind == "s":
        return [(cx, cy - s * 1.22), (cx + s * 0.98, cy), (cx, cy + s * 1.22), (cx - s * 0.98, cy)]
    return star_pts(cx, cy, s * 1.3, s * 0.6)


def draw_pip(kind, cx, cy, s, sw=3.0):
    m = MATS[kind]
    out = []
    if kind == "n":
        out.append(circle(cx, cy, s, fill=m["pip"]))
        out.append(circle(cx - s * 0.32, cy - s * 0.34, s * 0.3, fill=m["pip_hi"]))
        return out
    pts = pip_shape(kind, cx, cy, s)
    out.append(path(round_poly(pts, s * 0.12), fill=m["pip"], stroke=OUT, stroke_width=f(sw),
                    stroke_linejoin="round"))
    if kind == "s":
        # Upper-left facet catches the light.
        fac = [(cx, cy - s * 1.0), (cx - s * 0.78, cy), (cx - s * 0.18, cy - s * 0.12)]
        out.append(poly(fac, fill=m["pip_hi"]))
    else:
        out.append(circle(cx - s * 0.2, cy - s * 0.3, s * 0.22, fill=m["pip_hi"]))
    return out


def diamond_mark(cx, cy, s, sw=3.0):
    pts = [(cx, cy - s), (cx + s * 0.8, cy), (cx, cy + s), (cx - s * 0.8, cy)]
    return [poly(pts, fill=WHITE, stroke=OUT, stroke_width=f(sw), stroke_linejoin="round"),
            poly([(cx, cy - s * 0.55), (cx + s * 0.42, cy), (cx, cy + s * 0.55), (cx - s * 0.42, cy)],
                 fill="#9fd8ff")]


def crown_notch(cx, by, w, sw=4.0):
    """A small crown sitting on a top edge at y = by."""
    h = w * 0.52
    x0, x1 = cx - w / 2, cx + w / 2
    pts = [(x0, by + 3), (x0 - 1, by - h * 0.85), (cx - w * 0.24, by - h * 0.35), (cx, by - h * 1.05),
           (cx + w * 0.24, by - h * 0.35), (x1 + 1, by - h * 0.85), (x1, by + 3)]
    out = [path(round_poly(pts, 2.5), fill=GOLD, stroke=OUT, stroke_width=f(sw), stroke_linejoin="round"),
           path(round_poly([(x0 + 3, by - 1), (x0 + 2, by - h * 0.55), (cx - w * 0.22, by - h * 0.12),
                            (cx, by - h * 0.7), (cx - w * 0.05, by - 1)], 2), fill="#fff0a0")]
    for (x, y) in [(x0 - 1, by - h * 0.85), (cx, by - h * 1.05), (x1 + 1, by - h * 0.85)]:
        out.append(circle(x, y, w * 0.08, fill=RED, stroke=OUT, stroke_width=f(sw * 0.5)))
    return out


def die_face(kind, value, x, y, size, sw=8.0, lip=None, marks=True):
    """A die seen straight from the front with its face `value`; (x, y) is the
    top-left corner of the face and size its edge; the lip adds the die's
    visible bottom thickness below."""
    m = MATS[kind]
    s = size / 128.0
    r = 28 * s
    lip = 8 * s if lip is None else lip
    out = [rect(x, y + lip, size, size, r, fill=m["lip"], stroke=OUT, stroke_width=f(sw))]
    cx, cy = x + size / 2, y + size / 2
    if m["rim"] is None:
        out.append(rect(x, y, size, size, r, fill=m["shade"]))
        out.append(rect(x + 1, y + 1, size - 9 * s, size - 10 * s, r - 3 * s, fill=m["face"]))
        out.append(rect(x + 14 * s, y + 9 * s, 50 * s, 13 * s, 6.5 * s, fill=m["light"], opacity="0.85"))
    else:
        # Bevelled metal: light rim top-left, dark bottom-right, a raised plate inside.
        out.append(rect(x, y, size, size, r, fill=svg_grad(("rim", kind))))
        ins = 13 * s
        out.append(rect(x + ins, y + ins, size - 2 * ins, size - 2 * ins, r - 9 * s,
                        fill=svg_grad(("plate", kind)), stroke=m["edge"], stroke_width=f(2.5 * s)))
        out.append(rect(x + ins + 8 * s, y + ins + 5 * s, 40 * s, 9 * s, 4.5 * s, fill=m["light"], opacity="0.8"))
    out.append(rect(x, y, size, size, r, fill="none", stroke=OUT, stroke_width=f(sw)))
    d = 34 * s
    ps = (17.5 if value == 1 else 12.5) * s
    if kind != "n":
        ps = (15 if value == 1 else 11) * s
    for (px, py) in PIP_LAYOUT[value]:
        out += draw_pip(kind, cx + px * d, cy + py * d, ps, sw=2.6 * s)
    if marks and kind == "s":
        out += diamond_mark(x + 14 * s, y + 14 * s, 12 * s, sw=3 * s)
    if marks and kind == "g":
        out += crown_notch(cx, y + 2 * s, 34 * s, sw=3.5 * s)
    return out


# Gradients used by die faces: the picture being built registers them on demand.
_CUR = [None]


def svg_grad(key):
    svg = _CUR[0]
    cache = svg.__dict__.setdefault("_gcache", {})
    if key in cache:
        return cache[key]
    part, kind = key
    a, b = MATS[kind][part]
    if part == "rim":
        g = svg.linear([(0, a), (0.55, mix(a, b, 0.5)), (1, b)], 0, 0, 100, 100)
    else:
        g = svg.linear([(0, a), (1, b)], 0, 0, 70, 100)
    cache[key] = g
    return g


def new_svg(w, h):
    s = Svg(w, h)
    _CUR[0] = s
    return s


# ---- tumbling cube

# Face normal, u axis, v axis (v points down the face) and its value;
# opposite faces add up to seven.
CUBE_FACES = [
    ((0, 0, 1), (1, 0, 0), (0, -1, 0), 1),
    ((0, 0, -1), (-1, 0, 0), (0, -1, 0), 6),
    ((1, 0, 0), (0, 0, -1), (0, -1, 0), 3),
    ((-1, 0, 0), (0, 0, 1), (0, -1, 0), 4),
    ((0, 1, 0), (1, 0, 0), (0, 0, 1), 2),
    ((0, -1, 0), (1, 0, 0), (0, 0, -1), 5),
]


def v_add(*vs):
    return tuple(sum(c) for c in zip(*vs))


def v_mul(v, k):
    return tuple(c * k for c in v)


def v_dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def v_norm(v):
    l = math.sqrt(v_dot(v, v)) or 1
    return v_mul(v, 1 / l)


def rot_matrix(axis, ang):
    x, y, z = v_norm(axis)
    c, s = math.cos(ang), math.sin(ang)
    C = 1 - c
    return [[c + x * x * C, x * y * C - z * s, x * z * C + y * s],
            [y * x * C + z * s, c + y * y * C, y * z * C - x * s],
            [z * x * C - y * s, z * y * C + x * s, c + z * z * C]]


def m_apply(m, v):
    return tuple(v_dot(row, v) for row in m)


def m_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


LIGHT = v_norm((-0.55, 0.75, 0.65))


class Cube:
    """A rounded die turned by matrix m, projected with a little perspective
    onto the screen around (cx, cy); half is the half edge in pixels."""

    def __init__(self, m, cx, cy, half, dist=6.0):
        self.m, self.cx, self.cy, self.half, self.dist = m, cx, cy, half, dist

    def world(self, face, u, v, depth=1.0):
        n, tu, tv, _ = face
        p = v_add(v_mul(n, depth), v_mul(tu, u), v_mul(tv, v))
        return m_apply(self.m, p)

    def proj(self, p):
        k = self.dist / (self.dist - p[2])
        return (self.cx + p[0] * self.half * k, self.cy - p[1] * self.half * k)

    def face_pts(self, face, pts2):
        return [self.proj(self.world(face, u, v)) for (u, v) in pts2]

    def visible(self, face):
        n = m_apply(self.m, face[0])
        c = n  # centre of the face in unit cube space
        cam = (0, 0, self.dist)
        return v_dot(n, (cam[0] - c[0], cam[1] - c[1], cam[2] - c[2])) > 0.02

    def silhouette(self):
        pts = []
        for face in CUBE_FACES:
            pts += self.face_pts(face, rrect_pts(0, 0, 1, 1, 0.36, 4))
        return hull(pts)


def shade_col(dark, light, n):
    t = (v_dot(n, LIGHT) + 1) / 2
    return mix(dark, light, min(1, max(0, t * 1.15 - 0.05)))


def draw_cube(kind, cube, sw=8.0, pips=True):
    m = MATS[kind]
    out = []
    sil = cube.silhouette()
    out.append(poly(sil, fill=m["lip"]))
    for face in CUBE_FACES:
        if not cube.visible(face):
            continue
        n = m_apply(cube.m, face[0])
        facing = max(0.0, n[2])
        rim_pts = cube.face_pts(face, rrect_pts(0, 0, 0.96, 0.96, 0.34, 4))
        if m["rim"] is None:
            out.append(poly(rim_pts, fill=shade_col(m["lip"], m["face"], n)))
            inner = cube.face_pts(face, rrect_pts(-0.04, -0.04, 0.86, 0.86, 0.3, 4))
            out.append(poly(inner, fill=shade_col(m["shade"], lighter(m["face"], 0.3), n)))
        else:
            out.append(poly(rim_pts, fill=shade_col(m["lip"], m["rim"][0], n)))
            inner = cube.face_pts(face, rrect_pts(0, 0, 0.76, 0.76, 0.22, 4))
            out.append(poly(inner, fill=shade_col(m["rim"][1], m["plate"][0], n),
                            stroke=m["edge"], stroke_width="2"))
        if not pips or facing < (0.3 if kind == "n" else 0.42):
            continue
        val = face[3]
        d = 0.53
        ps = (0.27 if val == 1 else 0.19) if kind == "n" else (0.23 if val == 1 else 0.17)
        for (px, py) in PIP_LAYOUT[val]:
            shape = pip_shape(kind, px * d, py * d, ps)
            pp = cube.face_pts(face, shape)
            if kind == "n":
                out.append(poly(pp, fill=m["pip"]))
            else:
                out.append(poly(pp, fill=m["pip"], stroke=OUT, stroke_width=f(1 + 1.6 * facing),
                                stroke_linejoin="round"))
    out.append(poly(sil, fill="none", stroke=OUT, stroke_width=f(sw), stroke_linejoin="round"))
    return out


TUMBLE_AXIS = (0.45, 1.0, 0.3)


def tumble_matrix(k, phase=0.0):
    base = m_mul(rot_matrix((1, 0, 0), math.radians(-18)), rot_matrix((0, 1, 0), math.radians(28)))
    return m_mul(rot_matrix(TUMBLE_AXIS, math.radians(72 * k + 14 + phase)), base)


def swooshes(cx, cy, r, a0, col=WHITE, w=5.0, n=2, span=70):
    """Curved speed lines around a spinning thing; a0 turns them per frame."""
    out = []
    for i in range(n):
        a = a0 + i * 360.0 / n
        d = arc_d(cx, cy, r, a, a + span)
        out.append(path(d, fill="none", stroke=OUT, stroke_width=f(w + 5), stroke_linecap="round", opacity="0.75"))
        out.append(path(d, fill="none", stroke=col, stroke_width=f(w), stroke_linecap="round"))
        d2 = arc_d(cx, cy, r - w * 2.2, a + span * 0.15, a + span * 0.6)
        out.append(path(d2, fill="none", stroke=col, stroke_width=f(w * 0.6), stroke_linecap="round",
                        opacity="0.8"))
    return out


def tumble_frame(kind, k, cx, cy, half):
    cube = Cube(tumble_matrix(k), cx, cy, half)
    prev = Cube(tumble_matrix(k, -30), cx - 7, cy + 5, half)
    m = MATS[kind]
    out = [poly(prev.silhouette(), fill=m["edge"], opacity="0.35")]
    out += swooshes(cx, cy, half * 1.78, -60 + k * 72, n=2, span=62)
    out += draw_cube(kind, cube)
    return out


def make_dice():
    for kind in ("n", "s", "g"):
        for v in range(1, 7):
            svg = new_svg(150, 150)
            top = 12 if kind == "g" else 9
            svg.add(die_face(kind, v, 11, top, 128))
            save(DICE_DIR, "%s_frontdice%d" % (kind, v), svg)
        # One scale for all five frames so the tumble does not pulse.
        half = 37.0
        for k in range(5):
            svg = new_svg(150, 150)
            svg.add(tumble_frame(kind, k, 75, 75, half))
            save(DICE_DIR, "%s_dice%d" % (kind, k), svg)


# ---------------------------------------------------------------- ui helpers

def about(px, py, k, ox=0.0, oy=0.0):
    """Transform that scales by k around (px, py), then shifts by (ox, oy)."""
    return "translate(%s %s) scale(%s) translate(%s %s)" % (
        f(px + ox), f(py + oy), ("%.3f" % k).rstrip("0").rstrip("."), f(-px), f(-py))


def shaded(d, base, pivot, sw=6.0, k=0.86, off=(-1.5, -2.0), shade=None, outline=True):
    """A filled icon shape: shade colour underneath, a lighter shrunken copy
    nudged to the upper left, the outline on top."""
    shade = shade or darker(base, 0.2)
    out = [path(d, fill=shade),
           group(path(d, fill=base), transform=about(pivot[0], pivot[1], k, off[0], off[1]))]
    if outline:
        out.append(path(d, fill="none", stroke=OUT, stroke_width=f(sw), stroke_linejoin="round"))
    return out


def P(cx, cy, s, pts):
    """Icon-local points (unit size) to picture coordinates."""
    return [(cx + x * s, cy + y * s) for x, y in pts]


def sparkle(cx, cy, r, col=WHITE, sw=3.0):
    pts = star_pts(cx, cy, r, r * 0.3, 4, -90)
    return path(round_poly(pts, r * 0.08), fill=col, stroke=OUT, stroke_width=f(sw), stroke_linejoin="round")


def round_button(size, base, lip=None):
    lip = lip if lip is not None else (12 if size >= 150 else 8)
    r = (size - 10 - lip) / 2.0
    cx, cy = size / 2.0, 5 + r
    return mass_circle(cx, cy, r, base, lip=lip), (cx, cy, r)


def pill_button(w, h, base, lip=12):
    fh = h - 10 - lip
    return mass_rrect(5, 5, w - 10, fh, fh / 2.0, base, lip=lip, gloss=0.3), (5, 5, w - 10, fh)


# ---------------------------------------------------------------- icons

def icon_play(cx, cy, s, col=CREAM, sw=8.0):
    pts = P(cx, cy, s, [(-0.38, -0.5), (0.55, 0), (-0.38, 0.5)])
    return shaded(round_poly(pts, s * 0.12), col, (cx, cy), sw=sw, k=0.8, off=(-s * 0.03, -s * 0.04))


def icon_chest(cx, cy, s, sw=6.0):
    out = []
    wood, wood_l = "#b8652c", "#d8893f"
    band = GOLD
    body = P(cx, cy, s, [(-0.62, -0.06), (0.62, -0.06), (0.62, 0.52), (-0.62, 0.52)])
    out += shaded(round_poly(body, s * 0.08), wood, (cx, cy + s * 0.23), sw=sw, k=0.9)
    lid = ("M%s %s V%s Q%s %s %s %s Q%s %s %s %s V%s Z" % (
        f(cx - 0.62 * s), f(cy - 0.06 * s), f(cy - 0.28 * s),
        f(cx - 0.62 * s), f(cy - 0.6 * s), f(cx), f(cy - 0.6 * s),
        f(cx + 0.62 * s), f(cy - 0.6 * s), f(cx + 0.62 * s), f(cy - 0.28 * s), f(cy - 0.06 * s)))
    out += shaded(lid, wood_l, (cx, cy - 0.3 * s), sw=sw, k=0.88)
    for bx in (-0.4, 0.4):
        x0 = cx + (bx - 0.07) * s
        out.append(rect(x0, cy - 0.5 * s, 0.14 * s, 1.02 * s, 0.03 * s, fill=band, stroke=OUT,
                        stroke_width=f(sw * 0.6)))
    out.append(rect(cx - 0.64 * s, cy - 0.12 * s, 1.28 * s, 0.14 * s, 0.05 * s, fill=band, stroke=OUT,
                    stroke_width=f(sw * 0.7)))
    out.append(rect(cx - 0.13 * s, cy - 0.2 * s, 0.26 * s, 0.3 * s, 0.06 * s, fill=GOLD, stroke=OUT,
                    stroke_width=f(sw * 0.8)))
    out.append(circle(cx, cy - 0.08 * s, 0.045 * s, fill=OUT))
    out.append(poly(P(cx, cy, s, [(-0.03, -0.07), (0.03, -0.07), (0.045, 0.03), (-0.045, 0.03)]), fill=OUT))
    out.append(sparkle(cx - 0.5 * s, cy - 0.62 * s, 0.14 * s, sw=sw * 0.5))
    out.append(sparkle(cx + 0.58 * s, cy - 0.5 * s, 0.1 * s, col="#fff0a0", sw=sw * 0.5))
    return out


def icon_trophy(cx, cy, s, sw=6.0):
    out = []
    for sx in (-1, 1):
        d = "M%s %s C%s %s %s %s %s %s" % (
            f(cx + sx * 0.42 * s), f(cy - 0.46 * s), f(cx + sx * 0.85 * s), f(cy - 0.5 * s),
            f(cx + sx * 0.8 * s), f(cy - 0.02 * s), f(cx + sx * 0.26 * s), f(cy + 0.06 * s))
        out += ostroke(d, 0.1 * s, GOLD_D, ow=sw * 0.55)
    d = ("M%s %s L%s %s L%s %s C%s %s %s %s %s %s L%s %s L%s %s L%s %s C%s %s %s %s %s %s Z" % tuple(
        f(v) for v in [
            cx - 0.5 * s, cy - 0.6 * s, cx + 0.5 * s, cy - 0.6 * s, cx + 0.47 * s, cy - 0.28 * s,
            cx + 0.42 * s, cy + 0.06 * s, cx + 0.22 * s, cy + 0.2 * s, cx + 0.09 * s, cy + 0.24 * s,
            cx + 0.09 * s, cy + 0.42 * s, cx - 0.09 * s, cy + 0.42 * s, cx - 0.09 * s, cy + 0.24 * s,
            cx - 0.22 * s, cy + 0.2 * s, cx - 0.42 * s, cy + 0.06 * s, cx - 0.47 * s, cy - 0.28 * s]))
    out += shaded(d, GOLD, (cx, cy - 0.2 * s), sw=sw, k=0.84, off=(-0.03 * s, -0.03 * s), shade=GOLD_D)
    out.append(ellipse(cx, cy - 0.6 * s, 0.5 * s, 0.07 * s, fill="#fff0a0", stroke=OUT, stroke_width=f(sw * 0.8)))
    out.append(path(round_poly(star_pts(cx, cy - 0.24 * s, 0.18 * s, 0.08 * s), 0.02 * s),
                    fill=WHITE, stroke=OUT, stroke_width=f(sw * 0.5)))
    out += mass_rrect(cx - 0.34 * s, cy + 0.4 * s, 0.68 * s, 0.22 * s, 0.06 * s, PURPLE, sw=sw, gloss=0)
    out.append(rect(cx - 0.16 * s, cy + 0.46 * s, 0.32 * s, 0.09 * s, 0.03 * s, fill=GOLD, stroke=OUT,
                    stroke_width=f(sw * 0.4)))
    return out


def icon_house(cx, cy, s, sw=6.0):
    out = []
    out.append(rect(cx + 0.22 * s, cy - 0.58 * s, 0.16 * s, 0.34 * s, 0.03 * s, fill="#b8323c", stroke=OUT,
                    stroke_width=f(sw)))
    walls = P(cx, cy, s, [(-0.44, -0.16), (0.44, -0.16), (0.44, 0.56), (-0.44, 0.56)])
    out += shaded(round_poly(walls, 0.06 * s), CREAM, (cx, cy + 0.2 * s), sw=sw, shade="#ead39c")
    door = "M%s %s V%s A%s %s 0 0 1 %s %s V%s Z" % (
        f(cx - 0.14 * s), f(cy + 0.56 * s), f(cy + 0.22 * s), f(0.14 * s), f(0.14 * s),
        f(cx + 0.14 * s), f(cy + 0.22 * s), f(cy + 0.56 * s))
    out.append(path(door, fill=PURPLE, stroke=OUT, stroke_width=f(sw * 0.8), stroke_linejoin="round"))
    out.append(circle(cx + 0.07 * s, cy + 0.38 * s, 0.03 * s, fill=GOLD))
    out.append(rect(cx + 0.2 * s, cy + 0.02 * s, 0.16 * s, 0.16 * s, 0.03 * s, fill=SKY, stroke=OUT,
                    stroke_width=f(sw * 0.6)))
    roof = P(cx, cy, s, [(-0.68, -0.06), (0, -0.64), (0.68, -0.06)])
    out += shaded(round_poly(roof, 0.08 * s), RED, (cx, cy - 0.25 * s), sw=sw, k=0.8, shade="#b8323c")
    return out


def icon_arrow(cx, cy, s, col=CREAM, sw=7.0, flip=False):
    pts = [(-0.55, -0.17), (0.02, -0.17), (0.02, -0.46), (0.6, 0), (0.02, 0.46), (0.02, 0.17), (-0.55, 0.17)]
    if flip:
        pts = [(-x, y) for x, y in pts]
    pp = P(cx, cy, s, pts)
    return shaded(round_poly(pp, 0.07 * s), col, (cx, cy), sw=sw, k=0.86, shade="#e8cf95")


def letters_ad(x, y, h, col=CREAM, w=None, ow=3.0):
    """The letters A and D as chunky strokes in a box h high from (x, y)."""
    lw = w or h * 0.26
    a_w = h * 0.72
    dA = "M%s %s L%s %s L%s %s M%s %s H%s" % (
        f(x), f(y + h), f(x + a_w / 2), f(y), f(x + a_w), f(y + h),
        f(x + a_w * 0.26), f(y + h * 0.66), f(x + a_w * 0.74))
    dx = x + a_w + h * 0.36
    dD = "M%s %s V%s H%s C%s %s %s %s %s %s H%s Z" % (
        f(dx), f(y), f(y + h), f(dx + h * 0.22), f(dx + h * 0.78), f(y + h),
        f(dx + h * 0.78), f(y), f(dx + h * 0.22), f(y), f(dx))
    out = []
    for d in (dA, dD):
        out.append(path(d, fill="none", stroke=OUT, stroke_width=f(lw + 2 * ow), stroke_linejoin="round",
                        stroke_linecap="round"))
    for d in (dA, dD):
        out.append(path(d, fill="none", stroke=col, stroke_width=f(lw), stroke_linejoin="round",
                        stroke_linecap="round"))
    return out


def ad_tag(x, y, w, h, sw=5.0):
    """Rounded gold tag with a red play disc and the letters AD; (x, y) top-left, h excludes the lip."""
    lip = h * 0.13
    out = mass_rrect(x, y, w, h, h * 0.3, GOLD, sw=sw, lip=lip, lip_col=GOLD_D, gloss=0.35, shade="#f0a626")
    r = h * 0.3
    pcx, pcy = x + h * 0.45, y + h / 2
    out.append(circle(pcx, pcy, r, fill=RED, stroke=OUT, stroke_width=f(sw * 0.8)))
    tri = [(pcx - r * 0.32, pcy - r * 0.48), (pcx + r * 0.55, pcy), (pcx - r * 0.32, pcy + r * 0.48)]
    out.append(path(round_poly(tri, r * 0.1), fill=WHITE))
    lh = h * 0.42
    lx = x + h * 0.9
    avail = w - h * 0.9 - h * 0.2
    need = lh * (0.72 + 0.36 + 0.78)
    k = min(1.0, avail / need)
    lh *= k
    out += letters_ad(lx + (avail - need * k) / 2, y + (h - lh) / 2, lh, ow=max(2.0, sw * 0.55))
    return out


def icon_clapper(cx, cy, s, sw=6.0):
    out = []
    board = P(cx, cy, s, [(-0.55, -0.2), (0.55, -0.2), (0.55, 0.5), (-0.55, 0.5)])
    out += shaded(round_poly(board, 0.07 * s), "#4b3a6b", (cx, cy + 0.15 * s), sw=sw, shade="#34264d")
    tri = P(cx, cy, s, [(-0.14, 0.0), (0.22, 0.16), (-0.14, 0.32)])
    out.append(path(round_poly(tri, 0.03 * s), fill=CREAM))

    def striped(x0, y0, x1, y1, tf=None):
        items = [rect(x0, y0, x1 - x0, y1 - y0, 0.03 * s, fill=WHITE)]
        step = (x1 - x0) / 5.0
        for i in range(5):
            a = x0 + i * step + step * 0.15
            items.append(poly([(a, y1), (a + step * 0.5, y0), (a + step * 0.95, y0), (a + step * 0.45, y1)],
                              fill=OUT))
        items.append(rect(x0, y0, x1 - x0, y1 - y0, 0.03 * s, fill="none", stroke=OUT, stroke_width=f(sw)))
        return group(items, transform=tf)
    out.append(striped(cx - 0.55 * s, cy - 0.36 * s, cx + 0.55 * s, cy - 0.2 * s))
    hx, hy = cx - 0.55 * s, cy - 0.36 * s
    out.append(striped(cx - 0.55 * s, cy - 0.54 * s, cx + 0.55 * s, cy - 0.38 * s,
                       tf="rotate(-16 %s %s)" % (f(hx), f(hy))))
    out.append(circle(hx + 0.02 * s, hy, 0.06 * s, fill=GOLD, stroke=OUT, stroke_width=f(sw * 0.6)))
    return out


def icon_x(cx, cy, s, col=CREAM, ow=5.0):
    a = 0.36 * s
    d = "M%s %s L%s %s M%s %s L%s %s" % (f(cx - a), f(cy - a), f(cx + a), f(cy + a),
                                           f(cx + a), f(cy - a), f(cx - a), f(cy + a))
    return ostroke(d, 0.24 * s, col, ow=ow)


def icon_exit(cx, cy, s, sw=6.0):
    out = []
    frame = P(cx, cy, s, [(-0.12, -0.56), (0.5, -0.56), (0.5, 0.56), (-0.12, 0.56)])
    out.append(path(round_poly(frame, 0.05 * s), fill="#5a3a2a", stroke=OUT, stroke_width=f(sw)))
    door = P(cx, cy, s, [(-0.04, -0.48), (0.42, -0.48), (0.42, 0.56), (-0.04, 0.56)])
    out += shaded(round_poly(door, 0.04 * s), "#c77a3a", (cx + 0.2 * s, cy), sw=sw * 0.7, k=0.88)
    out.append(circle(cx + 0.06 * s, cy + 0.05 * s, 0.05 * s, fill=GOLD, stroke=OUT, stroke_width=f(sw * 0.5)))
    out += icon_arrow(cx - 0.12 * s, cy + 0.02 * s, 0.78 * s, sw=sw, flip=True)
    return out


def icon_speaker(cx, cy, s, on=True, sw=6.0):
    out = []
    if not on:
        cx += 0.22 * s  # without the waves the cone alone is centred
    body = P(cx, cy, s, [(-0.6, -0.2), (-0.3, -0.2), (0.06, -0.5), (0.06, 0.5), (-0.3, 0.2), (-0.6, 0.2)])
    out += shaded(round_poly(body, 0.06 * s), CREAM, (cx - 0.2 * s, cy), sw=sw, shade="#e8cf95")
    if on:
        for r in (0.3, 0.55):
            out += ostroke(arc_d(cx + 0.06 * s, cy, r * s, -48, 48), 0.1 * s, CREAM, ow=sw * 0.6)
    else:
        out += slash(cx - 0.22 * s, cy, s)
    return out


def slash(cx, cy, s, sw=6.0):
    a = 0.6 * s
    d = "M%s %s L%s %s" % (f(cx - a), f(cy - a * 0.9), f(cx + a), f(cy + a * 0.9))
    return ostroke(d, 0.14 * s, RED, ow=sw * 0.7)


def icon_phone(cx, cy, s, on=True, sw=6.0):
    out = []
    out.append(rect(cx - 0.3 * s, cy - 0.56 * s, 0.6 * s, 1.12 * s, 0.12 * s, fill="#4b3a6b"))
    out.append(rect(cx - 0.3 * s, cy - 0.56 * s, 0.54 * s, 1.06 * s, 0.11 * s, fill="#6a5690"))
    out.append(rect(cx - 0.22 * s, cy - 0.42 * s, 0.44 * s, 0.76 * s, 0.05 * s, fill=SKY, stroke=OUT,
                    stroke_width=f(sw * 0.5)))
    out.append(poly(P(cx, cy, s, [(-0.22, -0.1), (0.05, -0.42), (0.2, -0.42), (-0.22, 0.08)]),
                    fill=lighter(SKY, 0.45)))
    out.append(circle(cx, cy + 0.45 * s, 0.045 * s, fill=CREAM))
    out.append(rect(cx - 0.3 * s, cy - 0.56 * s, 0.6 * s, 1.12 * s, 0.12 * s, fill="none", stroke=OUT,
                    stroke_width=f(sw)))
    if on:
        for sx in (-1, 1):
            for r, a in ((0.52, 30), (0.72, 24)):
                a0, a1 = (180 - a, 180 + a) if sx < 0 else (-a, a)
                out += ostroke(arc_d(cx, cy, r * s, a0, a1), 0.08 * s, CREAM, ow=sw * 0.55)
    else:
        out += slash(cx, cy, s)
    return out


# ---------------------------------------------------------------- floor digits

# Centre lines of chunky digits in an 80x110 box; each is stroked thick.
DIGITS = {
    0: ["M39 18 A21 35 0 1 1 39 88 A21 35 0 1 1 39 18 Z"],
    1: ["M25 32 L41 18 V88"],
    2: ["M19 36 C19 13 59 12 59 36 C59 52 40 63 19 88 H60"],
    3: ["M20 28 C30 12 58 14 57 33 C56 47 45 52 36 52 C47 52 59 57 59 70 C59 93 27 94 18 78"],
    4: ["M47 88 V18 L17 68 H61"],
    5: ["M56 18 H25 L21 49 C34 42 59 44 59 67 C59 93 27 94 18 79"],
    6: ["M54 24 C41 13 20 22 19 54 C18 79 28 88 39 88 C52 88 59 79 59 68 C59 56 51 47 39 47 "
        "C29 47 21 54 19 62"],
    7: ["M18 18 H60 L32 88"],
    8: ["M39 18 C52 18 56 26 56 34 C56 44 48 51 39 51 C30 51 22 44 22 34 C22 26 26 18 39 18 Z",
        "M39 51 C51 51 60 58 60 69 C60 81 51 88 39 88 C27 88 18 81 18 69 C18 58 27 51 39 51 Z"],
}


def _flip6(d):
    # A nine is a six turned half way round the box centre.
    out, num = [], ""
    toks = []
    for ch in d + " ":
        if ch.isdigit() or ch == ".":
            num += ch
            continue
        if num:
            toks.append(float(num))
            num = ""
        if ch.strip():
            toks.append(ch)
    coords, idx = [], 0
    for t in toks:
        if isinstance(t, float):
            coords.append((78 - t) if idx % 2 == 0 else (106 - t))
            idx += 1
            out.append(None)
        else:
            out.append(t)
    res, ci = [], 0
    for t in out:
        if t is None:
            res.append(f(coords[ci]))
            ci += 1
        else:
            res.append(t)
    s = ""
    for t in res:
        s += (t if t.isalpha() else " " + t)
    return s.strip()


DIGITS[9] = [_flip6(DIGITS[6][0])]


def make_digit(n):
    svg = new_svg(80, 110)
    W, ow = 18.0, 6.0
    ds = DIGITS[n]
    items = []
    for d in ds:  # drop shadow / extrusion
        items.append(group(path(d, fill="none", stroke=OUT, stroke_width=f(W + 2 * ow), stroke_linecap="round",
                                stroke_linejoin="round"), transform="translate(3 4)"))
    for d in ds:
        items.append(path(d, fill="none", stroke=OUT, stroke_width=f(W + 2 * ow), stroke_linecap="round",
                          stroke_linejoin="round"))
    for d in ds:
        items.append(path(d, fill="none", stroke="#e9c27a", stroke_width=f(W), stroke_linecap="round",
                          stroke_linejoin="round"))
    for d in ds:
        items.append(group(path(d, fill="none", stroke=CREAM, stroke_width=f(W - 6), stroke_linecap="round",
                                stroke_linejoin="round"), transform="translate(-1.5 -2)"))
    items.append(group(path(ds[0], fill="none", stroke=WHITE, stroke_width="3.5", stroke_linecap="round",
                            stroke_linejoin="round", stroke_dasharray="12 400", opacity="0.9"),
                       transform="translate(-3 -4)"))
    svg.add(items)
    save(UI_DIR, "f%d" % n, svg)


def make_floor_mark():
    svg = new_svg(120, 100)
    svg.add(mass_rrect(10, 8, 100, 78, 22, PURPLE, sw=6, lip=8, gloss=0.3))
    cx = 60
    # Little tower: battlements, a door and a pennant.
    svg.add(path("M%s 14 V26" % f(cx + 14), stroke=OUT, stroke_width="4", fill="none"))
    svg.add(path(round_poly([(cx + 14, 13), (cx + 32, 18), (cx + 14, 24)], 2), fill=RED, stroke=OUT,
                 stroke_width="3.5", stroke_linejoin="round"))
    tower = [(cx - 22, 30), (cx - 13, 30), (cx - 13, 36), (cx - 4, 36), (cx - 4, 30), (cx + 4, 30), (cx + 4, 36),
             (cx + 13, 36), (cx + 13, 30), (cx + 22, 30), (cx + 22, 42), (cx + 17, 46), (cx + 17, 78),
             (cx - 17, 78), (cx - 17, 46), (cx - 22, 42)]
    steps = [(14, 80), (14, 70), (24, 70), (24, 60), (34, 60), (34, 50), (48, 50), (48, 80)]
    svg.add(poly(steps, fill=GOLD, stroke=OUT, stroke_width="4", stroke_linejoin="round"))
    svg.add(shaded(round_poly(tower, 2.5), CREAM, (cx, 54), sw=5, k=0.86, shade="#e4c88a"))
    svg.add(path("M%s 78 V64 A8 8 0 0 1 %s 64 V78 Z" % (f(cx - 8), f(cx + 8)), fill=OUT))
    svg.add(rect(cx - 4, 48, 8, 9, 4, fill=OUT))
    svg.add(sparkle(96, 62, 8, sw=3))
    save(UI_DIR, "floor_mark", svg)


# ---------------------------------------------------------------- dice-kind buttons

DICE_KINDS = [("btn_dice_normal", "n", PURPLE, 1), ("btn_dice_silver", "s", "#4f6a9a", 2),
              ("btn_dice_gold", "g", "#c23a3a", 3)]


def dice_kind_button(kind, base, n):
    """A dice-kind selector: 1, 2 or 3 dice above a slot for the count."""
    svg = new_svg(200, 200)
    svg.add(mass_rrect(6, 6, 188, 176, 40, base, sw=8, lip=12, gloss=0.3))
    svg.add(rect(28, 134, 144, 38, 19, fill=darker(base, 0.45), stroke=OUT, stroke_width="4"))
    if n == 1:
        svg.add(die_face(kind, 5, 62, 22, 76, sw=6))
    elif n == 2:
        svg.add(group(die_face(kind, 4, 30, 34, 66, sw=5.5), transform="rotate(-10 63 67)"))
        svg.add(group(die_face(kind, 6, 100, 28, 70, sw=5.5), transform="rotate(8 135 63)"))
    else:
        svg.add(group(die_face(kind, 3, 20, 56, 56, sw=5), transform="rotate(-12 48 84)"))
        svg.add(group(die_face(kind, 5, 124, 56, 56, sw=5), transform="rotate(12 152 84)"))
        svg.add(die_face(kind, 6, 71, 30, 58, sw=5))
    return svg


# ---------------------------------------------------------------- buttons

def make_buttons():
    # Play: big green pill with a play triangle.
    svg = new_svg(520, 200)
    b, (x, y, w, h) = pill_button(520, 200, GRASS, lip=14)
    svg.add(b)
    svg.add(icon_play(260, y + h / 2, 110, sw=9))
    svg.add(sparkle(95, 52, 13, sw=3.5), sparkle(440, 130, 9, sw=3))
    save(UI_DIR, "btn_play", svg)

    for name, size, base, icon in [
            ("btn_shop", 200, TEAL, lambda cx, cy, r: icon_chest(cx, cy + 4, r * 0.95, sw=6)),
            ("btn_rank", 200, PURPLE, lambda cx, cy, r: icon_trophy(cx, cy + 2, r * 0.95, sw=6)),
            ("btn_home", 180, SKY, lambda cx, cy, r: icon_house(cx, cy + 2, r * 0.95, sw=6)),
            ("btn_close", 110, RED, lambda cx, cy, r: icon_x(cx, cy, r * 0.95, ow=4.5)),
            ("btn_exit", 120, "#8a5fe0", lambda cx, cy, r: icon_exit(cx + 2, cy, r * 0.95, sw=4.5)),
            ("btn_sound_on", 160, TEAL, lambda cx, cy, r: icon_speaker(cx + 4, cy, r * 0.95, True, sw=5.5)),
            ("btn_sound_off", 160, "#8d86a3", lambda cx, cy, r: icon_speaker(cx + 4, cy, r * 0.95, False, sw=5.5)),
            ("btn_viberation_on", 160, "#ff8a3d", lambda cx, cy, r: icon_phone(cx, cy, r * 0.95, True, sw=5.5)),
            ("btn_viberation_off", 160, "#8d86a3", lambda cx, cy, r: icon_phone(cx, cy, r * 0.95, False, sw=5.5)),
    ]:
        svg = new_svg(size, size)
        b, (cx, cy, r) = round_button(size, base)
        svg.add(b, icon(cx, cy, r))
        save(UI_DIR, name, svg)

    # Next: label on the left 60 %, arrow on the right.
    svg = new_svg(460, 170)
    b, (x, y, w, h) = pill_button(460, 170, GRASS, lip=12)
    svg.add(b)
    acx = x + w - h / 2 - 8
    svg.add(circle(acx, y + h / 2, h / 2 - 16, fill=darker(GRASS, 0.28)))
    svg.add(icon_arrow(acx + 3, y + h / 2, 86, sw=7))
    save(UI_DIR, "btn_next", svg)

    # Continue: clapper on the left, label on the right.
    svg = new_svg(460, 170)
    b, (x, y, w, h) = pill_button(460, 170, "#ff8a3d", lip=12)
    svg.add(b)
    ccx = x + h / 2 + 10
    svg.add(circle(ccx, y + h / 2, h / 2 - 14, fill=darker("#ff8a3d", 0.25)))
    svg.add(icon_clapper(ccx, y + h / 2 + 8, 74, sw=5))
    save(UI_DIR, "btn_continue", svg)

    # Watch ad: ad tag on the left, room for "+3" on the right.
    svg = new_svg(300, 130)
    b, (x, y, w, h) = pill_button(300, 130, PURPLE, lip=10)
    svg.add(b)
    svg.add(ad_tag(x + 18, y + 20, 120, h - 46, sw=4.5))
    save(UI_DIR, "btn_watchad", svg)

    # Dice-kind selectors: 1, 2 or 3 dice above a slot for the count.
    for name, kind, base, n in DICE_KINDS:
        save(UI_DIR, name, dice_kind_button(kind, base, n))

    # Shop offers: a card with the dice, an ad tag and a label plate.
    for name, kind, base, n in [("btn_offer_silver", "s", "#4f6a9a", 2), ("btn_offer_gold", "g", "#c23a3a", 3)]:
        svg = new_svg(360, 420)
        svg.add(mass_rrect(8, 8, 344, 392, 44, base, sw=8, lip=14, gloss=0.25))
        inner = svg.radial([(0, lighter(base, 0.55)), (0.6, lighter(base, 0.2)), (1, base)], 50, 42, 60)
        svg.add(rect(28, 28, 304, 262, 30, fill=inner, stroke=darker(base, 0.35), stroke_width="4"))
        # Rays behind the dice.
        rays = []
        for i in range(12):
            a0 = math.radians(i * 30)
            a1 = math.radians(i * 30 + 13)
            rays.append(poly([(180, 160), (180 + 150 * math.cos(a0), 160 + 150 * math.sin(a0)),
                              (180 + 150 * math.cos(a1), 160 + 150 * math.sin(a1))], fill=WHITE, opacity="0.16"))
        svg.add(group(rays))
        if n == 2:
            svg.add(group(die_face(kind, 5, 50, 100, 120, sw=7), transform="rotate(-12 110 160)"))
            svg.add(group(die_face(kind, 6, 190, 86, 120, sw=7), transform="rotate(10 250 146)"))
        else:
            svg.add(group(die_face(kind, 4, 36, 128, 100, sw=6.5), transform="rotate(-14 86 178)"))
            svg.add(group(die_face(kind, 6, 224, 128, 100, sw=6.5), transform="rotate(14 274 178)"))
            svg.add(die_face(kind, 5, 126, 64, 108, sw=7))
        svg.add(sparkle(60, 70, 14, sw=3.5), sparkle(304, 250, 11, sw=3))
        svg.add(rect(36, 308, 288, 72, 36, fill=darker(base, 0.45), stroke=OUT, stroke_width="5"))
        svg.add(ad_tag(250, 16, 96, 56, sw=4.5))
        save(UI_DIR, name, svg)


# ---------------------------------------------------------------- panels

def gold_stud(cx, cy, r):
    return [circle(cx, cy, r, fill=GOLD_D, stroke=OUT, stroke_width="4"),
            circle(cx - r * 0.2, cy - r * 0.25, r * 0.55, fill=GOLD),
            circle(cx - r * 0.35, cy - r * 0.4, r * 0.22, fill="#fff0a0")]


def parchment(svg, x, y, w, h, r, frame=PURPLE, lip=16):
    """Framed parchment slab: frame with lip, parchment inside with a soft edge."""
    out = mass_rrect(x, y, w, h, r, frame, sw=10, lip=lip, gloss=0.2)
    pin = 26
    g = svg.linear([(0, "#fff8e4"), (0.7, "#fbe9bf"), (1, "#f0d69d")], 0, 0, 30, 100)
    out.append(rect(x + pin, y + pin, w - 2 * pin, h - 2 * pin, r - 14, fill=g, stroke=OUT, stroke_width="6"))
    out.append(rect(x + pin + 14, y + pin + 14, w - 2 * pin - 28, h - 2 * pin - 28, r - 24, fill="none",
                    stroke="#e2c48a", stroke_width="4", stroke_dasharray="18 12"))
    return out


def header_band(svg, cx, y, w, h, base=RED):
    """A ribbon band with folded tails, centred on cx, top at y."""
    out = []
    tail_w = h * 0.75
    for sx in (-1, 1):
        x_in = cx + sx * (w / 2 - tail_w * 0.35)
        x_out = cx + sx * (w / 2 + tail_w * 0.6)
        ty = y + h * 0.28
        pts = [(x_in, ty), (x_out, ty), (x_out - sx * tail_w * 0.35, ty + h * 0.5), (x_out, ty + h),
               (x_in, ty + h)]
        out.append(path(round_poly(pts, 6), fill=darker(base, 0.3), stroke=OUT, stroke_width="8",
                        stroke_linejoin="round"))
        fold = [(cx + sx * (w / 2 - tail_w * 0.35), ty + h), (cx + sx * (w / 2), y + h),
                (cx + sx * (w / 2), ty + h)]
        out.append(poly(fold, fill=darker(base, 0.55), stroke=OUT, stroke_width="6", stroke_linejoin="round"))
    band = svg.linear([(0, lighter(base, 0.25)), (1, darker(base, 0.12))], 0, 0, 0, 100)
    out.append(rect(cx - w / 2, y, w, h, 18, fill=band, stroke=OUT, stroke_width="8"))
    out.append(rect(cx - w / 2 + 22, y + 10, w * 0.4, 12, 6, fill=lighter(base, 0.5), opacity="0.7"))
    out.append(rect(cx - w / 2 + 12, y + h - 18, w - 24, 5, 2.5, fill=GOLD))
    out.append(rect(cx - w / 2 + 12, y + 28, w - 24, 4, 2, fill=GOLD, opacity="0.8"))
    for sx in (-1, 1):
        out += gold_stud(cx + sx * (w / 2 - 26), y + h / 2 + 4, 10)
    return out


def laurel(cx, cy, r):
    """Two leafy sprigs curving up round a centre, open at the top."""
    out = []
    for sx in (-1, 1):
        stem = []
        for i in range(7):
            ang = math.radians(105 + 108 * i / 6.0)  # from below round to the upper side
            stem.append((cx - sx * r * math.cos(ang), cy + r * math.sin(ang)))
        out.append(path(lines_d(stem), fill="none", stroke=OUT, stroke_width="10", stroke_linecap="round",
                        stroke_linejoin="round"))
        out.append(path(lines_d(stem), fill="none", stroke="#3f9a3a", stroke_width="4", stroke_linecap="round",
                        stroke_linejoin="round"))
        for i in range(1, 7):
            x, y = stem[i]
            px, py = stem[i - 1]
            tang = math.degrees(math.atan2(y - py, x - px))
            for side in (-1, 1):
                a = math.radians(tang + side * 50)
                lx, ly = x + 15 * math.cos(a), y + 15 * math.sin(a)
                out.append(ellipse(lx, ly, 20, 9, fill=GRASS if side > 0 else "#4fb548", stroke=OUT,
                                   stroke_width="4.5",
                                   transform="rotate(%s %s %s)" % (f(math.degrees(a)), f(lx), f(ly))))
    return out


def make_panels():
    # Popup: parchment in a purple frame under a red header band.
    svg = new_svg(900, 1100)
    svg.add(parchment(svg, 24, 70, 852, 1010, 64))
    for (x, y) in [(64, 112), (836, 112), (64, 1036), (836, 1036)]:
        svg.add(gold_stud(x, y, 15))
    svg.add(header_band(svg, 450, 10, 620, 150))
    svg.add(sparkle(70, 30, 16, sw=4), sparkle(836, 34, 12, col="#fff0a0", sw=3.5))
    save(UI_DIR, "popup_panel", svg)

    # List row: cream plate with a gold rank disc on the left.
    svg = new_svg(800, 90)
    svg.add(mass_rrect(6, 5, 788, 72, 30, "#fff0cf", sw=6, lip=8, lip_col="#d9b77c", gloss=0.4, shade="#f1d9a8"))
    svg.add(circle(52, 41, 27, fill=GOLD, stroke=OUT, stroke_width="5"))
    svg.add(circle(47, 36, 17, fill="#ffe07a"))
    svg.add(rect(96, 18, 3, 46, 1.5, fill="#e2c48a"))
    save(UI_DIR, "row_plate", svg)

    # Ribbons.
    for name, band, tail, sag in [("ribbon_cleared", GRASS, "#2e9a55", -18), ("ribbon_gameover", "#8d86a3",
                                                                                   "#c0393f", 16),
                                  ("ribbon_conquered", GOLD, PURPLE, -24)]:
        svg = new_svg(760, 200)
        svg.add(ribbon(svg, band, tail, sag, happy=sag < 0))
        save(UI_DIR, name, svg)

    # Top bar: dark translucent strip, scalloped gold edge.
    svg = new_svg(1440, 200)
    svg.add(rect(0, 0, 1440, 168, fill=NIGHT, fill_opacity="0.78"))
    sc = []
    step = 60
    d = "M0 166"
    for i in range(24):
        x0 = i * step
        d += " Q%s %s %s 166" % (f(x0 + step / 2), f(194), f(x0 + step))
    d += " V160 H0 Z"
    svg.add(path(d, fill=NIGHT, fill_opacity="0.78"))
    svg.add(rect(0, 158, 1440, 8, fill=GOLD_D))
    svg.add(rect(0, 158, 1440, 3, fill=GOLD))
    for i in range(25):
        x0 = i * step
        sc.append(poly([(x0, 154), (x0 + 7, 166), (x0, 178), (x0 - 7, 166)], fill=GOLD, stroke=OUT,
                       stroke_width="3", stroke_linejoin="round"))
    svg.add(sc)
    svg.add(rect(0, 0, 1440, 6, fill=WHITE, fill_opacity="0.08"))
    save(UI_DIR, "topbar", svg)

    # Dice board: wooden rails and green felt, all horizontal so it stretches.
    svg = new_svg(1080, 430)
    wood = svg.linear([(0, "#c98a4b"), (0.5, "#a8642f"), (1, "#7f4620")], 0, 0, 0, 100)
    svg.add(rect(5, 18, 1070, 406, 34, fill="#5e3418", stroke=OUT, stroke_width="8"))
    svg.add(rect(5, 5, 1070, 404, 34, fill=wood, stroke=OUT, stroke_width="8"))
    for yy, op in [(16, 0.35), (30, 0.18), (392, 0.18)]:
        svg.add(rect(40, yy, 1000, 4, 2, fill="#e8b07a", opacity=f(op)))
    for yy in (22, 36, 384, 398):
        svg.add(rect(24, yy, 1032, 2, 1, fill="#6a3a1a", opacity="0.45"))
    felt = svg.linear([(0, "#1d6a53"), (0.18, "#2a8a6c"), (1, "#23795e")], 0, 0, 0, 100)
    svg.add(rect(44, 46, 992, 330, 22, fill=felt, stroke=OUT, stroke_width="6"))
    svg.add(rect(47, 49, 986, 20, 10, fill="#124736", opacity="0.55"))
    svg.add(rect(62, 64, 956, 296, 14, fill="none", stroke="#7fd3b2", stroke_width="3",
                 stroke_dasharray="14 10", opacity="0.7"))
    svg.add(poly([(540, 4), (556, 20), (540, 36), (524, 20)], fill=GOLD, stroke=OUT, stroke_width="4",
                 stroke_linejoin="round"))
    save(UI_DIR, "dicepan", svg)

    # Roll counter plate: die on the left, number on the right.
    svg = new_svg(300, 120)
    svg.add(mass_rrect(6, 8, 288, 96, 34, "#3d2a66", sw=6, lip=8, gloss=0.2))
    svg.add(rect(108, 24, 170, 62, 24, fill=darker("#3d2a66", 0.45), stroke=OUT, stroke_width="4"))
    svg.add(group(die_face("n", 3, 22, 18, 68, sw=5.5), transform="rotate(-8 56 52)"))
    save(UI_DIR, "rollcount_panel", svg)

    # Hit-point bar: dark frame behind, red-to-orange fill in the same track.
    svg = new_svg(700, 60)
    svg.add(rect(4, 4, 692, 52, 26, fill="#3a2752", stroke=OUT, stroke_width="8"))
    svg.add(rect(13, 13, 674, 34, 17, fill="#1a0f2e"))
    svg.add(rect(20, 37, 660, 6, 3, fill="#2d1f45"))
    save(UI_DIR, "hpbar_back", svg)
    svg = new_svg(700, 60)
    g = svg.linear([(0, RED), (0.6, "#f26b3a"), (1, "#ffa13d")], 0, 0, 100, 0)
    svg.add(rect(13, 13, 674, 34, 17, fill=g))
    svg.add(rect(13, 33, 674, 14, 7, fill="#b8323c", opacity="0.55"))
    svg.add(rect(26, 16, 648, 9, 4.5, fill=WHITE, opacity="0.5"))
    svg.add(rect(34, 18, 120, 4, 2, fill=WHITE, opacity="0.8"))
    save(UI_DIR, "hpbar_fill", svg)

    # Busy spinner: dots growing round the ring.
    svg = new_svg(160, 160)
    n = 10
    for i in range(n):
        a = math.radians(-90 + i * 360.0 / n)
        t = i / (n - 1.0)
        r = 6 + 8 * t
        x, y = 80 + 58 * math.cos(a), 80 + 58 * math.sin(a)
        svg.add(circle(x, y, r, fill=mix("#b8a8e0", CREAM, t), stroke=OUT, stroke_width="4",
                       opacity=f(0.35 + 0.65 * t)))
    save(UI_DIR, "indicator", svg)

    for name, col in (("fader", "#140c22"), ("white", WHITE)):
        svg = new_svg(16, 16)
        svg.add(rect(0, 0, 16, 16, fill=col))
        save(UI_DIR, name, svg)

    make_explosion()
    make_celebration()

    svg = new_svg(120, 80)
    svg.add(ad_tag(5, 6, 110, 60, sw=5))
    save(UI_DIR, "ad_badge", svg)

    # House-ad card frame: gold frame, dark stage for the ad's own picture.
    svg = new_svg(1000, 1500)
    svg.add(mass_rrect(10, 10, 980, 1466, 60, GOLD, sw=10, lip=14, lip_col=GOLD_D, gloss=0.3, shade="#f0a626"))
    stage = svg.linear([(0, "#3d2a66"), (1, "#1e1433")], 0, 0, 0, 100)
    svg.add(rect(44, 44, 912, 1398, 36, fill=stage, stroke=OUT, stroke_width="6"))
    svg.add(rect(64, 64, 872, 1358, 24, fill="none", stroke="#6a56a0", stroke_width="3",
                 stroke_dasharray="20 14"))
    for (x, y) in [(27, 27), (973, 27), (27, 1459), (973, 1459)]:
        svg.add(gold_stud(x, y, 12))
    svg.add(ad_tag(70, 70, 140, 76, sw=5))
    save(UI_DIR, "ad_panel", svg)

    # Banner strip frame.
    svg = new_svg(1080, 160)
    g = svg.linear([(0, "#3d2a66"), (1, "#241843")], 0, 0, 0, 100)
    svg.add(rect(0, 8, 1080, 144, fill=g))
    svg.add(rect(0, 0, 1080, 12, fill=GOLD_D), rect(0, 0, 1080, 5, fill=GOLD))
    svg.add(rect(0, 148, 1080, 12, fill=GOLD_D), rect(0, 148, 1080, 4, fill=GOLD))
    svg.add(rect(0, 12, 1080, 3, fill=OUT), rect(0, 145, 1080, 3, fill=OUT))
    svg.add(ad_tag(18, 40, 96, 64, sw=4.5))
    save(UI_DIR, "ad_banner", svg)


def ribbon(svg, band, tail, sag, happy=True):
    """A banner 760x200: curved band in the middle, notched tails behind.
    sag < 0 arches up (cheerful), sag > 0 droops (sad)."""
    out = []
    cx, h = 380, 96
    y0 = 62 if happy else 34
    half = 300
    for sx in (-1, 1):
        xi = cx + sx * (half - 40)
        xo = cx + sx * (half + 70)
        ty = y0 + 28 + (6 if not happy else 0)
        tail_pts = [(xi, ty), (xo, ty + (8 if not happy else -4)), (xo - sx * 34, ty + h * 0.5),
                    (xo, ty + h + (14 if not happy else 0)), (xi, ty + h)]
        out.append(path(round_poly(tail_pts, 6), fill=tail, stroke=OUT, stroke_width="8", stroke_linejoin="round"))
        out.append(poly([(cx + sx * (half - 40), ty + h), (cx + sx * half, y0 + h + sag * 0.0 + 2),
                         (cx + sx * half, ty + h)], fill=darker(tail, 0.45), stroke=OUT, stroke_width="6",
                        stroke_linejoin="round"))
    top_c, bot_c = y0 + sag * 2, y0 + h + sag * 2
    d = "M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
        f(cx - half), f(y0), f(cx), f(top_c), f(cx + half), f(y0),
        f(cx + half), f(y0 + h), f(cx), f(bot_c), f(cx - half), f(y0 + h))
    g = svg.linear([(0, lighter(band, 0.3)), (1, darker(band, 0.1))], 0, 0, 0, 100)
    out.append(path(d, fill=g, stroke=OUT, stroke_width="8", stroke_linejoin="round"))
    trim = GOLD if happy else "#5e5870"
    for off in (12, h - 12):
        dd = "M%s %s Q%s %s %s %s" % (f(cx - half + 14), f(y0 + off), f(cx), f(y0 + off + sag * 2),
                                       f(cx + half - 14), f(y0 + off))
        out.append(path(dd, fill="none", stroke=trim, stroke_width="6", stroke_linecap="round"))
    hl = "M%s %s Q%s %s %s %s" % (f(cx - half + 40), f(y0 + 26), f(cx - 80), f(y0 + 26 + sag * 1.3),
                                   f(cx - 20), f(y0 + 26 + sag * 1.9))
    out.append(path(hl, fill="none", stroke=WHITE, stroke_width="7", stroke_linecap="round", opacity="0.45"))
    if happy:
        for (x, y, r) in [(cx, 26, 21), (cx - 120, 36, 14), (cx + 120, 36, 14)]:
            out.append(path(round_poly(star_pts(x, y, r, r * 0.45), 2), fill=GOLD, stroke=OUT,
                            stroke_width="5", stroke_linejoin="round"))
        out.append(sparkle(cx - 240, 30, 12, sw=3.5))
        out.append(sparkle(cx + 245, 34, 10, sw=3))
    else:
        # Cracks and a couple of falling tears of ink.
        for (x, y) in [(cx - 200, y0 + 30), (cx + 190, y0 + 40)]:
            out.append(polyline([(x, y), (x + 10, y + 14), (x + 2, y + 24), (x + 12, y + 40)], fill="none",
                                stroke=darker(band, 0.45), stroke_width="4", stroke_linecap="round",
                                stroke_linejoin="round"))
        for (x, y) in [(cx - 110, y0 + h + sag * 1.6 + 18), (cx + 140, y0 + h + sag * 1.4 + 24)]:
            out.append(path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                f(x), f(y - 12), f(x + 9), f(y + 2), f(x), f(y + 6), f(x - 9), f(y + 2), f(x), f(y - 12)),
                fill=SKY, stroke=OUT, stroke_width="3.5"))
    return out


def make_explosion():
    svg = new_svg(256, 256)
    c = 128
    outer = []
    import random
    rnd = random.Random(7)
    n = 12
    for i in range(n * 2):
        a = math.radians(-90 + i * 180.0 / n)
        rr = (rnd.uniform(104, 120) if i % 2 == 0 else rnd.uniform(62, 72))
        outer.append((c + rr * math.cos(a), c + rr * math.sin(a)))
    svg.add(path(round_poly(outer, 5), fill="#ff8a3d", stroke=OUT, stroke_width="8", stroke_linejoin="round"))
    mid = [(c + (p[0] - c) * 0.74, c + (p[1] - c) * 0.74 - 3) for p in outer]
    svg.add(path(round_poly(mid, 4), fill=GOLD))
    core = star_pts(c - 3, c - 5, 54, 30, 8, -70)
    svg.add(path(round_poly(core, 6), fill="#fff0a0"))
    svg.add(circle(c - 10, c - 12, 24, fill=WHITE))
    for (x, y, r) in [(28, 40, 12), (224, 52, 10), (232, 200, 13), (40, 214, 9), (128, 14, 8), (14, 132, 7)]:
        svg.add(sparkle(x, y, r, sw=3))
    for (x, y, r) in [(62, 26, 5), (200, 234, 6), (246, 126, 5), (90, 240, 4)]:
        svg.add(circle(x, y, r, fill=GOLD, stroke=OUT, stroke_width="3"))
    save(UI_DIR, "fx_explosion", svg)


def make_celebration():
    """The small pieces of the hit and cleared-floor effects. Those the game tints are white."""
    # A round pip: the interstitial's countdown ring.
    svg = new_svg(48, 48)
    svg.add(circle(24, 24, 19, fill=WHITE, stroke=OUT, stroke_width="5"))
    save(UI_DIR, "fx_dot", svg)
    # A confetti strip, tinted per piece; a darker fold down the middle reads as paper.
    svg = new_svg(28, 44)
    svg.add(rect(2, 2, 24, 40, 5, fill=WHITE))
    svg.add(rect(2, 24, 24, 18, 5, fill="#d8d8d8"))
    save(UI_DIR, "fx_confetti", svg)
    # A gold star, for the conquest's shower and the six's flourish.
    svg = new_svg(96, 96)
    svg.add(path(round_poly(star_pts(48, 52, 42, 19, 5, -90), 4), fill=GOLD, stroke=OUT, stroke_width="6",
                 stroke_linejoin="round"))
    svg.add(path(round_poly(star_pts(44, 46, 20, 9, 5, -90), 2), fill="#fff0a0"))
    save(UI_DIR, "fx_star", svg)
    # A ring of rays behind a die that shows six.
    svg = new_svg(256, 256)
    c = 128
    for i in range(16):
        a0 = math.radians(i * 22.5 - 5)
        a1 = math.radians(i * 22.5 + 5)
        pts = [(c + 54 * math.cos(a0), c + 54 * math.sin(a0)), (c + 124 * math.cos((a0 + a1) / 2),
               c + 124 * math.sin((a0 + a1) / 2)), (c + 54 * math.cos(a1), c + 54 * math.sin(a1))]
        svg.add(poly(pts, fill=GOLD if i % 2 == 0 else "#fff0a0", opacity="0.9"))
    svg.add(circle(c, c, 62, fill="#fff0a0", opacity="0.55"))
    save(UI_DIR, "fx_burst", svg)
    # The hit-point bar's "recent damage" part: a pale fill in the same track as the red one.
    svg = new_svg(700, 60)
    g = svg.linear([(0, "#fff4d6"), (1, "#ffe08a")], 0, 0, 100, 0)
    svg.add(rect(13, 13, 674, 34, 17, fill=g))
    save(UI_DIR, "hpbar_trail", svg)


# ---------------------------------------------------------------- play-screen cues

def make_play_cues():
    """What the play screen shows about itself: the new player's pointing hand, the pan's
    glow when a roll waits long for its tap, the frame of the chosen dice kind, the greyed
    dice kinds with an empty stock and the boss floor's tag."""
    skin, skin_d = "#ffd9b0", "#e9b27e"
    # A hand pointing down, its fingertip at the bottom middle, with two tap arcs under it.
    svg = new_svg(160, 230)
    svg.add(rect(42, 6, 92, 34, 10, fill=PURPLE, stroke=OUT, stroke_width="6"))
    svg.add(rect(50, 12, 50, 8, 4, fill=lighter(PURPLE, 0.4), opacity="0.7"))
    svg.add(rect(34, 34, 108, 86, 34, fill=skin, stroke=OUT, stroke_width="6"))
    for x in (86, 108):
        svg.add(rect(x, 86, 26, 46, 13, fill=skin_d, stroke=OUT, stroke_width="5"))
    svg.add(ellipse(36, 76, 16, 26, fill=skin, stroke=OUT, stroke_width="5", transform="rotate(-20 36 76)"))
    svg.add(rect(54, 70, 34, 122, 17, fill=skin, stroke=OUT, stroke_width="6"))
    svg.add(rect(62, 80, 8, 76, 4, fill=WHITE, opacity="0.55"))
    svg.add(path("M60 172 Q71 178 82 172", fill="none", stroke=skin_d, stroke_width="4", stroke_linecap="round"))
    for r, op in ((18, "1"), (30, "0.6")):
        svg.add(path(arc_d(71, 190, r, 25, 155), fill="none", stroke=CREAM, stroke_width="6", stroke_linecap="round",
                     opacity=op))
    save(UI_DIR, "hint_hand", svg)

    # The pan's glow: gold light round the felt of the dice board (same picture size, so it
    # lies on the board however wide the board is stretched).
    svg = new_svg(1080, 430)
    for inset, w, op in ((2, 14, 0.35), (10, 12, 0.55), (20, 10, 0.8)):
        svg.add(rect(44 - inset, 46 - inset, 992 + 2 * inset, 330 + 2 * inset, 22 + inset, fill="none",
                     stroke=GOLD, stroke_width=f(w), opacity=f(op)))
    svg.add(rect(44, 46, 992, 330, 22, fill="none", stroke="#fff0a0", stroke_width="8"))
    for inset, op in ((10, 0.45), (22, 0.25), (36, 0.12)):
        svg.add(rect(44 + inset, 46 + inset, 992 - 2 * inset, 330 - 2 * inset, max(4, 22 - inset), fill="none",
                     stroke="#fff0a0", stroke_width="12", opacity=f(op)))
    save(UI_DIR, "dicepan_glow", svg)

    # The chosen dice kind: a lit gold frame just outside the button.
    svg = new_svg(200, 200)
    svg.add(rect(2, 2, 196, 196, 54, fill=GOLD, opacity="0.35"))
    svg.add(rect(10, 10, 180, 180, 48, fill=GOLD, stroke=OUT, stroke_width="6"))
    svg.add(rect(18, 16, 100, 10, 5, fill="#fff0a0", opacity="0.9"))
    svg.add(rect(24, 24, 152, 152, 38, fill=GOLD_D, stroke=OUT, stroke_width="4"))
    save(UI_DIR, "dice_kind_frame", svg)

    # Dice kinds with nothing in stock: the same button under a grey wash.
    for name, kind, base, n in DICE_KINDS[1:]:
        svg = dice_kind_button(kind, "#6d6784", n)
        svg.add(rect(6, 6, 188, 188, 40, fill="#3c3652", opacity="0.55"))
        save(UI_DIR, name + "_empty", svg)

    # The boss floor's tag beside the floor number: a red plate with little horns, room for
    # its word.
    svg = new_svg(200, 100)
    for sx in (-1, 1):
        cx = 100 + sx * 62
        horn = [(cx - 14 * sx, 30), (cx + 18 * sx, 4), (cx + 8 * sx, 34)]
        svg.add(path(round_poly(horn, 3), fill=CREAM, stroke=OUT, stroke_width="5", stroke_linejoin="round"))
    svg.add(mass_rrect(6, 22, 188, 62, 31, RED, sw=6, lip=8, gloss=0.3))
    save(UI_DIR, "boss_tag", svg)


# ---------------------------------------------------------------- title

def make_title():
    svg = new_svg(920, 380)
    stone, stone_d = "#c3b4ea", "#9784c9"
    # Castle skyline behind the plate: two turrets and a tall spire.
    for tx in (258, 662):
        bat = [(tx - 40, 58), (tx - 26, 58), (tx - 26, 68), (tx - 13, 68), (tx - 13, 58), (tx + 13, 58),
               (tx + 13, 68), (tx + 26, 68), (tx + 26, 58), (tx + 40, 58), (tx + 40, 80), (tx + 34, 84),
               (tx + 34, 140), (tx - 34, 140), (tx - 34, 84), (tx - 40, 80)]
        svg.add(shaded(round_poly(bat, 3), stone, (tx, 100), sw=8, k=0.9, shade=stone_d))
        svg.add(path("M%s 118 V104 A9 9 0 0 1 %s 104 V118 Z" % (f(tx - 9), f(tx + 9)), fill=OUT))
    body = [(420, 52), (500, 52), (506, 140), (414, 140)]
    svg.add(shaded(round_poly(body, 4), stone, (460, 100), sw=8, k=0.9, shade=stone_d))
    svg.add(path("M449 100 V80 A11 11 0 0 1 471 80 V100 Z", fill=GOLD, stroke=OUT, stroke_width="5"))
    svg.add(rect(458, 70, 4, 30, fill=OUT, opacity="0.5"))
    svg.add(path("M460 16 V4", stroke=OUT, stroke_width="5", fill="none", stroke_linecap="round"))
    svg.add(path(round_poly([(460, 2), (490, 9), (460, 17)], 2), fill=GOLD, stroke=OUT, stroke_width="4",
                 stroke_linejoin="round"))
    roof = [(404, 60), (460, 12), (516, 60)]
    svg.add(shaded(round_poly(roof, 5), RED, (460, 44), sw=8, k=0.8, shade="#b8323c"))
    svg.add(rect(404, 54, 112, 12, 6, fill="#b8323c", stroke=OUT, stroke_width="6"))

    # The plate: gold frame, deep purple band for the title label.
    svg.add(mass_rrect(56, 108, 808, 226, 56, GOLD, sw=10, lip=16, lip_col=GOLD_D, gloss=0.35, shade="#f0a626"))
    band = svg.linear([(0, "#6a43c4"), (0.55, "#4b2f8f"), (1, "#3a2370")], 0, 0, 0, 100)
    svg.add(rect(96, 130, 728, 180, 36, fill=band, stroke=OUT, stroke_width="7"))
    svg.add(rect(122, 142, 420, 16, 8, fill="#8a64e0", opacity="0.55"))
    for (x, y) in [(78, 128), (842, 128), (78, 312), (842, 312)]:
        svg.add(gold_stud(x, y, 11))
    # A gem under the band and a studded centre on the top edge.
    svg.add(poly([(460, 312), (486, 334), (460, 358), (434, 334)], fill=TEAL, stroke=OUT, stroke_width="6",
                 stroke_linejoin="round"))
    svg.add(poly([(460, 320), (474, 333), (460, 334), (446, 333)], fill="#a6f0e6"))
    for sx in (-1, 1):
        svg.add(gold_stud(460 + sx * 56, 336, 9), gold_stud(460 + sx * 100, 336, 7))
    # Dice thrown at either end.
    svg.add(group(die_face("n", 5, 10, 236, 96, sw=7), transform="rotate(-16 58 284)"))
    svg.add(group(die_face("g", 6, 814, 232, 96, sw=7), transform="rotate(14 862 280)"))
    svg.add(sparkle(140, 70, 15, sw=4), sparkle(800, 62, 18, sw=4), sparkle(880, 180, 10, col="#fff0a0", sw=3),
            sparkle(350, 30, 10, col="#fff0a0", sw=3), sparkle(580, 28, 12, sw=3.5))
    save(UI_DIR, "title_logo", svg)

    # Three dice flung up together.
    svg = new_svg(420, 300)
    specs = [("n", 106, 204, 46, 0, 0.0), ("s", 214, 90, 42, 2, 25.0), ("g", 328, 192, 48, 3, 50.0)]
    for kind, cx, cy, half, k, ph in specs:
        for j, (dy, ln) in enumerate([(-26, 50), (6, 70), (34, 44)]):
            x1 = cx - half * 1.25
            y1 = cy + dy * half / 50.0
            d = "M%s %s L%s %s" % (f(x1), f(y1), f(x1 - ln * half / 50.0), f(y1 + ln * 0.32))
            svg.add(ostroke(d, 7 - j, WHITE, ow=3.5))
    for kind, cx, cy, half, k, ph in specs:
        svg.add(draw_cube(kind, Cube(tumble_matrix(k, ph), cx, cy, half), sw=8))
    svg.add(sparkle(60, 60, 14, sw=3.5), sparkle(370, 50, 16, sw=4), sparkle(214, 250, 11, col="#fff0a0", sw=3))
    save(UI_DIR, "title_dice", svg)


# ---------------------------------------------------------------- home progress

def make_home_progress():
    """The home screen's place in the tower: a plaque for the floor line, a small tower whose
    slot fills as floors are cleared, the marker that points at the floor being played, and the
    crown the title wears once the top floor has fallen."""
    # Plaque: a deep purple band in a thin gold rim, like the title's; the label sits on the
    # right, the little tower on the left.
    svg = new_svg(640, 130)
    svg.add(rect(6, 14, 628, 108, 40, fill=GOLD_D, stroke=OUT, stroke_width="6"))
    svg.add(rect(6, 6, 628, 108, 40, fill=GOLD, stroke=OUT, stroke_width="6"))
    band = svg.linear([(0, "#5a39ad"), (0.6, "#3f2780"), (1, "#321e66")], 0, 0, 0, 100)
    svg.add(rect(20, 18, 600, 84, 30, fill=band, stroke=OUT, stroke_width="5"))
    svg.add(rect(40, 24, 260, 10, 5, fill="#8a64e0", opacity="0.5"))
    for x in (30, 610):
        svg.add(gold_stud(x, 60, 7))
    save(UI_DIR, "progress_plaque", svg)

    # Tower: stone body with battlements and a roof, a dark slot up its middle. The slot runs
    # from y 34 to 112 of 120, 16 wide, centred.
    stone, stone_d = "#c3b4ea", "#9784c9"
    svg = new_svg(72, 124)
    body = [(12, 30), (60, 30), (62, 118), (10, 118)]
    svg.add(shaded(round_poly(body, 4), stone, (36, 74), sw=5, k=0.92, shade=stone_d))
    bat = [(8, 16), (18, 16), (18, 22), (31, 22), (31, 16), (41, 16), (41, 22), (54, 22), (54, 16), (64, 16),
           (64, 32), (8, 32)]
    svg.add(shaded(round_poly(bat, 2), stone, (36, 24), sw=5, k=0.9, shade=stone_d))
    svg.add(path(round_poly([(24, 14), (36, 2), (48, 14)], 2), fill=RED, stroke=OUT, stroke_width="4",
                 stroke_linejoin="round"))
    svg.add(rect(27, 34, 18, 82, 9, fill="#1a0f2e", stroke=OUT, stroke_width="4"))
    for y in (50, 66, 82, 98):
        svg.add(rect(29, y, 14, 2, 1, fill="#3a2752"))
    save(UI_DIR, "tower_gauge", svg)

    # Its fill, drawn lying down: the game turns it upright, so the left end is the bottom.
    svg = new_svg(80, 14)
    g = svg.linear([(0, GOLD_D), (0.7, GOLD), (1, "#fff0a0")], 0, 0, 100, 0)
    svg.add(rect(0, 0, 80, 14, 7, fill=g))
    svg.add(rect(2, 2, 76, 4, 2, fill=WHITE, opacity="0.45"))
    save(UI_DIR, "tower_gauge_fill", svg)

    # Marker: a red pennant on a short pole, pointing left at the slot.
    svg = new_svg(56, 44)
    svg.add(path(round_poly([(50, 8), (14, 22), (50, 36)], 3), fill=RED, stroke=OUT, stroke_width="4",
                 stroke_linejoin="round"))
    svg.add(path(round_poly([(46, 13), (24, 21), (46, 24)], 2), fill=lighter(RED, 0.4)))
    svg.add(circle(10, 22, 7, fill=GOLD, stroke=OUT, stroke_width="4"))
    save(UI_DIR, "tower_marker", svg)

    # Crown: five points with gems on a jewelled band, tilted by the template.
    svg = new_svg(220, 170)
    pts = [(22, 140), (12, 40), (64, 92), (110, 18), (156, 92), (208, 40), (198, 140)]
    svg.add(path(round_poly([(x, y + 8) for x, y in pts], 6), fill=GOLD_D, stroke=OUT, stroke_width="7",
                 stroke_linejoin="round"))
    svg.add(shaded(round_poly(pts, 6), GOLD, (110, 90), sw=7, k=0.9, shade="#f0a626"))
    svg.add(path(round_poly([(34, 124), (30, 66), (64, 104), (104, 44), (100, 124)], 4), fill="#fff0a0",
                 opacity="0.6"))
    svg.add(rect(18, 122, 184, 30, 12, fill=GOLD_D, stroke=OUT, stroke_width="6"))
    svg.add(rect(24, 126, 120, 8, 4, fill="#fff0a0", opacity="0.7"))
    for x, col in ((56, TEAL), (110, RED), (164, TEAL)):
        svg.add(circle(x, 138, 9, fill=col, stroke=OUT, stroke_width="4"))
    for x, y in ((12, 40), (110, 18), (208, 40)):
        svg.add(circle(x, y, 11, fill=RED, stroke=OUT, stroke_width="5"))
        svg.add(circle(x - 3, y - 3, 4, fill=lighter(RED, 0.6)))
    svg.add(sparkle(176, 14, 12, sw=3.5), sparkle(40, 10, 8, col="#fff0a0", sw=3))
    save(UI_DIR, "home_crown", svg)


# ---------------------------------------------------------------- leaderboard screen

def make_leaderboard_art():
    """The local leaderboard screen's slab and its list rows. The slab is tall: every word
    on it is set at the readable size, and each row carries its floor over its date."""
    h = 1560
    svg = new_svg(900, h)
    svg.add(parchment(svg, 24, 200, 852, h - 220, 64))
    for (x, y) in [(64, 242), (836, 242), (64, h - 64), (836, h - 64)]:
        svg.add(gold_stud(x, y, 15))
    svg.add(laurel(450, 124, 150))
    svg.add(icon_trophy(450, 112, 150, sw=8))
    svg.add(header_band(svg, 450, 210, 640, 140, base=PURPLE))
    svg.add(sparkle(250, 50, 16, sw=4), sparkle(660, 40, 12, col="#fff0a0", sw=3.5))
    save(UI_DIR, "lb_panel", svg)

    # Two-line row: cream plate, the gold rank disc on the left, a rule right of it.
    svg = new_svg(760, 150)
    svg.add(mass_rrect(6, 5, 748, 130, 40, "#fff0cf", sw=6, lip=10, lip_col="#d9b77c", gloss=0.4,
                       shade="#f1d9a8"))
    svg.add(circle(62, 70, 36, fill=GOLD, stroke=OUT, stroke_width="5"))
    svg.add(circle(55, 62, 22, fill="#ffe07a"))
    svg.add(rect(118, 22, 3, 96, 1.5, fill="#e2c48a"))
    save(UI_DIR, "lb_row", svg)


def icon_gear(cx, cy, s, sw=6.0):
    """A cog of eight rounded teeth round a hole."""
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = math.radians(i * 360.0 / (teeth * 4) - 90 + 360.0 / (teeth * 8))
        r = 0.62 if (i % 4) in (1, 2) else 0.46
        pts.append((cx + r * s * math.cos(a), cy + r * s * math.sin(a)))
    out = shaded(round_poly(pts, 0.05 * s), CREAM, (cx, cy), sw=sw, k=0.88, shade="#e8cf95")
    out.append(circle(cx, cy, 0.2 * s, fill=darker(PURPLE, 0.2), stroke=OUT, stroke_width=f(sw)))
    return out


def icon_sign(cx, cy, s, plus, ow=5.0):
    a = 0.34 * s
    d = "M%s %s L%s %s" % (f(cx - a), f(cy), f(cx + a), f(cy))
    if plus:
        d += " M%s %s L%s %s" % (f(cx), f(cy - a), f(cx), f(cy + a))
    return ostroke(d, 0.2 * s, CREAM, ow=ow)


def make_settings_art():
    # The gear that opens the settings, on the home screen and the play screen's top bar.
    svg = new_svg(160, 160)
    b, (cx, cy, r) = round_button(160, "#8a5fe0")
    svg.add(b, icon_gear(cx, cy, r * 0.95, sw=5.5))
    save(UI_DIR, "btn_settings", svg)

    # Steps of a volume and of the language list.
    for name, base, icon in [
            ("btn_step_minus", TEAL, lambda cx, cy, r: icon_sign(cx, cy, r, False)),
            ("btn_step_plus", TEAL, lambda cx, cy, r: icon_sign(cx, cy, r, True)),
            ("btn_step_back", PURPLE, lambda cx, cy, r: icon_arrow(cx - 2, cy, r * 0.95, sw=5, flip=True)),
            ("btn_step_forward", PURPLE, lambda cx, cy, r: icon_arrow(cx + 2, cy, r * 0.95, sw=5)),
    ]:
        svg = new_svg(130, 130)
        b, (cx, cy, r) = round_button(130, base)
        svg.add(b, icon(cx, cy, r))
        save(UI_DIR, name, svg)

    # The panel: the popup's parchment, tall enough for every row.
    svg = new_svg(900, 1600)
    svg.add(parchment(svg, 24, 70, 852, 1510, 64))
    for (x, y) in [(64, 112), (836, 112), (64, 1536), (836, 1536)]:
        svg.add(gold_stud(x, y, 15))
    svg.add(header_band(svg, 450, 10, 620, 150, base=PURPLE))
    svg.add(sparkle(70, 30, 16, sw=4), sparkle(836, 34, 12, col="#fff0a0", sw=3.5))
    save(UI_DIR, "settings_panel", svg)

    # A row that is one big switch: a cream plate.
    svg = new_svg(800, 130)
    svg.add(mass_rrect(6, 5, 788, 112, 40, "#fff0cf", sw=6, lip=8, lip_col="#d9b77c", gloss=0.4, shade="#f1d9a8"))
    save(UI_DIR, "settings_row", svg)

    # On and off: a knob on a green or a grey track.
    for name, base, right in [("switch_on", GRASS, True), ("switch_off", "#8d86a3", False)]:
        svg = new_svg(160, 96)
        svg.add(rect(6, 14, 148, 70, 35, fill=darker(base, 0.4), stroke=OUT, stroke_width="6"))
        svg.add(rect(6, 8, 148, 70, 35, fill=base, stroke=OUT, stroke_width="6"))
        kx = 119 if right else 41
        svg.add(mass_circle(kx, 43, 31, CREAM, sw=6, lip=5, lip_col="#d8b878", gloss=0.5))
        save(UI_DIR, name, svg)

    # A volume: the track, its gold fill and the knob that is dragged.
    svg = new_svg(500, 48)
    svg.add(rect(4, 4, 492, 40, 20, fill=darker(PURPLE, 0.45), stroke=OUT, stroke_width="6"))
    svg.add(rect(12, 10, 476, 10, 5, fill=NIGHT, opacity="0.45"))
    save(UI_DIR, "slider_track", svg)
    svg = new_svg(500, 48)
    svg.add(rect(4, 4, 492, 40, 20, fill=GOLD, stroke=OUT, stroke_width="6"))
    svg.add(rect(14, 10, 472, 10, 5, fill="#fff0a0", opacity="0.8"))
    save(UI_DIR, "slider_fill", svg)
    svg = new_svg(100, 106)
    svg.add(mass_circle(50, 48, 42, CREAM, sw=7, lip=8, lip_col="#d8b878", gloss=0.6))
    svg.add(circle(50, 48, 14, fill=GOLD, stroke=OUT, stroke_width="4"))
    save(UI_DIR, "slider_knob", svg)


def make_ui():
    for n in range(10):
        make_digit(n)
    make_floor_mark()
    make_buttons()
    make_panels()
    make_title()
    make_home_progress()
    make_play_cues()
    make_leaderboard_art()
    make_settings_art()


def make_play_atlas():
    """The play screen's top bar with room above it for a notch: one piece, so no seam. A
    night band the full width, a gold rule with diamond studs every 60 pixels, and a
    scalloped hem under the rule."""
    notch, width, step = 130, 1440, 60
    svg = new_svg(width, 330)
    svg.add(rect(0, 0, width, notch + 168, fill=NIGHT, fill_opacity="0.78"))
    svg.add(rect(0, 0, width, 6, fill=WHITE, fill_opacity="0.08"))
    hem = "M0 166 " + " ".join("Q%d 194 %d 166" % (x + step // 2, x + step) for x in range(0, width, step))
    bar = [path(hem + " V160 H0 Z", fill=NIGHT, fill_opacity="0.78"),
           rect(0, 158, width, 8, fill=GOLD_D),
           rect(0, 158, width, 3, fill=GOLD)]
    for x in range(0, width + 1, step):
        bar.append(poly([(x, 154), (x + 7, 166), (x, 178), (x - 7, 166)], fill=GOLD, stroke=OUT, stroke_width="3",
                        stroke_linejoin="round"))
    svg.add(group("\n".join([""] + bar + [""]), transform="translate(0 %d)" % notch))
    save(PLAY_DIR, "topbar_tall", svg)


def make_icon():
    """The application icon: a gold die tumbling out of a night-purple tile.
    The desktop shows it from 16 pixels up, so it is one bold shape with a
    thick outline and no fine detail; the build rasterises it to PNGs."""
    svg = new_svg(256, 256)
    tile = svg.linear([(0, "#7a4fd6"), (0.6, "#4b2f8f"), (1, NIGHT)], 0, 0, 40, 100)
    svg.add(rect(8, 8, 240, 240, 52, fill=tile, stroke=OUT, stroke_width="8"))
    svg.add(rect(30, 22, 150, 18, 9, fill="#a486f0", opacity="0.5"))
    svg.add(group(die_face("g", 5, 56, 50, 144, sw=10, lip=14), transform="rotate(-12 128 130)"))
    svg.add(sparkle(206, 58, 22, sw=5), sparkle(54, 206, 14, col="#fff0a0", sw=4))
    save(ICON_DIR, "brimvault", svg)


# ---------------------------------------------------------------- main

def main(argv):
    args = argv[1:]
    if args[:1] == ["--out"]:
        if len(args) < 2:
            sys.exit("ui_art.py: --out needs the asset folder to write into")
        write_into(args[1])
        args = args[2:]
    which = set(args)
    if not which or "dice" in which:
        make_dice()
    if not which or "ui" in which:
        make_ui()
    if not which or "play" in which:
        make_play_atlas()
    if not which or "icon" in which:
        make_icon()
    for atlas, name, w, h in WRITTEN:
        print("%s/%s %dx%d" % (atlas, name, w, h))


if __name__ == "__main__":
    main(sys.argv)
