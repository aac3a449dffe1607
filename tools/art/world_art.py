#!/usr/bin/env python3
"""Writes the tower's seven backgrounds and the fourteen monsters as SVG.

The game rasterises SVG with nanosvg (through SDL_image), so everything here
sticks to what that parser reads: plain shapes and paths, inline attributes,
hex colours, linear/radial gradients in <defs>, group transforms. No text,
filters, masks or clip paths.

Run from the repository root: python3 tools/art/world_art.py
"""

import math
import os
import random
import sys

OUT = "#2a1b3d"
CREAM = "#fff4d6"
GOLD = "#ffc533"
GOLD_D = "#e0921a"
RED = "#e8464f"
TEAL = "#2fc4b2"
PURPLE = "#7a4fd6"
SKY = "#6ec8ff"
GRASS = "#6fd35a"
WHITE = "#ffffff"

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RES = os.path.join(ROOT, "assets", "Resources")


# ---------------------------------------------------------------- colours

def hex2rgb(c):
    c = c.lstrip("#")
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def rgb2hex(r):
    return "#" + "".join("%02x" % max(0, min(255, int(round(v)))) for v in r)


def mix(a, b, t):
    ra, rb = hex2rgb(a), hex2rgb(b)
    return rgb2hex([ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def lighter(c, t=0.35):
    return mix(c, WHITE, t)


def darker(c, t=0.25):
    return mix(c, "#1a0f2e", t)


def f(v):
    """Short number formatting keeps the files small."""
    s = "%.1f" % v
    if s.endswith(".0"):
        s = s[:-2]
    if s == "-0":
        s = "0"
    return s


# ---------------------------------------------------------------- geometry

def smooth_path(pts, closed=False, tension=1.0):
    """Catmull-Rom through the points, written as cubic Beziers."""
    n = len(pts)
    if n < 2:
        return ""
    d = ["M%s %s" % (f(pts[0][0]), f(pts[0][1]))]
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[i]
        p1 = pts[i % n]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 6, p1[1] + (p2[1] - p0[1]) * tension / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 6, p2[1] - (p3[1] - p1[1]) * tension / 6)
        d.append("C%s %s %s %s %s %s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1])))
    if closed:
        d.append("Z")
    return " ".join(d)


def poly_path(pts, closed=True):
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in pts)
    return d + (" Z" if closed else "")


def ellipse_pts(cx, cy, rx, ry, n=48, a0=0.0, a1=2 * math.pi):
    return [(cx + rx * math.cos(a0 + (a1 - a0) * i / n), cy + ry * math.sin(a0 + (a1 - a0) * i / n))
            for i in range(n + 1)]


def crescent(cx, cy, rx, ry, dx, dy, n=40):
    """Part of an ellipse left over when the same ellipse, moved by (dx, dy),
    is cut away. Moving it up-left leaves a lower-right shade and vice versa."""
    pts = []
    # sample the outer ellipse where it lies outside the moved one
    for i in range(n * 4):
        a = 2 * math.pi * i / (n * 4)
        x, y = cx + rx * math.cos(a), cy + ry * math.sin(a)
        u, v = (x - cx - dx) / rx, (y - cy - dy) / ry
        if u * u + v * v > 1.0:
            pts.append((a, x, y))
    if not pts:
        return ""
    # order the outside arc so it is contiguous
    angles = [p[0] for p in pts]
    gaps = [(angles[(i + 1) % len(angles)] - angles[i]) % (2 * math.pi) for i in range(len(angles))]
    start = (gaps.index(max(gaps)) + 1) % len(pts)
    arc = pts[start:] + pts[:start]
    outer = [(p[1], p[2]) for p in arc]
    # return along the moved ellipse, inside the outer one
    (xa, ya), (xb, yb) = outer[0], outer[-1]
    ang_a = math.atan2((ya - cy - dy) / ry, (xa - cx - dx) / rx)
    ang_b = math.atan2((yb - cy - dy) / ry, (xb - cx - dx) / rx)
    inner = []
    # walk from b to a the short way that stays inside the outer ellipse
    for sgn in (1, -1):
        da = (ang_a - ang_b) % (2 * math.pi) if sgn > 0 else -((ang_b - ang_a) % (2 * math.pi))
        mid = ang_b + da / 2
        mx, my = cx + dx + rx * math.cos(mid), cy + dy + ry * math.sin(mid)
        if ((mx - cx) / rx) ** 2 + ((my - cy) / ry) ** 2 <= 1.0:
            for i in range(1, n):
                a = ang_b + da * i / n
                inner.append((cx + dx + rx * math.cos(a), cy + dy + ry * math.sin(a)))
            break
    return poly_path(outer + inner)


def star_pts(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rot_pt(x, y, cx, cy, deg):
    a = math.radians(deg)
    dx, dy = x - cx, y - cy
    return (cx + dx * math.cos(a) - dy * math.sin(a), cy + dx * math.sin(a) + dy * math.cos(a))


# ---------------------------------------------------------------- document

class Svg:
    def __init__(self, w, h, vw=None, vh=None, comment=""):
        self.w, self.h = w, h
        self.vw, self.vh = (vw or w), (vh or h)
        self.comment = comment
        self.defs = []
        self.body = []
        self.tint = None          # (colour, amount) applied to every colour
        self.gid = 0

    # colour pipeline: the struck look is the idle look washed towards a flash
    def c(self, col):
        if col is None or col == "none" or col.startswith("url("):
            return col or "none"
        if self.tint:
            tc, t = self.tint
            if col.lower() == OUT:
                return mix(col, "#6a1020", 0.35)
            return mix(col, tc, t)
        return col

    def raw(self, s):
        self.body.append(s)

    def _style(self, fill, stroke, sw, op, extra):
        a = ['fill="%s"' % self.c(fill)]
        if stroke:
            a.append('stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"'
                     % (self.c(stroke), f(sw)))
        if op is not None and op < 1:
            a.append('opacity="%s"' % ("%.2f" % op))
        if extra:
            a.append(extra)
        return " ".join(a)

    def path(self, d, fill="none", stroke=None, sw=8, op=None, extra=""):
        if d:
            self.body.append('<path d="%s" %s/>' % (d, self._style(fill, stroke, sw, op, extra)))

    def ellipse(self, cx, cy, rx, ry, fill="none", stroke=None, sw=8, op=None, extra=""):
        self.body.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>'
                         % (f(cx), f(cy), f(rx), f(ry), self._style(fill, stroke, sw, op, extra)))

    def circle(self, cx, cy, r, fill="none", stroke=None, sw=8, op=None, extra=""):
        self.body.append('<circle cx="%s" cy="%s" r="%s" %s/>'
                         % (f(cx), f(cy), f(r), self._style(fill, stroke, sw, op, extra)))

    def rect(self, x, y, w, h, rx=0, fill="none", stroke=None, sw=8, op=None, extra=""):
        r = ' rx="%s"' % f(rx) if rx else ""
        self.body.append('<rect x="%s" y="%s" width="%s" height="%s"%s %s/>'
                         % (f(x), f(y), f(w), f(h), r, self._style(fill, stroke, sw, op, extra)))

    def poly(self, pts, fill="none", stroke=None, sw=8, op=None, extra=""):
        self.path(poly_path(pts), fill, stroke, sw, op, extra)

    def line(self, x1, y1, x2, y2, stroke=OUT, sw=8, op=None):
        self.path("M%s %s L%s %s" % (f(x1), f(y1), f(x2), f(y2)), "none", stroke, sw, op)

    def open(self, transform="", op=None):
        a = []
        if transform:
            a.append('transform="%s"' % transform)
        if op is not None and op < 1:
            a.append('opacity="%.2f"' % op)
        self.body.append("<g %s>" % " ".join(a))

    def close(self):
        self.body.append("</g>")

    def lin(self, x1, y1, x2, y2, stops):
        self.gid += 1
        gid = "g%d" % self.gid
        s = "".join('<stop offset="%s" stop-color="%s"%s/>'
                    % (f(o), self.c(col), (' stop-opacity="%.2f"' % so) if so < 1 else "")
                    for o, col, so in [(st + (1,))[:3] for st in stops])
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (gid, f(x1), f(y1), f(x2), f(y2), s))
        return "url(#%s)" % gid

    def rad(self, cx, cy, r, stops):
        self.gid += 1
        gid = "g%d" % self.gid
        s = "".join('<stop offset="%s" stop-color="%s"%s/>'
                    % (f(o), self.c(col), (' stop-opacity="%.2f"' % so) if so < 1 else "")
                    for o, col, so in [(st + (1,))[:3] for st in stops])
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s" fx="%s" fy="%s">%s</radialGradient>'
                         % (gid, f(cx), f(cy), f(r), f(cx), f(cy), s))
        return "url(#%s)" % gid

    # ------------------------------------------------ house-style masses

    def blob(self, cx, cy, rx, ry, col, sw=9, shade=True, hi=True, hi_scale=1.0):
        """Ellipse mass: base, lower-right shade, upper-left highlight, outline."""
        self.ellipse(cx, cy, rx, ry, col)
        if shade:
            self.path(crescent(cx, cy, rx, ry, -rx * 0.22, -ry * 0.22), darker(col, 0.22))
        if hi:
            self.ellipse(cx - rx * 0.38, cy - ry * 0.45, rx * 0.26 * hi_scale, ry * 0.16 * hi_scale,
                         lighter(col, 0.5), extra='transform="rotate(-25 %s %s)"'
                         % (f(cx - rx * 0.38), f(cy - ry * 0.45)))
        self.ellipse(cx, cy, rx, ry, "none", OUT, sw)

    def mass(self, d, col, sw=9, shade_d=None, hi_d=None):
        """Free-form mass: caller supplies the shade and highlight shapes."""
        self.path(d, col)
        if shade_d:
            self.path(shade_d, darker(col, 0.22))
        if hi_d:
            self.path(hi_d, lighter(col, 0.5))
        self.path(d, "none", OUT, sw)

    def write(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %s %s">'
                % (self.w, self.h, f(self.vw), f(self.vh)))
        parts = ["<!-- %s -->" % self.comment, head]
        if self.defs:
            parts.append("<defs>" + "".join(self.defs) + "</defs>")
        parts.extend(self.body)
        parts.append("</svg>")
        with open(path, "w") as fh:
            fh.write("\n".join(parts) + "\n")


