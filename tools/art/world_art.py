#!/usr/bin/env python3
"""Writes the tower's seven backgrounds and the fourteen monsters as SVG.

The game rasterises SVG with nanosvg (through SDL_image), so everything here
sticks to what that parser reads: plain shapes and paths, inline attributes,
hex colours, linear/radial gradients in <defs>, group transforms. No text,
filters, masks or clip paths.

Run from the repository root: python3 tools/art/world_art.py [--out ASSETDIR] [mapNN|monster...]
"""

import math
import os
import random
import sys

from palette import (CREAM, GOLD, GOLD_D, GRASS, NIGHT, OUT, PURPLE, RED, ROOT, SILVER, SILVER_D, SKY, TEAL,
                     WHITE, darker, hex2rgb, lighter, mix, rgb2hex)

RES = os.path.join(ROOT, "assets", "Resources")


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
            s.ellipse(x, y, 26 * k, 15 * k, "#6a5ab0", OUT, 5)
            s.ellipse(x - 6 * k, y - 5 * k, 12 * k, 5 * k, "#9a8ad8")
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
    # a runner leading from the castle gate to the front
    s.poly([(660, 2940), (780, 2940), (960, 4420), (480, 4420)], "#a98ae6")
    s.poly([(700, 2940), (740, 2940), (800, 4420), (640, 4420)], "#b89cf0")
    s.path("M660 2940 L480 4420 M780 2940 L960 4420", "none", GOLD, 12)
    s.path("M660 2940 L480 4420 M780 2940 L960 4420", "none", OUT, 4)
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


# ================================================================ monsters
# Each monster is drawn once by a function taking (svg, struck). The struck
# picture is the same drawing washed towards a pale red flash, knocked back a
# little around the feet, with hurt eyes and impact stars on top.

FLASH = ("#ffe2e2", 0.42)


def limb(s, pts, width, col, sw=8, smooth=True):
    """A thick rounded stroke with an outline: arms, legs, tails."""
    d = smooth_path(pts) if smooth else poly_path(pts, closed=False)
    s.path(d, "none", OUT, width + sw * 2)
    s.path(d, "none", col, width)
    return d


def limb_hi(s, pts, width, col):
    d = smooth_path(pts)
    s.path(d, "none", lighter(col, 0.4), width * 0.28)


def brow(s, x, y, r, side, sw=None, lift=0.0):
    sw = sw or max(6, r * 0.38)
    s.line(x - side * r * 1.05, y - r * (1.35 + lift), x + side * r * 0.85, y - r * (0.8 + lift), OUT, sw)


def eye(s, x, y, r, struck, side=1, look=(0.2, 0.15), iris=None, brows=True, mode="x", sw=6,
        sclera=WHITE, glow=None, lid=None):
    """side is +1 for the eye on the viewer's left, -1 on the right."""
    if struck:
        if mode == "x":
            k = r * 0.75
            s.line(x - k, y - k, x + k, y + k, OUT, max(7, r * 0.42))
            s.line(x - k, y + k, x + k, y - k, OUT, max(7, r * 0.42))
        else:
            # squeezed shut: a chevron pointing to the nose
            k = r * 0.8
            d = "M%s %s L%s %s L%s %s" % (f(x - side * k), f(y - k * 0.8), f(x + side * k * 0.7), f(y), f(x - side * k), f(y + k * 0.8))
            s.path(d, "none", OUT, max(7, r * 0.4))
        if brows:
            s.line(x - side * r * 1.0, y - r * 1.15, x + side * r * 0.8, y - r * 1.45, OUT, max(6, r * 0.34))
        return
    if glow:
        s.circle(x, y, r * 1.6, glow, op=0.35)
    s.circle(x, y, r, sclera, OUT, sw)
    px, py = x + look[0] * r, y + look[1] * r
    if iris:
        s.circle(px, py, r * 0.62, iris)
        s.circle(px, py, r * 0.34, OUT)
    else:
        s.circle(px, py, r * 0.48, OUT)
    s.circle(px - r * 0.22, py - r * 0.22, r * 0.17, WHITE)
    if lid:
        # heavy upper lid for a meaner look, in the skin colour
        d = "M%s %s A%s %s 0 0 1 %s %s L%s %s Z" % (f(x - r), f(y), f(r), f(r), f(x + r), f(y),
                                                 f(x + side * r * 1.0 if side < 0 else x - r), f(y))
        a = math.radians(22 * side)
        pts = [(x - r * 1.1, y - r * 0.1 - side * r * 0.35), (x + r * 1.1, y - r * 0.1 + side * r * 0.35)]
        s.path("M%s %s L%s %s L%s %s L%s %s Z" % (f(pts[0][0]), f(pts[0][1]), f(pts[1][0]), f(pts[1][1]),
                                                 f(x + r * 1.1), f(y - r * 1.3), f(x - r * 1.1), f(y - r * 1.3)), lid)
        s.line(pts[0][0] + r * 0.1, pts[0][1], pts[1][0] - r * 0.1, pts[1][1], OUT, sw)
    elif brows:
        brow(s, x, y, r, side)


def mouth(s, x, y, w, h, struck, fangs=2, inner="#7a1f3d", tongue="#ff7a9a", sw=6, fang_col=WHITE, grin=True):
    """Toothy grin; when struck an open, wobbling wail."""
    if struck:
        d = "M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            f(x - w * 0.35), f(y), f(x - w * 0.38), f(y - h * 0.55), f(x), f(y - h * 0.45),
            f(x + w * 0.38), f(y - h * 0.55), f(x + w * 0.35), f(y), f(x + w * 0.3), f(y + h * 0.9), f(x), f(y + h * 0.85),
            f(x - w * 0.3), f(y + h * 0.9), f(x - w * 0.35), f(y))
        s.path(d, inner, OUT, sw)
        s.ellipse(x, y + h * 0.5, w * 0.18, h * 0.22, tongue)
        s.path(d, "none", OUT, sw)
        return
    if grin:
        d = "M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x - w / 2), f(y - h * 0.2), f(x), f(y + h * 0.1),
                                                f(x + w / 2), f(y - h * 0.2), f(x), f(y + h * 1.3), f(x - w / 2), f(y - h * 0.2))
    else:
        d = "M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x - w / 2), f(y), f(x), f(y - h * 0.3),
                                                f(x + w / 2), f(y), f(x), f(y + h), f(x - w / 2), f(y))
    s.path(d, inner)
    s.ellipse(x, y + h * 0.75, w * 0.2, h * 0.2, tongue)
    fw = w * 0.13
    for k in range(fangs):
        fx = x - w * 0.28 + (w * 0.56) * (k / max(1, fangs - 1)) if fangs > 1 else x
        ty = y - h * 0.2 + (h * 0.3) * (abs(fx - x) / (w / 2)) * -1 + h * 0.05
        ty = y - h * 0.05 - (h * 0.15) * (abs(fx - x) / (w / 2)) if grin else y - h * 0.15
        s.path("M%s %s L%s %s L%s %s Z" % (f(fx - fw / 2), f(ty), f(fx), f(ty + h * 0.55), f(fx + fw / 2), f(ty)), fang_col, OUT, sw * 0.7)
    s.path(d, "none", OUT, sw)


def impact_star(s, x, y, r, col=GOLD, rot=-90):
    s.poly(star_pts(x, y, r, r * 0.45, 5, rot), col, OUT, max(4, r * 0.16))
    s.circle(x - r * 0.12, y - r * 0.12, r * 0.14, WHITE)


def flash_burst(s, x, y, r, op=0.75):
    pts = []
    for i in range(24):
        rr = r if i % 2 == 0 else r * 0.55
        a = math.radians(i * 15 + 7)
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    s.poly(pts, "#fff6c8", op=op)
    s.poly(star_pts(x, y, r * 0.6, r * 0.3, 8, 0), WHITE, op=0.9)


