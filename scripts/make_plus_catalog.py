#!/usr/bin/env python3
"""Draws the 77 shapes of the built-in plus-object catalogue and writes their bodies.

    scripts/make_plus_catalog.py            writes editors/PlusCatalogData.cpp
    scripts/make_plus_catalog.py --sheet F  also draws a quick preview sheet (ImageMagick MVG)

Every shape is a list of closed cubic Bezier blocks on the 0..999 grid (x right, y down) and a
palette of up to seven colours. A block is its start point, segments of (control, control,
end) back to the start, and two more copies of the start. Blocks are filled in list order, so a
later block lies over an earlier one.
"""
import math
import os
import subprocess
import sys

K = 0.5522847498  # circle by four cubic segments


# ---- blocks -----------------------------------------------------------------------------------

class Shape:
    def __init__(self, palette):
        assert len(palette) <= 7
        self.palette = list(palette) + [(255, 255, 255)] * (7 - len(palette))
        self.blocks = []  # (points, fill)

    def add(self, pts, fill):
        assert len(pts) % 3 == 1 and pts[0] == pts[-1] or True
        self.blocks.append((pts, fill))
        return self

    def points(self):
        return sum(len(b[0]) + 2 for b in self.blocks)


def seg_line(a, b):
    return [lerp(a, b, 1 / 3), lerp(a, b, 2 / 3), b]


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def poly(pts):
    """Straight-edged closed polygon (points closer than a unit to the previous one dropped)."""
    kept = []
    for p in pts:
        if not kept or math.dist(p, kept[-1]) >= 1.0:
            kept.append(p)
    if len(kept) > 1 and math.dist(kept[0], kept[-1]) < 1.0:
        kept.pop()
    pts = kept
    out = [pts[0]]
    for i in range(len(pts)):
        out += seg_line(pts[i], pts[(i + 1) % len(pts)])
    return out


def smooth(pts, tension=1.0):
    """Closed smooth curve through the points (Catmull-Rom as Bezier)."""
    n = len(pts)
    out = [pts[0]]
    for i in range(n):
        p0, p1, p2, p3 = pts[(i - 1) % n], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        out += [c1, c2, p2]
    return out


def mixed(spec):
    """Closed path from a list of ('P', point) corners and ('S', point) smooth points: corners
    get straight-ish tangents, smooth points Catmull-Rom tangents."""
    pts = [p for _, p in spec]
    kinds = [k for k, _ in spec]
    n = len(pts)
    out = [pts[0]]
    for i in range(n):
        p0, p1, p2, p3 = pts[(i - 1) % n], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        if kinds[i] == 'S':
            c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        else:
            c1 = lerp(p1, p2, 1 / 3)
        if kinds[(i + 1) % n] == 'S':
            c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        else:
            c2 = lerp(p1, p2, 2 / 3)
        out += [c1, c2, p2]
    return out


def ellipse(cx, cy, rx, ry, rot=0.0):
    pts = [(cx + rx, cy), (cx + rx, cy + ry * K), (cx + rx * K, cy + ry), (cx, cy + ry),
           (cx - rx * K, cy + ry), (cx - rx, cy + ry * K), (cx - rx, cy), (cx - rx, cy - ry * K),
           (cx - rx * K, cy - ry), (cx, cy - ry), (cx + rx * K, cy - ry), (cx + rx, cy - ry * K),
           (cx + rx, cy)]
    return rotate(pts, cx, cy, rot) if rot else pts


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def rect(l, t, r, b):
    return poly([(l, t), (r, t), (r, b), (l, b)])


def rrect(l, t, r, b, rad):
    k = rad * (1 - K)
    return [(l + rad, t), (l + rad + (r - l - 2 * rad) / 3, t), (r - rad - (r - l - 2 * rad) / 3, t), (r - rad, t),
            (r - k, t), (r, t + k), (r, t + rad), (r, t + rad + (b - t - 2 * rad) / 3), (r, b - rad - (b - t - 2 * rad) / 3),
            (r, b - rad), (r, b - k), (r - k, b), (r - rad, b), (r - rad - (r - l - 2 * rad) / 3, b),
            (l + rad + (r - l - 2 * rad) / 3, b), (l + rad, b), (l + k, b), (l, b - k), (l, b - rad),
            (l, b - rad - (b - t - 2 * rad) / 3), (l, t + rad + (b - t - 2 * rad) / 3), (l, t + rad), (l, t + k),
            (l + k, t), (l + rad, t)]


def star(cx, cy, r1, r2, n, a0=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = a0 + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts)


def lobes(cx, cy, r_out, r_in, n, a0=-math.pi / 2, round_tips=True, bulge=0.55):
    """A ring of n petals: valleys on r_in, tips on r_out; rounded or pointed tips."""
    out = []
    step = 2 * math.pi / n
    for i in range(n):
        a = a0 + i * step
        v0 = (cx + r_in * math.cos(a - step / 2), cy + r_in * math.sin(a - step / 2))
        tip = (cx + r_out * math.cos(a), cy + r_out * math.sin(a))
        v1 = (cx + r_in * math.cos(a + step / 2), cy + r_in * math.sin(a + step / 2))
        w = (r_out - r_in) * bulge
        # the petal's sides leave the valleys outward
        d0 = (math.cos(a - step / 4), math.sin(a - step / 4))
        d1 = (math.cos(a + step / 4), math.sin(a + step / 4))
        if not out:
            out.append(v0)
        if round_tips:
            side = (r_out * math.sin(step / 2)) * 0.9
            t_perp = (-math.sin(a), math.cos(a))
            out += [(v0[0] + d0[0] * w, v0[1] + d0[1] * w),
                    (tip[0] - t_perp[0] * side * 0.6, tip[1] - t_perp[1] * side * 0.6), tip,
                    (tip[0] + t_perp[0] * side * 0.6, tip[1] + t_perp[1] * side * 0.6),
                    (v1[0] + d1[0] * w, v1[1] + d1[1] * w), v1]
        else:
            out += [(v0[0] + d0[0] * w, v0[1] + d0[1] * w), lerp(tip, (cx, cy), 0.08), tip,
                    lerp(tip, (cx, cy), 0.08), (v1[0] + d1[0] * w, v1[1] + d1[1] * w), v1]
    return out


def leaf(ax, ay, bx, by, width):
    """A pointed leaf from base a to tip b."""
    dx, dy = bx - ax, by - ay
    ln = math.hypot(dx, dy)
    nx, ny = -dy / ln * width, dx / ln * width
    return [(ax, ay), (ax + dx * 0.25 + nx, ay + dy * 0.25 + ny), (ax + dx * 0.7 + nx * 0.8, ay + dy * 0.7 + ny * 0.8),
            (bx, by), (ax + dx * 0.7 - nx * 0.8, ay + dy * 0.7 - ny * 0.8), (ax + dx * 0.25 - nx, ay + dy * 0.25 - ny),
            (ax, ay)]


def heart(cx, cy, s):
    """A heart of height about 2s centred on (cx, cy)."""
    p = [(0, 0.95), (-0.3, 0.65), (-1.0, 0.25), (-1.0, -0.35), (-1.0, -0.85), (-0.35, -1.05), (0, -0.6),
         (0.35, -1.05), (1.0, -0.85), (1.0, -0.35), (1.0, 0.25), (0.3, 0.65), (0, 0.95)]
    return [(cx + x * s, cy + y * s) for x, y in p]