# ================================================================ scenery kit

def cluster(s, circles, col, outline=OUT, sw=8, shade=None, hi=None, hi_n=2, shift=0.13):
    """Union of circles with one outline: outline pass, shade pass, body pass."""
    shade = shade or darker(col, 0.2)
    hi = hi or lighter(col, 0.45)
    if outline:
        for x, y, r in circles:
            s.circle(x, y, r + sw / 2, outline)
    for x, y, r in circles:
        s.circle(x, y, r, shade)
    for x, y, r in circles:
        s.circle(x - r * shift, y - r * shift * 1.2, r * (1 - shift * 1.1), col)
    tops = sorted(circles, key=lambda c: c[1] - c[2])[:hi_n]
    for x, y, r in tops:
        s.ellipse(x - r * 0.35, y - r * 0.42, r * 0.3, r * 0.17, hi,
                  extra='transform="rotate(-30 %s %s)"' % (f(x - r * 0.35), f(y - r * 0.42)))


def cloud(s, cx, cy, w, col=WHITE, shade="#d6e6f7", outline=None, sw=0, op=None, seed=0):
    rnd = random.Random(seed)
    n = max(3, int(w / 90))
    circles = []
    for i in range(n):
        t = i / (n - 1)
        x = cx - w / 2 + w * t
        r = w / n * (0.9 + 0.6 * math.sin(math.pi * t)) * rnd.uniform(0.85, 1.15)
        circles.append((x, cy - r * 0.35, r))
    if op:
        s.open(op=op)
    if outline:
        for x, y, r in circles:
            s.circle(x, y, r + sw / 2, outline)
        s.rect(cx - w / 2 - sw / 2, cy - w * 0.05, w + sw, w * 0.12 + sw / 2, rx=w * 0.06, fill=outline)
    for x, y, r in circles:
        s.circle(x, y, r, shade)
    s.rect(cx - w / 2, cy - w * 0.05, w, w * 0.12, rx=w * 0.06, fill=shade)
    for x, y, r in circles:
        s.circle(x - r * 0.06, y - r * 0.16, r * 0.9, col)
    if op:
        s.close()


def ridge(s, y, amp, col, seed, step=120, top_pts=None, bottom=4400, stroke=None, sw=6, op=None, x0=-40, x1=1480,
          sharp=False):
    """A hill or mountain band spanning the full width, filled down to `bottom`."""
    rnd = random.Random(seed)
    pts = top_pts
    if pts is None:
        pts = []
        x = x0
        while x <= x1 + step:
            pts.append((x, y + rnd.uniform(-amp, amp)))
            x += step * rnd.uniform(0.7, 1.3)
    if sharp:
        d = poly_path(pts, closed=False)
    else:
        d = smooth_path(pts)
    d += " L%s %s L%s %s Z" % (f(pts[-1][0]), f(bottom), f(pts[0][0]), f(bottom))
    s.path(d, col, stroke, sw, op)
    return pts


def ridge_y(pts, x):
    for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
        if xa <= x <= xb:
            return ya + (yb - ya) * (x - xa) / (xb - xa)
    return pts[-1][1]


def grass_tuft(s, x, y, h, col, outline=OUT, sw=5):
    w = h * 0.9
    pts = [(x - w / 2, y), (x - w * 0.62, y - h * 0.8), (x - w * 0.18, y - h * 0.45), (x - w * 0.02, y - h),
           (x + w * 0.12, y - h * 0.45), (x + w * 0.6, y - h * 0.75), (x + w / 2, y)]
    d = "M%s %s" % (f(pts[0][0]), f(pts[0][1]))
    for i in range(1, len(pts)):
        (xa, ya), (xb, yb) = pts[i - 1], pts[i]
        bend = -1 if i % 2 else 1
        d += " Q%s %s %s %s" % (f((xa + xb) / 2 + bend * w * 0.08), f((ya + yb) / 2), f(xb), f(yb))
    s.path(d + " Z", col, outline, sw)


def flower(s, x, y, r, petal, center=GOLD, sw=4):
    for i in range(5):
        a = math.radians(i * 72 - 90)
        s.circle(x + r * 0.62 * math.cos(a), y + r * 0.62 * math.sin(a), r * 0.5, petal, OUT, sw)
    for i in range(5):
        a = math.radians(i * 72 - 90)
        s.circle(x + r * 0.62 * math.cos(a), y + r * 0.62 * math.sin(a), r * 0.5 - sw / 2, petal)
    s.circle(x, y, r * 0.36, center, OUT, sw)


def rock(s, x, y, w, h, col, sw=8, seed=0, snow=None, moss=None):
    rnd = random.Random(seed)
    pts = [(x - w / 2, y), (x - w * 0.45, y - h * rnd.uniform(0.5, 0.7)), (x - w * 0.2, y - h),
           (x + w * 0.15, y - h * rnd.uniform(0.9, 1.0)), (x + w * 0.42, y - h * 0.6), (x + w / 2, y)]
    d = smooth_path(pts, tension=0.8) + " Z"
    s.path(d, col)
    sh = [(x + w * 0.05, y), (x + w * 0.3, y - h * 0.35), (x + w * 0.4, y - h * 0.62), (x + w / 2, y)]
    s.path(smooth_path(sh, tension=0.8) + " Z", darker(col, 0.22))
    s.ellipse(x - w * 0.18, y - h * 0.72, w * 0.14, h * 0.1, lighter(col, 0.4),
              extra='transform="rotate(-20 %s %s)"' % (f(x - w * 0.18), f(y - h * 0.72)))
    if snow:
        cap = [(x - w * 0.4, y - h * 0.62), (x - w * 0.2, y - h - 4), (x + w * 0.15, y - h * 0.96 - 4),
               (x + w * 0.4, y - h * 0.64), (x + w * 0.2, y - h * 0.7), (x, y - h * 0.62), (x - w * 0.2, y - h * 0.66)]
        s.path(smooth_path(cap, closed=True, tension=0.7), snow)
    if moss:
        cap = [(x - w * 0.45, y - h * 0.55), (x - w * 0.2, y - h - 3), (x + w * 0.1, y - h * 0.98 - 3),
               (x + w * 0.3, y - h * 0.75), (x + w * 0.05, y - h * 0.72), (x - w * 0.25, y - h * 0.6)]
        s.path(smooth_path(cap, closed=True, tension=0.7), moss)
    s.path(d, "none", OUT, sw)


def pine(s, x, y, h, col, snow=None, outline=OUT, sw=7, trunk="#7a4a32"):
    w = h * 0.5
    s.rect(x - w * 0.09, y - h * 0.16, w * 0.18, h * 0.18, rx=4, fill=trunk, stroke=outline, sw=sw)
    for i in range(3):
        t0 = i / 3.0
        top = y - h + h * 0.27 * i
        bot = y - h * 0.12 - h * 0.22 * (2 - i)
        ww = w * (0.55 + 0.22 * i)
        d = ("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            f(x), f(top), f(x - ww * 0.3), f(top + (bot - top) * 0.5), f(x - ww), f(bot),
            f(x), f(bot + h * 0.06), f(x + ww), f(bot), f(x + ww * 0.3), f(top + (bot - top) * 0.5), f(x), f(top)))
        s.path(d, col, outline, sw)
        sh = ("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            f(x + ww * 0.1), f(top + (bot - top) * 0.3), f(x + ww * 0.35), f(top + (bot - top) * 0.6), f(x + ww - sw), f(bot - sw * 0.4),
            f(x + ww * 0.4), f(bot + h * 0.02), f(x + ww * 0.15), f(bot), f(x + ww * 0.1), f(top + (bot - top) * 0.6), f(x + ww * 0.1), f(top + (bot - top) * 0.3)))
        s.path(sh, darker(col, 0.2))
        if snow:
            sn = ("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
                f(x), f(top + 2), f(x - ww * 0.2), f(top + (bot - top) * 0.3), f(x - ww * 0.45), f(top + (bot - top) * 0.45),
                f(x - ww * 0.1), f(top + (bot - top) * 0.38), f(x), f(top + (bot - top) * 0.48),
                f(x + ww * 0.15), f(top + (bot - top) * 0.36), f(x + ww * 0.45), f(top + (bot - top) * 0.45),
                f(x + ww * 0.2), f(top + (bot - top) * 0.3), f(x), f(top + 2)))
            s.path(sn, snow)
        s.path(d, "none", outline, sw)