def monster(name, w, h, what, draw, stars, burst, fit=1.0, dx=0, tilt=-3.5, lift=6):
    bx, by, br = burst
    burst = (bx, by, min(br, bx - 6, w - bx - 6, by - 6))
    stars = [(min(max(x, r + 8), w - r - 8), max(y, r + 8), r) for x, y, r in stars]
    for struck in (False, True):
        s = Svg(w, h, comment="Monster %s: %s, %s" % (name, what, "struck (hit flash)" if struck else "idle"))
        cx = w / 2
        s.ellipse(cx, h - 16, w * 0.34, 13, OUT, op=0.22)
        if struck:
            flash_burst(s, burst[0], burst[1], burst[2])
            s.tint = FLASH
            # the tilt swings the top left; a small shift right keeps it in frame
            s.open("translate(%s %s) rotate(%s) scale(%s %s) translate(%s %s)" % (
                f(cx + dx + h * 0.025), f(h - lift), f(tilt), "%.3f" % (1.02 * fit), "%.3f" % (0.96 * fit), f(-cx), f(-h)))
        else:
            s.open("translate(%s %s) scale(%s) translate(%s %s)" % (f(cx + dx), f(h), "%.3f" % fit, f(-cx), f(-h)))
        draw(s, struck)
        s.close()
        s.tint = None
        if struck:
            for x, y, r in stars:
                impact_star(s, x, y, r, GOLD if r > 22 else WHITE, rot=-90 + (x * 7) % 40)
        s.write(os.path.join(RES, "Monsters", name, "struck.svg" if struck else "idle.svg"))


# ------------------------------------------------------------ 1 slime

def draw_slime(s, st):
    col = "#5fdc8c"
    body = ("M56 356 Q32 356 40 318 Q50 200 110 134 Q160 84 208 82 Q256 84 302 134 "
            "Q362 200 364 318 Q368 356 344 356 Z")
    s.path(body, col)
    s.path("M290 140 Q350 200 354 318 Q356 346 330 350 L250 350 Q336 290 290 140 Z", darker(col, 0.18))
    s.path("M90 230 Q106 160 160 118 Q136 170 134 220 Q116 254 90 230 Z", lighter(col, 0.5))
    s.circle(150, 252, 9, lighter(col, 0.6))
    s.path(body, "none", OUT, 10)
    # drips along the base
    for x, r in [(88, 16), (300, 14)]:
        s.ellipse(x, 350, r * 1.3, r, col, OUT, 7)
        s.ellipse(x, 344, r * 1.2, r * 0.7, col)
    # a leaf stuck on its head
    s.path("M206 84 Q226 30 282 32 Q262 82 206 84 Z", GRASS, OUT, 7)
    s.path("M212 80 Q242 56 268 42", "none", darker(GRASS, 0.3), 5)
    eye(s, 158, 230, 34, st, 1, look=(0.25, 0.2), mode="squint")
    eye(s, 252, 230, 34, st, -1, look=(-0.05, 0.2), mode="squint")
    mouth(s, 204, 292, 110, 34, st, fangs=2)
    s.ellipse(112, 286, 20, 11, "#ff9ab0", op=0.6)
    s.ellipse(298, 286, 20, 11, "#ff9ab0", op=0.6)


# ------------------------------------------------------------ 2 mushroom

def draw_mushroom(s, st):
    stem = "#fff0d0"
    cap = RED
    # feet and arms first, the body covers their roots
    s.ellipse(156, 404, 40, 22, "#c98a52", OUT, 8)
    s.ellipse(254, 404, 40, 22, "#c98a52", OUT, 8)
    limb(s, [(110, 290), (74, 312), (60, 278)], 22, stem)
    limb(s, [(300, 290), (340, 300), (352, 262)], 22, stem)
    body = "M118 200 Q100 300 120 380 Q205 410 290 380 Q310 300 292 200 Z"
    s.path(body, stem)
    s.path("M250 205 Q280 300 262 386 Q282 384 290 380 Q310 300 292 200 Z", darker(stem, 0.14))
    s.path("M140 230 Q130 290 142 340", "none", WHITE, 14)
    s.path(body, "none", OUT, 9)
    # the cap
    capd = "M30 214 Q22 120 110 70 Q205 18 300 70 Q388 120 380 214 Q300 246 205 240 Q110 246 30 214 Z"
    s.path(capd, cap)
    s.path("M300 76 Q376 124 372 206 Q320 226 270 232 Q340 170 300 76 Z", darker(cap, 0.2))
    s.path("M70 150 Q90 96 150 72 Q110 110 100 160 Z", lighter(cap, 0.45))
    for x, y, r in [(120, 140, 30), (205, 86, 26), (285, 150, 32), (196, 178, 20), (58, 196, 14), (350, 196, 14)]:
        s.ellipse(x, y, r, r * 0.82, CREAM, OUT, 6)
    s.path(capd, "none", OUT, 10)
    s.path("M48 214 Q205 262 362 214", "none", darker(cap, 0.35), 6)
    eye(s, 168, 290, 28, st, 1, look=(0.2, 0.15), mode="x")
    eye(s, 244, 290, 28, st, -1, look=(-0.1, 0.15), mode="x")
    mouth(s, 206, 342, 80, 26, st, fangs=2, grin=True)


# ------------------------------------------------------------ 3 snail knight

def draw_snail_knight(s, st):
    skin = "#8fd8a8"
    shell = "#9a6ae0"
    # slimy foot
    foot = "M52 400 Q44 362 96 350 L330 340 Q396 340 404 400 Z"
    s.path(foot, skin)
    s.path("M300 344 Q396 344 404 396 L300 398 Z", darker(skin, 0.18))
    s.path(foot, "none", OUT, 9)
    # shell with a spiral and gold rim
    s.blob(262, 250, 128, 120, shell, 10)
    spiral = [(262 + r * math.cos(a), 250 + r * math.sin(a) * 0.94) for a, r in
              [(math.radians(t * 30), 100 - t * 7.2) for t in range(0, 14)]]
    s.path(smooth_path(spiral), "none", OUT, 10)
    s.path(smooth_path(spiral), "none", lighter(shell, 0.35), 4)
    s.path("M150 300 Q262 390 384 290", "none", GOLD, 14)
    s.path("M150 300 Q262 390 384 290", "none", OUT, 4)
    # head and neck
    neck = "M60 360 Q50 250 84 200 Q120 160 160 200 Q182 260 176 356 Z"
    s.path(neck, skin)
    s.path("M150 200 Q182 260 176 356 L146 356 Q160 280 150 200 Z", darker(skin, 0.18))
    s.path(neck, "none", OUT, 9)
    # knight helmet with plume
    s.path("M66 206 Q62 120 120 110 Q178 120 176 206 Q160 212 150 200 L94 200 Q80 212 66 206 Z", "#d8e2ee", OUT, 9)
    s.path("M130 114 Q176 128 174 204 Q162 208 150 198 Q158 150 130 114 Z", "#8a9bb3")
    s.path("M84 150 Q90 124 112 118", "none", WHITE, 8)
    s.path("M120 112 Q110 50 150 30 Q170 60 150 80 Q190 70 196 100 Q160 110 120 112 Z", RED, OUT, 8)
    eye(s, 100, 246, 22, st, 1, look=(0.1, 0.2), mode="squint")
    eye(s, 148, 246, 22, st, -1, look=(0.0, 0.2), mode="squint")
    mouth(s, 122, 294, 56, 20, st, fangs=2)
    # tiny sword held in front
    if True:
        s.open("rotate(-12 64 330)")
        s.rect(56, 190, 18, 120, rx=6, fill="#d8e2ee", stroke=OUT, sw=6)
        s.rect(60, 196, 6, 100, rx=3, fill=WHITE)
        s.rect(36, 304, 58, 16, rx=7, fill=GOLD, stroke=OUT, sw=6)
        s.rect(56, 318, 18, 34, rx=6, fill="#8a5a3c", stroke=OUT, sw=6)
        s.close()
    limb(s, [(74, 318), (58, 334)], 20, skin, 6)


# ------------------------------------------------------------ 4 goblin