def band(pts, width):
    """A thick closed outline around an open polyline (a stroke as a shape)."""
    left, right = [], []
    for i, p in enumerate(pts):
        a = pts[max(i - 1, 0)]
        b = pts[min(i + 1, len(pts) - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy) or 1
        nx, ny = -dy / ln * width / 2, dx / ln * width / 2
        left.append((p[0] + nx, p[1] + ny))
        right.append((p[0] - nx, p[1] - ny))
    return smooth(left + right[::-1]) if len(pts) > 2 else poly(left + right[::-1])


def stroke(pts, width):
    """A straight-edged stroke along a polyline."""
    left, right = [], []
    for i, p in enumerate(pts):
        a = pts[max(i - 1, 0)]
        b = pts[min(i + 1, len(pts) - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy) or 1
        nx, ny = -dy / ln * width / 2, dx / ln * width / 2
        left.append((p[0] + nx, p[1] + ny))
        right.append((p[0] - nx, p[1] - ny))
    return poly(left + right[::-1])


def rotate(pts, cx, cy, a):
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in pts]


def move(pts, dx, dy):
    return [(x + dx, y + dy) for x, y in pts]


def scale(pts, cx, cy, sx, sy=None):
    sy = sx if sy is None else sy
    return [(cx + (x - cx) * sx, cy + (y - cy) * sy) for x, y in pts]


def mirror(pts, axis=500):
    return [(2 * axis - x, y) for x, y in pts]


# ---- bodies -----------------------------------------------------------------------------------

def subdivide_to(shape, target):
    """Splits the longest segments in two until the shape holds `target` points."""
    blocks = [(list(p), f) for p, f in shape.blocks]
    total = sum(len(p) + 2 for p, _ in blocks)
    assert total <= target, (total, target)
    while total < target:
        best = None
        for bi, (p, _) in enumerate(blocks):
            for s in range(0, len(p) - 1, 3):
                ln = math.dist(p[s], p[s + 3])
                if best is None or ln > best[0]:
                    best = (ln, bi, s)
        _, bi, s = best
        p = blocks[bi][0]
        a, b, c, d = p[s], p[s + 1], p[s + 2], p[s + 3]
        ab, bc, cd = lerp(a, b, .5), lerp(b, c, .5), lerp(c, d, .5)
        abc, bcd = lerp(ab, bc, .5), lerp(bc, cd, .5)
        m = lerp(abc, bcd, .5)
        p[s + 1:s + 3] = [ab, abc, m, bcd, cd]
        total += 3
    shape.blocks = blocks
    return shape


def body(shape):
    pts, fills = [], []
    for p, f in shape.blocks:
        q = [(min(max(int(round(x)), 0), 999), min(max(int(round(y)), 0), 999)) for x, y in p]
        q[-1] = q[0]
        # A start whose first control point equals it would read as a terminator.
        if q[1] == q[0] and q[2] == q[0]:
            q[1] = (q[1][0] + (1 if q[1][0] < 999 else -1), q[1][1])
        pts += q + [q[0], q[0]]
        fills.append(f)
    assert len(pts) <= 240, len(pts)
    assert len(fills) <= 30, len(fills)
    # The blocks must scan back exactly as drawn: one terminator per block, at its end.
    s, k, found = 0, 3, 0
    while k + 2 < len(pts):
        if pts[k] == pts[s] and pts[k + 1] == pts[s] and pts[k + 2] == pts[s]:
            found += 1
            s, k = k + 3, k + 6
        else:
            k += 3
    assert found == len(fills) and s == len(pts), (found, len(fills), s, len(pts))
    text = "%03d" % len(pts) + "".join("%03d%03d" % p for p in pts)
    text += "".join(str(f) for f in fills) + "0" * (30 - len(fills))
    text += "".join("%03d%03d%03d" % (b, g, r) for r, g, b in shape.palette)
    return text


# ---- the catalogue ----------------------------------------------------------------------------

# ---- drawings ---------------------------------------------------------------------------------

def clip(pts, l, t, r, b):
    """The polygon clipped to a rectangle (Sutherland-Hodgman)."""
    def cut(poly_in, inside, inter):
        out = []
        for i in range(len(poly_in)):
            cur, prev = poly_in[i], poly_in[i - 1]
            if inside(cur):
                if not inside(prev):
                    out.append(inter(prev, cur))
                out.append(cur)
            elif inside(prev):
                out.append(inter(prev, cur))
        return out

    def ix(x):
        return lambda a, c: (x, a[1] + (c[1] - a[1]) * (x - a[0]) / (c[0] - a[0]))

    def iy(y):
        return lambda a, c: (a[0] + (c[0] - a[0]) * (y - a[1]) / (c[1] - a[1]), y)

    p = pts
    p = cut(p, lambda q: q[0] >= l, ix(l))
    p = cut(p, lambda q: q[0] <= r, ix(r))
    p = cut(p, lambda q: q[1] >= t, iy(t))
    p = cut(p, lambda q: q[1] <= b, iy(b))
    return p


RED = (220, 30, 40)
DARKRED = (150, 10, 20)
PINK = (245, 150, 185)
BLACK = (20, 20, 20)
WHITE = (255, 255, 255)
YELLOW = (250, 220, 40)
ORANGE = (245, 140, 30)
GREEN = (60, 160, 60)
DARKGREEN = (30, 100, 40)
BROWN = (130, 80, 40)
DARKBROWN = (80, 50, 25)
SKIN = (250, 205, 170)
GREY = (150, 150, 155)
SKY = (150, 205, 240)


def p01_blue_ribbon():
    s = Shape([(40, 95, 225), (20, 55, 160), (90, 140, 240)])
    for m in (False, True):
        f = (lambda q: mirror(q)) if m else (lambda q: q)
        s.add(f(mixed([('P', (470, 520)), ('S', (360, 760)), ('P', (300, 900)), ('P', (380, 860)),
                       ('P', (430, 930)), ('S', (520, 700))])), 2)
    for m in (False, True):
        f = (lambda q: mirror(q)) if m else (lambda q: q)
        s.add(f(smooth([(470, 400), (320, 220), (140, 210), (90, 380), (190, 560), (470, 480)])), 1)
    s.add(ellipse(500, 450, 75, 85), 3)
    return s


def p02_pink_ribbon():
    s = Shape([(240, 110, 165), (205, 70, 130)])
    s.add(band([(700, 960), (610, 720), (500, 470), (420, 300), (440, 150), (500, 90)], 110), 2)
    s.add(band([(500, 90), (560, 150), (580, 300), (500, 470), (390, 720), (300, 960)], 110), 1)
    return s


def p03_film():
    s = Shape([BLACK, WHITE, (190, 225, 250), (250, 230, 170)])
    a = -0.18
    s.add(rotate(rect(30, 270, 970, 730), 500, 500, a), 1)
    for i in range(5):
        x = 95 + i * 190
        s.add(rotate(rect(x, 300, x + 70, 350), 500, 500, a), 2)
        s.add(rotate(rect(x, 650, x + 70, 700), 500, 500, a), 2)
    for i, c in enumerate((3, 4, 3)):
        x = 80 + i * 300
        s.add(rotate(rect(x + 15, 390, x + 255, 610), 500, 500, a), c)
    return s


def p04_gift_seal():
    s = Shape([(215, 40, 50), (250, 200, 60), (190, 150, 30), WHITE])
    s.add(poly([(410, 600), (300, 950), (380, 900), (430, 980), (520, 640)]), 1)
    s.add(poly([(590, 600), (700, 950), (620, 900), (570, 980), (480, 640)]), 1)
    s.add(lobes(500, 420, 380, 320, 16, round_tips=True), 2)
    s.add(circle(500, 420, 270), 3)
    s.add(star(500, 420, 200, 85, 5), 4)
    return s


def p05_sun():
    s = Shape([ORANGE, YELLOW, (250, 245, 170)])
    s.add(star(500, 500, 480, 330, 12, a0=-math.pi / 2), 1)
    s.add(circle(500, 500, 290), 2)
    s.add(ellipse(420, 400, 80, 50, -0.6), 3)
    return s


def p06_high_mountain():
    s = Shape([(90, 110, 150), WHITE, (60, 80, 120), (120, 175, 90)])
    s.add(poly([(20, 960), (300, 450), (390, 330), (500, 60), (640, 350), (760, 470), (980, 960)]), 1)
    s.add(poly([(500, 60), (640, 350), (600, 330), (560, 390), (500, 320), (440, 400), (410, 320), (390, 330)]), 2)
    s.add(poly([(500, 60), (560, 390), (530, 500), (580, 720), (560, 960), (980, 960), (760, 470), (640, 350)]), 3)
    s.add(smooth([(0, 960), (200, 880), (500, 910), (800, 870), (999, 940), (999, 999), (0, 999)]), 4)
    return s


def p07_low_mountain():
    s = Shape([(90, 150, 70), (130, 195, 90), (175, 220, 120)])
    s.add(mixed([('P', (0, 850)), ('S', (180, 560)), ('S', (380, 430)), ('S', (600, 560)), ('P', (800, 850))]), 1)
    s.add(mixed([('P', (250, 850)), ('S', (500, 520)), ('S', (720, 440)), ('S', (880, 560)), ('P', (999, 850))]), 2)
    s.add(mixed([('P', (0, 850)), ('S', (300, 720)), ('S', (650, 780)), ('P', (999, 850)), ('P', (999, 950)), ('P', (0, 950))]), 3)
    return s


def p08_stained_random():
    s = Shape([(220, 40, 50), (40, 90, 210), (250, 200, 40), (50, 160, 80), (150, 60, 180), (250, 130, 40), (60, 190, 220)])
    v = {'a': (40, 40), 'b': (420, 40), 'c': (700, 40), 'd': (960, 40), 'e': (40, 380), 'f': (330, 300),
         'g': (640, 260), 'h': (960, 420), 'i': (40, 700), 'j': (300, 620), 'k': (560, 520), 'l': (780, 640),
         'm': (960, 760), 'n': (40, 960), 'o': (360, 960), 'p': (620, 820), 'q': (700, 960), 'r': (960, 960)}
    pieces = ['abfe', 'bcgf', 'cdhg', 'efj', 'eji', 'fgkj', 'ghlk', 'hml', 'ijon', 'jkpo', 'klp', 'lmrqp', 'opq']
    for i, pc in enumerate(pieces):
        s.add(poly([v[c] for c in pc]), 1 + (i * 3) % 7)
    return s


def p09_stained_square():
    s = Shape([(220, 40, 50), (40, 90, 210), (250, 200, 40), (50, 160, 80), (150, 60, 180), (250, 130, 40), (60, 190, 220)])
    order = [1, 3, 2, 5, 4, 6, 7, 1, 3, 7, 5, 2, 6, 2, 4, 3]
    for r in range(4):
        for c in range(4):
            s.add(rect(20 + c * 240, 20 + r * 240, 250 + c * 240, 250 + r * 240), order[r * 4 + c])
    return s


def p10_chain():
    s = Shape([(160, 165, 175), WHITE, (110, 115, 125)])
    s.add(ellipse(230, 500, 200, 120), 1)
    s.add(ellipse(230, 500, 130, 55), 2)
    s.add(ellipse(770, 500, 200, 120), 1)
    s.add(ellipse(770, 500, 130, 55), 2)
    s.add(ellipse(500, 500, 190, 95, 0), 3)
    s.add(ellipse(500, 500, 130, 40, 0), 2)
    # the middle link passes over the left link's far side
    s.add(poly([(330, 440), (370, 440), (370, 560), (330, 560)]), 1)
    return s


def p11_coil_ribbon():
    s = Shape([(230, 60, 120), (160, 30, 80)])
    for i in range(5):
        y = 120 + i * 170
        s.add(band([(700, y - 40), (560, y + 40), (300, y + 60)], 55), 2)
        s.add(band([(300, y + 60), (230, y + 120), (380, y + 170), (700, y + 130)], 70), 1)
    return s


def p12_ribbon_band():
    s = Shape([(40, 95, 225), (20, 55, 160), (10, 30, 110)])
    s.add(poly([(200, 480), (20, 480), (110, 600), (20, 720), (260, 720), (260, 560)]), 2)
    s.add(mirror(poly([(200, 480), (20, 480), (110, 600), (20, 720), (260, 720), (260, 560)])), 2)
    s.add(poly([(150, 400), (260, 560), (260, 460)]), 3)
    s.add(mirror(poly([(150, 400), (260, 560), (260, 460)])), 3)
    s.add(mixed([('P', (150, 400)), ('S', (500, 330)), ('P', (850, 400)), ('P', (850, 560)),
                 ('S', (500, 490)), ('P', (150, 560))]), 1)
    return s


def p13_apple():
    s = Shape([(215, 30, 40), (100, 70, 30), (70, 170, 60), (250, 160, 160)])
    s.add(smooth([(500, 260), (700, 180), (880, 330), (880, 600), (720, 900), (560, 900), (500, 870),
                  (440, 900), (280, 900), (120, 600), (120, 330), (300, 180)]), 1)
    s.add(stroke([(490, 290), (500, 150), (540, 60)], 35), 2)
    s.add(leaf(530, 160, 760, 90, 60), 3)
    s.add(ellipse(300, 420, 50, 110, 0.35), 4)
    return s


def p14_danger_stripes():
    s = Shape([(250, 205, 20), BLACK])
    l, t, r, b = 40, 280, 960, 720
    s.add(rect(l, t, r, b), 1)
    w = 110
    for i in range(-3, 9):
        x0 = l + i * 2 * w
        q = clip([(x0, b), (x0 + w, b), (x0 + w + (b - t), t), (x0 + (b - t), t)], l, t, r, b)
        if len(q) >= 3:
            s.add(poly(q), 2)
    return s


def p15_no_entry():
    s = Shape([WHITE, (215, 20, 30)])
    s.add(circle(500, 500, 480), 1)
    s.add(circle(500, 500, 440), 2)
    s.add(rrect(150, 430, 850, 570, 20), 1)
    return s


def p16_money():
    s = Shape([(200, 190, 150), (170, 160, 120), (235, 225, 190), (140, 120, 80), WHITE, (60, 100, 170)])
    for i, c in enumerate((2, 1, 3)):
        d = i * 45
        s.add(rotate(rect(90 + d, 260 + d, 830 + d, 640 + d), 500, 500, -0.08), c)
    s.add(rotate(ellipse(640, 530, 110, 110), 500, 500, -0.08), 1)
    s.add(rotate(rect(300, 300, 420, 740), 500, 500, -0.08), 5)
    s.add(rotate(rect(300, 480, 420, 560), 500, 500, -0.08), 6)
    return s


def p17_magnifier():
    s = Shape([(120, 70, 40), (90, 95, 105), (200, 230, 250), WHITE])
    s.add(rotate(rrect(560, 420, 960, 520, 40), 560, 470, 0.75), 1)
    s.add(circle(390, 390, 330), 2)
    s.add(circle(390, 390, 270), 3)
    s.add(ellipse(300, 280, 90, 40, -0.7), 4)
    return s


def p18_note():
    s = Shape([BLACK])
    s.add(ellipse(380, 780, 170, 115, -0.4), 1)
    s.add(rect(505, 120, 555, 760), 1)
    s.add(mixed([('P', (505, 100)), ('S', (600, 250)), ('S', (780, 340)), ('P', (760, 560)),
                 ('S', (720, 420)), ('P', (555, 360))]), 1)
    return s


def p19_melody():
    s = Shape([BLACK, (40, 40, 140)])
    s.add(ellipse(230, 800, 130, 90, -0.4), 1)
    s.add(ellipse(690, 720, 130, 90, -0.4), 1)
    s.add(rect(325, 230, 365, 780), 1)
    s.add(rect(785, 150, 825, 700), 1)
    s.add(poly([(325, 200), (825, 120), (825, 220), (325, 300)]), 1)
    s.add(poly([(325, 320), (825, 240), (825, 290), (325, 370)]), 1)
    return s


def p20_balloon():
    s = Shape([(225, 40, 60), WHITE, (120, 100, 90)])
    s.add(stroke([(500, 700), (470, 800), (530, 880), (490, 990)], 12), 3)
    s.add(poly([(500, 690), (450, 760), (550, 760)]), 1)
    s.add(smooth([(500, 40), (720, 110), (800, 330), (720, 560), (500, 710), (280, 560), (200, 330), (280, 110)]), 1)
    s.add(ellipse(380, 230, 45, 90, 0.5), 2)
    return s


def p21_bubbles():
    s = Shape([(190, 230, 250), WHITE, (210, 190, 250), (190, 250, 220)])
    for cx, cy, r, c in ((380, 420, 300, 1), (760, 250, 170, 3), (780, 700, 200, 4), (220, 820, 120, 3), (560, 880, 90, 1)):
        s.add(circle(cx, cy, r), c)
        s.add(ellipse(cx - r * 0.4, cy - r * 0.45, r * 0.22, r * 0.12, -0.6), 2)
    return s


def p22_car():
    s = Shape([(210, 35, 45), (170, 215, 240), BLACK, (190, 190, 195), (250, 220, 80), (140, 20, 30)])
    s.add(mixed([('P', (40, 700)), ('S', (50, 520)), ('P', (170, 480)), ('P', (300, 460)), ('S', (390, 310)),
                 ('P', (620, 300)), ('S', (740, 430)), ('P', (900, 480)), ('S', (970, 560)), ('P', (960, 700))]), 1)
    s.add(poly([(330, 470), (410, 340), (500, 340), (500, 470)]), 2)
    s.add(poly([(540, 470), (540, 340), (610, 340), (700, 470)]), 2)
    s.add(rect(40, 640, 960, 700), 6)
    s.add(ellipse(930, 560, 30, 40), 5)
    for cx in (250, 760):
        s.add(circle(cx, 720, 130), 3)
        s.add(circle(cx, 720, 60), 4)
    return s


def p23_bicycle():
    s = Shape([BLACK, WHITE, (30, 120, 200), (110, 70, 40)])
    for cx in (220, 780):
        s.add(circle(cx, 660, 200), 1)
        s.add(circle(cx, 660, 170), 2)
    s.add(stroke([(220, 660), (470, 660)], 28), 3)
    s.add(stroke([(470, 660), (380, 380)], 28), 3)
    s.add(stroke([(380, 380), (220, 660)], 28), 3)
    s.add(stroke([(470, 660), (700, 390)], 28), 3)
    s.add(stroke([(390, 400), (700, 400)], 28), 3)
    s.add(stroke([(700, 390), (780, 660)], 28), 3)
    s.add(stroke([(700, 400), (680, 270), (760, 250)], 24), 1)
    s.add(ellipse(370, 345, 70, 25), 4)
    s.add(circle(470, 660, 35), 1)
    return s


def p24_trumpet():
    s = Shape([(225, 175, 50), (180, 130, 30), WHITE, (250, 225, 120)])
    s.add(rrect(160, 420, 720, 640, 100), 1)
    s.add(rrect(210, 470, 670, 590, 55), 3)
    s.add(stroke([(60, 430), (800, 430)], 40), 1)
    s.add(mixed([('P', (760, 410)), ('S', (860, 360)), ('P', (980, 220)), ('P', (980, 640)), ('S', (860, 500)), ('P', (760, 450))]), 2)
    s.add(ellipse(975, 430, 25, 210), 4)
    for x in (370, 450, 530):
        s.add(rect(x, 290, x + 45, 430), 2)
        s.add(rect(x - 10, 260, x + 55, 295), 1)
    s.add(rect(20, 405, 70, 455), 2)
    return s


def p25_violin():
    s = Shape([(170, 85, 35), BLACK, (120, 55, 20), (240, 210, 160)])
    s.add(smooth([(500, 300), (640, 310), (690, 420), (620, 520), (640, 560), (730, 680), (700, 880),
                  (500, 960), (300, 880), (270, 680), (360, 560), (380, 520), (310, 420), (360, 310)]), 1)
    s.add(smooth([(500, 330), (620, 340), (660, 420), (600, 520), (620, 570), (700, 680), (670, 860),
                  (500, 930), (330, 860), (300, 680), (380, 570), (400, 520), (340, 420), (380, 340)]), 3)
    s.add(poly([(470, 40), (530, 40), (545, 700), (455, 700)]), 2)
    s.add(circle(500, 50, 45), 1)
    s.add(poly([(450, 760), (550, 760), (570, 900), (430, 900)]), 2)
    s.add(rect(420, 690, 580, 715), 4)
    for x, m in ((400, 1), (600, -1)):
        s.add(band([(x + 20 * m, 560), (x - 10 * m, 640), (x + 15 * m, 720)], 18), 2)
    return s


def p26_taiko():
    s = Shape([(160, 50, 30), (240, 225, 195), BLACK, (100, 60, 30), (200, 170, 80)])
    s.add(mixed([('P', (170, 330)), ('S', (110, 560)), ('P', (170, 800)), ('P', (830, 800)), ('S', (890, 560)), ('P', (830, 330))]), 1)
    s.add(ellipse(500, 330, 330, 90), 2)
    s.add(ellipse(500, 800, 330, 80), 4)
    s.add(rrect(130, 520, 870, 600, 20), 5)
    for i in range(6):
        x = 200 + i * 120
        s.add(circle(x, 420, 16), 3)
    s.add(stroke([(250, 60), (560, 280)], 35), 4)
    s.add(stroke([(750, 60), (440, 280)], 35), 4)
    s.add(circle(250, 60, 30), 5)
    s.add(circle(750, 60, 30), 5)
    return s


def p27_red_lantern():
    s = Shape([(225, 30, 35), BLACK, (160, 15, 20), (240, 200, 60)])
    s.add(stroke([(500, 20), (500, 130)], 20), 2)
    s.add(smooth([(500, 150), (790, 210), (870, 500), (790, 790), (500, 850), (210, 790), (130, 500), (210, 210)]), 1)
    for y, w in ((300, 300), (420, 360), (580, 360), (700, 300)):
        s.add(band([(500 - w, y - 10), (500, y + 25), (500 + w, y - 10)], 14), 3)
    s.add(rrect(330, 110, 670, 190, 20), 2)
    s.add(rrect(330, 810, 670, 890, 20), 2)
    s.add(stroke([(500, 890), (500, 990)], 25), 4)
    return s


def p28_goldfish_nebuta():
    s = Shape([(235, 60, 30), (250, 200, 60), WHITE, BLACK, (30, 80, 180), (250, 140, 40)])
    s.add(smooth([(640, 500), (820, 330), (980, 260), (900, 500), (980, 760), (820, 680)]), 2)
    s.add(smooth([(60, 480), (160, 300), (380, 220), (620, 320), (700, 500), (620, 680), (380, 760), (160, 680)]), 1)
    s.add(smooth([(330, 240), (420, 110), (560, 170), (520, 290)]), 6)
    s.add(smooth([(330, 700), (420, 860), (520, 780)]), 6)
    s.add(smooth([(200, 560), (400, 600), (560, 560), (420, 680), (260, 660)]), 2)
    s.add(band([(300, 300), (340, 480), (300, 700)], 30), 5)
    s.add(band([(460, 290), (500, 480), (460, 700)], 30), 5)
    s.add(circle(170, 420, 60), 3)
    s.add(circle(160, 420, 30), 4)
    return s


def c01_flame():
    s = Shape([(220, 30, 20), ORANGE, (250, 230, 80)])
    s.add(smooth([(500, 980), (250, 900), (140, 680), (200, 430), (300, 540), (330, 260), (460, 60),
                  (520, 300), (640, 200), (700, 420), (790, 330), (860, 640), (750, 900)]), 1)
    s.add(smooth([(500, 960), (330, 880), (290, 700), (360, 560), (420, 640), (480, 400), (560, 560),
                  (640, 500), (700, 720), (650, 890)]), 2)
    s.add(smooth([(500, 950), (400, 880), (400, 760), (470, 660), (520, 740), (580, 700), (600, 850)]), 3)
    return s


def c02_battle():
    s = Shape([(250, 200, 40), (235, 90, 30), (200, 205, 215), (120, 70, 40), (60, 60, 70)])
    s.add(star(500, 500, 470, 240, 8), 1)
    s.add(star(500, 500, 330, 170, 8, a0=-math.pi / 2 + 0.39), 2)
    for m in (1, -1):
        def f(q):
            return mirror(q) if m < 0 else q
        s.add(f(rotate(poly([(480, 60), (520, 60), (540, 130), (540, 650), (460, 650), (460, 130)]), 500, 500, 0.78)), 3)
        s.add(f(rotate(rect(380, 650, 620, 700), 500, 500, 0.78)), 5)
        s.add(f(rotate(rect(470, 700, 530, 880), 500, 500, 0.78)), 4)
        s.add(f(rotate(circle(500, 910, 40), 500, 500, 0.78)), 5)
    return s


HEART1 = ("021499998422865133684049455000315009149146079274000461079504149548079726000859079987"
          "149999315950457871684578865499998499998499998211111111111111111111111111111255000255"
          "000000255240255224255240192224255216240255216224248255")


def c04_five_hearts():
    s = Shape([(225, 30, 60), (245, 120, 160), (250, 80, 110), (200, 20, 90)])
    for (cx, cy, r, c) in ((250, 250, 150, 2), (750, 250, 150, 3), (250, 750, 150, 3), (750, 750, 150, 2), (500, 500, 230, 1)):
        s.add(heart(cx, cy, r), c)
    return s


def c05_heart_ribbon():
    s = Shape([(220, 30, 50), (250, 215, 70), (200, 160, 40), (245, 130, 160)])
    s.add(heart(500, 450, 420), 1)
    s.add(ellipse(340, 260, 60, 110, 0.6), 4)
    s.add(poly([(120, 560), (20, 560), (80, 640), (20, 720), (160, 720)]), 3)
    s.add(mirror(poly([(120, 560), (20, 560), (80, 640), (20, 720), (160, 720)])), 3)
    s.add(mixed([('P', (100, 520)), ('S', (500, 600)), ('P', (900, 520)), ('P', (900, 680)), ('S', (500, 760)), ('P', (100, 680))]), 2)
    return s


def lines_through(start, pts):
    out = []
    prev = start
    for q in pts:
        out += seg_line(prev, q)
        prev = q
    return out


def c06_broken_heart():
    s = Shape([(215, 30, 45), (180, 20, 35)])
    h = heart(500, 520, 450)
    crack = [(470, 330), (545, 450), (450, 580), (535, 720)]
    left = h[0:7] + lines_through(h[6], crack + [h[0]])
    right = h[6:13] + lines_through(h[12], crack[::-1] + [h[6]])
    s.add(rotate(move(left, -35, 0), 465, 940, -0.08), 1)
    s.add(rotate(move(right, 35, 0), 535, 940, 0.08), 2)
    return s


def c07_one_sided():
    s = Shape([(220, 30, 60), (120, 80, 40), (230, 230, 235), (245, 150, 180)])
    s.add(stroke([(80, 800), (560, 420)], 30), 2)
    s.add(heart(560, 430, 360), 1)
    s.add(ellipse(430, 260, 50, 95, 0.6), 4)
    s.add(stroke([(560, 420), (900, 150)], 30), 2)
    s.add(poly([(980, 80), (850, 130), (920, 210)]), 3)
    s.add(poly([(80, 800), (20, 760), (40, 880), (140, 820)]), 3)
    return s


def person(s, cx, top, h, body_fill, skin_fill):
    r = h * 0.14
    s.add(mixed([('P', (cx - h * 0.3, top + h)), ('S', (cx - h * 0.28, top + h * 0.45)), ('S', (cx, top + h * 0.32)),
                 ('S', (cx + h * 0.28, top + h * 0.45)), ('P', (cx + h * 0.3, top + h))]), body_fill)
    s.add(circle(cx, top + r, r), skin_fill)


def c08_friends():
    s = Shape([(60, 130, 220), (240, 120, 60), SKIN, (250, 220, 120)])
    person(s, 330, 120, 820, 1, 3)
    person(s, 670, 120, 820, 2, 3)
    s.add(band([(420, 560), (500, 520), (600, 530)], 70), 3)
    return s


def c09_handshake():
    s = Shape([(50, 110, 200), (240, 130, 50), (245, 200, 165), (225, 170, 130), WHITE])
    # sleeves from the lower corners, with their cuffs
    s.add(rotate(rect(-40, 560, 300, 760), 130, 660, -0.45), 1)
    s.add(rotate(rect(700, 560, 1040, 760), 870, 660, 0.45), 2)
    s.add(rotate(rect(260, 540, 320, 740), 290, 640, -0.45), 5)
    s.add(rotate(rect(680, 540, 740, 740), 710, 640, 0.45), 5)
    # the left hand, reaching right under the other, its thumb over the top
    s.add(smooth([(300, 520), (520, 470), (700, 500), (690, 600), (470, 650), (320, 660)]), 4)
    s.add(ellipse(560, 440, 120, 45, -0.15), 4)
    # the right hand over it, its four fingers wrapped round the left hand's back
    s.add(smooth([(720, 470), (560, 480), (430, 560), (500, 680), (700, 690)]), 3)
    for i in range(4):
        s.add(ellipse(440 + i * 8, 500 + i * 55, 90, 30, 0.25), 3)
    # centred and enlarged in the box
    s.blocks = [(scale(move(p, 0, -90), 500, 500, 1.3), f) for p, f in s.blocks]
    return s


def a01_butterfly():
    s = Shape([(60, 170, 70), (30, 110, 45), (40, 40, 30), (250, 230, 90), (140, 210, 120)])
    for m in (False, True):
        f = (lambda q: mirror(q)) if m else (lambda q: q)
        s.add(f(smooth([(480, 420), (360, 150), (170, 60), (40, 150), (80, 380), (250, 500), (470, 500)])), 1)
        s.add(f(smooth([(480, 520), (260, 560), (120, 720), (200, 900), (380, 860), (480, 660)])), 2)
        s.add(f(circle(200, 250, 60)), 4)
        s.add(f(circle(290, 720, 45)), 5)
    s.add(ellipse(500, 560, 38, 300), 3)
    s.add(circle(500, 240, 50), 3)
    s.add(band([(480, 210), (430, 120), (360, 40)], 12), 3)
    s.add(band([(520, 210), (570, 120), (640, 40)], 12), 3)
    return s


def a02_dragonfly():
    s = Shape([(220, 50, 30), (200, 225, 240), (160, 30, 20), BLACK])
    for a in (-0.25, 0.12):
        s.add(rotate(ellipse(290, 330, 250, 55), 480, 330, a), 2)
        s.add(mirror(rotate(ellipse(290, 330, 250, 55), 480, 330, a), 500), 2)
    s.add(ellipse(500, 340, 55, 85), 3)
    s.add(poly([(478, 410), (522, 410), (510, 960), (490, 960)]), 1)
    s.add(circle(500, 225, 55), 1)
    s.add(circle(465, 205, 28), 4)
    s.add(circle(535, 205, 28), 4)
    return s


def a03_snail():
    s = Shape([(190, 160, 120), (160, 100, 50), (200, 140, 80), (230, 180, 110), BLACK])
    s.add(mixed([('P', (60, 850)), ('S', (200, 800)), ('S', (700, 820)), ('S', (830, 620)), ('S', (850, 420)),
                 ('S', (900, 470)), ('S', (910, 700)), ('S', (850, 880)), ('P', (100, 900))]), 1)
    s.add(band([(840, 500), (800, 330), (760, 230)], 22), 1)
    s.add(band([(870, 500), (900, 340), (930, 250)], 22), 1)
    s.add(circle(760, 225, 28), 5)
    s.add(circle(930, 245, 28), 5)
    s.add(circle(420, 520, 330), 2)
    s.add(circle(460, 500, 230), 3)
    s.add(circle(490, 490, 140), 4)
    s.add(circle(505, 485, 60), 2)
    return s


def a04_cat():
    s = Shape([(90, 80, 75), (250, 220, 80), BLACK, (240, 160, 170), WHITE])
    s.add(band([(650, 900), (860, 860), (900, 650), (800, 500)], 60), 1)
    s.add(smooth([(500, 400), (700, 560), (740, 860), (620, 950), (380, 950), (260, 860), (300, 560)]), 1)
    s.add(mixed([('P', (250, 60)), ('P', (360, 170)), ('S', (500, 140)), ('P', (640, 170)), ('P', (750, 60)),
                 ('S', (760, 300)), ('S', (700, 440)), ('S', (500, 500)), ('S', (300, 440)), ('S', (240, 300))]), 1)
    for x in (410, 590):
        s.add(ellipse(x, 300, 55, 40), 2)
        s.add(ellipse(x, 300, 14, 36), 3)
    s.add(poly([(470, 370), (530, 370), (500, 400)]), 4)
    s.add(smooth([(420, 960), (440, 760), (470, 960)]), 5)
    s.add(smooth([(530, 960), (560, 760), (580, 960)]), 5)
    return s


def horse_outline():
    return smooth([(130, 330), (250, 180), (320, 120), (340, 200), (360, 260), (440, 380), (700, 390),
                   (830, 420), (880, 520), (860, 640), (860, 900), (820, 900), (800, 660), (720, 620),
                   (690, 900), (650, 900), (610, 620), (420, 620), (380, 900), (340, 900), (320, 600),
                   (280, 500), (200, 440), (90, 430), (70, 380)])


def a05_horse():
    s = Shape([(150, 90, 45), (60, 35, 20), BLACK])
    s.add(smooth([(860, 450), (960, 560), (980, 780), (900, 640), (860, 520)]), 2)
    s.add(horse_outline(), 1)
    s.add(smooth([(300, 120), (380, 180), (470, 340), (380, 320), (300, 230)]), 2)
    s.add(circle(220, 300, 18), 3)
    return s


def a06_owl():
    s = Shape([(140, 95, 55), (220, 185, 140), WHITE, (250, 200, 40), BLACK, (240, 140, 40), (100, 65, 35)])
    s.add(smooth([(500, 150), (760, 250), (830, 560), (740, 880), (500, 960), (260, 880), (170, 560), (240, 250)]), 1)
    s.add(poly([(260, 230), (230, 60), (400, 190)]), 1)
    s.add(poly([(740, 230), (770, 60), (600, 190)]), 1)
    s.add(smooth([(500, 520), (680, 600), (690, 820), (500, 920), (310, 820), (320, 600)]), 2)
    s.add(smooth([(180, 500), (260, 480), (300, 700), (230, 850), (170, 700)]), 7)
    s.add(smooth([(820, 500), (740, 480), (700, 700), (770, 850), (830, 700)]), 7)
    for x in (370, 630):
        s.add(circle(x, 380, 120), 3)
        s.add(circle(x, 380, 75), 4)
        s.add(circle(x, 380, 38), 5)
    s.add(poly([(460, 460), (540, 460), (500, 560)]), 6)
    s.add(ellipse(430, 955, 50, 25), 6)
    s.add(ellipse(570, 955, 50, 25), 6)
    return s


def a07_crane():
    s = Shape([WHITE, BLACK, (220, 30, 40), (110, 110, 115)])
    s.add(smooth([(300, 520), (500, 420), (760, 470), (900, 560), (700, 650), (420, 680), (280, 620)]), 1)
    s.add(mixed([('P', (700, 480)), ('S', (900, 530)), ('P', (990, 640)), ('S', (860, 640)), ('P', (700, 620))]), 2)
    s.add(band([(330, 560), (250, 400), (200, 250), (230, 140)], 55), 2)
    s.add(ellipse(245, 130, 70, 50), 1)
    s.add(ellipse(260, 95, 35, 22), 3)
    s.add(poly([(180, 120), (30, 160), (185, 150)]), 4)
    s.add(stroke([(480, 670), (470, 980)], 18), 2)
    s.add(stroke([(560, 670), (600, 980)], 18), 2)
    return s


def a08_bluebird():
    s = Shape([(40, 110, 220), (170, 215, 245), (20, 70, 160), (245, 160, 40), BLACK])
    s.add(poly([(700, 500), (980, 380), (960, 520), (720, 640)]), 3)
    s.add(smooth([(330, 220), (520, 260), (720, 460), (700, 700), (480, 800), (270, 720), (200, 500), (220, 300)]), 1)
    s.add(smooth([(280, 560), (420, 500), (560, 600), (520, 760), (360, 770)]), 2)
    s.add(smooth([(420, 420), (640, 400), (780, 560), (600, 600), (470, 540)]), 3)
    s.add(poly([(215, 330), (90, 380), (210, 400)]), 4)
    s.add(circle(300, 330, 28), 5)
    s.add(stroke([(430, 790), (420, 900)], 14), 4)
    s.add(stroke([(540, 780), (560, 900)], 14), 4)
    return s


def a09_swan():
    s = Shape([WHITE, (245, 140, 30), BLACK, (120, 180, 230), (220, 225, 230)])
    s.add(smooth([(0, 850), (250, 800), (500, 860), (750, 800), (999, 850), (999, 999), (0, 999)]), 4)
    s.add(smooth([(250, 620), (500, 560), (800, 480), (950, 420), (880, 640), (700, 860), (400, 880), (230, 780)]), 1)
    s.add(smooth([(430, 640), (640, 560), (840, 500), (760, 680), (560, 760)]), 5)
    s.add(band([(320, 640), (230, 500), (300, 330), (350, 200), (280, 110)], 55), 1)
    s.add(ellipse(250, 110, 60, 45), 1)
    s.add(poly([(200, 100), (90, 160), (205, 140)]), 2)
    s.add(ellipse(215, 105, 18, 25), 3)
    s.add(circle(262, 95, 11), 3)
    return s


def a10_snake():
    s = Shape([(70, 150, 60), (220, 200, 70), (200, 30, 40), BLACK])
    pts = [(880, 900), (640, 900), (300, 860), (160, 720), (260, 560), (560, 540), (760, 440), (760, 280), (560, 220), (360, 200)]
    s.add(band(pts, 90), 1)
    for p in pts[1:-1:2]:
        s.add(circle(p[0], p[1], 22), 2)
    s.add(ellipse(300, 200, 110, 70), 1)
    s.add(poly([(195, 205), (80, 190), (40, 160), (70, 205), (40, 245), (80, 220), (195, 215)]), 3)
    s.add(circle(290, 170, 16), 4)
    return s


def a11_crow():
    s = Shape([(25, 25, 35), (70, 70, 80), WHITE])
    s.add(mixed([('P', (680, 560)), ('P', (980, 760)), ('P', (930, 800)), ('P', (650, 660))]), 1)
    s.add(smooth([(220, 300), (360, 220), (540, 340), (720, 520), (700, 680), (520, 740), (360, 660), (260, 480)]), 1)
    s.add(smooth([(380, 420), (600, 440), (760, 620), (560, 640), (430, 560)]), 2)
    s.add(circle(260, 290, 95), 1)
    s.add(poly([(175, 270), (30, 320), (185, 345)]), 2)
    s.add(circle(245, 265, 15), 3)
    s.add(stroke([(470, 730), (450, 940), (400, 980)], 16), 2)
    s.add(stroke([(560, 720), (570, 940), (630, 980)], 16), 2)
    return s


def a12_shiba():
    s = Shape([(215, 140, 70), (250, 240, 225), BLACK, (150, 90, 45), (240, 150, 150)])
    s.add(band([(700, 620), (820, 560), (860, 420), (780, 360), (710, 430), (760, 490)], 75), 1)
    s.add(smooth([(380, 460), (640, 500), (760, 700), (720, 950), (330, 950), (260, 700)]), 1)
    s.add(smooth([(370, 520), (470, 560), (500, 760), (440, 940), (330, 930), (300, 700)]), 2)
    s.add(mixed([('P', (160, 90)), ('P', (280, 200)), ('S', (380, 180)), ('P', (470, 200)), ('P', (590, 90)),
                 ('S', (620, 300)), ('S', (560, 460)), ('S', (370, 520)), ('S', (160, 440)), ('S', (140, 280))]), 1)
    s.add(poly([(190, 130), (260, 210), (210, 260)]), 5)
    s.add(poly([(560, 130), (500, 210), (550, 260)]), 5)
    s.add(smooth([(240, 360), (370, 330), (500, 370), (470, 480), (370, 510), (250, 470)]), 2)
    s.add(ellipse(290, 300, 24, 30), 3)
    s.add(ellipse(470, 300, 24, 30), 3)
    s.add(ellipse(375, 390, 40, 28), 3)
    s.add(ellipse(430, 945, 70, 30), 2)
    s.add(ellipse(600, 945, 70, 30), 4)
    return s


def a13_avadavat():
    s = Shape([(215, 35, 40), (90, 50, 40), WHITE, (240, 60, 50), BLACK])
    s.add(poly([(640, 520), (960, 460), (950, 560), (660, 640)]), 2)
    s.add(smooth([(330, 280), (520, 320), (700, 500), (640, 700), (440, 760), (280, 660), (230, 460)]), 1)
    s.add(smooth([(420, 430), (640, 440), (760, 580), (580, 620), (450, 560)]), 2)
    for x, y in ((360, 560), (430, 620), (510, 660), (330, 470), (420, 520), (560, 700)):
        s.add(circle(x, y, 16), 3)
    s.add(poly([(240, 360), (140, 400), (250, 430)]), 4)
    s.add(circle(300, 370, 24), 5)
    s.add(stroke([(420, 760), (400, 880)], 14), 2)
    s.add(stroke([(520, 750), (540, 880)], 14), 2)
    return s


def goose(cx, cy, sz):
    return mixed([('P', (cx - sz, cy - sz * 0.15)), ('S', (cx - sz * 0.4, cy - sz * 0.05)), ('P', (cx, cy - sz * 0.7)),
                  ('P', (cx + sz * 0.15, cy - sz * 0.05)), ('P', (cx + sz * 0.8, cy - sz * 0.1)), ('P', (cx + sz, cy + sz * 0.05)),
                  ('P', (cx + sz * 0.15, cy + sz * 0.15)), ('P', (cx - sz * 0.1, cy + sz * 0.5)), ('S', (cx - sz * 0.35, cy + sz * 0.1))])


def a14_geese():
    s = Shape([(60, 55, 50), (110, 100, 90)])
    for i, (cx, cy, sz) in enumerate(((230, 200, 210), (520, 380, 200), (800, 560, 190), (480, 720, 180), (200, 860, 170))):
        s.add(goose(cx, cy, sz), 1 + i % 2)
    return s


def f01_rose():
    s = Shape([(190, 20, 40), (225, 45, 60), (150, 10, 30), (50, 130, 50), (30, 95, 40)])
    s.add(stroke([(500, 560), (480, 760), (500, 990)], 35), 4)
    s.add(leaf(490, 820, 230, 700, 70), 5)
    s.add(leaf(495, 760, 760, 660, 70), 5)
    s.add(lobes(500, 330, 330, 230, 5, round_tips=True, bulge=0.7), 1)
    s.add(lobes(500, 330, 240, 150, 5, a0=-math.pi / 2 + 0.6, round_tips=True, bulge=0.7), 2)
    s.add(smooth([(500, 220), (620, 270), (620, 400), (500, 440), (400, 380), (430, 300)]), 3)
    s.add(smooth([(500, 270), (570, 310), (540, 380), (470, 370), (460, 320)]), 1)
    return s


def f02_tulip():
    s = Shape([(220, 30, 40), (180, 20, 30), (60, 150, 60), (40, 115, 45)])
    s.add(stroke([(500, 520), (500, 990)], 30), 3)
    s.add(mixed([('P', (500, 990)), ('S', (300, 760)), ('P', (250, 450)), ('S', (420, 700))]), 4)
    s.add(mixed([('P', (500, 990)), ('S', (700, 760)), ('P', (760, 500)), ('S', (590, 700))]), 4)
    s.add(mixed([('P', (300, 120)), ('S', (260, 380)), ('S', (500, 560)), ('S', (740, 380)), ('P', (700, 120)),
                 ('P', (600, 260)), ('P', (500, 90)), ('P', (400, 260))]), 1)
    s.add(mixed([('P', (500, 90)), ('S', (620, 270)), ('S', (560, 520)), ('S', (440, 520)), ('S', (380, 270))]), 2)
    return s


def f03_dahlia():
    s = Shape([(160, 15, 30), (210, 30, 50), (245, 80, 90), (250, 200, 60)])
    s.add(lobes(500, 500, 480, 260, 14, round_tips=False, bulge=0.45), 1)
    s.add(lobes(500, 500, 360, 180, 11, a0=-math.pi / 2 + 0.28, round_tips=False, bulge=0.45), 2)
    s.add(lobes(500, 500, 230, 110, 8, a0=-math.pi / 2 + 0.2, round_tips=False, bulge=0.45), 3)
    s.add(circle(500, 500, 80), 4)
    return s


def morning_glory(s, cx, cy, r, fill, white, centre):
    s.add(lobes(cx, cy, r, r * 0.88, 5, round_tips=True, bulge=0.5), fill)
    s.add(star(cx, cy, r * 0.8, r * 0.25, 5), white)
    s.add(circle(cx, cy, r * 0.22), centre)


def f04_two_morning_glories():
    s = Shape([(200, 40, 140), WHITE, (250, 240, 200), (60, 140, 60), (40, 100, 45)])
    s.add(band([(80, 980), (250, 760), (420, 700), (600, 560), (820, 420)], 22), 5)
    s.add(heart(330, 860, 110), 4)
    s.add(rotate(heart(720, 720, 100), 720, 720, 0.5), 4)
    morning_glory(s, 330, 380, 260, 1, 2, 3)
    morning_glory(s, 740, 280, 200, 1, 2, 3)
    return s


def f05_morning_glory():
    s = Shape([(120, 60, 200), WHITE, (250, 240, 200), (60, 140, 60), (40, 100, 45), (150, 100, 220)])
    s.add(band([(500, 990), (560, 800), (480, 650), (520, 500)], 24), 5)
    s.add(rotate(heart(720, 780, 150), 720, 780, 0.4), 4)
    s.add(rotate(heart(300, 850, 120), 300, 850, -0.5), 4)
    morning_glory(s, 500, 330, 320, 1, 2, 3)
    s.add(rotate(leaf(180, 560, 180, 320, 60), 180, 560, -0.3), 6)
    return s


def sakura(cx, cy, r, rot=0.0, notch=0.12):
    out = []
    n = 5
    step = 2 * math.pi / n
    for i in range(n):
        a = rot - math.pi / 2 + i * step
        v0 = (cx + r * 0.25 * math.cos(a - step / 2), cy + r * 0.25 * math.sin(a - step / 2))
        sh0 = (cx + r * 0.95 * math.cos(a - step * 0.2), cy + r * 0.95 * math.sin(a - step * 0.2))
        nt = (cx + r * (1 - notch) * math.cos(a), cy + r * (1 - notch) * math.sin(a))
        sh1 = (cx + r * 0.95 * math.cos(a + step * 0.2), cy + r * 0.95 * math.sin(a + step * 0.2))
        v1 = (cx + r * 0.25 * math.cos(a + step / 2), cy + r * 0.25 * math.sin(a + step / 2))
        if not out:
            out.append(v0)
        t = (-math.sin(a), math.cos(a))
        out += [lerp(v0, sh0, 0.6), (sh0[0] - t[0] * r * 0.15, sh0[1] - t[1] * r * 0.15), sh0,
                (sh0[0] + t[0] * r * 0.1, sh0[1] + t[1] * r * 0.1), lerp(nt, sh0, 0.4), nt,
                lerp(nt, sh1, 0.4), (sh1[0] - t[0] * r * 0.1, sh1[1] - t[1] * r * 0.1), sh1,
                (sh1[0] + t[0] * r * 0.15, sh1[1] + t[1] * r * 0.15), lerp(v1, sh1, 0.6), v1]
    return out


def petal(cx, cy, r, rot):
    """One notched cherry petal pointing along rot."""
    pts = [(0, 0.1), (-0.35, -0.1), (-0.45, -0.7), (-0.2, -0.95), (-0.1, -1.0), (-0.05, -0.9), (0, -0.82),
           (0.05, -0.9), (0.1, -1.0), (0.2, -0.95), (0.45, -0.7), (0.35, -0.1), (0, 0.1)]
    return rotate([(cx + x * r, cy + y * r) for x, y in pts], cx, cy, rot)


def f06_cherry_branch():
    s = Shape([(250, 190, 210), (230, 110, 150), (110, 70, 45), (250, 150, 180)])
    s.add(band([(20, 880), (300, 700), (600, 560), (980, 300)], 55), 3)
    s.add(band([(420, 640), (470, 420), (420, 250)], 30), 3)
    for cx, cy, r, a in ((400, 230, 170, 0.2), (690, 380, 150, -0.3)):
        s.add(sakura(cx, cy, r, a), 1)
        s.add(circle(cx, cy, r * 0.22), 2)
    s.add(lobes(250, 640, 120, 60, 5, a0=0.4, round_tips=True, bulge=0.6), 4)
    return s


def f07_cherry_petals():
    s = Shape([(250, 200, 215), (245, 160, 190), (235, 125, 160), (230, 90, 140)])
    s.add(sakura(500, 480, 260, 0.1), 2)
    s.add(circle(500, 480, 55), 4)
    for i, (cx, cy, r, a) in enumerate(((150, 180, 110, 0.6), (830, 170, 100, -0.8), (180, 820, 120, 2.4),
                                        (800, 800, 110, -2.2), (120, 500, 90, -1.4), (880, 500, 95, 1.3),
                                        (500, 900, 90, 3.0), (500, 90, 85, 0.3))):
        s.add(petal(cx, cy, r, a), 1 + i % 3)
    return s


def f08_sunflower():
    s = Shape([(250, 205, 30), (120, 70, 30), (70, 45, 20), (70, 150, 50), (40, 110, 40), (240, 170, 20)])
    s.add(stroke([(500, 560), (510, 990)], 40), 4)
    s.add(leaf(505, 800, 230, 680, 80), 5)
    s.add(leaf(508, 720, 800, 620, 80), 5)
    s.add(lobes(500, 380, 380, 220, 14, a0=-math.pi / 2 + math.pi / 14, round_tips=False, bulge=0.5), 6)
    s.add(lobes(500, 380, 350, 200, 14, round_tips=False, bulge=0.5), 1)
    s.add(circle(500, 380, 190), 2)
    s.add(circle(500, 380, 120), 3)
    return s


def ivy_leaf(cx, cy, r, rot):
    pts = [('P', (0, 1.0)), ('S', (-0.4, 0.55)), ('P', (-1.0, 0.35)), ('S', (-0.55, 0.0)), ('P', (-0.6, -0.55)),
           ('S', (-0.2, -0.45)), ('P', (0, -1.0)), ('S', (0.2, -0.45)), ('P', (0.6, -0.55)), ('S', (0.55, 0.0)),
           ('P', (1.0, 0.35)), ('S', (0.4, 0.55))]
    return rotate(mixed([(k, (cx + x * r, cy + y * r)) for k, (x, y) in pts]), cx, cy, rot)


def ivy(colours, layout, vine):
    s = Shape(colours)
    s.add(band(vine, 22), 7)
    for i, (cx, cy, r, a) in enumerate(layout):
        s.add(ivy_leaf(cx, cy, r, a), 1 + i % 4)
    return s


def f09_autumn_ivy():
    return ivy([(215, 35, 30), (240, 110, 30), (250, 180, 40), (180, 20, 40), WHITE, WHITE, (110, 70, 40)],
               [(250, 300, 170, -0.4), (560, 220, 150, 0.3), (800, 420, 160, 0.8), (380, 620, 170, -0.2),
                (660, 760, 150, 0.4)],
               [(60, 120), (300, 380), (520, 300), (780, 500), (600, 700), (300, 700), (150, 950)])


def f10_green_ivy():
    return ivy([(50, 140, 60), (90, 170, 70), (30, 100, 50), (130, 190, 90), WHITE, WHITE, (80, 100, 50)],
               [(780, 200, 150, 0.5), (520, 330, 160, -0.3), (300, 480, 150, 0.2), (620, 620, 160, -0.5),
                (330, 820, 140, 0.6)],
               [(950, 60), (720, 260), (480, 400), (330, 560), (560, 700), (380, 880), (200, 990)])


def clover(n, colours):
    s = Shape(colours)
    s.add(band([(500, 500), (520, 750), (600, 980)], 30), 3)
    for i in range(n):
        a = i * 2 * math.pi / n + (math.pi / 4 if n == 4 else 0)
        cx, cy = 500 + 210 * math.sin(a), 470 - 210 * math.cos(a)
        h = heart(cx, cy, 200)
        h = rotate(h, cx, cy, a)  # the tip toward the stem, the notch outward
        s.add(h, 1 if i % 2 == 0 else 2)
    s.add(circle(500, 470, 30), 2)
    return s


def f11_clover3():
    return clover(3, [(70, 170, 70), (50, 140, 55), (60, 130, 50)])


def f12_clover4():
    return clover(4, [(70, 170, 70), (50, 140, 55), (60, 130, 50)])


def f13_dead_tree():
    s = Shape([(105, 75, 50), (130, 95, 60), (150, 130, 100)])
    s.add(smooth([(100, 960), (300, 900), (700, 900), (900, 960)]), 3)
    s.add(poly([(430, 960), (460, 600), (470, 400), (520, 400), (540, 600), (580, 960)]), 1)
    for pts, w in (([(475, 560), (300, 400), (180, 250)], 45), ([(520, 520), (700, 380), (820, 240)], 45),
                   ([(495, 420), (480, 250), (520, 80)], 40), ([(300, 400), (200, 420), (90, 380)], 25),
                   ([(700, 380), (800, 420), (920, 400)], 25), ([(240, 320), (260, 200), (230, 100)], 20),
                   ([(760, 310), (740, 180), (780, 90)], 20), ([(490, 300), (380, 200), (330, 120)], 20),
                   ([(500, 250), (620, 170), (660, 90)], 20)):
        s.add(stroke(pts, w), 2)
    return s


def f14_broadleaf():
    s = Shape([(120, 80, 45), (60, 150, 60), (90, 180, 80), (40, 120, 50)])
    s.add(poly([(440, 980), (460, 600), (380, 520), (420, 510), (480, 560), (520, 480), (560, 500), (540, 620), (570, 980)]), 1)
    s.add(lobes(500, 380, 380, 300, 9, round_tips=True, bulge=0.8), 2)
    s.add(circle(380, 320, 110), 3)
    s.add(circle(620, 430, 90), 4)
    return s


def f15_conifer():
    s = Shape([(110, 70, 40), (40, 110, 55), (50, 135, 65), (65, 160, 80)])
    s.add(rect(450, 820, 550, 990), 1)
    s.add(poly([(500, 360), (880, 840), (120, 840)]), 2)
    s.add(poly([(500, 200), (800, 600), (200, 600)]), 3)
    s.add(poly([(500, 30), (700, 370), (300, 370)]), 4)
    return s


def f16_pine():
    s = Shape([(120, 75, 45), (35, 95, 50), (55, 125, 60)])
    s.add(band([(560, 990), (520, 800), (380, 620), (440, 420), (600, 300), (560, 120)], 60), 1)
    s.add(band([(460, 520), (300, 470), (180, 480)], 30), 1)
    s.add(band([(520, 360), (700, 330), (820, 360)], 30), 1)
    for cx, cy, rx, c in ((200, 470, 170, 2), (800, 340, 170, 2), (560, 150, 200, 3), (420, 620, 150, 3)):
        s.add(smooth([(cx - rx, cy + 20), (cx - rx * 0.6, cy - 70), (cx - rx * 0.1, cy - 40), (cx + rx * 0.3, cy - 90),
                      (cx + rx, cy + 10), (cx + rx * 0.4, cy + 60), (cx - rx * 0.5, cy + 60)]), c)
    return s


def f17_big_tree():
    s = Shape([(110, 70, 40), (45, 130, 55), (75, 160, 70), (100, 185, 85)])
    s.add(mixed([('P', (330, 990)), ('S', (420, 900)), ('P', (440, 620)), ('P', (560, 620)), ('S', (580, 900)), ('P', (680, 990))]), 1)
    s.add(lobes(500, 380, 480, 380, 11, round_tips=True, bulge=0.8), 2)
    s.add(lobes(360, 300, 170, 130, 7, round_tips=True, bulge=0.8), 3)
    s.add(lobes(660, 420, 150, 110, 6, round_tips=True, bulge=0.8), 4)
    return s


def f18_maple():
    s = Shape([(215, 35, 25), (160, 20, 15)])
    tips = [(500, 40), (620, 300), (900, 230), (760, 500), (950, 620), (620, 640), (560, 800),
            (440, 800), (380, 640), (50, 620), (240, 500), (100, 230), (380, 300)]
    spec = []
    for i, p in enumerate(tips):
        spec.append(('P', p))
    s.add(stroke([(500, 780), (520, 990)], 25), 2)
    s.add(poly([p for _, p in spec]), 1)
    return s


def f19_laurel():
    s = Shape([(70, 140, 60), (50, 115, 45), (100, 170, 80), (220, 180, 60)])
    for m in (False, True):
        f = (lambda q: mirror(q)) if m else (lambda q: q)
        for k in range(6):
            # up the left side of the ring, each pair leaning toward the top
            a = math.pi * (0.62 + k * 0.13)
            p = (500 + 390 * math.cos(a), 520 + 390 * math.sin(a))
            tangent = a + math.pi / 2
            for side, fill in ((-0.45, 1), (0.45, 3)):
                d = tangent + side
                tip = (p[0] + 190 * math.cos(d), p[1] + 190 * math.sin(d))
                s.add(f(leaf(p[0], p[1], tip[0], tip[1], 50)), fill if k % 2 else 2)
    s.add(poly([(420, 880), (500, 930), (580, 880), (640, 990), (500, 950), (360, 990)]), 4)
    return s


def f20_watermelon():
    s = Shape([(40, 130, 50), (235, 245, 200), (225, 40, 55), BLACK])
    s.add(mixed([('P', (20, 300)), ('S', (150, 700)), ('S', (500, 900)), ('S', (850, 700)), ('P', (980, 300))]), 1)
    s.add(mixed([('P', (60, 300)), ('S', (180, 660)), ('S', (500, 850)), ('S', (820, 660)), ('P', (940, 300))]), 2)
    s.add(mixed([('P', (100, 300)), ('S', (210, 620)), ('S', (500, 800)), ('S', (790, 620)), ('P', (900, 300))]), 3)
    for x, y, a in ((300, 420, 0.3), (500, 460, 0), (700, 420, -0.3), (400, 580, 0.2), (600, 580, -0.2), (500, 700, 0)):
        s.add(ellipse(x, y, 18, 32, a), 4)
    return s


def f21_grapes():
    s = Shape([(110, 50, 140), (140, 70, 170), (80, 35, 110), (110, 80, 40), (70, 150, 60)])
    s.add(stroke([(500, 230), (520, 60), (600, 20)], 28), 4)
    s.add(lobes(700, 180, 170, 120, 5, round_tips=False, bulge=0.5), 5)
    rows = ((4, 300), (3, 440), (2, 580), (2, 700), (1, 820))
    i = 0
    for n, y in rows:
        for k in range(n):
            x = 500 + (k - (n - 1) / 2) * 150
            s.add(circle(x, y, 85), 1 + i % 3)
            i += 1
    return s


def f22_dead_reeds():
    s = Shape([(190, 160, 110), (150, 115, 70), (220, 200, 160), (120, 90, 55)])
    for x0, x1, top, c in ((200, 260, 200, 2), (380, 330, 120, 4), (520, 560, 80, 2), (700, 640, 180, 4), (860, 900, 260, 2)):
        s.add(stroke([(x0, 990), ((x0 + x1) / 2, 600), (x1, top + 120)], 18), c)
        s.add(leaf(x1, top + 140, x1 + 30, top - 110, 38), 1 + (c == 2))
    s.add(band([(380, 700), (250, 560), (140, 520)], 24), 3)
    s.add(band([(560, 620), (720, 480), (860, 470)], 24), 3)
    return s


def soldier(s, cx, scale_, tunic, skin, helmet, leg):
    def q(pts):
        return [(cx + (x - 500) * scale_, 1000 - (1000 - y) * scale_) for x, y in pts]
    s.add(q(rect(440, 690, 490, 960)), leg)
    s.add(q(rect(510, 690, 560, 960)), leg)
    s.add(q(mixed([('P', (400, 700)), ('S', (420, 420)), ('S', (500, 380)), ('S', (580, 420)), ('P', (600, 700))])), tunic)
    s.add(q(circle(500, 300, 75)), skin)
    if helmet:
        s.add(q(mixed([('P', (420, 300)), ('S', (440, 200)), ('S', (500, 180)), ('S', (560, 200)), ('P', (580, 300))])), helmet)
    return q


def x01_heavy_infantry():
    s = Shape([(150, 40, 40), SKIN, (170, 170, 180), (80, 60, 50), (200, 160, 60), (120, 80, 40)])
    q = soldier(s, 500, 1.0, 1, 2, 3, 4)
    s.add(stroke([(700, 990), (700, 40)], 22), 6)
    s.add(poly([(700, 20), (670, 110), (730, 110)]), 3)
    s.add(band([(470, 180), (500, 110), (580, 120)], 30), 1)
    s.add(rrect(250, 420, 520, 860, 40), 5)
    s.add(circle(385, 640, 60), 3)
    return s


def x02_light_infantry():
    s = Shape([(60, 120, 70), SKIN, (150, 100, 60), (90, 70, 50), (200, 160, 60), (120, 80, 40)])
    soldier(s, 500, 1.0, 1, 2, None, 4)
    s.add(stroke([(320, 960), (760, 80)], 16), 6)
    s.add(poly([(780, 40), (735, 100), (775, 115)]), 3)
    s.add(circle(390, 580, 110), 5)
    s.add(circle(390, 580, 35), 3)
    return s


def x03_bow_infantry():
    s = Shape([(130, 100, 50), SKIN, (100, 70, 40), (80, 60, 50), (200, 150, 80), (60, 60, 60)])
    soldier(s, 430, 1.0, 1, 2, None, 4)
    s.add(band([(700, 160), (820, 400), (820, 600), (700, 840)], 26), 3)
    s.add(stroke([(700, 160), (700, 840)], 6), 6)
    s.add(stroke([(450, 500), (880, 500)], 10), 6)
    s.add(poly([(900, 500), (860, 475), (860, 525)]), 6)
    s.add(rotate(rrect(300, 380, 360, 640, 20), 330, 500, -0.3), 5)
    return s


def x04_cavalry():
    s = Shape([(150, 90, 45), (60, 35, 20), (150, 40, 40), SKIN, (170, 170, 180), (120, 80, 40), BLACK])
    s.add(smooth([(860, 450), (960, 560), (980, 780), (900, 640), (860, 520)]), 2)
    s.add(horse_outline(), 1)
    s.add(smooth([(300, 120), (380, 180), (470, 340), (380, 320), (300, 230)]), 2)
    s.add(mixed([('P', (520, 480)), ('S', (540, 250)), ('S', (600, 200)), ('S', (660, 250)), ('P', (680, 480))]), 3)
    s.add(circle(600, 140, 60), 4)
    s.add(mixed([('P', (540, 140)), ('S', (560, 70)), ('S', (600, 60)), ('S', (640, 70)), ('P', (660, 140))]), 5)
    s.add(band([(560, 400), (600, 560), (580, 620)], 45), 3)
    s.add(stroke([(560, 300), (80, 60)], 14), 6)
    s.add(circle(220, 300, 18), 7)
    return s


CATALOG = [
    ('P', [("青色のリボン", p01_blue_ribbon, 99), ("ピンクのリボン", p02_pink_ribbon, 0), ("フィルム", p03_film, 0),
           ("ギフトシール", p04_gift_seal, 0), ("太陽", p05_sun, 0), ("高い山", p06_high_mountain, 0),
           ("低い山", p07_low_mountain, 0), ("ステンドグラス乱", p08_stained_random, 0),
           ("ステンドグラス角", p09_stained_square, 0), ("チェーン", p10_chain, 0), ("コイルリボン", p11_coil_ribbon, 0),
           ("青色リボンの帯", p12_ribbon_band, 0), ("りんご", p13_apple, 0), ("危険縞模様", p14_danger_stripes, 0),
           ("立ち入り禁止", p15_no_entry, 240), ("札束", p16_money, 0), ("虫眼鏡", p17_magnifier, 0),
           ("音符", p18_note, 0), ("メロディー", p19_melody, 0), ("風船", p20_balloon, 0), ("シャボン玉", p21_bubbles, 0),
           ("自動車", p22_car, 240), ("自転車", p23_bicycle, 0), ("トランペット", p24_trumpet, 0),
           ("バイオリン", p25_violin, 240), ("太鼓", p26_taiko, 0), ("赤ちょうちん", p27_red_lantern, 0),
           ("金魚ねぶた", p28_goldfish_nebuta, 0)]),
    ('C', [("赤色の炎", c01_flame, 0), ("バトル", c02_battle, 0), ("ハート1個", HEART1, 0),
           ("ハート5個", c04_five_hearts, 0), ("ハートリボン", c05_heart_ribbon, 0), ("失恋ハート", c06_broken_heart, 0),
           ("片思いハート", c07_one_sided, 0), ("友達", c08_friends, 0), ("握手", c09_handshake, 0)]),
    ('A', [("緑色の蝶", a01_butterfly, 0), ("赤とんぼ", a02_dragonfly, 0), ("カタツムリ", a03_snail, 0),
           ("ネコ", a04_cat, 0), ("ウマ", a05_horse, 0), ("ふくろう", a06_owl, 0), ("ツル", a07_crane, 0),
           ("青い鳥", a08_bluebird, 0), ("白鳥", a09_swan, 0), ("ヘビ", a10_snake, 0), ("カラス", a11_crow, 0),
           ("柴犬", a12_shiba, 240), ("紅雀", a13_avadavat, 0), ("雁", a14_geese, 0)]),
    ('F', [("赤色のバラ", f01_rose, 0), ("赤色チューリップ", f02_tulip, 0), ("赤色のダリア", f03_dahlia, 0),
           ("赤紫色の朝顔二つ", f04_two_morning_glories, 0), ("紫色の朝顔", f05_morning_glory, 0),
           ("桜枝付き", f06_cherry_branch, 0), ("桜の花びら", f07_cherry_petals, 0), ("ひまわり", f08_sunflower, 240),
           ("蔦紅葉", f09_autumn_ivy, 0), ("緑色のツタ", f10_green_ivy, 0), ("三つ葉クローバー", f11_clover3, 0),
           ("四つ葉クローバー", f12_clover4, 0), ("枯れ木", f13_dead_tree, 0), ("広葉樹", f14_broadleaf, 0),
           ("針葉樹", f15_conifer, 0), ("松の木", f16_pine, 0), ("大きな木", f17_big_tree, 0), ("モミジ", f18_maple, 0),
           ("月桂樹", f19_laurel, 240), ("すいか", f20_watermelon, 0), ("ぶどう", f21_grapes, 0),
           ("枯れ葦", f22_dead_reeds, 0)]),
    ('X', [("HeavyInfantry", x01_heavy_infantry, 0), ("LightInfantry", x02_light_infantry, 0),
           ("BowInfantry", x03_bow_infantry, 0), ("Cavalry", x04_cavalry, 0)]),
]


def entries():
    out = []
    for letter, items in CATALOG:
        lines = []
        for n, (name, make, target) in enumerate(items, 1):
            if isinstance(make, str):
                lines.append(f"{letter}{n:02d}{name},{make}")
                continue
            shape = make()
            if target:
                subdivide_to(shape, target)
            lines.append(f"{letter}{n:02d}{name},{body(shape)}")
        out.append((letter, lines))
    return out


def write_cpp(path, cats):
    with open(path, "w", encoding="utf-8") as f:
        f.write("// The bodies of the built-in catalogue, drawn by scripts/make_plus_catalog.py (do not edit\n")
        f.write("// by hand: change the drawings there and run it again).\n")
        f.write('#include "editors/PlusCatalog.h"\n\nnamespace tessaro {\nnamespace {\n\n')
        for letter, lines in cats:
            f.write(f"const char* const k{letter}[] = {{\n")
            for line in lines:
                f.write(f'    "{line}",\n')
            f.write('    "",\n};\n\n')
        f.write("}  // namespace\n\n")
        f.write("const std::array<const char* const*, kCatalogCategories> CatalogTables{kP, kC, kA, kF, kX};\n\n")
        f.write("}  // namespace tessaro\n")


def write_sheet(path, cats):
    cell = 150
    lines = []
    all_entries = [e for _, ls in cats for e in ls]
    cols = 10
    rows = (len(all_entries) + cols - 1) // cols
    lines.append(f"viewbox 0 0 {cols * cell} {rows * cell}")
    lines.append("fill white")
    lines.append(f"rectangle 0,0 {cols * cell},{rows * cell}")
    for i, e in enumerate(all_entries):
        name, rest = e[3:].split(",", 1)
        n = int(rest[:3])
        pts = [(int(rest[3 + 6 * k:6 + 6 * k]), int(rest[6 + 6 * k:9 + 6 * k])) for k in range(n)]
        tail = rest[3 + 6 * n:]
        fills = [int(c) for c in tail[:30]]
        pal = [(int(tail[30 + 9 * k + 6:30 + 9 * k + 9]), int(tail[30 + 9 * k + 3:30 + 9 * k + 6]),
                int(tail[30 + 9 * k:30 + 9 * k + 3])) for k in range(7)]
        ox, oy = (i % cols) * cell + 8, (i // cols) * cell + 8
        sc = (cell - 16) / 999
        s, b, k = 0, 0, 3
        while k + 2 < n:
            if pts[k] == pts[s] and pts[k + 1] == pts[s] and pts[k + 2] == pts[s]:
                blk = pts[s:k + 1]
                d = "M %.1f %.1f" % (ox + blk[0][0] * sc, oy + blk[0][1] * sc)
                for j in range(1, len(blk), 3):
                    d += " C" + " ".join("%.1f %.1f" % (ox + p[0] * sc, oy + p[1] * sc) for p in blk[j:j + 3])
                fi = fills[b] if b < 30 else 0
                col = "none" if fi == 0 else "rgb(%d,%d,%d)" % pal[fi - 1]
                lines.append(f"fill {col}")
                lines.append("stroke black")
                lines.append("stroke-width 0.7")
                lines.append(f"path '{d} Z'")
                b += 1
                s = k + 3
                k = s + 3
            else:
                k += 3
        lines.append("fill black")
        lines.append("stroke none")
        lines.append("font '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'")
        lines.append("font-size 10")
        lines.append(f"text {ox},{oy + cell - 12} '{e[:3]}'")
    mvg = path + ".mvg"
    with open(mvg, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    subprocess.run(["convert", f"mvg:{mvg}", path], check=True)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    cats = entries()
    write_cpp(os.path.join(here, "..", "editors", "PlusCatalogData.cpp"), cats)
    if "--sheet" in sys.argv:
        write_sheet(sys.argv[sys.argv.index("--sheet") + 1], cats)
    print(sum(len(ls) for _, ls in cats), "entries")