def round_tree(s, x, y, h, leaf, trunk="#8a5a3c", outline=OUT, sw=8, seed=0):
    rnd = random.Random(seed)
    tw = h * 0.12
    d = "M%s %s L%s %s Q%s %s %s %s L%s %s Z" % (
        f(x - tw), f(y), f(x - tw * 0.6), f(y - h * 0.55), f(x), f(y - h * 0.62), f(x + tw * 0.6), f(y - h * 0.55), f(x + tw), f(y))
    s.path(d, trunk, outline, sw)
    cr = h * 0.3
    circles = [(x + rnd.uniform(-0.1, 0.1) * h + dx * cr, y - h * 0.62 + dy * cr, cr * rr)
               for dx, dy, rr in [(-0.7, 0.15, 0.75), (0.7, 0.1, 0.8), (0, -0.45, 0.95), (-0.35, 0.3, 0.7), (0.35, 0.35, 0.7)]]
    cluster(s, circles, leaf, outline, sw)


def sparkle(s, x, y, r, col=WHITE, op=None):
    d = "M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(x), f(y - r), f(x + r * 0.15), f(y - r * 0.15), f(x + r), f(y),
        f(x + r * 0.15), f(y + r * 0.15), f(x), f(y + r),
        f(x - r * 0.15), f(y + r * 0.15), f(x - r), f(y),
        f(x - r * 0.15), f(y - r * 0.15), f(x), f(y - r))
    s.path(d, col, op=op)


def crystal(s, x, y, w, h, col, lean=0, sw=8, outline=OUT, glow=None):
    """Hexagonal prism standing on (x, y), leaning by `lean` degrees."""
    if glow:
        s.ellipse(x, y - h * 0.5, w * 1.6, h * 0.75, glow, op=0.18)
    pts = [(x - w / 2, y), (x - w / 2, y - h * 0.78), (x, y - h), (x + w / 2, y - h * 0.78), (x + w / 2, y)]
    pts = [rot_pt(px, py, x, y, lean) for px, py in pts]
    s.poly(pts, col)
    right = [rot_pt(px, py, x, y, lean) for px, py in [(x + w * 0.12, y), (x + w * 0.12, y - h * 0.8), (x, y - h), (x + w / 2, y - h * 0.78), (x + w / 2, y)]]
    s.poly(right, darker(col, 0.25))
    hl = [rot_pt(px, py, x, y, lean) for px, py in [(x - w * 0.36, y - h * 0.2), (x - w * 0.36, y - h * 0.74), (x - w * 0.12, y - h * 0.88), (x - w * 0.12, y - h * 0.3)]]
    s.poly(hl, lighter(col, 0.55))
    s.poly(pts, "none", outline, sw)


def ground_fill(s, top_pts, col_top, col_bot, y0, stroke=OUT, sw=10):
    g = s.lin(0, y0, 0, 4400, [(0, col_top), (1, col_bot)])
    d = smooth_path(top_pts) + " L%s 4400 L%s 4400 Z" % (f(top_pts[-1][0]), f(top_pts[0][0]))
    s.path(d, g)
    if stroke:
        s.path(smooth_path(top_pts), "none", stroke, sw)


def stage(s, cx, cy, rx, ry, col, op=0.5):
    """Soft lighter patch where the monster stands."""
    g = s.rad(cx, cy, rx, [(0, col, op), (0.7, col, op * 0.6), (1, col, 0)])
    s.ellipse(cx, cy, rx, ry, g)


def scatter(rnd, n, x0, x1, y0, y1, avoid=None):
    """Random points; `avoid` is (cx, cy, rx, ry) of the monster's spot."""
    out = []
    tries = 0
    while len(out) < n and tries < n * 50:
        tries += 1
        x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        if avoid:
            cx, cy, rx, ry = avoid
            if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 < 1:
                continue
        out.append((x, y))
    return sorted(out, key=lambda p: p[1])


def map_doc(n, what):
    return Svg(720, 2200, 1440, 4400, "Map %02d: %s (background for floors %d-%d)" % (n, what, n * 10 - 9, n * 10))


# ================================================================ maps
# Layout shared by all seven: sky or ceiling above ~2700, far scenery down to
# the ground line near 2900, ground below. The monster stands near (720, 3300);
# the dice board covers everything under ~3640 on the play screen.

STAGE = (720, 3330, 430, 150)


def tower(s, cx, base, top, w_base, w_top, wall, trim, window, outline, sw=6, seed=1):
    """The tall tower of the game, far away, faded into the sky."""
    h = base - top
    d = "M%s %s L%s %s L%s %s L%s %s Z" % (f(cx - w_base / 2), f(base), f(cx - w_top / 2), f(top),
                                        f(cx + w_top / 2), f(top), f(cx + w_base / 2), f(base))
    s.path(d, wall)
    # shaded right side
    d2 = "M%s %s L%s %s L%s %s L%s %s Z" % (f(cx + w_base * 0.18), f(base), f(cx + w_top * 0.18), f(top),
                                         f(cx + w_top / 2), f(top), f(cx + w_base / 2), f(base))
    s.path(d2, darker(wall, 0.12))
    d3 = "M%s %s L%s %s L%s %s L%s %s Z" % (f(cx - w_base * 0.36), f(base), f(cx - w_top * 0.36), f(top),
                                         f(cx - w_top * 0.22), f(top), f(cx - w_base * 0.22), f(base))
    s.path(d3, lighter(wall, 0.3))
    # a band and a row of windows every storey
    y = base - 60
    i = 0
    while y > top + 40:
        t = (base - y) / h
        ww = w_base + (w_top - w_base) * t
        s.rect(cx - ww / 2 - 10, y - 16, ww + 20, 26, rx=10, fill=trim, stroke=outline, sw=sw)
        if i % 2 == 0:
            for k in (-1, 1) if ww > 180 else (0,):
                wx = cx + k * ww * 0.22
                s.path("M%s %s L%s %s A%s %s 0 0 1 %s %s L%s %s Z" % (
                    f(wx - 16), f(y - 70), f(wx - 16), f(y - 120), f(16), f(16), f(wx + 16), f(y - 120), f(wx + 16), f(y - 70)),
                    window, outline, sw * 0.8)
        y -= 190
        i += 1
    s.path(d, "none", outline, sw)