def draw_goblin(s, st):
    skin = "#7fcf4a"
    # legs and feet
    for x in (176, 264):
        limb(s, [(x, 380), (x, 440)], 30, skin, 8)
        s.ellipse(x + (x - 220) * 0.3, 448, 40, 20, "#7a4a32", OUT, 8)
    # tunic body
    body = "M132 260 Q118 360 140 410 Q220 432 300 410 Q322 360 308 260 Z"
    s.path(body, "#a86a3c")
    s.path("M270 262 Q300 340 292 412 Q300 410 300 410 Q322 360 308 260 Z", darker("#a86a3c", 0.2))
    s.path(body, "none", OUT, 9)
    s.path("M136 370 L304 370", "none", OUT, 18)
    s.path("M136 370 L304 370", "none", "#5a3a2a", 10)
    s.rect(206, 358, 30, 26, rx=6, fill=GOLD, stroke=OUT, sw=5)
    # club arm on the right, fist on the left
    s.open("rotate(24 350 300)")
    s.path("M336 330 L326 120 Q350 80 378 120 L368 330 Z", "#b07a4a", OUT, 9)
    s.path("M352 100 L352 330", "none", darker("#b07a4a", 0.2), 6)
    for y in (150, 200, 250):
        s.path("M326 %d L312 %d L330 %d Z" % (y, y + 12, y + 22), "#d8e2ee", OUT, 5)
    s.close()
    limb(s, [(300, 290), (340, 316), (356, 300)], 28, skin, 8)
    s.circle(358, 300, 24, skin, OUT, 8)
    limb(s, [(140, 290), (100, 330), (96, 360)], 28, skin, 8)
    s.circle(96, 362, 24, skin, OUT, 8)
    # head with big ears
    for side in (1, -1):
        ex = 220 - side * 96
        s.path("M%s 170 L%s 120 L%s 218 Z" % (f(ex + side * 20), f(ex - side * 88), f(ex + side * 20)), skin, OUT, 9)
        s.path("M%s 176 L%s 138 L%s 204 Z" % (f(ex + side * 10), f(ex - side * 58), f(ex + side * 10)), "#f49aa0")
    head = "M120 178 Q120 80 220 76 Q320 80 320 178 Q320 270 220 276 Q120 270 120 178 Z"
    s.path(head, skin)
    s.path("M290 110 Q322 170 310 226 Q290 268 228 274 Q300 220 290 110 Z", darker(skin, 0.2))
    s.path("M150 130 Q170 96 208 88 Q172 112 164 140 Z", lighter(skin, 0.5))
    s.path(head, "none", OUT, 10)
    # hood tuft
    s.path("M200 80 Q214 40 250 44 Q232 60 240 80 Z", "#5a3a2a", OUT, 7)
    eye(s, 182, 176, 30, st, 1, look=(0.2, 0.2), iris="#ffd23a", lid=skin)
    eye(s, 260, 176, 30, st, -1, look=(0.0, 0.2), iris="#ffd23a", lid=skin)
    s.ellipse(222, 214, 16, 12, darker(skin, 0.25))
    mouth(s, 222, 238, 100, 24, st, fangs=3, grin=True)


# ------------------------------------------------------------ 5 bat

def glow_eye(s, x, y, rx, ry, st, col, side=1, mode="x"):
    """Eyes that are all glow, no white: golems, ghosts, dragons."""
    if st:
        eye(s, x, y, min(rx, ry) * 1.1, True, side, mode=mode, brows=False)
        return
    s.ellipse(x, y, rx * 1.7, ry * 1.7, col, op=0.3)
    s.ellipse(x, y, rx, ry, col, OUT, 6)
    s.ellipse(x - rx * 0.2, y - ry * 0.2, rx * 0.45, ry * 0.45, WHITE)


def draw_bat(s, st):
    fur = "#8a5ae0"
    wing = "#5a3aa8"
    mem = "#b08af0"
    cx, cy = 220, 200
    for side in (1, -1):
        def X(x):
            return cx + side * x
        outer = ("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            f(X(40)), f(cy - 40), f(X(120)), f(cy - 140), f(X(196)), f(cy - 96),
            f(X(200)), f(cy - 60),
            f(X(190)), f(cy + 10), f(X(180)), f(cy + 40),
            f(X(150)), f(cy + 10), f(X(120)), f(cy + 46),
            f(X(96)), f(cy + 14), f(X(66)), f(cy + 50),
            f(X(54)), f(cy + 10), f(X(40)), f(cy + 20)))
        s.path(outer, mem)
        s.path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (f(X(44)), f(cy - 30), f(X(120)), f(cy - 128), f(X(194)), f(cy - 90),
                                                           f(X(196)), f(cy - 66), f(X(120)), f(cy - 96), f(X(44)), f(cy - 10)), wing)
        for ex, ey in [(180, 40), (120, 46), (66, 50)]:
            s.line(X(60), cy - 40, X(ex), cy + ey - 6, wing, 6)
        s.path(outer, "none", OUT, 9)
        s.circle(X(198), cy - 98, 9, wing, OUT, 5)
    # ears
    for side in (1, -1):
        s.path("M%s %s L%s %s L%s %s Z" % (f(cx - side * 70), f(cy - 50), f(cx - side * 86), f(cy - 150), f(cx - side * 20), f(cy - 80)), fur, OUT, 8)
        s.path("M%s %s L%s %s L%s %s Z" % (f(cx - side * 64), f(cy - 64), f(cx - side * 76), f(cy - 124), f(cx - side * 36), f(cy - 82)), "#ff9ac0")
    # feet hanging under the body
    for x in (196, 244):
        limb(s, [(x, 270), (x, 300)], 12, "#3a2a60", 5)
        s.path("M%s 298 l-12 14 M%s 298 l0 16 M%s 298 l12 14" % (f(x), f(x), f(x)), "none", OUT, 5)
    s.blob(cx, cy, 94, 88, fur, 10)
    s.ellipse(cx, cy + 40, 46, 36, lighter(fur, 0.3))
    glow = None
    eye(s, cx - 36, cy - 16, 26, st, 1, look=(0.15, 0.2), iris="#ff4a5a", mode="x")
    eye(s, cx + 36, cy - 16, 26, st, -1, look=(-0.15, 0.2), iris="#ff4a5a", mode="x")
    mouth(s, cx, cy + 34, 70, 22, st, fangs=2)


# ------------------------------------------------------------ 6 crystal golem

def draw_crystal_golem(s, st):
    stone = "#8e88c0"
    cr1, cr2 = "#5ff0e0", "#ff86e0"
    # crystals behind the shoulders
    crystal(s, 140, 170, 50, 130, cr1, lean=-28, sw=7)
    crystal(s, 350, 165, 56, 150, cr2, lean=24, sw=7)
    crystal(s, 250, 120, 44, 110, cr1, lean=8, sw=7)
    # legs
    for x in (180, 300):
        s.rect(x - 46, 400, 92, 90, rx=22, fill=darker(stone, 0.1), stroke=OUT, sw=9)
        s.rect(x - 34, 408, 30, 60, rx=12, fill=lighter(stone, 0.25))
    # torso
    torso = "M110 190 Q240 140 370 190 Q400 320 360 420 Q240 452 120 420 Q80 320 110 190 Z"
    s.path(torso, stone)
    s.path("M300 170 Q372 190 370 190 Q400 320 360 420 Q300 440 262 444 Q360 340 300 170 Z", darker(stone, 0.2))
    s.path("M130 220 Q180 184 230 176 Q170 220 150 290 Z", lighter(stone, 0.4))
    s.path(torso, "none", OUT, 10)
    # glowing cracks and a core crystal
    s.path("M170 380 L196 340 L186 310 L214 280", "none", cr1, 8)
    s.path("M310 250 L290 290 L312 320", "none", cr1, 7)
    crystal(s, 240, 372, 54, 96, cr1, sw=7, glow=cr1)
    # arms: boulder shoulders and huge fists
    for side in (1, -1):
        x = 240 - side * 150
        s.blob(x, 240, 52, 48, stone, 9)
        s.blob(x - side * 14, 320, 40, 44, darker(stone, 0.05), 8, hi=False)
        s.blob(x - side * 20, 400, 58, 50, stone, 10)
        for k in range(3):
            s.path("M%s %s q%s 12 0 24" % (f(x - side * 20 - 28 + k * 22), f(372), f(side * 4)), "none", darker(stone, 0.35), 5)
    # head sunk into the shoulders
    head = "M176 150 Q240 120 304 150 Q314 220 296 250 Q240 266 184 250 Q166 220 176 150 Z"
    s.path(head, lighter(stone, 0.08))
    s.path("M270 138 Q306 150 304 150 Q314 220 296 250 Q270 258 250 262 Q300 210 270 138 Z", darker(stone, 0.15))
    s.path(head, "none", OUT, 9)
    s.line(184, 170, 226, 186, OUT, 10)
    s.line(296, 170, 254, 186, OUT, 10)
    glow_eye(s, 210, 202, 18, 14, st, cr1, 1)
    glow_eye(s, 270, 202, 18, 14, st, cr1, -1)
    if st:
        s.path("M206 236 Q240 220 274 236 Q240 256 206 236 Z", "#3a1f5a", OUT, 6)
    else:
        s.path("M204 236 L218 228 L232 238 L246 228 L260 238 L276 230", "none", OUT, 7)


