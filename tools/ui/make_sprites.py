#!/usr/bin/env python3
"""Draws the user interface's pictures from shapes (Debian's python3 only: zlib and struct, no imaging
library).

    tools/ui/make_sprites.py [ASSETS]     writes ASSETS/textures/UI/*.png, ASSETS/textures/Worlds/*.png and
                                          the item pictures ASSETS/textures/Items/<Item>_{Thumb,UnlockFull,
                                          UnlockEmpty}.png (default: the assets/ folder beside tools/)
    tools/ui/make_sprites.py --sheet FILE writes every picture side by side on a grey and a dark ground
                                          into one PNG, to look at them together
    tools/ui/make_sprites.py --icons DIR  writes the app's icons (ICONS below) into DIR: the browser
                                          build's manifest lists them, and the build calls this

Every shape is a signed distance function in pixels (negative inside). A pixel whose centre lies within a
pixel of an edge is sampled 4x4 times, so edges are anti-aliased; the rest take the centre's answer.
Layers are painted back to front with the "over" rule and written with straight alpha; fully transparent
pixels keep the colour of the picture's first layer, so filtering at an edge never bleeds black in.
The output is the same bytes on every run: commit it with the tool.

White pictures are meant to be tinted by the image's colour. The nine-slice borders (left, bottom,
right, top in the picture's pixels) of the pictures meant to be stretched are in SLICES below; the UI
generator (tools/scenes/make_ui.py) reads them from here, so a picture and its border never disagree.
"""

import math
import os
import struct
import sys
import zlib

# Nine-slice borders of the stretchable pictures: corners and ends stay unscaled.
SLICES = {
    "Panel": (44, 44, 44, 44),          # rounded rectangle, corner radius 40
    "Button": (44, 52, 44, 44),         # rounded rectangle with a darker lip along the bottom
    "Pill": (32, 32, 32, 32),           # both ends fully round
    "Shadow": (60, 60, 60, 60),         # soft shadow of a rounded rectangle, 18 px of blur around it
    "ProgressTrack": (24, 24, 24, 24),  # bar groove, round ends
    "Frame": (44, 44, 44, 44),          # selection frame: the outline of a Panel, 10 px thick
}

WHITE = (1.0, 1.0, 1.0, 1.0)


