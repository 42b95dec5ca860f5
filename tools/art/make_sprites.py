#!/usr/bin/env python3
"""Writes every SVG sprite of the game into assets/sprites/.

    python3 tools/art/make_sprites.py            # writes into <repo>/assets/sprites
    python3 tools/art/make_sprites.py OUT_DIR     # writes somewhere else

Standard library only; the output is deterministic (seeded randomness), so re-running it on an unchanged
script gives byte-identical files.

The SVG stays within what both librsvg and SDL_image's nanosvg draw the same way: paths, circles, ellipses,
rounded rects, polygons, lines, linear/radial gradients in userSpaceOnUse with explicit coordinates, opacity and
solid strokes. No filters, text, clip paths, CSS or external references; gradient-filled shapes carry no
transform, and no radial gradient uses a focal point (nanosvg ignores it).
"""

import math
import os
import random
import sys

INK = "#2a1640"  # the one outline colour of every sprite
WHITE = "#ffffff"


# ----------------------------------------------------------------------------------------------- colour helpers

def rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def hexc(t):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in t)


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return hexc(tuple(x + (y - x) * t for x, y in zip(a, b)))


def lighten(c, t):
    return mix(c, WHITE, t)


def darken(c, t):
    return mix(c, "#000000", t)


def clamp(x, lo=0.0, hi=1.0):
    return max(lo, min(hi, x))


# ----------------------------------------------------------------------------------------------- SVG document

def num(x, digits=1):
    s = "%.*f" % (digits, x)
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = num(v)
        out.append('%s="%s"' % (k, v))
    return " ".join(out)


def pts(points):
    return " ".join("%s,%s" % (num(x), num(y)) for x, y in points)


def polar(cx, cy, r, a):
    return (cx + r * math.cos(a), cy + r * math.sin(a))


def rotate(p, centre, a):
    x, y = p[0] - centre[0], p[1] - centre[1]
    ca, sa = math.cos(a), math.sin(a)
    return (centre[0] + x * ca - y * sa, centre[1] + x * sa + y * ca)


def smooth_closed(points):
    """Closed Catmull-Rom curve through the points, as cubic Bezier path data."""
    n = len(points)
    d = ["M%s,%s" % (num(points[0][0]), num(points[0][1]))]
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d.append("C%s %s %s" % (pts([c1]), pts([c2]), pts([p2])))
    return "".join(d) + "Z"


def circle_d(cx, cy, r):
    """A circle as path data (lets circles join even-odd compound paths)."""
    return "M%s,%s A%s,%s 0 1 1 %s,%s A%s,%s 0 1 1 %s,%s Z" % (
        num(cx - r), num(cy), num(r), num(r), num(cx + r), num(cy), num(r), num(r), num(cx - r), num(cy))


def ink(w):
    return {"stroke": INK, "stroke_width": w, "stroke_linejoin": "round", "stroke_linecap": "round"}


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs, self.body = [], []

    def _stops(self, stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else 1.0
            extra = "" if op >= 1.0 else ' stop-opacity="%s"' % ("%.2f" % clamp(op)).rstrip("0").rstrip(".")
            out.append('<stop offset="%s" stop-color="%s"%s/>' % (("%.3f" % clamp(off)).rstrip("0").rstrip(".") or "0", col, extra))
        return "".join(out)

    def lin(self, x1, y1, x2, y2, stops):
        gid = "g%d" % len(self.defs)
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s'
                         '</linearGradient>' % (gid, num(x1), num(y1), num(x2), num(y2), self._stops(stops)))
        return "url(#%s)" % gid

    def rad(self, cx, cy, r, stops):
        gid = "g%d" % len(self.defs)
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s">%s'
                         '</radialGradient>' % (gid, num(cx), num(cy), num(r), self._stops(stops)))
        return "url(#%s)" % gid

    def add(self, tag, **kw):
        self.body.append("<%s %s/>" % (tag, attrs(kw)))

    def circle(self, cx, cy, r, **kw):
        self.add("circle", cx=float(cx), cy=float(cy), r=float(r), **kw)

    def ellipse(self, cx, cy, rx, ry, **kw):
        self.add("ellipse", cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), **kw)

    def rect(self, x, y, w, h, rx=0, **kw):
        self.add("rect", x=float(x), y=float(y), width=float(w), height=float(h), rx=float(rx) if rx else None, **kw)

    def path(self, d, **kw):
        self.add("path", d=d, **kw)

    def poly(self, points, **kw):
        self.add("polygon", points=pts(points), **kw)

    def line(self, a, b, **kw):
        self.add("line", x1=float(a[0]), y1=float(a[1]), x2=float(b[0]), y2=float(b[1]), **kw)

    def text(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>\n%s\n</defs>\n%s\n</svg>\n' % (self.w, self.h, self.w, self.h,
                                                      "\n".join(self.defs), "\n".join(self.body)))


# ----------------------------------------------------------------------------------------------- shared pieces

def sparkle_d(cx, cy, r, thin=0.18):
    """Four-point twinkle star."""
    k = r * thin
    return ("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % (
        num(cx), num(cy - r), num(cx + k), num(cy - k), num(cx + r), num(cy),
        num(cx + k), num(cy + k), num(cx), num(cy + r),
        num(cx - k), num(cy + k), num(cx - r), num(cy),
        num(cx - k), num(cy - k), num(cx), num(cy - r)))