# ------------------------------------------------------------ 7 ghost

def draw_ghost(s, st):
    sheet = "#eef6ff"
    cx = 230
    body = ("M86 220 Q80 70 230 62 Q380 70 374 220 Q372 300 392 380 Q400 420 360 412 Q344 440 316 420 "
            "Q290 452 262 424 Q232 456 204 424 Q176 452 150 420 Q120 444 100 412 Q62 420 70 380 Q90 300 86 220 Z")
    # little raised arms
    for side in (1, -1):
        s.path("M%s 230 Q%s 190 %s 170 Q%s 180 %s 196 Q%s 220 %s 270 Z" % (
            f(cx - side * 130), f(cx - side * 180), f(cx - side * 200), f(cx - side * 210), f(cx - side * 198),
            f(cx - side * 186), f(cx - side * 136)), sheet, OUT, 8)
    s.path(body, sheet)
    s.path("M320 96 Q372 150 372 220 Q372 300 392 380 Q400 420 360 412 Q344 440 316 420 Q290 452 262 424 "
           "Q300 400 330 320 Q350 220 320 96 Z", "#c4dcf4")
    s.path("M120 170 Q140 100 200 84 Q150 130 146 190 Z", WHITE)
    s.path(body, "none", OUT, 10)
    # icicles on the hem
    for x, y in [(150, 424), (262, 428), (360, 414)]:
        s.path("M%s %s L%s %s L%s %s Z" % (f(x - 12), f(y - 6), f(x), f(y + 30), f(x + 12), f(y - 6)), "#9ee4ff", OUT, 5)
    # frosty crown of ice
    for k, (x, h) in enumerate([(180, 40), (205, 56), (230, 70), (255, 56), (280, 40)]):
        crystal(s, x, 80, 22, h, "#9ee4ff", lean=(k - 2) * 12, sw=5)
    # face: hollow dark eyes with cold sparks
    if st:
        eye(s, 182, 200, 32, True, 1, mode="squint", brows=False)
        eye(s, 278, 200, 32, True, -1, mode="squint", brows=False)
        s.ellipse(230, 290, 40, 46, "#3a2a5a", OUT, 7)
    else:
        for side, x in ((1, 182), (-1, 278)):
            s.path("M%s 168 Q%s 160 %s 200 Q%s 244 %s 236 Q%s 220 %s 168 Z" % (
                f(x - 34 * side), f(x + 36 * side), f(x + 34 * side), f(x + 30 * side), f(x - 10 * side), f(x - 40 * side), f(x - 34 * side)),
                "#2a1b3d")
            s.circle(x + 4 * side, 206, 11, "#7fe8ff")
            s.circle(x + 1 * side, 203, 4, WHITE)
        s.path("M196 270 Q230 250 264 270 Q270 318 230 322 Q190 318 196 270 Z", "#3a2a5a", OUT, 6)
        s.path("M206 272 L214 290 L222 274 Z M238 274 L246 290 L254 272 Z", WHITE)
    s.ellipse(140, 250, 20, 11, "#bfe4ff", op=0.8)
    s.ellipse(320, 250, 20, 11, "#bfe4ff", op=0.8)


# ------------------------------------------------------------ 8 ice yeti

def draw_ice_yeti(s, st):
    fur = "#e2efff"
    fs = "#a9c4ea"
    skin = "#7fa8e0"
    cx = 245
    # body fur as a bumpy mass
    circ = [(cx + 128 * math.cos(a), 330 + 118 * math.sin(a), 56) for a in [math.radians(t) for t in range(0, 360, 30)]]
    circ += [(cx, 330, 128)]
    cluster(s, circ, fur, OUT, 10, shade=fs, hi=WHITE, hi_n=0)
    s.ellipse(cx, 360, 84, 90, "#cfe0f6")
    # feet in front of the fur
    for x in (175, 315):
        s.ellipse(x, 510, 60, 26, skin, OUT, 9)
        for k in (-1, 0, 1):
            s.circle(x + k * 26, 498, 8, lighter(skin, 0.3))
    # arms
    for side in (1, -1):
        ax = cx - side * 148
        arm = [(ax, 262, 50), (ax - side * 10, 330, 48), (ax - side * 14, 392, 46)]
        cluster(s, arm, fur, OUT, 10, shade=fs, hi_n=0)
        s.ellipse(ax - side * 14, 432, 38, 22, skin, OUT, 8)
        for k in (-1, 0, 1):
            s.path("M%s 446 l%s 16" % (f(ax - side * 14 + k * 17), f(k * 4)), "none", WHITE, 7)
    # horns
    for side in (1, -1):
        hx = cx - side * 92
        s.path("M%s 140 Q%s 90 %s 40 Q%s 100 %s 150 Z" % (f(hx), f(hx - side * 60), f(hx - side * 40), f(hx - side * 10), f(hx + side * 34)),
               "#bfe8ff", OUT, 8)
    # head fur and face
    head = [(cx + 108 * math.cos(a), 190 + 92 * math.sin(a), 44) for a in [math.radians(t) for t in range(0, 360, 36)]]
    cluster(s, head + [(cx, 190, 98)], fur, OUT, 10, shade=fs, hi=WHITE, hi_n=0)
    face = "M160 190 Q170 130 245 130 Q320 130 330 190 Q336 260 245 268 Q154 260 160 190 Z"
    s.path(face, skin)
    s.path("M300 140 Q336 180 330 210 Q326 262 250 268 Q320 220 300 140 Z", darker(skin, 0.2))
    s.path(face, "none", OUT, 8)
    eye(s, 212, 184, 24, st, 1, look=(0.2, 0.2), iris="#4ad0ff", mode="x")
    eye(s, 278, 184, 24, st, -1, look=(-0.1, 0.2), iris="#4ad0ff", mode="x")
    s.ellipse(245, 212, 16, 10, darker(skin, 0.35))
    if st:
        mouth(s, 245, 240, 70, 22, True)
    else:
        s.path("M196 226 Q245 262 294 226 Q290 258 245 262 Q200 258 196 226 Z", "#4a1f4a", OUT, 6)
        for x in (208, 282):
            s.path("M%s 246 L%s 212 L%s 248 Z" % (f(x - 9), f(x), f(x + 9)), WHITE, OUT, 5)


# ------------------------------------------------------------ 9 sand mummy