def map01():
    s = map_doc(1, "grassy meadow at the foot of the tower")
    rnd = random.Random(101)
    sky = s.lin(0, 0, 0, 2900, [(0, "#3d9ff0"), (0.55, "#7fcfff"), (1, "#d8f3ff")])
    s.rect(0, 0, 1440, 4400, fill=sky)
    # sun, high on the right, soft
    halo = s.rad(1130, 1640, 260, [(0, "#fff6c0", 0.9), (0.45, "#fff6c0", 0.35), (1, "#fff6c0", 0)])
    s.circle(1130, 1640, 260, halo)
    s.circle(1130, 1640, 95, "#fff1a8", "#f4c860", 8)
    s.circle(1100, 1610, 60, "#fffbe0")
    # clouds, faint higher up
    for i, (x, y, w) in enumerate([(200, 260, 380), (1150, 520, 420), (420, 900, 360), (1250, 1150, 300),
                                   (150, 1450, 340), (330, 1980, 420), (1290, 2230, 330)]):
        cloud(s, x, y, w, op=0.85, seed=i)
    # far hills, then nearer ones
    far = ridge(s, 2700, 45, "#a9dcc0", 5, step=200)
    for x in range(40, 1440, 110):
        yy = ridge_y(far, x) + 25 + rnd.uniform(0, 30)
        s.ellipse(x, yy, 34, 44, "#8fcfaa")
    mid = ridge(s, 2820, 40, "#8cd478", 7, step=260, stroke="#5fa85a", sw=6)
    for x in (90, 260, 1180, 1350):
        yy = ridge_y(mid, x) + 30
        round_tree(s, x, yy + 20, 170, "#62bd55", "#8a6a4c", "#4f8f4a", 6, seed=x)
    # the tower rising into the clouds
    tower(s, 720, 2915, -40, 330, 250, "#c6c4ec", "#aeaade", "#7f78c4", "#8e89c8", 6)
    for i, (x, y, w) in enumerate([(720, 420, 600), (640, 1260, 520), (820, 1880, 460)]):
        cloud(s, x, y, w, op=0.92, seed=20 + i)
    # tower door where the path begins
    s.path("M665 2912 L665 2840 A55 55 0 0 1 775 2840 L775 2912 Z", "#6a4a8a", "#8e89c8", 6)
    # meadow ground
    top = [(-40, 2930), (200, 2900), (480, 2925), (720, 2910), (980, 2930), (1250, 2895), (1480, 2920)]
    ground_fill(s, top, "#7ddc62", "#4fb548", 2900)
    for x, y, rx in [(260, 3300, 260), (1180, 3250, 240), (200, 3950, 300), (1250, 3900, 280), (720, 3000, 500)]:
        s.ellipse(x, y, rx, rx * 0.22, "#8ee672", op=0.6)
    # dirt path from the tower door to the bottom
    path_l = [(690, 2915), (660, 3050), (560, 3250), (430, 3500), (330, 3850), (260, 4400)]
    path_r = [(1180, 4400), (1060, 3850), (930, 3500), (860, 3250), (790, 3050), (750, 2915)]
    d = smooth_path(path_l) + " L" + smooth_path(path_r)[1:] + " Z"
    s.path(d, "#f1d59a")
    s.path(smooth_path([(600, 3200), (500, 3450), (410, 3800), (360, 4400)]) + " L520 4400 " +
           smooth_path([(560, 3800), (620, 3450), (700, 3200)])[1:].replace("M", "L") + " Z", "#e4c07e", op=0.7)
    s.path(smooth_path(path_l), "none", "#b08a50", 8)
    s.path(smooth_path(path_r), "none", "#b08a50", 8)
    stage(s, *STAGE, col="#fff8d8", op=0.35)
    # pebbles on the path
    for x, y in scatter(rnd, 14, 420, 1020, 3450, 4350, avoid=STAGE):
        if ridge_y(path_l, x) if False else True:
            pass
    for x, y, r in [(520, 3700, 18), (880, 3620, 14), (470, 3980, 22), (990, 4050, 16), (700, 4200, 20), (610, 3560, 12)]:
        s.ellipse(x, y, r * 1.4, r, "#cdb07a", "#a98a55", 5)
    # grass tufts and flowers in the meadow, more at the sides
    pts = scatter(rnd, 70, 0, 1440, 2980, 4380, avoid=(720, 3500, 420, 900))
    for x, y in pts:
        k = 0.6 + (y - 2950) / 1450 * 0.9
        if rnd.random() < 0.55:
            grass_tuft(s, x, y, 40 * k, "#5cc64a", "#2f7a3a", 5)
        else:
            flower(s, x, y, 16 * k, rnd.choice(["#ff8fb8", "#ffffff", "#ffd84a", "#b58cff", "#ff7a6a"]), GOLD, 4)
    # bushes framing the edges
    for x, y, w in [(150, 3160, 200), (1300, 3090, 220), (90, 3700, 300), (1350, 3650, 300), (80, 4250, 320), (1370, 4300, 320)]:
        r = w / 3
        cluster(s, [(x - r, y, r * 0.9), (x + r, y - 5, r), (x, y - r * 0.6, r * 1.15)], "#4fbf4a", OUT, 10)
        flower(s, x - r * 0.5, y - r * 0.9, 16, "#ff8fb8", GOLD, 4)
        flower(s, x + r * 0.7, y - r * 0.3, 14, "#ffffff", GOLD, 4)
    # wooden fence on the left, a sign on the right
    for i in range(4):
        x = 140 + i * 95
        y = 3000 + i * 22
        s.rect(x - 11, y - 110, 22, 120, rx=8, fill="#c98a52", stroke=OUT, sw=6)
    s.path("M120 2930 L450 2995", "none", OUT, 26)
    s.path("M120 2930 L450 2995", "none", "#d99a5f", 14)
    s.path("M120 2970 L450 3035", "none", OUT, 26)
    s.path("M120 2970 L450 3035", "none", "#d99a5f", 14)
    s.rect(1130, 2960, 22, 150, rx=8, fill="#b97a45", stroke=OUT, sw=6)
    s.rect(1060, 2930, 170, 80, rx=14, fill="#e3a868", stroke=OUT, sw=7)
    s.path("M1085 2960 L1190 2960 M1085 2985 L1160 2985", "none", "#a86a38", 6)
    # big leaves in the front corners
    for sx in (1, -1):
        x0 = 0 if sx > 0 else 1440
        for k, (ang, ln) in enumerate([(-60, 420), (-35, 380), (-80, 340)]):
            a = math.radians(ang)
            ex, ey = x0 + sx * ln * math.cos(a) * -1 * -1, 4400 + ln * math.sin(a)
            ex = x0 + sx * ln * abs(math.cos(a))
            mx, my = (x0 + ex) / 2, (4400 + ey) / 2
            nx, ny = -(ey - 4400) / ln * 70, (ex - x0) / ln * 70
            d = "M%s 4400 Q%s %s %s %s Q%s %s %s 4400 Z" % (f(x0), f(mx + nx), f(my + ny), f(ex), f(ey), f(mx - nx), f(my - ny), f(x0))
            s.path(d, ["#3faa48", "#58c255", "#2f9a40"][k], OUT, 9)
            s.path("M%s 4400 L%s %s" % (f(x0), f((x0 + ex * 3) / 4 if False else x0 + (ex - x0) * 0.8), f(4400 + (ey - 4400) * 0.8)), "none", "#2f7a3a", 5)
    return s


def mushroom_deco(s, x, y, h, cap, dots=WHITE, sw=6):
    s.path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
        f(x - h * 0.16), f(y), f(x - h * 0.2), f(y - h * 0.4), f(x - h * 0.12), f(y - h * 0.6),
        f(x + h * 0.12), f(y - h * 0.6), f(x + h * 0.2), f(y - h * 0.4), f(x + h * 0.16), f(y)), CREAM, OUT, sw)
    d = "M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(x - h * 0.5), f(y - h * 0.55), f(x - h * 0.45), f(y - h * 1.05), f(x), f(y - h * 1.02),
        f(x + h * 0.45), f(y - h * 1.05), f(x + h * 0.5), f(y - h * 0.55), f(x), f(y - h * 0.42), f(x - h * 0.5), f(y - h * 0.55))
    s.path(d, cap)
    s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x + h * 0.1), f(y - h * 0.5), f(x + h * 0.42), f(y - h * 0.7),
                                               f(x + h * 0.38), f(y - h * 0.9), f(x + h * 0.5), f(y - h * 0.6), f(x + h * 0.1), f(y - h * 0.5)),
           darker(cap, 0.2))
    for dx, dy, r in [(-0.22, -0.8, 0.09), (0.12, -0.88, 0.07), (0.28, -0.68, 0.06), (-0.05, -0.64, 0.05)]:
        s.circle(x + dx * h, y + dy * h, r * h, dots)
    s.path(d, "none", OUT, sw)


def fern(s, x, y, h, col, flip=1, sw=5):
    for k, ang in enumerate([-70, -95, -115]):
        a = math.radians(ang if flip > 0 else 180 - ang)
        ex, ey = x + h * math.cos(a), y + h * math.sin(a)
        nx, ny = -(ey - y) / h * h * 0.16, (ex - x) / h * h * 0.16
        mx, my = (x + ex) / 2, (y + ey) / 2
        d = "M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x), f(y), f(mx + nx), f(my + ny), f(ex), f(ey), f(mx - nx), f(my - ny), f(x), f(y))
        s.path(d, [col, darker(col, 0.12), lighter(col, 0.12)][k], OUT, sw)
        s.path("M%s %s L%s %s" % (f(x), f(y), f(x + (ex - x) * 0.85), f(y + (ey - y) * 0.85)), "none", darker(col, 0.35), sw * 0.6)


def big_trunk(s, x0, x1, col, moss, side, sw=10):
    """A giant trunk at one edge with roots spreading onto the ground."""
    w = x1 - x0
    if side < 0:
        d = ("M-40 -40 L%s -40 Q%s 1500 %s 2800 Q%s 3300 %s 3500 Q%s 3420 %s 3380 Q%s 3500 %s 3700 Q%s 3600 -40 3620 Z"
             % (f(x1), f(x1 - w * 0.15), f(x1 - w * 0.05), f(x1 + w * 0.2), f(x1 + w * 0.9),
                f(x1 + w * 0.2), f(x1 - w * 0.2), f(x1 - w * 0.1), f(x1 + w * 0.3), f(x0)))
    else:
        d = ("M1480 -40 L%s -40 Q%s 1500 %s 2800 Q%s 3300 %s 3500 Q%s 3420 %s 3380 Q%s 3500 %s 3700 Q%s 3600 1480 3620 Z"
             % (f(x0), f(x0 + w * 0.15), f(x0 + w * 0.05), f(x0 - w * 0.2), f(x0 - w * 0.9),
                f(x0 - w * 0.2), f(x0 + w * 0.2), f(x0 + w * 0.1), f(x0 - w * 0.3), f(x1)))
    s.path(d, col)
    edge = x1 if side < 0 else x0
    inner = edge - side * w * 0.35
    s.path("M%s -40 L%s -40 Q%s 1500 %s 2900 L%s 3300 Z" % (f(edge), f(inner), f(inner), f(inner + side * 10), f(edge)) if False else
           "M%s -40 Q%s 1500 %s 2800 L%s 3000 Q%s 1500 %s -40 Z" % (f(edge), f(edge - side * w * 0.15), f(edge - side * w * 0.05),
                                                                    f(edge - side * w * 0.4), f(edge - side * w * 0.5), f(edge - side * w * 0.4)),
           darker(col, 0.18) if side < 0 else lighter(col, 0.12))
    for k in range(7):
        bx = edge - side * w * (0.55 + 0.08 * (k % 3))
        by = 400 + k * 480
        s.path("M%s %s Q%s %s %s %s" % (f(bx), f(by), f(bx + side * 20), f(by + 140), f(bx - side * 5), f(by + 280)),
               "none", darker(col, 0.3), 8)
    for my in (1800, 2500):
        cluster(s, [(edge - side * 30, my, 60), (edge - side * 70, my + 50, 50), (edge, my + 60, 45)], moss, OUT, 8)
    s.path(d, "none", OUT, sw)