def star_points(cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        out.append(polar(cx, cy, r, rot + math.pi * i / n))
    return out


def crescent_d(cx, cy, r, a0, a1, fat=1.25):
    """Crescent hugging the circle's edge from angle a0 to a1 (clockwise on screen)."""
    p0, p1 = polar(cx, cy, r, a0), polar(cx, cy, r, a1)
    return "M%s A%s,%s 0 0 1 %s A%s,%s 0 0 0 %s Z" % (
        pts([p0]), num(r), num(r), pts([p1]), num(r * fat), num(r * fat), pts([p0]))


def gloss(svg, cx, cy, rx, ry, angle_deg, op=0.55):
    """Soft white highlight: a broad faint ellipse with a brighter small core."""
    tf = "rotate(%s %s %s)" % (num(angle_deg), num(cx), num(cy))
    svg.ellipse(cx, cy, rx, ry, fill=WHITE, opacity=op * 0.6, transform=tf)
    svg.ellipse(cx - rx * 0.15, cy - ry * 0.1, rx * 0.55, ry * 0.5, fill=WHITE, opacity=op, transform=tf)


# ----------------------------------------------------------------------------------------------- target art

C = 256.0   # centre of the 512 target canvas
R = 160.0   # radius the target objects keep, so the x1/x2/x4 art lines up
LINE = 14   # outline width on the target canvas (~5 px on screen)
OBJ_SCALE = 1.12            # objects are drawn around radius R, then blown up to fill the canvas
RA = R * OBJ_SCALE          # radius the glow and flames work around


class Look:
    """How charged a target is drawn: e = 0 calm (x1), ~0.45 charged (x2), 1 on fire (x4)."""

    def __init__(self, e):
        self.e = e
        self.bright = min(e, 0.5) * 0.36
        self.heat = clamp((e - 0.5) * 2.0)

    def c(self, col):
        return lighten(col, self.bright)

    def shade(self, svg, light, base, dark, cx=C, cy=C, r=R):
        """Volume fill: light spot up-left, base colour, dark rim."""
        return svg.rad(cx - r * 0.35, cy - r * 0.4, r * 1.45,
                       [(0, self.c(light)), (0.45, self.c(base)), (1, self.c(dark))])

    def heat_over(self, svg, shape):
        """Hot orange rim over the object when it burns; `shape(**kw)` draws the object's silhouette."""
        if self.heat <= 0:
            return
        g = svg.rad(C, C, R * 1.1, [(0.55, "#ffe066", 0), (0.82, "#ff8a1a", 0.22 * self.heat),
                                   (1, "#ff3010", 0.6 * self.heat)])
        shape(fill=g)


def flame_layer(svg, rng, n, r_base, r_lo, r_hi, phase, fill, stroke=None):
    step = 2 * math.pi / n
    d = []
    for i in range(n):
        a0 = phase + step * i
        a1 = a0 + step
        lean = step * rng.uniform(0.05, 0.3)
        am = (a0 + a1) / 2 + lean
        rt = rng.uniform(r_lo, r_hi)
        h = rt - r_base
        b0 = polar(C, C, r_base, a0)
        tip = polar(C, C, rt, am)
        b1 = polar(C, C, r_base, a1)
        c1 = polar(C, C, r_base + h * 0.45, a0 - step * 0.12)
        c2 = polar(C, C, r_base + h * 0.8, am - step * 0.35)
        c3 = polar(C, C, r_base + h * 0.55, am + step * 0.05)
        c4 = polar(C, C, r_base + h * 0.3, a1 + step * 0.1)
        if i == 0:
            d.append("M" + pts([b0]))
        d.append("C%s %s %s" % (pts([c1]), pts([c2]), pts([tip])))
        d.append("C%s %s %s" % (pts([c3]), pts([c4]), pts([b1])))
    kw = {"fill": fill}
    if stroke:
        kw.update(stroke=stroke, stroke_width=6, stroke_linejoin="round")
    svg.path("".join(d) + "Z", **kw)


def flames(svg, rng, s):
    """Ring of fire behind the object; s in 0..1 sets how tall it burns."""
    top = 252.0
    reach = lambda frac: RA + (top - RA) * frac * (0.35 + 0.65 * s)
    g_out = svg.rad(C, C, top, [(0.55, "#ffb020"), (0.8, "#ff5a14"), (1, "#e01e10")])
    g_mid = svg.rad(C, C, top, [(0.55, "#fff27a"), (0.78, "#ffb020"), (1, "#ff6a14")])
    g_in = svg.rad(C, C, top, [(0.55, WHITE), (0.7, "#fff6a8"), (1, "#ffd23a")])
    flame_layer(svg, rng, 13, RA - 30, reach(0.72), reach(1.0), 0.1, g_out, stroke="#8a1020")
    flame_layer(svg, rng, 11, RA - 30, reach(0.48), reach(0.72), 0.5, g_mid)
    flame_layer(svg, rng, 9, RA - 30, reach(0.25), reach(0.45), 1.1, g_in)


def aura_back(svg, look, glow, rng):
    e = look.e
    if e <= 0:
        return
    g = clamp(e / 0.45)
    gc = mix(glow, "#ff9a2a", look.heat)
    rg = min(254.0, RA + 40 + 40 * clamp(e))  # stays inside the canvas: no hard edge
    inner = RA / rg
    svg.circle(C, C, rg, fill=svg.rad(C, C, rg, [(inner * 0.85, gc, 0.95 * g), ((inner + 1) / 2, gc, 0.4 * g),
                                                 (1, gc, 0)]))
    if look.heat > 0:
        flames(svg, rng, look.heat)
    elif e >= 0.28:
        # charged ring: bright dashes spinning around the object
        rr = RA + 22
        n = 10
        col = lighten(glow, 0.55)
        for i in range(n):
            a0 = 2 * math.pi * i / n + 0.2
            a1 = a0 + 2 * math.pi / n * 0.62
            svg.path("M%s A%s,%s 0 0 1 %s" % (pts([polar(C, C, rr, a0)]), num(rr), num(rr),
                                              pts([polar(C, C, rr, a1)])),
                     fill="none", stroke=col, stroke_width=9, stroke_linecap="round", opacity=0.9 * clamp((e - 0.2) * 4))


def aura_front(svg, look, glow, rng, extra=0):
    n = int(round(look.e * 9)) + extra
    if n <= 0:
        return
    cols = [WHITE, lighten(glow, 0.6), "#fff27a"] if look.heat <= 0 else [WHITE, "#fff27a", "#ffd23a"]
    for i in range(n):
        a = 2 * math.pi * (i + rng.uniform(-0.25, 0.25)) / n - 0.5
        r = rng.uniform(RA + 8, 234)
        x, y = polar(C, C, r, a)
        size = min(rng.uniform(12, 22) * (0.7 + 0.5 * look.e), 252 - r)
        svg.path(sparkle_d(x, y, max(size, 8)), fill=cols[i % len(cols)], stroke=INK, stroke_width=3,
                 stroke_linejoin="round")
    if look.heat > 0:
        for i in range(int(6 + 8 * look.heat)):
            a = rng.uniform(0, 2 * math.pi)
            r = rng.uniform(RA + 20, 240)
            x, y = polar(C, C, r, a)
            svg.circle(x, y, rng.uniform(3.5, 7), fill=rng.choice(["#ffd23a", "#ff8a1a", "#fff6a8"]), opacity=0.9)


# --- the twelve objects; each draws itself inside radius ~R around the centre ---

def obj_button(svg, k, hot=0.0):
    # hot (click frames only) warms the cap from red towards orange
    cap = mix("#ff3b3b", "#ff7a1a", hot)
    cap_l = mix("#ff9a9a", "#ffe066", hot)
    cap_d = mix("#b3121f", "#c2410c", hot)
    svg.circle(C, C + 6, R, fill=svg.lin(C, C - R, C, C + R, [(0, k.c("#6b7196")), (1, k.c("#2c3050"))]), **ink(LINE))
    svg.circle(C, C + 6, R - 20, fill=k.c("#1f2238"))
    svg.circle(C, C + 22, R - 34, fill=k.c(darken(cap, 0.35)))          # cap side
    body = lambda **kw: svg.circle(C, C - 2, R - 34, **kw)
    body(fill=k.shade(svg, cap_l, cap, cap_d, C, C - 2, R - 34))
    svg.circle(C, C - 2, R - 70, fill="none", stroke=k.c(lighten(cap, 0.25)), stroke_width=8, opacity=0.6)
    k.heat_over(svg, body)
    gloss(svg, C - 50, C - 62, 52, 28, -30)
    body(fill="none", **ink(LINE - 2))
    svg.path(crescent_d(C, C + 6, R, math.radians(15), math.radians(165), 1.12), fill=INK, opacity=0.25)
    svg.circle(C, C + 6, R, fill="none", **ink(LINE))


def obj_cookie(svg, k):
    rng = random.Random(2)
    edge = [polar(C, C, R - 4 + 7 * math.sin(9 * t) + 4 * math.sin(5 * t + 1), t)
            for t in (2 * math.pi * i / 54 for i in range(54))]
    d = smooth_closed(edge)
    body = lambda **kw: svg.path(d, **kw)
    body(fill=k.shade(svg, "#ffe0a3", "#e9a857", "#a8622a"), **ink(LINE))
    for i in range(14):  # baked speckles
        x, y = polar(C, C, rng.uniform(20, R - 30), rng.uniform(0, 2 * math.pi))
        svg.circle(x, y, rng.uniform(4, 8), fill=k.c("#c98238"), opacity=0.6)
    chips = [(-70, -60), (40, -95), (85, -10), (-20, 10), (-95, 45), (30, 85), (105, 75), (-40, -120)]
    for dx, dy in chips:
        cx, cy = C + dx, C + dy
        blob = [polar(cx, cy, rng.uniform(15, 22), 2 * math.pi * j / 6 + rng.uniform(-0.2, 0.2)) for j in range(6)]
        svg.path(smooth_closed(blob), fill=k.c("#5a3118"), stroke=INK, stroke_width=5, stroke_linejoin="round")
        svg.circle(cx - 5, cy - 6, 5, fill=k.c("#9a6440"))
    k.heat_over(svg, body)
    gloss(svg, C - 60, C - 70, 60, 30, -32, 0.4)
    svg.path(crescent_d(C, C, R - 6, math.radians(20), math.radians(160), 1.15), fill="#6b3410", opacity=0.25)
    body(fill="none", **ink(LINE))


def obj_gem(svg, k):
    L, B, D, DD, H = k.c("#b8ffdc"), k.c("#1fd883"), k.c("#0c9a56"), k.c("#066b3c"), k.c("#6dffb6")
    tl, tr = (186, 112), (326, 112)
    gl, gr = (92, 200), (420, 200)
    cl, cr = (150, 200), (362, 200)
    mid = (256, 200)
    cul = (256, 410)
    sil = [tl, tr, gr, cul, gl]
    body = lambda **kw: svg.poly(sil, **kw)
    body(fill=B, **ink(LINE))
    svg.poly([tl, tr, cr, cl], fill=svg.lin(186, 112, 326, 200, [(0, L), (1, H)]))          # table
    svg.poly([tl, cl, gl], fill=H)
    svg.poly([tr, gr, cr], fill=B)
    svg.poly([gl, cl, (200, 300)], fill=B)
    svg.poly([cl, mid, (200, 300)], fill=H)
    svg.poly([mid, cr, (312, 300)], fill=B)
    svg.poly([cr, gr, (312, 300)], fill=D)
    svg.poly([gl, (200, 300), cul], fill=D)
    svg.poly([(200, 300), mid, cul], fill=B)
    svg.poly([mid, (312, 300), cul], fill=D)
    svg.poly([(312, 300), gr, cul], fill=DD)
    facets = "M%s L%s L%s M%s L%s L%s M%s L%s M%s L%s M%s L%s L%s M%s L%s L%s" % (
        pts([tl]), pts([cl]), pts([gl]), pts([tr]), pts([cr]), pts([gr]), pts([cl]), pts([cr]),
        pts([mid]), pts([cul]), pts([gl]), pts([(200, 300)]), pts([cul]), pts([gr]), pts([(312, 300)]), pts([cul]))
    svg.path(facets, fill="none", stroke=INK, stroke_width=5, stroke_linejoin="round", opacity=0.55)
    svg.line(cl, (200, 300), stroke=INK, stroke_width=4, opacity=0.4)
    svg.line(cr, (312, 300), stroke=INK, stroke_width=4, opacity=0.4)
    k.heat_over(svg, body)
    svg.poly([(200, 124), (250, 124), (214, 180), (176, 186)], fill=WHITE, opacity=0.6)
    svg.path(sparkle_d(300, 150, 26), fill=WHITE, opacity=0.9)
    body(fill="none", **ink(LINE))


def obj_planet(svg, k):
    tilt = math.radians(-18)
    ring_o = (226, 64)
    ring_i = (168, 38)

    def half(front):
        ol, or_ = rotate((C - ring_o[0], C), (C, C), tilt), rotate((C + ring_o[0], C), (C, C), tilt)
        il, ir = rotate((C - ring_i[0], C), (C, C), tilt), rotate((C + ring_i[0], C), (C, C), tilt)
        deg = num(math.degrees(tilt))
        s_out, s_in = ("0", "1") if front else ("1", "0")
        return "M%s A%s,%s %s 0 %s %s L%s A%s,%s %s 0 %s %s Z" % (
            pts([ol]), num(ring_o[0]), num(ring_o[1]), deg, s_out, pts([or_]), pts([ir]),
            num(ring_i[0]), num(ring_i[1]), deg, s_in, pts([il]))

    svg.path(half(False), fill=k.c("#c9701f"), **ink(LINE - 2))
    pr = R - 22
    body = lambda **kw: svg.circle(C, C, pr, **kw)
    body(fill=k.shade(svg, "#e2ccff", "#9460ff", "#4a24a8", C, C, pr), **ink(LINE))

    def band(y1, y2, bow, col, op):
        xl1, xr1 = C - math.sqrt(pr * pr - (y1 - C) ** 2), C + math.sqrt(pr * pr - (y1 - C) ** 2)
        xl2, xr2 = C - math.sqrt(pr * pr - (y2 - C) ** 2), C + math.sqrt(pr * pr - (y2 - C) ** 2)
        d = "M%s Q%s %s A%s,%s 0 0 1 %s Q%s %s A%s,%s 0 0 1 %s Z" % (
            pts([(xl1, y1)]), pts([(C, y1 + bow)]), pts([(xr1, y1)]), num(pr), num(pr), pts([(xr2, y2)]),
            pts([(C, y2 + bow)]), pts([(xl2, y2)]), num(pr), num(pr), pts([(xl1, y1)]))
        svg.path(d, fill=col, opacity=op)

    band(C - 95, C - 62, 16, k.c("#ffffff"), 0.28)
    band(C - 20, C + 18, 18, k.c("#2e1470"), 0.3)
    band(C + 58, C + 92, 16, k.c("#ffffff"), 0.2)
    svg.circle(C + 52, C - 66, 16, fill=k.c("#6b3fd6"), opacity=0.7)
    svg.circle(C - 70, C + 40, 11, fill=k.c("#6b3fd6"), opacity=0.7)
    k.heat_over(svg, body)
    gloss(svg, C - 52, C - 66, 48, 26, -35, 0.5)
    svg.path(crescent_d(C, C, pr, math.radians(10), math.radians(170), 1.15), fill="#1a0a40", opacity=0.3)
    body(fill="none", **ink(LINE))
    svg.path(half(True), fill=svg.lin(C - 226, C, C + 226, C, [(0, k.c("#ffd27a")), (0.5, k.c("#ffab3d")),
                                                                (1, k.c("#f07f1f"))]), **ink(LINE - 2))


def obj_donut(svg, k):
    rng = random.Random(5)
    outer = circle_d(C, C, R - 2)
    hole = circle_d(C, C, 46)
    body = lambda **kw: svg.path(outer + hole, fill_rule="evenodd", **kw)
    body(fill=k.shade(svg, "#ffd99a", "#e3a04c", "#a8622a"), **ink(LINE))
    edge = [polar(C, C, 128 + 9 * math.sin(7 * t) + 5 * math.sin(11 * t + 2), t)
            for t in (2 * math.pi * i / 48 for i in range(48))]
    inner = [polar(C, C, 60 + 3 * math.sin(6 * t), t) for t in (2 * math.pi * i / 24 for i in range(24))]
    frost = smooth_closed(edge) + smooth_closed(inner)
    svg.path(frost, fill_rule="evenodd", fill=k.shade(svg, "#ffd0ec", "#ff62b5", "#c9206f"), **ink(8))
    cols = ["#ffe53b", "#38e8ff", WHITE, "#7dff5a", "#8e5bff", "#ff8a1a"]
    for i in range(26):
        a = 2 * math.pi * i / 26 + rng.uniform(-0.08, 0.08)
        r = rng.uniform(78, 116)
        x, y = polar(C, C, r, a)
        t = rng.uniform(0, math.pi)
        dx, dy = 10 * math.cos(t), 10 * math.sin(t)
        svg.line((x - dx, y - dy), (x + dx, y + dy), stroke=INK, stroke_width=13, stroke_linecap="round")
        svg.line((x - dx, y - dy), (x + dx, y + dy), stroke=k.c(cols[i % len(cols)]), stroke_width=7,
                 stroke_linecap="round")
    k.heat_over(svg, body)
    gloss(svg, C - 62, C - 74, 52, 24, -35, 0.5)
    svg.path(crescent_d(C, C, R - 2, math.radians(20), math.radians(160), 1.15), fill="#6b3410", opacity=0.28)
    body(fill="none", **ink(LINE))
    svg.circle(C, C, 46, fill="none", **ink(LINE - 4))


def obj_crystal(svg, k):
    L, M, B, D = k.c("#d8fbff"), k.c("#8ff1ff"), k.c("#35d0f5"), k.c("#137fb8")

    def shard(bx, by, h, w, tilt):
        loc = {"tip": (0, -h), "shl": (-w / 2, -h + w * 0.62), "shr": (w / 2, -h + w * 0.62),
               "m": (0, -h + w * 0.85), "bl": (-w * 0.42, 0), "br": (w * 0.42, 0), "bc": (0, w * 0.1)}
        p = {n: rotate((bx + x, by + y), (bx, by), tilt) for n, (x, y) in loc.items()}
        outline = [p["tip"], p["shr"], p["br"], p["bc"], p["bl"], p["shl"]]
        svg.poly(outline, fill=B, **ink(LINE - 2))
        svg.poly([p["shl"], p["bl"], p["bc"], p["m"]], fill=svg.lin(p["shl"][0], p["shl"][1], p["bc"][0], p["bc"][1],
                                                                   [(0, L), (1, B)]))
        svg.poly([p["m"], p["bc"], p["br"], p["shr"]], fill=svg.lin(p["m"][0], p["m"][1], p["br"][0], p["br"][1],
                                                                   [(0, B), (1, D)]))
        svg.poly([p["tip"], p["shl"], p["m"]], fill=WHITE, opacity=0.85)
        svg.poly([p["tip"], p["m"], p["shr"]], fill=M)
        svg.path("M%s L%s L%s M%s L%s M%s L%s" % (pts([p["shl"]]), pts([p["m"]]), pts([p["shr"]]), pts([p["m"]]),
                                                 pts([p["bc"]]), pts([p["tip"]]), pts([p["m"]])),
                 fill="none", stroke=INK, stroke_width=4, opacity=0.45)
        svg.poly(outline, fill="none", **ink(LINE - 2))
        return outline

    base_y = 392
    svg.ellipse(C, base_y + 6, 150, 38, fill=k.c("#5b4a7a"), **ink(LINE - 2))
    svg.ellipse(C - 20, base_y - 2, 110, 20, fill=k.c("#7d6a9e"))
    shard(C - 92, base_y, 190, 92, math.radians(-24))
    shard(C + 96, base_y, 170, 86, math.radians(26))
    centre = shard(C, base_y + 6, 300, 128, 0)
    k.heat_over(svg, lambda **kw: svg.poly(centre, **kw))
    svg.path(sparkle_d(C - 28, 160, 22), fill=WHITE)
    svg.path(sparkle_d(C + 118, 262, 14), fill=WHITE, opacity=0.9)


def obj_coin(svg, k):
    svg.circle(C, C + 16, R - 4, fill=k.c("#b86a00"), **ink(LINE))                  # coin edge
    body = lambda **kw: svg.circle(C, C - 2, R - 6, **kw)
    body(fill=k.shade(svg, "#fff6b8", "#ffc21a", "#d08400", C, C - 2, R), **ink(LINE))
    svg.circle(C, C - 2, R - 38, fill=svg.lin(C, C - R, C, C + R, [(0, k.c("#ffb000")), (1, k.c("#ffe27a"))]),
               stroke=k.c("#c27800"), stroke_width=8)
    star = star_points(C, C + 2, 84, 38)
    svg.poly([(x + 4, y + 6) for x, y in star], fill=k.c("#b86a00"), stroke=k.c("#b86a00"), stroke_width=10,
             stroke_linejoin="round")
    svg.poly(star, fill=k.shade(svg, "#fffbe0", "#ffd84a", "#f0a000", C, C, 90), **ink(7))
    for i in range(24):  # milled rim dots
        x, y = polar(C, C - 2, R - 22, 2 * math.pi * i / 24)
        svg.circle(x, y, 4, fill=k.c("#fff0a0"), opacity=0.8)
    k.heat_over(svg, body)
    svg.path("M%s L%s L%s L%s Z" % (pts([(C - 110, C - 20)]), pts([(C - 20, C - 130)]), pts([(C + 10, C - 118)]),
                                     pts([(C - 98, C + 12)])), fill=WHITE, opacity=0.35)
    gloss(svg, C - 60, C - 78, 40, 20, -35, 0.55)
    body(fill="none", **ink(LINE))


def obj_star(svg, k):
    cy = C + 12
    outer = star_points(C, cy, R + 14, 82)
    body = lambda **kw: svg.poly(outer, **kw)
    body(fill=k.c("#ffd92e"), stroke=INK, stroke_width=LINE + 10, stroke_linejoin="round")
    body(fill=k.c("#ffd92e"), stroke=k.c("#ffd92e"), stroke_width=10, stroke_linejoin="round")
    light = svg.rad(C - 50, cy - 70, 260, [(0, k.c("#fffbd0")), (0.6, k.c("#ffe552")), (1, k.c("#ffc21a"))])
    dark = svg.rad(C - 50, cy - 70, 260, [(0, k.c("#ffc21a")), (0.6, k.c("#ffa21a")), (1, k.c("#f07f1f"))])
    for i in range(10):
        a, b = outer[i], outer[(i + 1) % 10]
        svg.poly([(C, cy), a, b], fill=light if i % 2 == 0 else dark)
    for i in range(0, 10, 2):
        svg.line((C, cy), outer[i], stroke=INK, stroke_width=3, opacity=0.3)
    k.heat_over(svg, body)
    svg.ellipse(C - 40, cy - 40, 26, 12, fill=WHITE, opacity=0.55, transform="rotate(-40 %s %s)" % (num(C - 40), num(cy - 40)))
    svg.path(sparkle_d(C - 6, cy - 118, 16), fill=WHITE, opacity=0.9)
    body(fill="none", stroke=INK, stroke_width=LINE, stroke_linejoin="round")


def heart_d(s=1.0, cx=C, cy=C):
    # drawn for s = 1 around (256, 262), then scaled
    raw = [(256, 432), (118, 345), (64, 262), (92, 180), (122, 92), (226, 84), (256, 160), (286, 84), (390, 92),
           (420, 180), (448, 262), (394, 345), (256, 432)]
    P = [(cx + (x - 256) * s, cy + (y - 256) * s) for x, y in raw]
    d = "M" + pts([P[0]])
    for i in range(1, 13, 3):
        d += "C%s %s %s" % (pts([P[i]]), pts([P[i + 1]]), pts([P[i + 2]]))
    return d + "Z"


def obj_heart(svg, k):
    d = heart_d()
    body = lambda **kw: svg.path(d, **kw)
    body(fill=k.shade(svg, "#ffb3cc", "#ff3f7f", "#b3124b", C, C, R), **ink(LINE))
    svg.path(heart_d(0.62, C, C + 8), fill=k.c("#ff7aa6"), opacity=0.55)
    k.heat_over(svg, body)
    svg.ellipse(C - 88, C - 78, 38, 24, fill=WHITE, opacity=0.6, transform="rotate(-40 %s %s)" % (num(C - 88), num(C - 78)))
    svg.circle(C - 40, C - 110, 10, fill=WHITE, opacity=0.7)
    svg.path(sparkle_d(C + 92, C - 70, 20), fill=WHITE, opacity=0.85)
    body(fill="none", **ink(LINE))


def shield_d(s=1.0, right_half=False):
    def p(x, y):
        return pts([(C + (x - 256) * s, 262 + (y - 262) * s)])
    if right_half:
        return "M%s Q%s %s L%s C%s %s %s Z" % (p(256, 88), p(330, 122), p(412, 118), p(412, 240), p(412, 330),
                                              p(340, 394), p(256, 436))
    return ("M%s Q%s %s L%s C%s %s %s C%s %s %s L%s Q%s %s Z" % (
        p(256, 88), p(330, 122), p(412, 118), p(412, 240), p(412, 330), p(340, 394), p(256, 436),
        p(172, 394), p(100, 330), p(100, 240), p(100, 118), p(182, 122), p(256, 88)))


def obj_shield(svg, k):
    d = shield_d()
    body = lambda **kw: svg.path(d, **kw)
    body(fill=svg.lin(100, 88, 412, 436, [(0, k.c("#ffffff")), (0.45, k.c("#c9d3ea")), (1, k.c("#6f7fa6"))]),
         **ink(LINE))
    svg.path(shield_d(0.78), fill=k.shade(svg, "#9cc4ff", "#2f7bff", "#163e9e"), **ink(8))
    svg.path(shield_d(0.78, True), fill="#0a1e5a", opacity=0.22)
    star = star_points(C, 258, 72, 32)
    svg.poly(star, fill=k.shade(svg, "#fffbe0", "#ffd23a", "#f09a00", C, 258, 80), **ink(7))
    for x, y in [(128, 140), (384, 140), (256, 412)]:
        svg.circle(C + (x - C) * 0.93, 262 + (y - 262) * 0.93, 8, fill=k.c("#eef2ff"), stroke=INK, stroke_width=3)
    k.heat_over(svg, body)
    svg.path("M%s L%s L%s L%s Z" % (pts([(140, 150)]), pts([(200, 132)]), pts([(150, 300)]), pts([(132, 250)])),
             fill=WHITE, opacity=0.4)
    body(fill="none", **ink(LINE))


def obj_egg(svg, k):
    a, b, cy = 138.0, 170.0, 266.0

    def at(t):
        return (C + a * math.sin(t) * (1 - 0.16 * math.cos(t)), cy - b * math.cos(t))

    d = smooth_closed([at(2 * math.pi * i / 48) for i in range(48)])
    body = lambda **kw: svg.path(d, **kw)
    body(fill=k.shade(svg, "#8ff7dd", "#17b69c", "#0a4f5e", C, cy, R), **ink(LINE))
    # scales, row by row, kept inside the shell
    for row, t in enumerate([0.75, 1.05, 1.35, 1.65, 1.95, 2.25]):
        y = cy - b * math.cos(t)
        hw = a * math.sin(t) * (1 - 0.16 * math.cos(t)) - 26
        w = 40
        count = max(1, int(2 * hw / w))
        x0 = C - (count - 1) * w / 2 + (w / 4 if row % 2 else 0)
        for i in range(count):
            x = x0 + i * w
            if abs(x - C) > hw:
                continue
            svg.path("M%s A%s,%s 0 0 0 %s" % (pts([(x - w / 2 + 3, y)]), num(w / 2 - 3), num(w / 2 - 6),
                                              pts([(x + w / 2 - 3, y)])),
                     fill=k.c("#5fe8c8"), fill_opacity=0.35, stroke=k.c("#0b5f66"), stroke_width=5,
                     stroke_linecap="round")
    for (x, y, r) in [(C + 62, cy - 40, 14), (C - 70, cy + 60, 11), (C + 30, cy + 110, 9), (C - 30, cy - 120, 8)]:
        svg.poly([(x, y - r * 1.4), (x + r, y), (x, y + r * 1.4), (x - r, y)], fill=k.c("#ffc21a"), **ink(4))
    k.heat_over(svg, body)
    svg.ellipse(C - 56, cy - 96, 30, 48, fill=WHITE, opacity=0.45, transform="rotate(25 %s %s)" % (num(C - 56), num(cy - 96)))
    svg.circle(C - 34, cy - 148, 9, fill=WHITE, opacity=0.6)
    body(fill="none", **ink(LINE))


RAINBOW = ["#ff3b3b", "#ff8a1a", "#ffe53b", "#57e04a", "#26d7ff", "#3f6bff", "#9a4dff", "#ff4fcf"]


def obj_special(svg, k):
    body = lambda **kw: svg.circle(C, C, R + 2, **kw)
    body(fill=svg.lin(C - R, C - R, C + R, C + R, [(0, k.c("#fff6b8")), (0.35, k.c("#ffd23a")),
                                                   (0.7, k.c("#e89a00")), (1, k.c("#ffe27a"))]), **ink(LINE))
    ri = R - 36
    n = len(RAINBOW)
    for i, col in enumerate(RAINBOW):
        a0 = -math.pi / 2 + 2 * math.pi * i / n
        a1 = a0 + 2 * math.pi / n
        svg.path("M%s L%s A%s,%s 0 0 1 %s Z" % (pts([(C, C)]), pts([polar(C, C, ri, a0)]), num(ri), num(ri),
                                                pts([polar(C, C, ri, a1)])), fill=k.c(col))
    svg.circle(C, C, ri, fill=svg.rad(C - 30, C - 40, ri * 1.3, [(0, WHITE, 0.75), (0.45, WHITE, 0.15),
                                                                   (1, "#2a1640", 0.35)]))
    svg.circle(C, C, ri, fill="none", **ink(8))
    for i in range(8):  # studs on the golden rim
        x, y = polar(C, C, R - 17, 2 * math.pi * i / 8 + math.pi / 8)
        svg.circle(x, y, 9, fill=k.c(lighten(RAINBOW[i], 0.35)), stroke=INK, stroke_width=3)
    star = star_points(C, C + 4, 70, 32)
    svg.poly(star, fill=svg.lin(C - 60, C - 60, C + 60, C + 70, [(0, "#fffbe0"), (0.5, "#ffd23a"), (1, "#f09a00")]),
             **ink(8))
    k.heat_over(svg, body)
    gloss(svg, C - 62, C - 70, 44, 22, -35, 0.55)
    svg.path(sparkle_d(C + 82, C - 96, 20), fill=WHITE)
    body(fill="none", **ink(LINE))
    # little crown riding the rim: the reward skin should read as premium at a glance
    top = C - R - 2
    crown = [(C - 58, top + 16), (C - 66, top - 38), (C - 30, top - 12), (C, top - 52), (C + 30, top - 12),
             (C + 66, top - 38), (C + 58, top + 16)]
    svg.poly(crown, fill=svg.lin(C - 60, top - 52, C + 60, top + 16, [(0, k.c("#fff6b8")), (0.5, k.c("#ffd23a")),
                                                                     (1, k.c("#e89a00"))]), **ink(9))
    svg.rect(C - 62, top + 4, 124, 20, 8, fill=k.c("#e89a00"), **ink(8))
    for x, col in [(C - 34, "#ff3b3b"), (C, "#26d7ff"), (C + 34, "#57e04a")]:
        svg.circle(x, top + 14, 6, fill=col, stroke=INK, stroke_width=3)
    for x, y in [(C - 66, top - 38), (C, top - 52), (C + 66, top - 38)]:
        svg.circle(x, y, 8, fill=k.c("#fff6b8"), **ink(5))


THEMES = [  # (draw, glow colour)
    (obj_button, "#ff6a6a"), (obj_cookie, "#ffc66b"), (obj_gem, "#4dffb0"), (obj_planet, "#b48cff"),
    (obj_donut, "#ff8ad0"), (obj_crystal, "#6ff0ff"), (obj_coin, "#ffd84a"), (obj_star, "#fff06a"),
    (obj_heart, "#ff6f9f"), (obj_shield, "#6fa8ff"), (obj_egg, "#4fffd6"), (obj_special, "#ffe066"),
]


def target(level, e, hot=None):
    draw, glow = THEMES[level - 1]
    svg = Svg(512, 512)
    look = Look(e)
    rng = random.Random(level * 100 + int(e * 70))
    aura_back(svg, look, glow, rng)
    svg.body.append('<g transform="translate(%s %s) scale(%s) translate(%s %s)">' % (
        num(C), num(C), num(OBJ_SCALE, 2), num(-C), num(-C)))
    if hot is None:
        draw(svg, look)
    else:
        draw(svg, look, hot)
    svg.body.append("</g>")
    aura_front(svg, look, glow, rng, extra=3 if level == 12 else 0)
    return svg


# ----------------------------------------------------------------------------------------------- backgrounds

def bg_normal():
    W, H = 1080, 1920
    svg = Svg(W, H)
    rng = random.Random(11)
    svg.rect(0, 0, W, H, fill=svg.lin(0, 0, 0, H, [(0, "#241a5e"), (0.45, "#4a36a8"), (0.8, "#3a7bd0"), (1, "#2fb8c8")]))
    svg.circle(W / 2, H * 0.5, 760, fill=svg.rad(W / 2, H * 0.5, 760, [(0, "#b9a8ff", 0.45), (0.5, "#8a74ff", 0.15),
                                                                    (1, "#8a74ff", 0)]))
    for i in range(12):  # soft light rays
        a0 = 2 * math.pi * i / 12
        a1 = a0 + 0.13
        svg.poly([(W / 2, H / 2), polar(W / 2, H / 2, 1500, a0), polar(W / 2, H / 2, 1500, a1)], fill=WHITE,
                 opacity=0.035)
    for i in range(16):  # bokeh
        x, y, r = rng.uniform(0, W), rng.uniform(0, H * 0.8), rng.uniform(40, 150)
        svg.circle(x, y, r, fill=rng.choice(["#ffffff", "#b0e8ff", "#ffc8f0"]), opacity=round(rng.uniform(0.04, 0.09), 2))
    for i in range(40):  # little stars
        x, y = rng.uniform(0, W), rng.uniform(0, H * 0.6)
        svg.circle(x, y, rng.uniform(2, 5), fill=WHITE, opacity=round(rng.uniform(0.3, 0.8), 2))
    for i in range(5):
        x, y = rng.uniform(60, W - 60), rng.uniform(80, H * 0.55)
        svg.path(sparkle_d(x, y, rng.uniform(14, 26)), fill=WHITE, opacity=0.6)
    # rolling hills
    for base, amp, col, op in [(1500, 70, "#7b6cff", 0.35), (1640, 60, "#45c6e8", 0.4), (1770, 50, "#2a9fc0", 0.6)]:
        d = "M0,%d" % base
        n = 6
        for j in range(n):
            x0, x1 = W * j / n, W * (j + 1) / n
            d += " Q%s %s" % (pts([((x0 + x1) / 2, base - amp * (1 if j % 2 == 0 else -0.6))]), pts([(x1, base)]))
        d += " L%d,%d L0,%d Z" % (W, H, H)
        svg.path(d, fill=col, opacity=op)
    return svg


def bg_x4():
    W, H = 1080, 1920
    svg = Svg(W, H)
    rng = random.Random(12)
    cx, cy = W / 2, H / 2
    svg.rect(0, 0, W, H, fill=svg.lin(0, 0, 0, H, [(0, "#3a0514"), (0.4, "#a5121c"), (0.75, "#e8401a"), (1, "#ff9a1a")]))
    for i in range(18):  # sun-burst rays
        a0 = 2 * math.pi * i / 18
        a1 = a0 + math.pi / 18
        svg.poly([(cx, cy), polar(cx, cy, 1600, a0), polar(cx, cy, 1600, a1)], fill="#ffcf4a", opacity=0.13)
    svg.circle(cx, cy, 820, fill=svg.rad(cx, cy, 820, [(0, "#ffe27a", 0.5), (0.3, "#ffb020", 0.28), (0.7, "#ff5014", 0.1),
                                                    (1, "#ff5014", 0)]))
    for i in range(46):  # embers
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        svg.circle(x, y, rng.uniform(4, 12), fill=rng.choice(["#ffd23a", "#ff8a1a", "#fff6a8", "#ff5a14"]),
                   opacity=round(rng.uniform(0.45, 0.9), 2))
    for i in range(8):
        x, y = rng.uniform(60, W - 60), rng.uniform(60, H - 300)
        svg.path(sparkle_d(x, y, rng.uniform(16, 30)), fill="#fff6a8", opacity=0.75)
    # flames licking up from the bottom
    for base, amp, fill, op in [(1580, 240, "#ff3010", 0.75), (1700, 190, "#ff8a1a", 0.85), (1800, 130, "#ffd23a", 0.9)]:
        n = 9
        d = "M0,%d" % base
        for j in range(n):
            x0, x1 = W * j / n, W * (j + 1) / n
            h = amp * rng.uniform(0.6, 1.0)
            tip = (x0 + (x1 - x0) * rng.uniform(0.35, 0.65), base - h)
            d += " C%s %s %s" % (pts([(x0 + (x1 - x0) * 0.15, base - h * 0.3)]), pts([(tip[0] - 30, tip[1] + h * 0.35)]),
                                  pts([tip]))
            d += " C%s %s %s" % (pts([(tip[0] + 10, tip[1] + h * 0.45)]), pts([(x1 - (x1 - x0) * 0.1, base - h * 0.2)]),
                                  pts([(x1, base)]))
        d += " L%d,%d L0,%d Z" % (W, H, H)
        svg.path(d, fill=fill, opacity=op)
    return svg


# ----------------------------------------------------------------------------------------------- UI pieces

def tap_effect():
    svg = Svg(64, 64)
    svg.circle(32, 32, 31, fill=svg.rad(32, 32, 31, [(0, WHITE, 0.95), (0.35, "#fff6a8", 0.6), (1, "#ffd23a", 0)]))
    svg.path(sparkle_d(32, 32, 29, 0.2), fill="#fff6a8", stroke="#ffb020", stroke_width=2, stroke_linejoin="round")
    svg.path(sparkle_d(32, 32, 16, 0.25), fill=WHITE)
    return svg


def round_button():
    svg = Svg(256, 256)
    svg.circle(128, 138, 112, fill="#1a6fb0", **ink(10))
    svg.circle(128, 124, 108, fill=svg.rad(96, 84, 170, [(0, "#c9f2ff"), (0.45, "#45c4ff"), (1, "#1f78d6")]))
    svg.circle(128, 124, 86, fill="none", stroke="#ffffff", stroke_width=6, opacity=0.25)
    gloss(svg, 92, 74, 46, 22, -30, 0.6)
    svg.circle(128, 124, 108, fill="none", **ink(10))
    return svg


def icon_shop():
    svg = Svg(128, 128)
    svg.path("M44,44 C44,16 84,16 84,44", fill="none", stroke=INK, stroke_width=14, stroke_linecap="round")
    svg.path("M44,44 C44,16 84,16 84,44", fill="none", stroke="#ffe27a", stroke_width=6, stroke_linecap="round")
    svg.path("M22,44 L106,44 L114,112 Q114,120 106,120 L22,120 Q14,120 14,112 Z",
             fill=svg.lin(14, 44, 114, 120, [(0, "#ffb43a"), (1, "#ff6a1a")]), **ink(7))
    svg.rect(22, 50, 84, 10, 5, fill=WHITE, opacity=0.35)
    svg.circle(64, 84, 22, fill=svg.rad(58, 76, 28, [(0, "#fff6b8"), (1, "#ffc21a")]), **ink(5))
    svg.poly(star_points(64, 85, 13, 6), fill="#e89a00")
    return svg


def icon_settings():
    svg = Svg(128, 128)
    teeth = 8
    outer, root, hole = 58, 44, 18
    p = []
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        w = math.pi / teeth
        p += [polar(64, 64, root, a - w * 0.95), polar(64, 64, outer, a - w * 0.5), polar(64, 64, outer, a + w * 0.5),
              polar(64, 64, root, a + w * 0.95)]
    d = "M" + " L".join(pts([q]) for q in p) + "Z" + circle_d(64, 64, hole)
    svg.path(d, fill_rule="evenodd", fill=svg.rad(48, 44, 80, [(0, "#f4f7ff"), (0.5, "#aeb9d6"), (1, "#6a7496")]),
             **ink(7))
    svg.circle(64, 64, 32, fill="none", stroke=INK, stroke_width=4, opacity=0.3)
    svg.ellipse(46, 40, 14, 7, fill=WHITE, opacity=0.6, transform="rotate(-35 46 40)")
    return svg


def icon_skins():
    svg = Svg(128, 128)
    d = ("M64,10 C100,10 122,34 120,62 C118,84 100,84 90,80 C80,76 72,84 78,96 C84,110 76,120 58,118 "
         "C28,114 8,92 8,62 C8,32 32,10 64,10 Z")
    svg.path(d + circle_d(44, 86, 9), fill_rule="evenodd",
             fill=svg.rad(50, 36, 100, [(0, "#fff8e6"), (1, "#e8c98f")]), **ink(7))
    for (x, y, c) in [(38, 42, "#ff3b3b"), (64, 30, "#ffe53b"), (92, 40, "#57e04a"), (100, 62, "#26d7ff"),
                      (30, 66, "#9a4dff")]:
        svg.circle(x, y, 10, fill=c, **ink(4))
        svg.circle(x - 3, y - 3, 3, fill=WHITE, opacity=0.6)
    return svg


def icon_video():
    svg = Svg(128, 128)
    svg.rect(10, 26, 108, 80, 18, fill=svg.lin(10, 26, 10, 106, [(0, "#8dff9a"), (1, "#20b04a")]), **ink(7))
    svg.rect(18, 32, 92, 14, 7, fill=WHITE, opacity=0.3)
    svg.poly([(52, 46), (52, 88), (88, 67)], fill=WHITE, stroke=INK, stroke_width=6, stroke_linejoin="round")
    svg.path(sparkle_d(110, 22, 14), fill="#fff27a", stroke=INK, stroke_width=3, stroke_linejoin="round")
    return svg


def slider_frame():
    svg = Svg(800, 80)
    svg.rect(4, 4, 792, 72, 36, fill="#1c1036", fill_opacity=0.85, **ink(8))
    svg.rect(14, 12, 772, 22, 11, fill="#000000", opacity=0.25)
    svg.rect(30, 60, 740, 6, 3, fill=WHITE, opacity=0.12)
    svg.rect(4, 4, 792, 72, 36, fill="none", **ink(8))
    return svg


def slider_fill():
    svg = Svg(800, 80)
    svg.rect(12, 12, 776, 56, 28, fill=svg.lin(12, 0, 788, 0, [(0, "#38e8ff"), (0.3, "#7dff5a"), (0.55, "#ffe53b"),
                                                              (0.8, "#ff8a1a"), (1, "#ff3b3b")]))
    svg.rect(12, 48, 776, 20, 10, fill="#000000", opacity=0.12)
    svg.rect(30, 18, 740, 14, 7, fill=WHITE, opacity=0.5)
    return svg


def panel():
    W, H = 900, 1200
    svg = Svg(W, H)
    svg.rect(10, 22, W - 20, H - 30, 64, fill=INK, opacity=0.35)                      # drop shadow
    svg.rect(8, 8, W - 16, H - 24, 64, fill=svg.lin(0, 0, 0, H, [(0, "#fbf7ff"), (1, "#e4d8ff")]), **ink(14))
    svg.path("M8,72 Q8,8 72,8 L828,8 Q892,8 892,72 L892,170 L8,170 Z",
             fill=svg.lin(0, 8, 0, 170, [(0, "#a57bff"), (1, "#6a3df0")]))
    svg.rect(40, 24, 820, 40, 20, fill=WHITE, opacity=0.25)
    svg.line((8, 170), (892, 170), stroke=INK, stroke_width=10)
    svg.rect(48, 206, 804, 934, 40, fill=WHITE, fill_opacity=0.55, stroke="#cbb8f5", stroke_width=6)
    svg.rect(8, 8, W - 16, H - 24, 64, fill="none", **ink(14))
    return svg


def button_wide():
    svg = Svg(400, 120)
    svg.rect(6, 18, 388, 96, 40, fill="#1d8f42", **ink(8))
    svg.rect(6, 6, 388, 96, 40, fill=svg.lin(0, 6, 0, 102, [(0, "#a8ffb2"), (0.5, "#4fe06e"), (1, "#22b84c")]), **ink(8))
    svg.rect(28, 14, 344, 26, 13, fill=WHITE, opacity=0.45)
    return svg


def mask():
    svg = Svg(8, 8)
    svg.rect(0, 0, 8, 8, fill="#000000")
    return svg


def hand_shapes(svg):
    """The pointing glove on a 160 canvas; the index fingertip is at about (65, 8)."""
    glove = svg.lin(40, 0, 130, 160, [(0, WHITE), (1, "#dfe4f4")])
    svg.rect(38, 130, 90, 26, 10, fill=svg.lin(0, 130, 0, 156, [(0, "#45c4ff"), (1, "#1f78d6")]), **ink(7))
    for x, y, w in [(78, 58, 20), (96, 62, 18), (113, 68, 16)]:                         # curled fingers
        svg.rect(x, y, w, 34, w / 2, fill=glove, **ink(7))
    svg.rect(36, 72, 94, 64, 26, fill=glove, **ink(7))                                  # palm
    svg.ellipse(30, 102, 14, 23, fill=glove, transform="rotate(-30 30 102)", **ink(7))  # thumb
    svg.rect(48, 8, 34, 96, 17, fill=glove, **ink(7))                                   # index finger
    svg.rect(55, 16, 9, 40, 4.5, fill=WHITE)


def hand():
    svg = Svg(160, 160)
    hand_shapes(svg)
    return svg


def card():
    W, H = 900, 220
    svg = Svg(W, H)
    svg.rect(6, 14, W - 12, H - 20, 40, fill="#b7a4e6", **ink(10))
    svg.rect(6, 6, W - 12, H - 22, 40, fill=svg.lin(0, 6, 0, 200, [(0, WHITE), (1, "#ece6ff")]), **ink(10))
    svg.rect(26, 22, 168, 164, 32, fill=svg.lin(0, 22, 0, 186, [(0, "#d9e6ff"), (1, "#b9ccff")]),
             stroke="#8c9fd8", stroke_width=5)
    svg.rect(40, 28, 140, 20, 10, fill=WHITE, opacity=0.6)
    svg.rect(220, 22, 640, 14, 7, fill=WHITE, opacity=0.8)
    return svg


def arrow(right):
    svg = Svg(128, 128)
    p = [(18, 64), (62, 18), (62, 44), (110, 44), (110, 84), (62, 84), (62, 110)]
    if right:
        p = [(128 - x, y) for x, y in p]
    svg.poly([(x, y + 5) for x, y in p], fill="#c2410c", **ink(8))
    svg.poly(p, fill=svg.lin(0, 18, 0, 110, [(0, "#ffe27a"), (1, "#ff8a1a")]), **ink(8))
    hl = [(40, 64), (62, 40), (62, 50), (102, 50), (102, 58), (58, 58)]
    if right:
        hl = [(128 - x, y) for x, y in hl]
    svg.poly(hl, fill=WHITE, opacity=0.45)
    return svg


def close():
    svg = Svg(96, 96)
    svg.circle(48, 51, 40, fill="#a5121c", **ink(6))
    svg.circle(48, 46, 40, fill=svg.rad(38, 32, 60, [(0, "#ff9a9a"), (0.5, "#ff3b3b"), (1, "#c2121f")]), **ink(6))
    for a, b in [((33, 31), (63, 61)), ((63, 31), (33, 61))]:
        svg.line(a, b, stroke=INK, stroke_width=20, stroke_linecap="round")
    for a, b in [((33, 31), (63, 61)), ((63, 31), (33, 61))]:
        svg.line(a, b, stroke=WHITE, stroke_width=10, stroke_linecap="round")
    return svg


# --- shop item icons (128x128): 1 finger, 2 hammer, 3 lightning, 4 rocket, 5 clock, 6 robot, 7 factory, 8 crown ---

def item_frame(svg, col):
    svg.rect(6, 6, 116, 116, 28, fill=svg.rad(44, 36, 120, [(0, lighten(col, 0.6)), (1, col)]), **ink(6))
    svg.rect(16, 12, 96, 16, 8, fill=WHITE, opacity=0.35)


def item_1():
    svg = Svg(128, 128)
    item_frame(svg, "#3fa9ff")
    svg.body.append('<g transform="translate(22 22) scale(0.6)">')
    hand_shapes(svg)
    svg.body.append("</g>")
    for a in (-2.4, -1.57, -0.74):
        p0, p1 = polar(61, 30, 16, a), polar(61, 30, 25, a)
        svg.line(p0, p1, stroke="#fff27a", stroke_width=6, stroke_linecap="round")
    return svg


def item_2():
    svg = Svg(128, 128)
    item_frame(svg, "#ff8a1a")
    svg.path("M44,96 L78,62", fill="none", stroke=INK, stroke_width=20, stroke_linecap="round")
    svg.path("M44,96 L78,62", fill="none", stroke="#b86a2a", stroke_width=10, stroke_linecap="round")
    head = [rotate(p, (76, 50), math.radians(45)) for p in [(50, 36), (102, 36), (102, 64), (50, 64)]]
    svg.poly(head, fill=svg.lin(50, 30, 100, 70, [(0, "#f4f7ff"), (1, "#7d89ad")]), **ink(6))
    return svg


def item_3():
    svg = Svg(128, 128)
    item_frame(svg, "#8e5bff")
    bolt = [(74, 14), (34, 70), (60, 70), (48, 114), (94, 54), (68, 54), (82, 14)]
    svg.poly(bolt, fill=svg.lin(40, 14, 90, 114, [(0, "#fff6b8"), (0.5, "#ffe53b"), (1, "#ff9a1a")]), **ink(6))
    return svg


def item_4():
    svg = Svg(128, 128)
    item_frame(svg, "#26c0ff")
    svg.path("M64,16 C86,30 90,60 80,88 L48,88 C38,60 42,30 64,16 Z",
             fill=svg.lin(40, 16, 90, 88, [(0, WHITE), (1, "#c9d3ea")]), **ink(6))
    svg.path("M48,70 L30,90 L46,90 Z", fill="#ff3b3b", **ink(5))
    svg.path("M80,70 L98,90 L82,90 Z", fill="#ff3b3b", **ink(5))
    svg.circle(64, 50, 11, fill="#38e8ff", **ink(5))
    svg.path("M54,90 Q64,116 74,90 Z", fill="#ffe53b", **ink(4))
    return svg


def item_5():
    svg = Svg(128, 128)
    item_frame(svg, "#57e04a")
    svg.circle(64, 66, 46, fill=svg.rad(52, 50, 60, [(0, WHITE), (1, "#dfe4f4")]), **ink(6))
    for i in range(12):
        p0, p1 = polar(64, 66, 36, 2 * math.pi * i / 12), polar(64, 66, 40, 2 * math.pi * i / 12)
        svg.line(p0, p1, stroke=INK, stroke_width=4 if i % 3 else 6, stroke_linecap="round")
    svg.line((64, 66), (64, 36), stroke=INK, stroke_width=7, stroke_linecap="round")
    svg.line((64, 66), (86, 74), stroke="#ff3b3b", stroke_width=6, stroke_linecap="round")
    svg.circle(64, 66, 6, fill=INK)
    return svg


def item_6():
    svg = Svg(128, 128)
    item_frame(svg, "#ff5fb0")
    svg.line((64, 30), (64, 16), stroke=INK, stroke_width=6)
    svg.circle(64, 16, 8, fill="#ff3b3b", **ink(5))
    svg.rect(24, 30, 80, 66, 20, fill=svg.lin(0, 30, 0, 96, [(0, "#f4f7ff"), (1, "#9aa6c8")]), **ink(6))
    svg.rect(14, 52, 12, 26, 6, fill="#9aa6c8", **ink(5))
    svg.rect(102, 52, 12, 26, 6, fill="#9aa6c8", **ink(5))
    svg.rect(34, 44, 60, 30, 14, fill="#2a1640")
    svg.circle(50, 59, 8, fill="#38e8ff")
    svg.circle(78, 59, 8, fill="#38e8ff")
    svg.rect(46, 82, 36, 6, 3, fill=INK)
    svg.rect(40, 100, 48, 16, 6, fill="#9aa6c8", **ink(5))
    return svg


def item_7():
    svg = Svg(128, 128)
    item_frame(svg, "#ffc21a")
    svg.circle(88, 26, 9, fill=WHITE, opacity=0.7)
    svg.circle(98, 16, 6, fill=WHITE, opacity=0.5)
    svg.rect(78, 28, 16, 40, 3, fill="#c9d3ea", **ink(5))
    svg.path("M14,112 L14,60 L42,76 L42,60 L70,76 L70,60 L112,84 L112,112 Z",
             fill=svg.lin(0, 60, 0, 112, [(0, "#ff8a7a"), (1, "#c2121f")]), **ink(6))
    for x in (26, 52, 78):
        svg.rect(x, 88, 14, 12, 3, fill="#fff27a", **ink(3))
    return svg


def item_8():
    svg = Svg(128, 128)
    item_frame(svg, "#9a4dff")
    crown = [(18, 48), (42, 70), (64, 30), (86, 70), (110, 48), (100, 100), (28, 100)]
    svg.poly(crown, fill=svg.lin(18, 30, 110, 100, [(0, "#fff6b8"), (0.5, "#ffd23a"), (1, "#e89a00")]), **ink(6))
    svg.rect(26, 92, 76, 14, 5, fill="#e89a00", **ink(5))
    for x, c in [(44, "#ff3b3b"), (64, "#38e8ff"), (84, "#57e04a")]:
        svg.circle(x, 82, 7, fill=c, **ink(3))
    for x, y in [(18, 48), (64, 30), (110, 48)]:
        svg.circle(x, y, 7, fill="#fff6b8", **ink(4))
    return svg


# ----------------------------------------------------------------------------------------------- output

def all_sprites():
    out = {}
    for n in range(1, 13):
        out["target_L%d_x1" % n] = target(n, 0.0)
        out["target_L%d_x2" % n] = target(n, 0.45)
        out["target_L%d_x4" % n] = target(n, 1.0)
    for f in range(8):
        e = f / 7.0
        out["target_L1_click%d" % f] = target(1, e, hot=clamp(e * 1.2))
    out.update({
        "bg_normal": bg_normal(), "bg_x4": bg_x4(), "tap_effect": tap_effect(), "ui_button_round": round_button(),
        "icon_shop": icon_shop(), "icon_settings": icon_settings(), "icon_skins": icon_skins(),
        "icon_video": icon_video(), "slider_frame": slider_frame(), "slider_fill": slider_fill(), "panel": panel(),
        "button_wide": button_wide(), "mask": mask(), "hand": hand(), "card": card(),
        "arrow_left": arrow(False), "arrow_right": arrow(True), "close": close(),
    })
    for i, fn in enumerate([item_1, item_2, item_3, item_4, item_5, item_6, item_7, item_8], start=1):
        out["item_%d" % i] = fn()
    return out


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = argv[1] if len(argv) > 1 else os.path.join(here, "..", "..", "assets", "sprites")
    os.makedirs(out_dir, exist_ok=True)
    too_big = []
    sprites = all_sprites()
    for name, svg in sorted(sprites.items()):
        data = svg.text().encode("ascii")
        if len(data) > 20 * 1024:
            too_big.append((name, len(data)))
        with open(os.path.join(out_dir, name + ".svg"), "wb") as f:
            f.write(data)
    print("wrote %d sprites to %s" % (len(sprites), os.path.normpath(out_dir)))
    for name, size in too_big:
        print("warning: %s.svg is %d bytes (over 20 KB)" % (name, size), file=sys.stderr)
    return 1 if too_big else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