def draw_sand_mummy(s, st):
    wrap = "#f2e2bc"
    wd = "#cfb688"
    cx = 240
    # legs
    for x in (196, 284):
        s.rect(x - 32, 420, 64, 104, rx=22, fill=wrap, stroke=OUT, sw=9)
        for y in (446, 476, 506):
            s.line(x - 30, y, x + 30, y - 10, wd, 6)
    # body
    body = "M150 230 Q140 340 160 440 Q240 462 320 440 Q340 340 330 230 Z"
    s.path(body, wrap)
    s.path("M290 236 Q320 340 304 444 Q320 440 320 440 Q340 340 330 230 Z", wd)
    s.path(body, "none", OUT, 9)
    for y in range(270, 440, 32):
        s.path("M156 %d Q240 %d 326 %d" % (y, y + 22, y - 8), "none", wd, 7)
    # arms reaching forward and out
    for side in (1, -1):
        x0 = cx - side * 84
        pts = [(x0, 270), (x0 - side * 52, 304), (x0 - side * 84, 268)]
        if side > 0:
            s.path("M%s 280 Q%s 340 %s 390 Q%s 370 %s 350 Q%s 320 %s 284 Z" % (
                f(x0 - 78), f(x0 - 90), f(x0 - 70), f(x0 - 58), f(x0 - 62), f(x0 - 56), f(x0 - 60)), wrap, OUT, 7)
        limb(s, pts, 44, wrap, 9)
        for k in range(3):
            px = x0 - side * (22 + k * 26)
            s.line(px - 12, 268 + (k % 2) * 14, px + 8, 306 - (k % 2) * 10, wd, 6)
        s.ellipse(x0 - side * 96, 260, 30, 26, wrap, OUT, 8)
    # golden collar with gems
    s.path("M150 232 Q240 300 330 232 Q322 212 240 210 Q158 212 150 232 Z", GOLD, OUT, 8)
    s.path("M170 240 Q240 282 310 240", "none", GOLD_D, 8)
    for x, c in [(196, TEAL), (240, RED), (284, TEAL)]:
        s.circle(x, 256 + (8 if x == 240 else 0), 11, c, OUT, 5)
    # head
    head = "M160 140 Q160 60 240 56 Q320 60 320 140 Q322 210 240 214 Q158 210 160 140 Z"
    s.path(head, wrap)
    s.path("M292 76 Q322 120 318 160 Q310 210 248 214 Q310 160 292 76 Z", wd)
    s.path(head, "none", OUT, 10)
    # gold headband with a blue stripe and scarab
    s.path("M162 112 Q240 90 318 112 L318 136 Q240 116 162 136 Z", GOLD, OUT, 7)
    s.path("M166 124 Q240 104 314 124", "none", "#3a6ad8", 6)
    s.ellipse(240, 106, 16, 18, "#3a6ad8", OUT, 5)
    # eye gap with glowing eyes
    s.path("M172 152 Q240 138 308 152 L306 196 Q240 184 174 196 Z", "#3a2a3a")
    for y in (172, 204):
        s.path("M164 %d Q240 %d 316 %d" % (y - 22 if y == 172 else y, y - 36 if y == 172 else y - 12, y - 22 if y == 172 else y),
               "none", wd, 6)
    glow_eye(s, 210, 172, 16, 13, st, "#d0ff5a", 1, mode="squint")
    glow_eye(s, 272, 172, 14, 11, st, "#d0ff5a", -1, mode="squint")
    s.line(166, 200, 312, 192, OUT, 7)


# ------------------------------------------------------------ 10 scorpion

def draw_scorpion(s, st):
    shell = "#f07a3a"
    sd = darker(shell, 0.2)
    cx = 270
    # legs, three a side
    for side in (1, -1):
        for k in range(3):
            x0 = cx - side * (60 + k * 40)
            limb(s, [(x0, 400), (x0 - side * 50, 400 - k * 6), (x0 - side * 70, 450)], 16, sd, 6, smooth=False)
    # tail: segments arching up behind, stinger over the head
    segs = [(cx + 120, 360, 44), (cx + 170, 290, 42), (cx + 186, 210, 40), (cx + 170, 136, 38), (cx + 126, 82, 36), (cx + 64, 62, 34)]
    for x, y, r in segs:
        s.blob(x, y, r, r * 0.92, shell, 8, hi_scale=0.8)
    sting = "M%s 36 Q%s 18 %s 80 Q%s 124 %s 168 Q%s 124 %s 100 Q%s 86 %s 84 Z" % (
        f(cx + 46), f(cx - 36), f(cx - 44), f(cx - 46), f(cx - 52), f(cx - 10), f(cx + 4), f(cx + 30), f(cx + 44))
    s.path(sting, "#9a5ae0", OUT, 8)
    s.path("M%s 84 Q%s 110 %s 140" % (f(cx - 12), f(cx - 22), f(cx - 28)), "none", lighter("#9a5ae0", 0.4), 5)
    # claws
    for side in (1, -1):
        ax = cx - side * 110
        limb(s, [(ax, 380), (ax - side * 50, 340), (ax - side * 80, 310)], 30, shell, 8)
        px = cx - side * 190
        k = 1.25
        s.open("translate(%s 268) scale(%s %s)" % (f(px), f(side * k), f(k)))
        claw = "M0 40 C-60 40 -72 -30 -42 -72 Q-28 -92 -8 -82 Q-30 -44 -4 -18 Q8 -50 30 -62 Q48 -58 42 -30 C40 10 30 40 0 40 Z"
        s.path(claw, shell)
        s.path("M8 38 C30 30 40 0 40 -28 C48 10 34 40 0 40 Z", sd)
        s.ellipse(-44, -30, 7, 18, lighter(shell, 0.5))
        s.path(claw, "none", OUT, 8 / k)
        s.close()
    # carapace body
    s.blob(cx, 380, 150, 76, shell, 10)
    for k in (-1, 1):
        s.path("M%s 330 Q%s 380 %s 440" % (f(cx + k * 70), f(cx + k * 84), f(cx + k * 70)), "none", sd, 7)
    # head on the front
    s.blob(cx, 352, 96, 70, lighter(shell, 0.08), 9)
    eye(s, cx - 38, 340, 26, st, 1, look=(0.2, 0.2), iris="#ffd23a", mode="x")
    eye(s, cx + 38, 340, 26, st, -1, look=(-0.1, 0.2), iris="#ffd23a", mode="x")
    for x in (cx - 14, cx + 14):
        s.circle(x, 304, 7, OUT)
    mouth(s, cx, 386, 64, 18, st, fangs=2)


# ------------------------------------------------------------ 11 lava imp

def draw_lava_imp(s, st):
    skin = "#f2553a"
    cx = 250
    # wings behind
    for side in (1, -1):
        d = "M%s 250 Q%s 150 %s 110 Q%s 170 %s 190 Q%s 200 %s 250 Q%s 250 %s 300 Z" % (
            f(cx - side * 60), f(cx - side * 160), f(cx - side * 220), f(cx - side * 210), f(cx - side * 230),
            f(cx - side * 190), f(cx - side * 200), f(cx - side * 150), f(cx - side * 70))
        s.path(d, "#8a2a4a", OUT, 8)
        s.path("M%s 250 L%s 130 M%s 256 L%s 200" % (f(cx - side * 70), f(cx - side * 200), f(cx - side * 76), f(cx - side * 200)),
               "none", "#5a1a3a", 5)
    # tail with an arrow tip
    limb(s, [(cx + 60, 470), (cx + 150, 480), (cx + 190, 420), (cx + 170, 370)], 16, skin, 7)
    s.path("M%s 340 L%s 380 L%s 384 Z" % (f(cx + 170), f(cx + 144), f(cx + 196)), "#5a1a3a", OUT, 6)
    # legs
    for x in (cx - 50, cx + 50):
        limb(s, [(x, 450), (x + (x - cx) * 0.2, 520)], 36, skin, 8)
        s.ellipse(x + (x - cx) * 0.3, 532, 40, 18, "#3a2030", OUT, 8)
    # pitchfork held on the left
    s.rect(cx - 170, 120, 18, 420, rx=8, fill="#6a4a5a", stroke=OUT, sw=7)
    s.path("M%s 150 L%s 80 M%s 150 L%s 60 M%s 150 L%s 80" % (f(cx - 198), f(cx - 198), f(cx - 161), f(cx - 161), f(cx - 124), f(cx - 124)),
           "none", OUT, 22)
    s.path("M%s 150 L%s 80 M%s 150 L%s 60 M%s 150 L%s 80" % (f(cx - 198), f(cx - 198), f(cx - 161), f(cx - 161), f(cx - 124), f(cx - 124)),
           "none", "#d8e2ee", 10)
    s.path("M%s 150 L%s 150" % (f(cx - 198), f(cx - 124)), "none", OUT, 22)
    s.path("M%s 150 L%s 150" % (f(cx - 198), f(cx - 124)), "none", "#d8e2ee", 10)
    # round body with a glowing lava belly
    s.blob(cx, 380, 120, 100, skin, 10)
    belly = "M%s 340 Q%s 310 %s 340 Q%s 420 %s 452 Q%s 420 %s 340 Z" % (f(cx - 70), f(cx), f(cx + 70), f(cx + 70), f(cx), f(cx - 70), f(cx - 70))
    s.ellipse(cx, 392, 72, 62, "#ffb04a", OUT, 7)
    s.ellipse(cx - 10, 384, 44, 36, "#ffd25a")
    for x, y, r in [(cx - 26, 370, 9), (cx + 18, 404, 7), (cx + 30, 372, 5)]:
        s.circle(x, y, r, "#fff2a8")
    # arms: one grips the fork
    limb(s, [(cx - 100, 340), (cx - 140, 330), (cx - 158, 300)], 28, skin, 8)
    s.circle(cx - 160, 298, 22, skin, OUT, 7)
    limb(s, [(cx + 100, 340), (cx + 140, 310), (cx + 150, 270)], 28, skin, 8)
    s.circle(cx + 152, 262, 22, skin, OUT, 7)
    # head
    s.blob(cx, 210, 112, 96, skin, 10)
    for side in (1, -1):
        s.path("M%s 140 Q%s 80 %s 40 Q%s 110 %s 160 Z" % (f(cx - side * 60), f(cx - side * 110), f(cx - side * 96), f(cx - side * 70), f(cx - side * 24)),
               "#3a2030", OUT, 8)
        s.path("M%s 200 L%s 170 L%s 230 Z" % (f(cx - side * 104), f(cx - side * 150), f(cx - side * 100)), skin, OUT, 8)
    # flame tuft
    s.path("M%s 126 Q%s 60 %s 30 Q%s 70 %s 80 Q%s 40 %s 20 Q%s 80 %s 126 Z" % (
        f(cx - 40), f(cx - 50), f(cx - 20), f(cx - 10), f(cx), f(cx + 20), f(cx + 30), f(cx + 56), f(cx + 40)), "#ffb04a", OUT, 7)
    s.path("M%s 122 Q%s 80 %s 60 Q%s 90 %s 122 Z" % (f(cx - 20), f(cx - 20), f(cx), f(cx + 16), f(cx + 20)), "#ffe27a")
    eye(s, cx - 42, 204, 28, st, 1, look=(0.2, 0.2), iris="#ffd23a", lid=skin)
    eye(s, cx + 42, 204, 28, st, -1, look=(-0.1, 0.2), iris="#ffd23a", lid=skin)
    mouth(s, cx, 256, 110, 26, st, fangs=4)