def map02():
    s = map_doc(2, "mossy forest")
    rnd = random.Random(202)
    bg = s.lin(0, 0, 0, 2950, [(0, "#1d5a4c"), (0.5, "#3d8f6a"), (0.85, "#a6e0b4"), (1, "#c8efc4")])
    s.rect(0, 0, 1440, 4400, fill=bg)
    # shafts of light through the canopy
    for x0, x1, w0, w1 in [(560, 420, 60, 260), (820, 900, 50, 220), (700, 700, 30, 160)]:
        s.poly([(x0 - w0, -40), (x0 + w0, -40), (x1 + w1, 2950), (x1 - w1, 2950)], "#fff6c8", op=0.12)
    # far misty trunks
    for x, w in [(90, 90), (330, 70), (560, 50), (900, 55), (1110, 75), (1360, 95)]:
        s.path("M%s -40 L%s -40 L%s 2900 L%s 2900 Z" % (f(x - w / 2), f(x + w / 2), f(x + w * 0.7), f(x - w * 0.7)), "#8ccaa8", op=0.8)
    # nearer trunks
    for x, w in [(230, 110), (1220, 120)]:
        s.path("M%s -40 L%s -40 L%s 2930 L%s 2930 Z" % (f(x - w / 2), f(x + w / 2), f(x + w * 0.75), f(x - w * 0.75)), "#5a8a6a", "#3f6a55", 6)
        s.path("M%s -40 L%s -40 L%s 2930 L%s 2930 Z" % (f(x + w * 0.1), f(x + w / 2), f(x + w * 0.75), f(x + w * 0.15)), "#4d7a5e")
    # canopy across the top, hanging lower at the sides
    circ = []
    for i in range(16):
        x = -60 + i * 100
        dip = 1 - math.sin(math.pi * i / 15)
        circ.append((x, 250 + dip * 800 + rnd.uniform(-60, 60), 170 + rnd.uniform(0, 50)))
    s.rect(-40, -40, 1520, 300, fill="#23573f")
    cluster(s, circ, "#2f7a4f", "#1d4a35", 10, hi="#3f9460", hi_n=0)
    # vines with little leaves
    for x, ln in [(300, 1500), (470, 1100), (1000, 1250), (1160, 1650)]:
        top = ridge_y([(c[0], c[1]) for c in circ], x) + 40
        pts = [(x + 25 * math.sin(k * 1.3), top + ln * k / 6) for k in range(7)]
        s.path(smooth_path(pts), "none", "#1d4a35", 12)
        s.path(smooth_path(pts), "none", "#4fa060", 6)
        for k in range(1, 7):
            px, py = pts[k]
            sd = 1 if k % 2 else -1
            s.ellipse(px + sd * 22, py - 10, 22, 11, "#5cb86a", "#1d4a35", 4,
                      extra='transform="rotate(%d %s %s)"' % (sd * 30, f(px + sd * 22), f(py - 10)))
    # bushes along the far edge of the clearing
    cl = []
    for i in range(20):
        cl.append((-40 + i * 80, 2860 + rnd.uniform(-30, 20), 70 + rnd.uniform(0, 40)))
    cluster(s, cl, "#3f9a5a", "#2a6a45", 6, hi_n=0)
    # mossy ground
    top = [(-40, 2930), (260, 2905), (560, 2935), (860, 2910), (1160, 2935), (1480, 2905)]
    ground_fill(s, top, "#6cbf55", "#3a8a45", 2900)
    for x, y, rx in [(300, 3250, 240), (1150, 3300, 260), (720, 3050, 460), (260, 3950, 280), (1200, 4000, 300)]:
        s.ellipse(x, y, rx, rx * 0.2, "#7fd066", op=0.55)
    stage(s, *STAGE, col="#e8ffc8", op=0.35)
    # stepping stones up to the clearing
    for x, y, r in [(700, 2990, 40), (760, 3060, 48), (700, 3150, 56), (640, 3700, 90), (780, 3880, 100), (650, 4100, 115), (800, 4330, 125)]:
        s.ellipse(x, y, r, r * 0.42, "#a7b8a0", OUT, 7)
        s.ellipse(x - r * 0.1, y - r * 0.08, r * 0.8, r * 0.28, "#c5d4bc")
        s.path("M%s %s Q%s %s %s %s" % (f(x - r * 0.7), f(y - r * 0.2), f(x - r * 0.2), f(y - r * 0.55), f(x + r * 0.5), f(y - r * 0.3)),
               "none", "#6cc25a", r * 0.16)
    # giant trunks at both edges
    big_trunk(s, -40, 170, "#7a5a48", "#5cbf55", -1)
    big_trunk(s, 1270, 1480, "#7a5a48", "#5cbf55", 1)
    # mushrooms, ferns and a log
    for x, y, h, c in [(300, 3130, 90, RED), (360, 3160, 60, RED), (1110, 3120, 80, "#5ab0ff"), (1160, 3150, 55, "#5ab0ff"),
                       (240, 3820, 140, RED), (320, 3870, 90, "#ff9a3a"), (1200, 3850, 130, PURPLE), (1130, 3890, 85, RED)]:
        mushroom_deco(s, x, y, h, c)
    for x, y, h, fl in [(420, 3000, 110, 1), (1030, 3010, 110, -1), (200, 3450, 190, 1), (1250, 3480, 190, -1),
                        (380, 4300, 230, 1), (1080, 4320, 230, -1)]:
        fern(s, x, y, h, "#4fb55a", fl)
    s.rect(930, 3330, 260, 80, rx=40, fill="#8a5e44", stroke=OUT, sw=8)
    s.ellipse(1190, 3370, 32, 40, "#d9b07a", OUT, 7)
    s.ellipse(1190, 3370, 14, 18, "none", "#a87a4a", 5)
    cluster(s, [(980, 3330, 30), (1030, 3320, 34), (1080, 3332, 26)], "#5cbf55", OUT, 6, hi_n=0)
    # fireflies
    for x, y in scatter(rnd, 26, 150, 1290, 1600, 3500, avoid=(720, 2400, 300, 500)):
        g = s.rad(x, y, 30, [(0, "#fff6a0", 0.8), (1, "#fff6a0", 0)])
        s.circle(x, y, 30, g)
        s.circle(x, y, 6, "#fffbd0")
    return s


def stalactite(s, x, top, w, h, col, outline, sw=7):
    d = "M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x - w / 2), f(top), f(x - w * 0.2), f(top + h * 0.6), f(x), f(top + h),
                                            f(x + w * 0.25), f(top + h * 0.6), f(x + w / 2), f(top))
    s.path(d, col)
    s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x + w * 0.1), f(top), f(x + w * 0.05), f(top + h * 0.6), f(x), f(top + h),
                                               f(x + w * 0.25), f(top + h * 0.6), f(x + w / 2), f(top)), darker(col, 0.2))
    s.path(d, "none", outline, sw)


def map03():
    s = map_doc(3, "crystal cave")
    rnd = random.Random(303)
    bg = s.lin(0, 0, 0, 2950, [(0, "#1b1340"), (0.45, "#2e2266"), (0.85, "#4a3a96"), (1, "#5a48a8")])
    s.rect(0, 0, 1440, 4400, fill=bg)
    glow = s.rad(720, 2550, 900, [(0, "#7fe8ff", 0.35), (0.5, "#9a7aff", 0.15), (1, "#9a7aff", 0)])
    s.circle(720, 2550, 900, glow)
    # far crystal spires, faint
    for x, h, w, c in [(120, 700, 120, "#6a5ac0"), (330, 480, 90, "#5f7ad0"), (560, 320, 70, "#7a5ac8"), (900, 360, 80, "#5f7ad0"),
                       (1100, 560, 100, "#7a5ac8"), (1330, 760, 130, "#6a5ac0")]:
        crystal(s, x, 2920, w, h, c, lean=rnd.uniform(-6, 6), sw=5, outline="#3a2c7a")
    # cave walls at the sides
    for side in (-1, 1):
        xs = [0, 230, 150, 260, 170, 300, 200, 150] if side < 0 else [1440, 1210, 1290, 1180, 1270, 1140, 1240, 1290]
        ys = [-40, 300, 900, 1500, 2100, 2500, 2900, 3300]
        pts = list(zip(xs[1:], ys[1:]))
        edge = -40 if side < 0 else 1480
        d = "M%s -40 L%s -40 " % (f(edge), f(xs[1])) + smooth_path(pts)[1:].replace("M", "L", 1) + " L%s 3300 Z" % f(edge)
        d = "M%s -40 L%s %s " % (f(edge), f(xs[1]), f(ys[0])) + "L" + smooth_path(pts)[1:] + " L%s 3300 Z" % f(edge)
        s.path(d, "#2a1d58", "#160e33", 10)
        inner = [(x - side * 40, y) for x, y in pts]
        s.path(smooth_path(inner), "none", "#3d2d7a", 26)
    # ceiling and stalactites
    ceil = [(-40, 200), (200, 330), (450, 250), (720, 300), (990, 240), (1240, 340), (1480, 200)]
    s.path(smooth_path(ceil) + " L1480 -40 L-40 -40 Z", "#2a1d58", "#160e33", 10)
    for x, h, w in [(120, 1300, 150), (260, 900, 110), (400, 600, 100), (520, 380, 80), (640, 260, 70), (800, 300, 70),
                    (920, 420, 90), (1050, 650, 100), (1180, 950, 120), (1320, 1350, 150)]:
        stalactite(s, x, 150, w, h, "#3b2c78", "#160e33", 8)
    for x, y, h, c in [(260, 980, 120, "#6ff0e0"), (1180, 1030, 130, "#ff86e0"), (520, 470, 80, "#b89aff")]:
        # crystals hanging from the tips
        s.open("rotate(180 %s %s)" % (f(x), f(y)))
        crystal(s, x, y, h * 0.5, h, c, sw=6, glow=c)
        s.close()
    # floor
    top = [(-40, 2950), (300, 2915), (600, 2945), (900, 2915), (1200, 2950), (1480, 2920)]
    ground_fill(s, top, "#6a58b0", "#342866", 2900, stroke="#1b1340")
    for x, y, rx in [(300, 3250, 240), (1150, 3300, 260), (720, 3060, 460), (260, 3950, 280), (1200, 4000, 300)]:
        s.ellipse(x, y, rx, rx * 0.2, "#7d6cc4", op=0.5)
    stage(s, *STAGE, col="#b8f4ff", op=0.3)
    # stalagmites and crystal clusters at both sides
    for x, y, h, w in [(250, 3060, 260, 90), (1190, 3050, 240, 90)]:
        s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x - w / 2), f(y), f(x - w * 0.2), f(y - h * 0.5), f(x), f(y - h),
                                                   f(x + w * 0.2), f(y - h * 0.5), f(x + w / 2), f(y)), "#4a3a8a", OUT, 8)
    for x, y, sc, cols in [(150, 3420, 1.2, ("#5ff0e0", "#2fc4b2")), (1300, 3380, 1.2, ("#ff86e0", "#d65ab8")),
                           (90, 4200, 1.8, ("#b89aff", "#7a4fd6")), (1360, 4250, 1.8, ("#5ff0e0", "#2fc4b2")),
                           (420, 3060, 0.6, ("#ff86e0", "#d65ab8")), (1030, 3070, 0.6, ("#b89aff", "#7a4fd6"))]:
        g = s.rad(x, y - 120 * sc, 260 * sc, [(0, cols[0], 0.45), (1, cols[0], 0)])
        s.circle(x, y - 120 * sc, 260 * sc, g)
        crystal(s, x - 70 * sc, y, 60 * sc, 170 * sc, cols[1], lean=-22)
        crystal(s, x + 75 * sc, y, 55 * sc, 150 * sc, cols[1], lean=20)
        crystal(s, x, y + 4, 80 * sc, 260 * sc, cols[0], lean=-3)
    # pebbles, small shards and sparkles
    for x, y in scatter(rnd, 24, 80, 1360, 3000, 4350, avoid=(720, 3450, 400, 650)):
        k = 0.6 + (y - 3000) / 1400
        if rnd.random() < 0.5:
            s.ellipse(x, y, 26 * k, 15 * k, "#4a3a8a", OUT, 5)
        else:
            crystal(s, x, y, 22 * k, 60 * k, rnd.choice(["#5ff0e0", "#ff86e0", "#b89aff"]), lean=rnd.uniform(-20, 20), sw=5)
    for x, y in scatter(rnd, 30, 120, 1320, 1500, 3800, avoid=(720, 2300, 330, 600)):
        sparkle(s, x, y, rnd.uniform(10, 20), "#e6fbff", op=0.8)
    return s