# --- shapes: signed distances in pixels, y up, origin at the picture's centre -----------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, r=0.0):
    """A rectangle of half sizes hw, hh with corners rounded by r."""
    def d(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return d


def capsule(ax, ay, bx, by, r):
    def d(x, y):
        px, py, ex, ey = x - ax, y - ay, bx - ax, by - ay
        h = max(0.0, min(1.0, (px * ex + py * ey) / (ex * ex + ey * ey)))
        return math.hypot(px - ex * h, py - ey * h) - r
    return d


def polyline(points, r):
    return union(*[capsule(*points[i], *points[i + 1], r) for i in range(len(points) - 1)])


def polygon(points):
    """A closed convex or concave polygon (even-odd inside test)."""
    n = len(points)

    def d(x, y):
        best = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            px, py = x - ax, y - ay
            h = max(0.0, min(1.0, (px * ex + py * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(px - ex * h, py - ey * h))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best
    return d


def arc(cx, cy, r, start, end, thickness):
    """A band of half thickness `thickness` along a circle, from angle `start` counter-clockwise to
    `end` (degrees, 0 = +x), with round ends."""
    span = (end - start) % 360.0
    a0, a1 = math.radians(start), math.radians(start + span)
    ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (a0, a1)]

    def d(x, y):
        angle = (math.degrees(math.atan2(y - cy, x - cx)) - start) % 360.0
        if angle <= span:
            return abs(math.hypot(x - cx, y - cy) - r) - thickness
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - thickness
    return d


def star(cx, cy, outer, inner, points=5, turn=90.0):
    corners = []
    for i in range(points * 2):
        a = math.radians(turn + i * 180.0 / points)
        rr = outer if i % 2 == 0 else inner
        corners.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return polygon(corners)


def gear(cx, cy, r, teeth, depth, hole):
    """A toothed wheel: a disc whose radius steps out by `depth` on each of `teeth` rounded teeth."""
    def d(x, y):
        px, py = x - cx, y - cy
        angle = math.atan2(py, px)
        wave = math.cos(angle * teeth)
        tooth = depth * max(-1.0, min(1.0, wave * 2.2))  # flattened cosine: square-ish teeth
        outer = math.hypot(px, py) - (r + tooth * 0.5)
        return max(outer * 0.8, -(math.hypot(px, py) - hole))
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(shape, *holes):
    return lambda x, y: max(shape(x, y), *(-h(x, y) for h in holes))


def intersect(*shapes):
    return lambda x, y: max(s(x, y) for s in shapes)


def grow(shape, amount):
    return lambda x, y: shape(x, y) - amount


def half_plane(nx, ny, offset):
    """Inside where (x, y) . (nx, ny) < offset."""
    return lambda x, y: x * nx + y * ny - offset


# --- colours --------------------------------------------------------------------------------------------

def rgb(hex_text, a=1.0):
    v = int(hex_text.lstrip("#"), 16)
    return ((v >> 16 & 255) / 255.0, (v >> 8 & 255) / 255.0, (v & 255) / 255.0, a)


def vertical(top, bottom, y0, y1):
    """A colour blending from `bottom` at y0 to `top` at y1."""
    def c(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(bottom[i] + (top[i] - bottom[i]) * t for i in range(4))
    return c


# --- drawing --------------------------------------------------------------------------------------------

class Layer:
    """A shape filled with a colour (a tuple or a function of x, y). A soft layer's alpha falls off
    smoothly over `blur` pixels outside the shape instead of an anti-aliased edge (shadows, glows)."""

    def __init__(self, shape, colour, blur=0.0):
        self.shape = shape
        self.colour = colour
        self.blur = blur

    def colour_at(self, x, y):
        return self.colour(x, y) if callable(self.colour) else self.colour

    def coverage(self, x, y):
        if self.blur > 0.0:
            d = self.shape(x, y)
            t = max(0.0, min(1.0, 1.0 - d / self.blur))
            return t * t * (3.0 - 2.0 * t)
        d = self.shape(x, y)
        if d <= -1.0:
            return 1.0
        if d >= 1.0:
            return 0.0
        inside = 0
        for j in range(4):
            for i in range(4):
                if self.shape(x + (i - 1.5) * 0.25, y + (j - 1.5) * 0.25) < 0.0:
                    inside += 1
        return inside / 16.0


def render(width, height, layers):
    """RGBA bytes, rows from the top, of the layers painted back to front."""
    rows = []
    base = layers[0].colour_at(0.0, 0.0)
    for row in range(height):
        y = height / 2.0 - row - 0.5
        line = bytearray([0])  # PNG filter: none
        for col in range(width):
            x = col + 0.5 - width / 2.0
            r, g, b, a = base[0], base[1], base[2], 0.0
            for layer in layers:
                cov = layer.coverage(x, y)
                if cov <= 0.0:
                    continue
                cr, cg, cb, ca = layer.colour_at(x, y)
                sa = ca * cov
                out = sa + a * (1.0 - sa)
                if out > 0.0:
                    r = (cr * sa + r * a * (1.0 - sa)) / out
                    g = (cg * sa + g * a * (1.0 - sa)) / out
                    b = (cb * sa + b * a * (1.0 - sa)) / out
                a = out
            line += bytes((int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5), int(a * 255 + 0.5)))
        rows.append(bytes(line))
    return b"".join(rows)


def png(width, height, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# --- the pictures ---------------------------------------------------------------------------------------

def outlined(shape, fill, line, width):
    """A shape with an outline of `width` pixels around it, drawn as two layers."""
    return [Layer(grow(shape, width), line), Layer(shape, fill)]


def panel():
    return 128, 128, [Layer(box(0, 0, 62, 62, 40), WHITE)]


def button():
    # The lower 10 px are a darker lip, so a tinted button reads as raised; the face keeps the tint.
    body = box(0, 0, 62, 62, 40)
    face = box(0, 5, 62, 57, 40)
    return 128, 128, [Layer(body, (0.72, 0.72, 0.76, 1.0)), Layer(face, WHITE)]


def pill():
    return 128, 64, [Layer(box(0, 0, 62, 30, 30), WHITE)]


def shadow():
    return 128, 128, [Layer(box(0, -2, 44, 44, 26), (0.0, 0.0, 0.0, 0.55), blur=18.0)]


def progress_track():
    return 96, 48, [Layer(box(0, 0, 46, 22, 22), WHITE)]


def progress_fill():
    # Drawn filled (cut off at the progress), not sliced: as wide as the bar it fills, so it is not
    # stretched much.
    body = box(0, 0, 254, 22, 22)
    shine = intersect(box(0, 8, 240, 7, 7), body)
    return 512, 48, [Layer(body, vertical(WHITE, (0.82, 0.82, 0.86, 1.0), -22, 22)),
                     Layer(shine, (1.0, 1.0, 1.0, 0.35))]


def frame():
    ring = subtract(box(0, 0, 62, 62, 40), box(0, 0, 52, 52, 30))
    return 128, 128, [Layer(ring, WHITE)]


def circle_picture():
    return 128, 128, [Layer(circle(0, 0, 62), WHITE)]


def ring_picture():
    return 128, 128, [Layer(subtract(circle(0, 0, 62), circle(0, 0, 50)), WHITE)]


def confetti():
    return 32, 32, [Layer(box(0, 0, 14, 14, 4), WHITE)]


def check_shape(scale, cx=0.0, cy=0.0, width=None):
    pts = [(-0.45, 0.02), (-0.14, -0.3), (0.48, 0.34)]
    return polyline([(cx + px * scale, cy + py * scale) for px, py in pts], width or scale * 0.12)


def marker_plain():
    return 64, 64, outlined(circle(0, 0, 22), rgb("#e9edf7"), rgb("#2b3557"), 5)


def marker_active():
    glow = Layer(circle(0, 0, 24), rgb("#ffd34d", 0.6), blur=8.0)
    return 64, 64, [glow] + outlined(circle(0, 0, 22), rgb("#ffc21a"), rgb("#2b3557"), 5) + \
        [Layer(circle(0, 0, 9), WHITE)]


def marker_finished():
    return 64, 64, outlined(circle(0, 0, 22), rgb("#3cc76a"), rgb("#2b3557"), 5) + \
        [Layer(check_shape(30), WHITE)]


def coin():
    rim = circle(0, 0, 44)
    face = circle(0, 0, 36)
    mark = star(0, 0, 22, 10)
    shine = intersect(subtract(circle(0, 0, 41), circle(-4, -4, 41)), rim)
    return 96, 96, [
        Layer(grow(rim, 3), rgb("#9a5b00")),
        Layer(rim, vertical(rgb("#ffe17a"), rgb("#e89a00"), -44, 44)),
        Layer(face, vertical(rgb("#ffc83a"), rgb("#ffdf6e"), -36, 36)),
        Layer(mark, rgb("#e8960c")),
        Layer(shine, (1.0, 1.0, 1.0, 0.45)),
    ]


def hand():
    # A hand pointing up with the index finger, white with a dark outline: the start screen's tap hint.
    finger = capsule(-6, 2, -6, 48, 13)
    palm = box(6, -28, 30, 28, 16)
    knuckles = union(capsule(12, -8, 12, 8, 11), capsule(30, -12, 30, 2, 10))
    thumb = capsule(-30, -18, -48, 2, 11)
    shape = union(finger, palm, knuckles, thumb)
    cuff = box(8, -60, 24, 6, 3)
    return 128, 128, outlined(shape, WHITE, rgb("#1c2340"), 5) + outlined(cuff, rgb("#4f8ef7"), rgb("#1c2340"), 4)


def finger_lift():
    # The in-level throw hint: the tap hand turned over, its finger lifted off the screen (the bar below)
    # with an arrow pointing up beside it.
    def placed(shape, k, dx, dy):
        """The shape upside down, scaled by k and moved by (dx, dy)."""
        return lambda x, y: shape((x - dx) / k, -(y - dy) / k) * k

    finger = capsule(-6, 2, -6, 48, 13)
    palm = box(6, -28, 30, 28, 16)
    knuckles = union(capsule(12, -8, 12, 8, 11), capsule(30, -12, 30, 2, 10))
    thumb = capsule(-30, -18, -48, 2, 11)
    shape = placed(union(finger, palm, knuckles, thumb), 0.7, -12, 10)
    cuff = placed(box(8, -60, 24, 6, 3), 0.7, -12, 10)
    screen = box(-8, -54, 52, 5, 4)
    arrow_up = union(capsule(44, -36, 44, 8, 6), polygon([(30, 6), (44, 28), (58, 6)]))
    ink = rgb("#1c2340")
    return 128, 128, ([Layer(screen, rgb("#a9b3d6"))] + outlined(shape, WHITE, ink, 5) +
                      outlined(cuff, rgb("#4f8ef7"), ink, 4) + outlined(arrow_up, rgb("#2fbf63"), ink, 4))


def bag():
    body = polygon([(-40, -46), (40, -46), (34, 20), (-34, 20)])
    body = union(intersect(grow(body, 6), box(0, -13, 46, 39, 0)), box(0, -40, 40, 12, 10))
    handle = arc(0, 20, 20, 0, 180, 6)
    return 128, 128, [Layer(subtract(body, circle(-18, 8, 5), circle(18, 8, 5)), WHITE), Layer(handle, WHITE)]


def lock():
    body = box(0, -18, 40, 32, 10)
    shackle = arc(0, 14, 24, 0, 180, 8)
    legs = union(capsule(-24, 14, -24, 4, 8), capsule(24, 14, 24, 4, 8))
    keyhole = union(circle(0, -12, 8), capsule(0, -14, 0, -32, 4))
    return 128, 128, [Layer(subtract(union(body, shackle, legs), keyhole), WHITE)]


def hidden():
    # The cover of an item not yet unlocked: a slate tile with a question mark.
    tile = box(0, 0, 60, 60, 22)
    hook = arc(0, 16, 18, -90, 160, 8)
    stem = capsule(0, -2, 0, -10, 8)
    dot = circle(0, -32, 9)
    mark = union(hook, stem, dot)
    return 128, 128, [
        Layer(tile, vertical(rgb("#5a6790"), rgb("#3d486e"), -60, 60)),
        Layer(grow(mark, 4), rgb("#2c3455")),
        Layer(mark, rgb("#c9d3f2")),
    ]


def close():
    x = union(capsule(-28, -28, 28, 28, 10), capsule(-28, 28, 28, -28, 10))
    return 96, 96, [Layer(x, WHITE)]


def arrow(direction):
    s = direction
    chevron = polyline([(-14 * s, 32), (16 * s, 0), (-14 * s, -32)], 10)
    return 96, 96, [Layer(chevron, WHITE)]


def star_picture():
    shape = star(0, 0, 58, 26)
    return 128, 128, [Layer(grow(shape, 4), rgb("#b36b00")),
                      Layer(shape, vertical(rgb("#ffe066"), rgb("#ffab1a"), -58, 58))]


def gear_picture():
    return 128, 128, [Layer(gear(0, 0, 44, 8, 16, 16), WHITE)]


def check():
    return 96, 96, [Layer(check_shape(80), WHITE)]


def video():
    # A film camera: rounded body and a lens wedge, white for tinting; the play mark is cut out.
    body = box(-10, 0, 38, 28, 10)
    lens = polygon([(30, 4), (54, 20), (54, -20), (30, -4)])
    play = polygon([(-20, 14), (-20, -14), (4, 0)])
    return 128, 96, [Layer(subtract(union(body, grow(lens, 2)), play), WHITE)]


def rays():
    # Sun rays behind an unlocked item: ten wedges and a glow, white, faded towards the rim.
    def wedges(x, y):
        r = math.hypot(x, y)
        a = math.atan2(y, x)
        half = math.pi / 10.0
        off = abs((a + half / 2.0) % (2.0 * half) - half)  # angle from the nearest wedge's middle
        return max((off - half * 0.42) * r, r - 124)

    def fade(x, y):
        t = max(0.0, 1.0 - math.hypot(x, y) / 124.0)
        return (1.0, 1.0, 1.0, t * 0.9)
    return 256, 256, [Layer(wedges, fade), Layer(circle(0, 0, 40), (1.0, 1.0, 1.0, 0.7), blur=50.0)]


def world(kind):
    """A round badge per world: meadow, desert and ice, each with its own landmark."""
    disc = circle(0, 0, 70)
    rim = grow(disc, 6)
    ink = rgb("#1c2340")
    if kind == 1:
        sky = vertical(rgb("#9be7ff"), rgb("#e6fbff"), -10, 70)
        ground = vertical(rgb("#62d26f"), rgb("#2f9e48"), -70, 0)
        hill = intersect(union(circle(-30, -70, 70), circle(45, -80, 65)), disc)
        trunk = box(20, -4, 5, 14, 2)
        crown = union(circle(20, 22, 18), circle(8, 12, 14), circle(32, 12, 14))
        sun = circle(-30, 36, 13)
        layers = [Layer(rim, ink), Layer(disc, sky), Layer(sun, rgb("#ffd84a")), Layer(hill, ground),
                  Layer(trunk, rgb("#8a5a2b")), Layer(crown, rgb("#2e9a45"))]
    elif kind == 2:
        sky = vertical(rgb("#ffb35c"), rgb("#ffe3a8"), -10, 70)
        sand = vertical(rgb("#f2c36b"), rgb("#d8923a"), -70, 0)
        sun = circle(30, 30, 20)
        pyramid = polygon([(-46, -16), (10, -16), (-18, 30)])
        shade = polygon([(-18, 30), (10, -16), (-8, -16)])
        dunes = intersect(union(circle(-40, -95, 80), circle(50, -100, 85)), disc)
        layers = [Layer(rim, ink), Layer(disc, sky), Layer(sun, rgb("#fff1c2")),
                  Layer(pyramid, rgb("#e0a548")), Layer(shade, rgb("#b87a2c")), Layer(dunes, sand)]
    else:
        sky = vertical(rgb("#4a5fc8"), rgb("#9fb6ff"), -10, 70)
        peak = intersect(polygon([(-70, -40), (-10, 40), (30, -10), (50, 10), (90, -40)]), disc)
        snow = intersect(polygon([(-10, 40), (-26, 19), (-16, 24), (-8, 14), (2, 24), (7, 24)]), disc)
        ice = intersect(box(0, -55, 80, 20), disc)
        flake = union(*[capsule(-32, 38, -32 + 12 * math.cos(math.radians(a)), 38 + 12 * math.sin(math.radians(a)), 2.5)
                        for a in range(0, 360, 60)])
        layers = [Layer(rim, ink), Layer(disc, sky), Layer(peak, vertical(rgb("#c3d2f0"), rgb("#7e93c7"), -40, 40)),
                  Layer(snow, WHITE), Layer(ice, vertical(rgb("#dff4ff"), rgb("#a8d8f2"), -70, -35)),
                  Layer(flake, WHITE)]
    shine = intersect(subtract(disc, circle(-8, -8, 70)), disc)
    return 160, 160, layers + [Layer(shine, (1.0, 1.0, 1.0, 0.3))]


# --- item pictures: the shop's thumbnails and the unlock progress's full and empty pictures ---------------

ITEMS = {
    # name: (kind, main colour, second colour), the colours of the item's material
    "BallClassic": ("ball", "#ebebe6", "#4d4d52"),
    "BallCherry": ("ball", "#d91a2e", "#408c26"),
    "BallOcean": ("ball", "#1a73d9", "#e6f2ff"),
    "BallGold": ("ball", "#ffc726", "#bf800d"),
    "TrailSmoke": ("smoke", "#cccccc", "#8c8c8c"),
    "TrailFlame": ("trail", "#ff730d", "#ffe633"),
    "TrailMint": ("trail", "#59f2b3", "#d9fff2"),
    "TrailRainbow": ("rainbow", "#f24099", "#4099ff"),
}
EMPTY = rgb("#4a5275")
EMPTY_RIM = rgb("#323956")


def shaded(colour, cx, cy, radius):
    """A colour lit from the upper left as on a sphere of `radius` at (cx, cy)."""
    lx, ly, lz = -0.45, 0.55, 0.7

    def c(x, y):
        nx, ny = (x - cx) / radius, (y - cy) / radius
        nz = math.sqrt(max(0.0, 1.0 - nx * nx - ny * ny))
        light = 0.62 + 0.5 * max(0.0, nx * lx + ny * ly + nz * lz)
        return tuple(min(1.0, colour[i] * light) for i in range(3)) + (colour[3],)
    return c


def ball_layers(main, second, empty, cx=0.0, cy=0.0, r=58.0):
    body = circle(cx, cy, r)
    band = intersect(lambda x, y: abs((y - cy) + 0.18 * (x - cx) ** 2 / r) - r * 0.17, body)
    if empty:
        return [Layer(grow(body, 5), EMPTY_RIM), Layer(body, EMPTY)]
    return [Layer(grow(body, 5), rgb("#1c2340", 0.85)), Layer(body, shaded(main, cx, cy, r)),
            Layer(band, shaded(second, cx, cy, r)),
            Layer(circle(cx - r * 0.38, cy + r * 0.42, r * 0.16), (1.0, 1.0, 1.0, 0.75), blur=r * 0.18)]


def tail(ax, ay, bx, by, end, start):
    """A wedge from a point at (ax, ay) widening to `start` half width at (bx, by), round at that end."""
    ex, ey = bx - ax, by - ay
    length = math.hypot(ex, ey)
    ux, uy = ex / length, ey / length

    def d(x, y):
        px, py = x - ax, y - ay
        along = px * ux + py * uy
        across = abs(-px * uy + py * ux)
        t = max(0.0, min(1.0, along / length))
        if along > length:
            return math.hypot(x - bx, y - by) - start
        return max(across - (end + (start - end) * t), -along)
    return d, (lambda x, y: max(0.0, min(1.0, ((x - ax) * ux + (y - ay) * uy) / length)))


def trail_layers(kind, main, second, empty):
    bx, by, r = 30.0, 30.0, 30.0
    shape, along = tail(-62, -62, bx, by, 4.0, r * 0.9)
    if empty:
        layers = [Layer(grow(shape, 5), EMPTY_RIM), Layer(shape, EMPTY)]
        return layers + ball_layers(main, second, True, bx, by, r)
    if kind == "smoke":
        puffs = union(*[circle(bx - 20 * k, by - 20 * k, r * (1.0 - 0.17 * k)) for k in range(1, 6)])

        def grey(x, y):
            t = along(x, y)
            return tuple(second[i] + (main[i] - second[i]) * t for i in range(3)) + (1.0,)
        layers = [Layer(grow(puffs, 4), rgb("#1c2340", 0.6)), Layer(puffs, grey)]
    elif kind == "rainbow":
        colours = [rgb(c) for c in ("#ff4d6a", "#ffa53d", "#ffe14d", "#5ee06b", "#4da6ff", "#a46bff")]
        ux, uy = 1 / math.sqrt(2), 1 / math.sqrt(2)

        def band(x, y):
            across = -(x + 62) * uy + (y + 62) * ux
            width = 4.0 + (r * 0.9 - 4.0) * along(x, y)
            k = int((across / max(width, 1e-3) * 0.5 + 0.5) * len(colours))
            return colours[max(0, min(len(colours) - 1, k))]
        layers = [Layer(grow(shape, 4), rgb("#1c2340", 0.6)), Layer(shape, band)]
    else:
        def flame(x, y):
            t = along(x, y)
            return tuple(second[i] + (main[i] - second[i]) * (1.0 - t) for i in range(3)) + (0.35 + 0.65 * t,)
        layers = [Layer(shape, flame)]
    return layers + ball_layers(rgb("#f4f4f4"), rgb("#c7ccd9"), False, bx, by, r)


def item_picture(name, empty):
    kind, main, second = ITEMS[name]
    main, second = rgb(main), rgb(second)
    if kind == "ball":
        return 160, 160, ball_layers(main, second, empty)
    return 160, 160, trail_layers(kind, main, second, empty)


# --- the app's icon: the ball beside a lit bomb on a meadow, for the browser build's manifest ------------

def scaled_layers(layers, k):
    """The layers drawn k times larger about the picture's centre."""
    def shape(s):
        return lambda x, y: s(x / k, y / k) * k

    def colour(c):
        return (lambda x, y: c(x / k, y / k)) if callable(c) else c
    return [Layer(shape(layer.shape), colour(layer.colour), layer.blur * k) for layer in layers]


def bomb_layers(cx, cy, r):
    ink = rgb("#1c2340")
    body = circle(cx, cy, r)
    cap = box(cx + r * 0.62, cy + r * 0.62, r * 0.24, r * 0.24, r * 0.06)
    fuse = arc(cx + r * 1.25, cy + r * 0.72, r * 0.55, 95, 175, r * 0.07)
    sx, sy = cx + r * 1.2, cy + r * 1.27
    return [Layer(grow(union(body, cap), 8), ink), Layer(grow(fuse, 5), ink), Layer(fuse, rgb("#c08a4a")),
            Layer(cap, rgb("#59627f")), Layer(body, shaded(rgb("#3a4466"), cx, cy, r)),
            Layer(circle(cx - r * 0.38, cy + r * 0.4, r * 0.15), (1.0, 1.0, 1.0, 0.6), blur=r * 0.16),
            Layer(circle(sx, sy, r * 0.3), rgb("#ffd34d", 0.8), blur=r * 0.3),
            Layer(star(sx, sy, r * 0.34, r * 0.13, 6), rgb("#ffe27a")),
            Layer(circle(sx, sy, r * 0.08), WHITE)]


def app_icon(size, maskable):
    """The icon at `size` pixels, drawn on a 512-pixel design. The plain icon is a rounded tile; the
    maskable one fills its square and keeps the ball and bomb within the middle circle of 80 %, the part
    every launcher's mask leaves."""
    half = 256.0
    tile = box(0, 0, half, half) if maskable else box(0, 0, half - 8, half - 8, 96)
    sky = vertical(rgb("#6fb8ff"), rgb("#2b6cb0"), -half, half)
    meadow = intersect(circle(0, -560, 480), tile)
    ground = [Layer(tile, sky), Layer(meadow, vertical(rgb("#62d26f"), rgb("#2f9e48"), -256, -80))]
    figures = ([Layer(box(10, -96, 150, 6, 6), rgb("#1c2340", 0.35), blur=12.0)] +
               ball_layers(rgb("#ebebe6"), rgb("#e24a3b"), False, -70, 12, 100) + bomb_layers(100, -36, 62))
    layers = ground + (scaled_layers(figures, 0.9) if maskable else figures)
    return size, size, scaled_layers(layers, size / 512.0)


# The icons the page's manifest lists, by file name.
ICONS = {
    "icon-192.png": lambda: app_icon(192, False),
    "icon-512.png": lambda: app_icon(512, False),
    "icon-maskable-512.png": lambda: app_icon(512, True),
}


PICTURES = {
    "UI/Panel.png": panel,
    "UI/Button.png": button,
    "UI/Pill.png": pill,
    "UI/Shadow.png": shadow,
    "UI/ProgressTrack.png": progress_track,
    "UI/ProgressFill.png": progress_fill,
    "UI/Frame.png": frame,
    "UI/Circle.png": circle_picture,
    "UI/Ring.png": ring_picture,
    "UI/Confetti.png": confetti,
    "UI/MarkerPlain.png": marker_plain,
    "UI/MarkerActive.png": marker_active,
    "UI/MarkerFinished.png": marker_finished,
    "UI/Coin.png": coin,
    "UI/Hand.png": hand,
    "UI/FingerLift.png": finger_lift,
    "UI/Bag.png": bag,
    "UI/Lock.png": lock,
    "UI/Hidden.png": hidden,
    "UI/Close.png": close,
    "UI/ArrowLeft.png": lambda: arrow(-1),
    "UI/ArrowRight.png": lambda: arrow(1),
    "UI/Star.png": star_picture,
    "UI/Gear.png": gear_picture,
    "UI/Check.png": check,
    "UI/Video.png": video,
    "UI/Rays.png": rays,
    "Worlds/World1.png": lambda: world(1),
    "Worlds/World2.png": lambda: world(2),
    "Worlds/World3.png": lambda: world(3),
}
for _item in ITEMS:
    PICTURES["Items/%s_Thumb.png" % _item] = (lambda n: lambda: item_picture(n, False))(_item)
    PICTURES["Items/%s_UnlockFull.png" % _item] = (lambda n: lambda: item_picture(n, False))(_item)
    PICTURES["Items/%s_UnlockEmpty.png" % _item] = (lambda n: lambda: item_picture(n, True))(_item)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def sheet(path):
    cell = 136
    names = list(PICTURES)
    columns = 8
    rows_of_cells = (len(names) + columns - 1) // columns
    width, height = cell * columns, cell * rows_of_cells * 2
    ground = [[(150, 150, 160) if r < height // 2 else (30, 36, 60) for _ in range(width)] for r in range(height)]
    for half in range(2):
        for index, name in enumerate(names):
            w, h, layers = PICTURES[name]()
            raw = render(w, h, layers)
            scale = min(1.0, 128.0 / max(w, h))
            ox = (index % columns) * cell + (cell - int(w * scale)) // 2
            oy = half * height // 2 + (index // columns) * cell + (cell - int(h * scale)) // 2
            for y in range(int(h * scale)):
                for x in range(int(w * scale)):
                    sx, sy = int(x / scale), int(y / scale)
                    o = sy * (w * 4 + 1) + 1 + sx * 4
                    r, g, b, a = raw[o:o + 4]
                    bg = ground[oy + y][ox + x]
                    t = a / 255.0
                    ground[oy + y][ox + x] = tuple(int(c * t + d * (1 - t)) for c, d in zip((r, g, b), bg))
    raw = b"".join(b"\0" + bytes(v for px in line for v in (*px, 255)) for line in ground)
    write(path, png(width, height, raw))
    print("wrote", path)


def write_pictures(folder, pictures):
    for name, make in pictures.items():
        width, height, layers = make()
        write(os.path.join(folder, name), png(width, height, render(width, height, layers)))
        print("wrote", os.path.join(folder, name))


def main(argv):
    if len(argv) == 3 and argv[1] == "--sheet":
        sheet(argv[2])
        return 0
    if len(argv) == 3 and argv[1] == "--icons":
        write_pictures(argv[2], ICONS)
        return 0
    here = os.path.dirname(os.path.abspath(__file__))
    assets = argv[1] if len(argv) > 1 else os.path.join(here, "..", "..", "assets")
    write_pictures(os.path.normpath(os.path.join(assets, "textures")), PICTURES)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