# ------------------------------------------------------------ 12 fire salamander

def flame(s, x, y, h, lean=0, sw=7):
    w = h * 0.45
    d = "M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(x - w), f(y), f(x - w * 1.1), f(y - h * 0.5), f(x - w * 0.2 + lean * 0.5), f(y - h * 0.7),
        f(x - w * 0.1 + lean), f(y - h * 0.9), f(x + lean), f(y - h),
        f(x + w * 0.9 + lean * 0.5), f(y - h * 0.6), f(x + w), f(y - h * 0.2), f(x + w * 0.6), f(y + h * 0.08), f(x - w), f(y))
    s.path(d, "#ff8a2a", OUT, sw)
    s.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x - w * 0.5), f(y - 4), f(x - w * 0.4), f(y - h * 0.45), f(x + lean * 0.7), f(y - h * 0.68),
                                               f(x + w * 0.6), f(y - h * 0.3), f(x - w * 0.5), f(y - 4)), "#ffd84a")


def draw_fire_salamander(s, st):
    skin = "#ff6a3a"
    belly = "#ffd27a"
    cx = 270
    # tail curling round the front on the ground, flame at its tip
    tail = [(cx + 90, 470), (cx + 190, 490), (cx + 230, 430), (cx + 200, 380)]
    limb(s, tail, 50, skin, 9)
    limb_hi(s, tail[:3], 50, skin)
    flame(s, cx + 196, 372, 90, lean=-10)
    # back flames
    for x, y, h, l in [(cx - 110, 210, 110, -20), (cx - 60, 170, 130, -10), (cx + 60, 170, 130, 10), (cx + 110, 210, 110, 20)]:
        flame(s, x, y, h, l)
    # body
    body = "M150 470 Q120 330 170 250 Q270 190 370 250 Q420 330 390 470 Q270 500 150 470 Z"
    s.path(body, skin)
    s.path("M330 230 Q420 320 390 470 Q350 484 320 488 Q400 360 330 230 Z", darker(skin, 0.2))
    s.path(body, "none", OUT, 10)
    s.path("M200 470 Q190 360 230 300 Q270 290 310 300 Q350 360 340 470 Q270 486 200 470 Z", belly, OUT, 7)
    for y in (340, 380, 420, 456):
        s.path("M%s %d Q270 %d %s %d" % (f(212 + (y - 300) * 0.05), y, y + 14, f(328 - (y - 300) * 0.05), y), "none", GOLD_D, 5)
    for x, y, r in [(178, 330, 12), (360, 310, 10), (170, 410, 14), (372, 400, 12)]:
        s.circle(x, y, r, "#ffd84a", OUT, 4)
    # legs with splayed toes
    for side in (1, -1):
        hx = cx - side * 128
        s.ellipse(hx - side * 24, 500, 52, 20, skin, OUT, 8)
        for k in (-1, 0, 1):
            s.circle(hx - side * 24 + k * 24, 512, 11, skin, OUT, 5)
        s.blob(hx, 436, 58, 58, skin, 9)
        limb(s, [(cx - side * 104, 296), (cx - side * 120, 350), (cx - side * 94, 396)], 30, skin, 8)
        s.circle(cx - side * 92, 400, 20, skin, OUT, 7)
    # wide head
    head = "M130 200 Q130 110 270 104 Q410 110 410 200 Q410 270 270 276 Q130 270 130 200 Z"
    s.path(head, skin)
    s.path("M370 130 Q412 180 404 220 Q390 270 280 276 Q380 230 370 130 Z", darker(skin, 0.2))
    s.path("M170 150 Q200 118 250 112 Q200 140 190 170 Z", lighter(skin, 0.5))
    s.path(head, "none", OUT, 10)
    for side in (1, -1):
        ex = cx - side * 78
        s.circle(ex, 150, 46, skin, OUT, 9)
        s.circle(ex, 150, 42, skin)
        if st:
            eye(s, ex, 156, 30, True, side, mode="squint", brows=False)
        else:
            s.circle(ex, 156, 32, "#ffe14a", OUT, 6)
            s.ellipse(ex + side * -4, 158, 8, 24, OUT)
            s.circle(ex - 10, 146, 7, WHITE)
            s.line(ex - side * 40, 116, ex + side * 20, 134, OUT, 11)
    s.circle(cx - 20, 210, 6, OUT)
    s.circle(cx + 20, 210, 6, OUT)
    if st:
        mouth(s, cx, 236, 120, 24, True)
    else:
        s.path("M170 222 Q270 290 370 222 Q340 262 270 264 Q200 262 170 222 Z", "#7a1f3d", OUT, 7)
        for x in (212, 328):
            s.path("M%s 232 L%s 258 L%s 236 Z" % (f(x - 10), f(x), f(x + 10)), WHITE, OUT, 4)


# ------------------------------------------------------------ 13 storm griffin

def bolt(s, x, y, h, sw=6):
    d = "M%s %s L%s %s L%s %s L%s %s L%s %s L%s %s Z" % (
        f(x), f(y), f(x - h * 0.28), f(y + h * 0.55), f(x - h * 0.04), f(y + h * 0.5),
        f(x - h * 0.16), f(y + h), f(x + h * 0.26), f(y + h * 0.4), f(x + h * 0.02), f(y + h * 0.45))
    s.path(d, "#ffe44a", OUT, sw)


def feather_wing(s, root, side, span, col, tip, sw=9):
    """Fan of broad feathers, outlined as one mass; side +1 is the wing on the viewer's left."""
    rx, ry = root
    feathers = []
    angs = [196, 212, 228, 244, 260, 274]
    lens = [0.78, 0.92, 1.0, 0.98, 0.88, 0.72]
    for a, l in zip(angs, lens):
        if side < 0:
            a = 180 - a
        ln = span * l
        ar = math.radians(a)
        feathers.append((rx + math.cos(ar) * ln / 2, ry + math.sin(ar) * ln / 2, ln / 2, ln * 0.16, a))
    for x, y, a_, b_, a in feathers:
        s.ellipse(x, y, a_ + sw / 2, b_ + sw / 2, OUT, extra='transform="rotate(%s %s %s)"' % (f(a), f(x), f(y)))
    for k, (x, y, a_, b_, a) in enumerate(feathers):
        t = 'transform="rotate(%s %s %s)"' % (f(a), f(x), f(y))
        s.ellipse(x, y, a_, b_, col if k % 2 == 0 else darker(col, 0.12), extra=t)
        s.ellipse(x + math.cos(math.radians(a)) * a_ * 0.55, y + math.sin(math.radians(a)) * a_ * 0.55, a_ * 0.42, b_ * 0.7, tip, extra=t)
    for x, y, a_, b_, a in feathers:
        s.ellipse(x, y, a_, b_, "none", OUT, sw * 0.5, extra='transform="rotate(%s %s %s)"' % (f(a), f(x), f(y)))
    # short covert feathers over the root
    covs = []
    for a, l in zip(angs[1:5], (0.5, 0.56, 0.56, 0.5)):
        if side < 0:
            a = 180 - a
        ln = span * l
        ar = math.radians(a)
        covs.append((rx + math.cos(ar) * ln / 2, ry + math.sin(ar) * ln / 2, ln / 2, ln * 0.24, a))
    for x, y, a_, b_, a in covs:
        s.ellipse(x, y, a_ + sw / 2, b_ + sw / 2, OUT, extra='transform="rotate(%s %s %s)"' % (f(a), f(x), f(y)))
    for x, y, a_, b_, a in covs:
        s.ellipse(x, y, a_, b_, lighter(col, 0.25), extra='transform="rotate(%s %s %s)"' % (f(a), f(x), f(y)))