def mountains(s, base, peaks, col, snow, outline, sw=6):
    """Jagged range: peaks = [(x, y)], valleys between are placed automatically."""
    pts = [(-60, base)]
    for i, (x, y) in enumerate(peaks):
        if i:
            px, py = peaks[i - 1]
            pts.append(((px + x) / 2, max(py, y) + (base - max(py, y)) * 0.45))
        pts.append((x, y))
    pts.append((1500, base))
    d = poly_path(pts + [(1500, 4400), (-60, 4400)])
    s.path(d, col)
    for i, (x, y) in enumerate(peaks):
        hh = (base - y) * 0.3
        cap = [(x - hh * 0.9, y + hh), (x - hh * 0.45, y + hh * 0.8), (x - hh * 0.15, y + hh * 1.1), (x + hh * 0.25, y + hh * 0.75),
               (x + hh * 0.7, y + hh * 1.05), (x + hh * 0.95, y + hh * 0.95), (x, y)]
        s.poly(cap, snow)
        s.poly([(x, y), (x + hh * 0.95, y + hh * 0.95), (x + hh * 0.7, y + hh * 1.05), (x + hh * 0.25, y + hh * 0.75), (x + hh * 0.1, y + hh * 0.5)],
               darker(snow, 0.08))
    s.path(poly_path(pts, closed=False), "none", outline, sw)


def snowman(s, x, y, h):
    s.blob(x, y - h * 0.25, h * 0.3, h * 0.26, "#f4faff", 7)
    s.blob(x, y - h * 0.68, h * 0.21, h * 0.19, "#f4faff", 7)
    s.circle(x - h * 0.07, y - h * 0.72, h * 0.025, OUT)
    s.circle(x + h * 0.07, y - h * 0.72, h * 0.025, OUT)
    s.poly([(x, y - h * 0.68), (x + h * 0.18, y - h * 0.64), (x, y - h * 0.63)], "#ff8a3a", OUT, 4)
    s.rect(x - h * 0.22, y - h * 0.56, h * 0.44, h * 0.07, rx=h * 0.03, fill=RED, stroke=OUT, sw=5)
    s.rect(x + h * 0.08, y - h * 0.55, h * 0.08, h * 0.2, rx=h * 0.03, fill=RED, stroke=OUT, sw=5)
    s.rect(x - h * 0.14, y - h * 0.98, h * 0.28, h * 0.14, rx=6, fill="#3a3a5a", stroke=OUT, sw=5)
    s.rect(x - h * 0.2, y - h * 0.86, h * 0.4, h * 0.04, rx=4, fill="#3a3a5a", stroke=OUT, sw=5)


def map04():
    s = map_doc(4, "frozen peaks")
    rnd = random.Random(404)
    sky = s.lin(0, 0, 0, 2900, [(0, "#2a62c4"), (0.55, "#78bdf2"), (1, "#e6f7ff")])
    s.rect(0, 0, 1440, 4400, fill=sky)
    # aurora ribbons, faint
    for y0, col, op in [(500, "#6ff0c8", 0.28), (850, "#b08aff", 0.22), (1500, "#8af0e0", 0.14)]:
        pts = [(x, y0 + 120 * math.sin(x / 230.0 + y0)) for x in range(-60, 1560, 120)]
        top = smooth_path(pts)
        bot = smooth_path([(x, y + 160) for x, y in reversed(pts)])
        s.path(top + " L" + bot[1:] + " Z", col, op=op)
    for x, y in scatter(rnd, 40, 0, 1440, 0, 1300):
        s.circle(x, y, rnd.uniform(3, 6), WHITE, op=0.7)
    for i, (x, y, w) in enumerate([(250, 1700, 300), (1200, 1900, 340), (450, 2250, 260)]):
        cloud(s, x, y, w, op=0.7, seed=40 + i)
    mountains(s, 2850, [(60, 2050), (380, 2250), (640, 1950), (960, 2200), (1250, 2000), (1500, 2300)], "#a9c6ec", WHITE, "#7d9cc8", 6)
    mountains(s, 2900, [(120, 2450), (480, 2600), (820, 2480), (1150, 2620), (1420, 2430)], "#7ea3d8", "#f4faff", "#5a7cb8", 6)
    for x in range(30, 1440, 95):
        pine(s, x, 2930 + rnd.uniform(-10, 10), 130 + rnd.uniform(-20, 30), "#5a8fb0", "#eaf6ff", "#3f6a90", 5, "#5a6a80")
    top = [(-40, 2940), (300, 2910), (620, 2940), (900, 2915), (1200, 2945), (1480, 2915)]
    ground_fill(s, top, "#f4fbff", "#c8e0f4", 2900, stroke="#5a7cb8")
    for x, y, rx in [(300, 3250, 240), (1150, 3300, 260), (260, 3950, 300), (1200, 4020, 300), (720, 3720, 420)]:
        s.ellipse(x, y, rx, rx * 0.18, "#d6e8f8")
    stage(s, *STAGE, col="#ffffff", op=0.5)
    # frozen pond on the left, snowman on the right
    s.ellipse(330, 3560, 200, 60, "#9fe0f8", OUT, 8)
    s.ellipse(300, 3550, 150, 38, "#c6f0ff")
    s.path("M240 3540 L300 3530 M330 3570 L400 3556", "none", WHITE, 7)
    snowman(s, 1150, 3240, 230)
    # snowy pines framing the sides
    for x, y, h in [(170, 3120, 360), (1300, 3080, 400), (60, 3500, 520), (1400, 3560, 520), (250, 4380, 640), (1220, 4400, 600)]:
        pine(s, x, y, h, "#2f8a7a", "#f4fbff", OUT, 9, "#7a4a32")
    for x, y in scatter(rnd, 12, 80, 1360, 3000, 4300, avoid=(720, 3500, 430, 700)):
        k = 0.6 + (y - 3000) / 1400
        rock(s, x, y, 90 * k, 50 * k, "#8fa8c8", 6, seed=int(x), snow="#f4fbff")
    # light snowfall
    for x, y in scatter(rnd, 60, 0, 1440, 1300, 4300, avoid=(720, 2300, 350, 500)):
        s.circle(x, y, rnd.uniform(4, 9), WHITE, op=0.85)
    return s


