"""The house palette and colour helpers shared by the art generators."""

import os

OUT = "#2a1b3d"
CREAM = "#fff4d6"
GOLD = "#ffc533"
GOLD_D = "#e0921a"
SILVER = "#d8e2ee"
SILVER_D = "#8a9bb3"
RED = "#e8464f"
TEAL = "#2fc4b2"
PURPLE = "#7a4fd6"
SKY = "#6ec8ff"
GRASS = "#6fd35a"
WHITE = "#ffffff"
NIGHT = "#1a0f2e"

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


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
    return mix(c, NIGHT, t)