def draw_storm_griffin(s, st):
    fur = "#e8b060"
    feath = "#6a8ae0"
    cx = 275
    # storm cloud it stands on
    puffs = [(cx - 168, 522, 50), (cx - 100, 500, 62), (cx, 494, 70), (cx + 100, 498, 64), (cx + 170, 520, 52)]
    s.rect(cx - 190 - 5, 510 - 5, 380 + 10, 62 + 10, rx=36, fill=OUT)
    cluster(s, puffs, "#c4cef0", OUT, 9, shade="#96a2d4", hi=WHITE, hi_n=3)
    s.rect(cx - 190, 510, 380, 62, rx=31, fill="#96a2d4")
    s.rect(cx - 180, 506, 350, 50, rx=25, fill="#c4cef0")
    bolt(s, 86, 470, 90)
    bolt(s, 470, 480, 80)
    # wings raised behind
    feather_wing(s, (cx - 50, 290), 1, 230, feath, "#c8e0ff")
    feather_wing(s, (cx + 50, 290), -1, 230, feath, "#c8e0ff")
    # lion body and tail
    limb(s, [(cx + 100, 470), (cx + 190, 460), (cx + 220, 380)], 22, fur, 8)
    s.path("M%s 390 Q%s 360 %s 330 Q%s 350 %s 360 Q%s 380 %s 392 Z" % (
        f(cx + 208), f(cx + 196), f(cx + 226), f(cx + 236), f(cx + 250), f(cx + 246), f(cx + 230)), "#a8683a", OUT, 7)
    s.blob(cx, 420, 140, 100, fur, 10)
    for x in (cx - 80, cx + 80):
        limb(s, [(x, 440), (x, 520)], 46, fur, 9)
        s.ellipse(x, 528, 40, 20, lighter(fur, 0.1), OUT, 8)
        for k in (-1, 0, 1):
            s.line(x + k * 14, 520, x + k * 14, 534, OUT, 4)
    # eagle front legs with talons
    for side in (1, -1):
        x = cx - side * 44
        limb(s, [(x, 420), (x - side * 6, 512)], 30, "#ffd24a", 8)
        for k in (-1, 0, 1):
            s.path("M%s 516 q%s 14 %s 22" % (f(x - side * 6 + k * 14), f(k * 4), f(k * 8)), "none", OUT, 8)
    # fluffy white chest
    chest = [(cx - 70, 330, 50), (cx + 70, 330, 50), (cx, 350, 70), (cx - 40, 400, 46), (cx + 40, 400, 46), (cx, 430, 40)]
    cluster(s, chest, "#fffaf0", OUT, 9, shade="#e0d8e8", hi_n=0)
    # eagle head
    s.blob(cx, 218, 108, 100, "#fffaf0", 10)
    for side in (1, -1):
        s.path("M%s 150 Q%s 116 %s 64 Q%s 92 %s 128 Z" % (f(cx - side * 76), f(cx - side * 104), f(cx - side * 122), f(cx - side * 64), f(cx - side * 24)),
               feath, OUT, 8)
    eye(s, cx - 48, 206, 26, st, 1, look=(0.2, 0.2), iris="#ffb02a", lid="#fffaf0")
    eye(s, cx + 48, 206, 26, st, -1, look=(-0.1, 0.2), iris="#ffb02a", lid="#fffaf0")
    beak = "M%s 232 Q%s 222 %s 232 Q%s 264 %s 300 Q%s 270 %s 232 Z" % (f(cx - 34), f(cx), f(cx + 34), f(cx + 26), f(cx), f(cx - 26), f(cx - 34))
    if st:
        s.path("M%s 232 Q%s 222 %s 232 L%s 262 Z" % (f(cx - 34), f(cx), f(cx + 34), f(cx)), GOLD, OUT, 8)
        s.path("M%s 276 Q%s 300 %s 276 L%s 268 Z" % (f(cx - 24), f(cx), f(cx + 24), f(cx)), GOLD_D, OUT, 8)
    else:
        s.path(beak, GOLD, OUT, 8)
        s.path("M%s 236 Q%s 270 %s 298 Q%s 270 %s 236 Z" % (f(cx + 6), f(cx + 20), f(cx), f(cx + 12), f(cx + 30)), GOLD_D)
        s.path(beak, "none", OUT, 8)
    bolt(s, cx + 150, 60, 70)


# ------------------------------------------------------------ 14 shadow dragon

def bat_wing(s, root, side, span, col, mem, sw=10):
    rx, ry = root
    X = lambda v: rx - side * v
    d = ("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(X(0)), f(ry), f(X(span * 0.4)), f(ry - span * 0.7), f(X(span)), f(ry - span * 0.62),
        f(X(span * 0.98)), f(ry - span * 0.5),
        f(X(span * 0.92)), f(ry - span * 0.1), f(X(span * 0.84)), f(ry + span * 0.2),
        f(X(span * 0.7)), f(ry - span * 0.06), f(X(span * 0.56)), f(ry + span * 0.2),
        f(X(span * 0.42)), f(ry), f(X(span * 0.28)), f(ry + span * 0.22),
        f(X(span * 0.18)), f(ry + span * 0.08), f(X(0)), f(ry + span * 0.18)))
    s.path(d, mem)
    s.path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (f(X(0)), f(ry), f(X(span * 0.4)), f(ry - span * 0.7), f(X(span)), f(ry - span * 0.62),
                                                       f(X(span * 0.96)), f(ry - span * 0.54), f(X(span * 0.4)), f(ry - span * 0.56), f(X(0)), f(ry + 20)), col)
    for ex, ey in [(0.84, 0.2), (0.56, 0.2), (0.28, 0.22)]:
        s.path("M%s %s Q%s %s %s %s" % (f(X(span * 0.3)), f(ry - span * 0.5), f(X(span * ex * 0.9)), f(ry - span * 0.1), f(X(span * ex)), f(ry + span * ey)),
               "none", col, 8)
    s.path(d, "none", OUT, sw)
    s.path("M%s %s l%s -30 l%s 20 Z" % (f(X(span)), f(ry - span * 0.62), f(-side * 16), f(-side * 10)), "#d8e2ee", OUT, 6)