def column(s, x, base, h, w, col, broken=0, sw=8, seed=0):
    rnd = random.Random(seed)
    top = base - h
    s.rect(x - w * 0.7, base - 40, w * 1.4, 40, rx=8, fill=darker(col, 0.05), stroke=OUT, sw=sw)
    if broken:
        pts = [(x - w / 2, base - 40), (x - w / 2, top + 30), (x - w * 0.25, top + 10), (x - w * 0.05, top + 45),
               (x + w * 0.2, top - 5), (x + w / 2, top + 35), (x + w / 2, base - 40)]
        s.poly(pts, col)
        s.poly([(x + w * 0.2, base - 40), (x + w * 0.2, top + 20), (x + w / 2, top + 35), (x + w / 2, base - 40)], darker(col, 0.18))
        s.poly([(x - w * 0.36, base - 50), (x - w * 0.36, top + 40), (x - w * 0.2, top + 30), (x - w * 0.2, base - 50)], lighter(col, 0.35))
        for k in (-0.1, 0.06):
            s.line(x + w * k, top + 60, x + w * k, base - 60, darker(col, 0.12), 5)
        for cy in range(int(top + 160), int(base - 60), 170):
            s.line(x - w / 2, cy, x + w / 2, cy + rnd.uniform(-8, 8), darker(col, 0.25), 5)
        s.poly(pts, "none", OUT, sw)
    else:
        s.rect(x - w / 2, top, w, h - 40, fill=col, stroke=OUT, sw=sw)
        s.rect(x - w * 0.7, top - 40, w * 1.4, 44, rx=8, fill=darker(col, 0.05), stroke=OUT, sw=sw)


def map05():
    s = map_doc(5, "desert ruins")
    rnd = random.Random(505)
    sky = s.lin(0, 0, 0, 2900, [(0, "#d0604a"), (0.45, "#f28a55"), (0.8, "#ffc27a"), (1, "#ffe7b0")])
    s.rect(0, 0, 1440, 4400, fill=sky)
    halo = s.rad(420, 2150, 420, [(0, "#fff3c8", 0.85), (0.4, "#fff3c8", 0.35), (1, "#fff3c8", 0)])
    s.circle(420, 2150, 420, halo)
    s.circle(420, 2150, 170, "#fff2c0")
    for i, (x, y, w) in enumerate([(1150, 1500, 380), (300, 1750, 300), (1100, 2150, 280)]):
        cloud(s, x, y, w, "#ffe6c8", "#f6b98c", op=0.75, seed=50 + i)
    # pyramid and far dunes
    s.poly([(820, 2800), (1130, 2380), (1440, 2800)], "#e8a86a")
    s.poly([(1130, 2380), (1440, 2800), (1200, 2800)], "#cf8a55")
    for k in range(1, 6):
        y = 2380 + k * 70
        dx = (y - 2380) * 310 / 420
        s.line(1130 - dx, y, 1130 + dx, y, "#d49460", 4, op=0.6)
    ridge(s, 2760, 45, "#f2bd7c", 9, step=300)
    ridge(s, 2860, 35, "#f0c585", 11, step=340, stroke="#d09050", sw=5)
    # far ruins: a broken arch in the distance
    s.open(op=0.85)
    s.path("M560 2870 L560 2580 Q720 2440 880 2580 L880 2870 L820 2870 L820 2610 Q720 2520 620 2610 L620 2870 Z", "#e0a870", "#b87a48", 5)
    s.close()
    top = [(-40, 2930), (300, 2905), (620, 2935), (900, 2910), (1200, 2940), (1480, 2910)]
    ground_fill(s, top, "#f7d08a", "#e2a45a", 2900, stroke="#a8683a")
    # wind ripples in the sand
    for y in range(3050, 4400, 120):
        for x0 in (rnd.uniform(-100, 200), rnd.uniform(800, 1100)):
            pts = [(x0 + k * 80, y + 14 * math.sin(k * 1.1)) for k in range(6)]
            s.path(smooth_path(pts), "none", "#e9b56c", 8, op=0.8)
    stage(s, *STAGE, col="#fff0c8", op=0.45)
    # columns, whole and broken
    column(s, 300, 3000, 560, 110, "#eec38a", broken=1, seed=1)
    column(s, 1150, 2990, 720, 110, "#eec38a", broken=0, seed=2)
    column(s, 90, 3450, 900, 150, "#e8b878", broken=1, seed=3)
    column(s, 1360, 3460, 640, 150, "#e8b878", broken=1, seed=4)
    # a fallen drum and blocks
    s.rect(900, 3420, 230, 100, rx=20, fill="#eec38a", stroke=OUT, sw=8)
    s.ellipse(1130, 3470, 36, 50, "#f6d8a8", OUT, 8)
    s.rect(260, 3200, 170, 90, rx=14, fill="#e8b878", stroke=OUT, sw=8)
    s.rect(280, 3210, 120, 20, rx=8, fill="#f6d8a8")
    # cacti and stones
    for x, y, h in [(450, 3030, 150), (1000, 3020, 130), (200, 4150, 300), (1260, 4200, 280)]:
        w = h * 0.22
        s.rect(x - w / 2, y - h, w, h, rx=w / 2, fill="#4fae5a", stroke=OUT, sw=7)
        s.path("M%s %s Q%s %s %s %s" % (f(x - w / 2), f(y - h * 0.45), f(x - w * 1.5), f(y - h * 0.45), f(x - w * 1.5), f(y - h * 0.75)), "none", OUT, w * 0.7 + 14)
        s.path("M%s %s Q%s %s %s %s" % (f(x - w / 2), f(y - h * 0.45), f(x - w * 1.5), f(y - h * 0.45), f(x - w * 1.5), f(y - h * 0.75)), "none", "#4fae5a", w * 0.7)
        s.path("M%s %s Q%s %s %s %s" % (f(x + w / 2), f(y - h * 0.6), f(x + w * 1.4), f(y - h * 0.6), f(x + w * 1.4), f(y - h * 0.85)), "none", OUT, w * 0.6 + 14)
        s.path("M%s %s Q%s %s %s %s" % (f(x + w / 2), f(y - h * 0.6), f(x + w * 1.4), f(y - h * 0.6), f(x + w * 1.4), f(y - h * 0.85)), "none", "#4fae5a", w * 0.6)
        s.rect(x - w / 2 + 4, y - h + 4, w - 8, h - 8, rx=w / 2 - 4, fill="#4fae5a")
        s.rect(x - w * 0.25, y - h * 0.9, w * 0.16, h * 0.7, rx=w * 0.08, fill="#7fd07a")
        flower(s, x, y - h - 2, w * 0.45, "#ff7ab0", GOLD, 4)
    for x, y in scatter(rnd, 14, 80, 1360, 3050, 4300, avoid=(720, 3500, 430, 700)):
        k = 0.6 + (y - 3000) / 1400
        rock(s, x, y, 90 * k, 50 * k, "#d09a62", 6, seed=int(y))
    s.ellipse(620, 3700, 70, 40, "#c88a50", OUT, 7)
    s.path("M560 3680 Q620 3560 680 3680 Z", "#d9965a", OUT, 7)
    return s