def draw_shadow_dragon(s, st):
    body = "#5a3aa8"
    belly = "#b89aff"
    cx = 280
    eyec = "#ff4ad8"
    # wings spread behind
    bat_wing(s, (cx - 80, 300), 1, 186, "#3a2478", "#7a5ad0")
    bat_wing(s, (cx + 80, 300), -1, 186, "#3a2478", "#7a5ad0")
    # tail swinging round the side with a spade tip
    tail = [(cx + 100, 540), (cx + 210, 560), (cx + 250, 490), (cx + 230, 420)]
    limb(s, tail, 44, body, 10)
    limb_hi(s, tail[:3], 44, body)
    s.path("M%s 380 L%s 430 L%s 440 L%s 420 Z" % (f(cx + 236), f(cx + 200), f(cx + 236), f(cx + 262)), "#ff7ae8", OUT, 7)
    # hind legs
    for side in (1, -1):
        x = cx - side * 110
        s.blob(x, 500, 64, 70, body, 10)
        s.ellipse(x - side * 10, 570, 56, 24, darker(body, 0.1), OUT, 9)
        for k in (-1, 0, 1):
            s.path("M%s 584 l%s 14" % (f(x - side * 10 + k * 22), f(k * 5)), "none", WHITE, 8)
    # torso with belly plates
    torso = "M170 560 Q140 400 200 300 Q280 260 360 300 Q420 400 390 560 Q280 590 170 560 Z"
    s.path(torso, body)
    s.path("M330 290 Q420 400 390 560 Q360 572 330 578 Q410 420 330 290 Z", darker(body, 0.22))
    s.path(torso, "none", OUT, 10)
    plates = "M220 560 Q210 420 250 320 Q280 310 310 320 Q350 420 340 560 Q280 576 220 560 Z"
    s.path(plates, belly, OUT, 7)
    for y in range(360, 560, 40):
        s.path("M%s %d Q280 %d %s %d" % (f(228 + (560 - y) * 0.06 - 10), y, y + 14, f(332 - (560 - y) * 0.06 + 10), y), "none", darker(belly, 0.25), 5)
    # arms with claws
    for side in (1, -1):
        limb(s, [(cx - side * 90, 330), (cx - side * 130, 390), (cx - side * 110, 440)], 38, body, 9)
        s.circle(cx - side * 110, 446, 26, body, OUT, 8)
        for k in (-1, 0, 1):
            s.path("M%s 466 l%s 14" % (f(cx - side * 110 + k * 14), f(k * 4)), "none", WHITE, 7)
    # back spikes behind the head
    for x, y, h in [(cx - 60, 250, 50), (cx, 232, 60), (cx + 60, 250, 50)]:
        s.path("M%s %s L%s %s L%s %s Z" % (f(x - 20), f(y + 10), f(x), f(y - h), f(x + 20), f(y + 10)), "#ff7ae8", OUT, 7)
    # head
    head = "M150 200 Q146 96 280 90 Q414 96 410 200 Q414 290 280 296 Q146 290 150 200 Z"
    for side in (1, -1):
        horn = "M%s 136 Q%s 90 %s 16 Q%s 56 %s 104 Z" % (f(cx - side * 104), f(cx - side * 132), f(cx - side * 150), f(cx - side * 96), f(cx - side * 44))
        s.path(horn, "#e8e0ff")
        s.path("M%s 126 Q%s 84 %s 16 Q%s 90 %s 130 Z" % (f(cx - side * 80), f(cx - side * 112), f(cx - side * 150), f(cx - side * 128), f(cx - side * 104)),
               "#b8a8e0" if side > 0 else "#f6f2ff")
        s.path(horn, "none", OUT, 8)
        s.path("M%s 210 L%s 170 L%s 250 Z" % (f(cx - side * 128), f(cx - side * 180), f(cx - side * 124)), body, OUT, 8)
    s.path(head, body)
    s.path("M370 120 Q414 170 408 210 Q396 290 290 296 Q388 240 370 120 Z", darker(body, 0.22))
    s.path("M184 140 Q210 110 260 104 Q212 130 200 160 Z", lighter(body, 0.5))
    s.path(head, "none", OUT, 10)
    # snout
    s.ellipse(cx, 250, 92, 46, lighter(body, 0.12), OUT, 8)
    s.ellipse(cx - 32, 236, 9, 6, OUT)
    s.ellipse(cx + 32, 236, 9, 6, OUT)
    if st:
        eye(s, cx - 62, 180, 30, True, 1, mode="x", brows=False)
        eye(s, cx + 62, 180, 30, True, -1, mode="x", brows=False)
        mouth(s, cx, 266, 110, 24, True)
    else:
        for side in (1, -1):
            ex = cx - side * 62
            s.ellipse(ex, 184, 58, 42, eyec, op=0.3)
            s.path("M%s 166 Q%s 156 %s 200 Q%s 214 %s 166 Z" % (f(ex - side * 44), f(ex), f(ex + side * 42), f(ex - side * 4), f(ex - side * 44)),
                   "#fff0fc", OUT, 7)
            s.ellipse(ex + side * 4, 184, 11, 19, "#e01ab8")
            s.ellipse(ex + side * 4, 184, 4, 12, OUT)
            s.circle(ex - side * 10, 176, 5, WHITE)
            s.line(ex - side * 50, 146, ex + side * 38, 166, OUT, 13)
        s.path("M216 270 Q280 290 344 270", "none", OUT, 7)
        for x in (230, 330):
            s.path("M%s 272 L%s 298 L%s 276 Z" % (f(x - 10), f(x), f(x + 10)), WHITE, OUT, 5)


MONSTERS = [
    ("slime", 400, 380, "green slime with a leaf on top", draw_slime,
     [(70, 120, 30), (340, 90, 20), (330, 220, 14)], (270, 200, 150)),
    ("mushroom", 410, 440, "grumpy red toadstool", draw_mushroom,
     [(60, 70, 30), (370, 260, 22), (350, 40, 14)], (280, 200, 160), 0.97, 0),
    ("snail_knight", 440, 420, "snail in a knight's helmet with a tiny sword", draw_snail_knight,
     [(200, 80, 32), (40, 120, 20), (400, 150, 14)], (150, 220, 160), 1.0, 14),
    ("goblin", 440, 470, "goblin with a spiked club", draw_goblin,
     [(60, 80, 32), (400, 100, 22), (380, 40, 14)], (240, 180, 170), 1.0, -20),
]
MONSTERS += [
    ("bat", 440, 400, "purple cave bat with red eyes", draw_bat,
     [(60, 300, 30), (380, 320, 22), (330, 40, 14)], (300, 170, 150), 0.95, 0),
    ("crystal_golem", 480, 510, "stone golem sprouting glowing crystals", draw_crystal_golem,
     [(70, 110, 34), (420, 80, 22), (440, 300, 14)], (300, 230, 180), 0.95, 0),
    ("ghost", 460, 500, "frosty ghost with an icicle crown", draw_ghost,
     [(60, 90, 34), (410, 120, 22), (420, 330, 14)], (290, 220, 170)),
    ("ice_yeti", 490, 540, "horned ice yeti", draw_ice_yeti,
     [(60, 90, 34), (440, 110, 24), (450, 300, 14)], (300, 220, 180)),
    ("sand_mummy", 490, 550, "mummy in a golden collar", draw_sand_mummy,
     [(70, 120, 34), (440, 140, 24), (430, 400, 14)], (300, 190, 180), 0.97, 0),
]
MONSTERS += [
    ("scorpion", 540, 480, "desert scorpion with a purple stinger", draw_scorpion,
     [(70, 100, 34), (460, 60, 24), (500, 250, 14)], (380, 260, 170), 0.95, 0),
    ("lava_imp", 500, 560, "lava imp with a pitchfork", draw_lava_imp,
     [(70, 300, 34), (440, 90, 24), (460, 420, 14)], (320, 230, 180), 0.97, 0),
    ("fire_salamander", 540, 540, "fire salamander with a flaming back", draw_fire_salamander,
     [(60, 120, 36), (480, 90, 24), (500, 300, 14)], (340, 220, 190), 0.96, 0),
]
MONSTERS += [
    ("storm_griffin", 550, 590, "storm griffin on a thundercloud", draw_storm_griffin,
     [(70, 90, 36), (480, 150, 26), (500, 330, 14)], (340, 220, 200), 0.96, 0),
    ("shadow_dragon", 560, 600, "shadow dragon with glowing pink eyes", draw_shadow_dragon,
     [(70, 90, 38), (500, 110, 26), (510, 330, 16)], (350, 200, 210), 0.9, 0),
]


MAPS = [map01, map02, map03, map04, map05, map06, map07]


def main():
    global RES
    only = sys.argv[1:]
    if only[:1] == ["--out"]:
        if len(only) < 2:
            sys.exit("world_art.py: --out needs the asset folder to write into")
        RES = os.path.join(only[1], "Resources")
        only = only[2:]
    for i, fn in enumerate(MAPS):
        name = "map%02d" % (i + 1)
        if only and name not in only:
            continue
        fn().write(os.path.join(RES, "Maps", name + ".svg"))
    for m in MONSTERS:
        if only and m[0] not in only:
            continue
        monster(*m)


if __name__ == "__main__":
    main()