def map06():
    s = map_doc(6, "volcano")
    rnd = random.Random(606)
    sky = s.lin(0, 0, 0, 2900, [(0, "#1c0f2e"), (0.5, "#4a1838"), (0.85, "#a8342e"), (1, "#ff7a3a")])
    s.rect(0, 0, 1440, 4400, fill=sky)
    for i, (x, y, w) in enumerate([(250, 500, 420), (1150, 900, 460), (300, 1400, 380), (1200, 1750, 320), (200, 2150, 300)]):
        cloud(s, x, y, w, "#4a2440", "#34182e", op=0.8, seed=60 + i)
    # smoke plume from the crater
    for k, (x, y, r) in enumerate([(720, 1900, 130), (680, 1700, 160), (760, 1500, 180), (700, 1280, 200), (780, 1050, 220)]):
        s.circle(x, y, r, "#5a2c48", op=0.75)
        s.circle(x - r * 0.2, y - r * 0.2, r * 0.7, "#6a3452", op=0.6)
    glow = s.rad(720, 2100, 500, [(0, "#ffb24a", 0.55), (1, "#ff6a2a", 0)])
    s.circle(720, 2100, 500, glow)
    # the volcano
    cone = "M200 2880 Q520 2450 600 2080 L840 2080 Q920 2450 1240 2880 Z"
    s.path(cone, "#5a2e44")
    s.path("M720 2080 L840 2080 Q920 2450 1240 2880 L860 2880 Q800 2450 720 2080 Z", "#4a2438")
    s.path("M640 2140 Q560 2450 380 2760 L460 2760 Q600 2450 660 2150 Z", "#6e3a52")
    lava = "M610 2080 L830 2080 L800 2130 Q770 2300 800 2500 Q820 2650 760 2880 L700 2880 Q720 2650 690 2500 Q660 2300 650 2140 Z"
    s.path(lava, "#ff7a2a")
    s.path("M660 2090 L780 2090 L760 2130 Q735 2300 755 2500 Q770 2650 735 2880 L720 2880 Q740 2650 720 2500 Q700 2300 690 2140 Z", "#ffd24a")
    s.path(cone, "none", "#2a1020", 8)
    s.ellipse(720, 2080, 120, 26, "#ffcf4a", "#2a1020", 7)
    for x, y, r in [(640, 1980, 18), (790, 1950, 14), (700, 1900, 22), (760, 2010, 12), (600, 2030, 10)]:
        s.circle(x, y, r, "#ffb23a", "#2a1020", 5)
    ridge(s, 2860, 40, "#3e2236", 13, step=220, stroke="#22101c", sw=6)
    top = [(-40, 2935), (300, 2905), (620, 2935), (900, 2910), (1200, 2945), (1480, 2910)]
    ground_fill(s, top, "#5a3446", "#2c1826", 2900, stroke="#1a0a14")
    for x, y, rx in [(300, 3250, 240), (1150, 3300, 260), (720, 3060, 460), (260, 3950, 280), (1200, 4000, 300)]:
        s.ellipse(x, y, rx, rx * 0.2, "#6a4052", op=0.6)
    stage(s, *STAGE, col="#ffb06a", op=0.22)
    # glowing cracks in the rock
    for pts in [[(-20, 3150), (120, 3200), (180, 3320), (330, 3380)], [(1460, 3100), (1320, 3180), (1250, 3300), (1120, 3340)],
                [(-20, 3800), (150, 3760), (260, 3880), (420, 3900), (500, 4050)], [(1460, 3850), (1300, 3800), (1180, 3920), (1000, 3960)],
                [(560, 4400), (620, 4250), (760, 4200), (820, 4050)]]:
        d = poly_path(pts, closed=False)
        s.path(d, "none", "#ff6a2a", 26, op=0.35)
        s.path(d, "none", "#ff8a2a", 12)
        s.path(d, "none", "#ffe07a", 5)
    # lava pool on the right
    pg = s.rad(1180, 3600, 240, [(0, "#ffe07a"), (0.6, "#ff9a2a"), (1, "#e8462a")])
    s.ellipse(1180, 3600, 240, 70, pg, OUT, 9)
    s.ellipse(1120, 3590, 40, 10, "#fff4c0")
    s.ellipse(1260, 3615, 28, 8, "#fff4c0")
    # dark boulders with a warm rim
    for x, y, w, h in [(170, 3100, 200, 140), (1290, 3080, 220, 150), (60, 3550, 300, 240), (1400, 4300, 340, 260),
                       (130, 4350, 380, 300), (450, 3040, 90, 50), (1000, 3030, 100, 55)]:
        rock(s, x, y, w, h, "#4a2a3e", 8, seed=int(x + y))
        s.path("M%s %s Q%s %s %s %s" % (f(x - w * 0.42), f(y - h * 0.1), f(x - w * 0.45), f(y - h * 0.6), f(x - w * 0.2), f(y - h * 0.9)),
               "none", "#ff8a4a", 6, op=0.7)
    for x, y in scatter(rnd, 40, 60, 1380, 1400, 3700, avoid=(720, 2300, 300, 500)):
        r = rnd.uniform(4, 9)
        s.circle(x, y, r * 2.4, "#ff7a2a", op=0.25)
        s.circle(x, y, r, "#ffc04a")
    return s


def castle(s, cx, base):
    wall, shade, roof = "#f6f2ff", "#d6ccf4", "#7a4fd6"

    def tower_(x, w, h, rh):
        s.rect(x - w / 2, base - h, w, h, rx=6, fill=wall, stroke=OUT, sw=7)
        s.rect(x + w * 0.15, base - h + 4, w * 0.35 - 4, h - 8, fill=shade)
        s.path("M%s %s L%s %s L%s %s Z" % (f(x - w / 2 - 18), f(base - h + 8), f(x), f(base - h - rh), f(x + w / 2 + 18), f(base - h + 8)), roof, OUT, 7)
        s.path("M%s %s L%s %s L%s %s Z" % (f(x), f(base - h - rh), f(x + w / 2 + 18), f(base - h + 8), f(x + w * 0.15), f(base - h + 8)), darker(roof, 0.2))
        s.line(x, base - h - rh, x, base - h - rh - 60, OUT, 6)
        s.path("M%s %s L%s %s L%s %s Z" % (f(x), f(base - h - rh - 60), f(x + 50), f(base - h - rh - 45), f(x), f(base - h - rh - 30)), GOLD, OUT, 5)
        for wy in range(int(base - h + 60), int(base - 60), 130):
            s.path("M%s %s L%s %s A14 14 0 0 1 %s %s L%s %s Z" % (f(x - 14), f(wy + 40), f(x - 14), f(wy), f(x + 14), f(wy), f(x + 14), f(wy + 40)), GOLD, OUT, 5)

    tower_(cx - 300, 120, 700, 220)
    tower_(cx + 300, 120, 760, 230)
    s.rect(cx - 250, base - 480, 500, 480, rx=6, fill=wall, stroke=OUT, sw=7)
    s.rect(cx + 60, base - 476, 186, 472, fill=shade)
    for k in range(-5, 6):
        s.rect(cx + k * 45 - 16, base - 520, 32, 44, rx=4, fill=wall, stroke=OUT, sw=6)
    tower_(cx - 130, 110, 820, 200)
    tower_(cx + 130, 110, 880, 210)
    tower_(cx, 170, 1100, 300)
    s.path("M%s %s L%s %s A70 70 0 0 1 %s %s L%s %s Z" % (f(cx - 70), f(base), f(cx - 70), f(base - 150), f(cx + 70), f(base - 150), f(cx + 70), f(base)),
           "#5a3a9a", OUT, 7)


def map07():
    s = map_doc(7, "sky castle among the clouds")
    rnd = random.Random(707)
    sky = s.lin(0, 0, 0, 2900, [(0, "#4b5fd0"), (0.45, "#8aa8ff"), (0.8, "#f2c6ea"), (1, "#ffe6f0")])
    s.rect(0, 0, 1440, 4400, fill=sky)
    for x, y in scatter(rnd, 50, 0, 1440, 0, 1200):
        sparkle(s, x, y, rnd.uniform(8, 16), WHITE, op=0.7)
    for i, (x, y, w) in enumerate([(220, 700, 420), (1200, 1100, 380), (250, 1550, 300), (1250, 1700, 300)]):
        cloud(s, x, y, w, WHITE, "#e4d8ff", op=0.85, seed=70 + i)
    # floating islands far away
    for x, y, w in [(200, 2050, 200), (1260, 1950, 170)]:
        s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x - w / 2), f(y), f(x - w * 0.2), f(y + w * 0.9), f(x), f(y + w * 1.1),
                                                   f(x + w * 0.3), f(y + w * 0.8), f(x + w / 2), f(y)), "#b89ad8", "#8a6ab8", 5)
        s.rect(x - w / 2 - 6, y - 22, w + 12, 34, rx=16, fill="#8fd870", stroke="#5a9a5a", sw=5)
        round_tree(s, x + w * 0.15, y - 10, 110, "#7fd070", "#9a6a5a", "#5a9a5a", 4, seed=x)
    # the castle on its cloud
    castle(s, 720, 2700)
    cl = [(x, 2720 + 40 * math.sin(x / 90.0), 110 + 30 * math.sin(x / 57.0)) for x in range(-40, 1520, 110)]
    cluster(s, cl, WHITE, "#b8a8e8", 8, shade="#ebe2ff", hi_n=0)
    # marble floor in perspective
    top = [(-40, 2930), (1480, 2930)]
    g = s.lin(0, 2930, 0, 4400, [(0, "#efeaff"), (1, "#c8bdf2")])
    s.rect(-40, 2930, 1520, 1500, fill=g)
    for k in range(-9, 10):
        s.line(720 + k * 110, 2930, 720 + k * 330, 4400, "#b6a8e6", 5)
    y = 2930
    step = 60
    while y < 4400:
        s.line(-40, y, 1480, y, "#b6a8e6", 5)
        y += step
        step *= 1.25
    s.rect(-40, 2900, 1520, 44, fill=GOLD, stroke=OUT, sw=8)
    s.rect(-40, 2908, 1520, 10, fill="#ffe08a")
    stage(s, *STAGE, col="#ffffff", op=0.55)
    # balustrades on both sides
    for side in (-1, 1):
        for k in range(5):
            t = k / 4.0
            x = 720 + side * (520 + t * 420)
            yb = 2990 + t * 700
            h = 150 + t * 170
            w = 34 + t * 34
            s.rect(x - w / 2, yb - h, w, h, rx=w / 2, fill="#f6f2ff", stroke=OUT, sw=7)
            s.rect(x + w * 0.05, yb - h + 6, w * 0.35, h - 12, rx=w * 0.17, fill="#d6ccf4")
        x0, y0 = 720 + side * 520, 2990 - 150
        x1, y1 = 720 + side * 940, 3690 - 320
        s.path("M%s %s L%s %s L%s %s L%s %s Z" % (f(x0), f(y0 - 20), f(x1 + side * 40), f(y1 - 40), f(x1 + side * 40), f(y1 + 10), f(x0), f(y0 + 6)),
               "#f6f2ff", OUT, 8)
        s.path("M%s %s L%s %s" % (f(x0), f(y0 - 6), f(x1 + side * 40), f(y1 - 20)), "none", GOLD, 8)
    # clouds in the front corners
    for i, (x, y, w) in enumerate([(120, 4250, 520), (1330, 4300, 520), (-40, 3800, 360), (1480, 3750, 360)]):
        cloud(s, x, y, w, WHITE, "#e4d8ff", "#b8a8e8", 8, seed=90 + i)
    return s


MAPS = [map01, map02, map03, map04, map05, map06, map07]


def main():
    only = sys.argv[1:]
    for i, fn in enumerate(MAPS):
        name = "map%02d" % (i + 1)
        if only and name not in only:
            continue
        fn().write(os.path.join(RES, "Maps", name + ".svg"))


if __name__ == "__main__":
    main()
