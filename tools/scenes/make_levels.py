#!/usr/bin/env python3
"""Writes the twelve levels, assets/scenes/Level1.json ... Level12.json, and the world materials they use.

    tools/scenes/make_levels.py [ASSETS]     writes into ASSETS (default: assets/)

Every level is one entry of LEVELS below: its world, its kind and a list of pieces made by the small
builders (ground slabs, plateaus, ramps, walls, enemies, cover, coins, jump pads, boost zones, sliding
platforms, scenery). The agent starts at the origin facing +Z on ground whose top is at y = 0; x is to its
right. Every box collider gets a "Look" child scaled to its size that draws the built-in cube in the
world's material for that piece, so the physics stay the one source of the shapes. The output is the
same on every run.
"""
import json
import math
import os
import sys

# ---- worlds ------------------------------------------------------------------------------------------

# Materials the worlds add beside the shared ones (written into data/ by this tool).
WORLD_MATERIALS = {
    "SandMaterial": {"_Color": [0.86, 0.71, 0.47, 1]},
    "CanyonRockMaterial": {"_Color": [0.71, 0.38, 0.25, 1]},
    "DryLeavesMaterial": {"_Color": [0.84, 0.55, 0.2, 1]},
    "SnowMaterial": {"_Color": [0.83, 0.87, 0.94, 1]},
    "IceRockMaterial": {"_Color": [0.47, 0.58, 0.74, 1], "_Reflectivity": 0.3},
    "PineLeavesMaterial": {"_Color": [0.14, 0.36, 0.3, 1]},
}

# Per world: the material of the ground, of rock (plateaus, ramps, walls), of tree crowns, and the sky
# (None keeps the boot scene's sky).
WORLDS = [
    {"ground": "GroundMaterial", "rock": "RockMaterial", "leaves": "LeavesMaterial", "sky": None},
    {"ground": "SandMaterial", "rock": "CanyonRockMaterial", "leaves": "DryLeavesMaterial",
     "sky": {"Top": [0.42, 0.6, 0.86, 1], "Bottom": [0.99, 0.86, 0.66, 1], "Ambient": [0.5, 0.44, 0.4, 1]}},
    {"ground": "SnowMaterial", "rock": "IceRockMaterial", "leaves": "PineLeavesMaterial",
     "sky": {"Top": [0.36, 0.47, 0.7, 1], "Bottom": [0.76, 0.84, 0.95, 1], "Ambient": [0.44, 0.48, 0.58, 1]}},
]

# How far below the lowest ground the agent dies.
KILL_DEPTH = 6.0
# Height of a coin's origin above the ground under it (the coin template floats its look and trigger
# 0.7 m over its origin, about the ball's centre).
COIN_HEIGHT = 0.0
# Half the side of the sliding platform (the template's 3 m square, 0.4 m thick, its origin at the middle).
PLATFORM_HALF = 1.5
PLATFORM_HALF_THICKNESS = 0.2
# Ramps stay well under the sphere's steepest ground (25 degrees).
RAMP_DEGREES = 15.0


def r3(v):
    return [round(float(c), 3) + 0.0 for c in v]


def comp(kind, **fields):
    return {"type": kind, "fields": fields} if fields else {"type": kind}


def look(size, material, centre=None):
    o = {"name": "Look", "scale": r3(size), "components": [
        {"type": "MeshRenderer", "fields": {"mesh": "Cube", "material": {"asset": material}}}]}
    if centre:
        o["position"] = r3(centre)
    return o


def box(name, position, size, material, rotation=None, layer="Ground", extra=(), tag=None):
    o = {"name": name, "layer": layer}
    if tag:
        o["tag"] = tag
    o["position"] = r3(position)
    if rotation:
        o["rotation"] = r3(rotation)
    o["components"] = [comp("BoxShape", size=r3(size))] + list(extra)
    o["children"] = [look(size, material)]
    return o


def instance(template, name, position, yaw=0.0, overrides=None, scale=None):
    o = {"template": template, "name": name, "position": r3(position)}
    if yaw:
        o["rotation"] = r3([0, yaw, 0])
    if scale:
        o["scale"] = r3(scale)
    if overrides:
        o["overrides"] = overrides
    return o


def yaw_towards(frm, to):
    """Yaw in degrees that turns +Z from `frm` toward `to` (x, z pairs)."""
    return round(math.degrees(math.atan2(to[0] - frm[0], to[1] - frm[1])), 1)


# ---- pieces ------------------------------------------------------------------------------------------
# Each builder returns (group, object): the group ("Terrain", "Props", ...) the object is filed under.
# Extents are given as x0, x1 (left to right) and z0, z1 (near to far).

def slab(x0, x1, z0, z1, top=0.0, name="Ground", thickness=1.0):
    """Flat ground whose top is at `top`."""
    return ("Terrain", ("ground", name, [(x0 + x1) / 2, top - thickness / 2, (z0 + z1) / 2],
                        [x1 - x0, thickness, z1 - z0]))


def plateau(x0, x1, z0, z1, top, name="Plateau"):
    """A raised block standing on the ground below it (its foot 1 m under y = 0)."""
    return ("Terrain", ("rock", name, [(x0 + x1) / 2, (top - 1.0) / 2, (z0 + z1) / 2],
                        [x1 - x0, top + 1.0, z1 - z0]))


def wall(x0, x1, z0, z1, height, name="Wall"):
    return ("Terrain", ("rock", name, [(x0 + x1) / 2, height / 2 - 0.5, (z0 + z1) / 2],
                        [x1 - x0, height + 1.0, z1 - z0]))


def ramp(x, z, width, rise, yaw=0.0, base=0.0, name="Ramp", thickness=0.5):
    """A ramp whose top surface climbs `rise` metres from (x, base, z) along the yaw direction, at
    RAMP_DEGREES; it ends where the plateau it leads onto begins."""
    angle = math.radians(RAMP_DEGREES)
    run = rise / math.tan(angle)
    length = math.hypot(run, rise) + 0.3  # a little past the foot, so the sphere meets no lip
    forward = (math.sin(math.radians(yaw)), math.cos(math.radians(yaw)))
    along = run / 2 - 0.15 * math.cos(angle)  # the centre of the top surface, measured from the foot
    # From the top surface's centre half the thickness down along the ramp's own up axis.
    up_back = thickness / 2 * math.sin(angle)
    cx = x + forward[0] * (along + up_back)
    cz = z + forward[1] * (along + up_back)
    cy = base + rise / 2 - 0.15 * math.sin(angle) - thickness / 2 * math.cos(angle)
    return ("Terrain", ("rock", name, [cx, cy, cz], [width, thickness, length], [-RAMP_DEGREES, yaw, 0]))


def ramp_run(rise):
    return rise / math.tan(math.radians(RAMP_DEGREES))


def enemy(x, z, y=0.0, face=(0.0, 0.0), boss=False, shoot=None, reach=None):
    """An enemy turned toward `face` (x, z), by default the agent's start."""
    return ("Enemies", ("enemy", boss, [x, y, z], yaw_towards((x, z), face), shoot, reach))


def cover(x, z, y=0.0, yaw=0.0, stack=1):
    """Loose crates an enemy hides behind: they stop bullets and an explosion throws them about."""
    return ("Props", ("cover", [x, y, z], yaw, stack))


def breakable(kind, x, z, y=0.0, yaw=0.0):
    return ("Props", ("breakable", kind, [x, y, z], yaw))


def jump_pad(x, z, y=0.0, yaw=0.0):
    return ("Props", ("instance", "JumpPad", [x, y, z], yaw, None))


def boost(x, z, y=0.0, yaw=0.0):
    return ("Props", ("instance", "BoostZone", [x, y, z], yaw, None))


def slider(edge_a, edge_b, z, top=0.0, duration=3.0):
    """A platform shuttling along x across the gap between the ground edges at x = edge_a and edge_b,
    flush with each edge at the ends of its run and its top level with the ground (at `top`)."""
    step = PLATFORM_HALF if edge_b > edge_a else -PLATFORM_HALF
    y = top - PLATFORM_HALF_THICKNESS
    return ("Props", ("slider", [edge_a + step, y, z], [edge_b - step, y, z], duration))


def tutorial_zone(z):
    return ("Tutorial", ("instance", "TutorialZone", [0, 0, z], 0.0, None))


def coin_line(a, b, count, y=0.0, y_end=None):
    """Coins evenly from a to b (x, z), both ends included, over ground rising from y to y_end (a ramp)."""
    y_end = y if y_end is None else y_end
    pts = []
    for k in range(count):
        f = k / (count - 1)
        pts.append([a[0] + (b[0] - a[0]) * f, y + (y_end - y) * f + COIN_HEIGHT, a[1] + (b[1] - a[1]) * f])
    return ("Coins", ("coins", pts))


def coin_arc(centre, radius, start, end, count, y=0.0):
    """Coins on a circle's arc around centre (x, z), from angle start to end (degrees, 0 = +Z)."""
    pts = []
    for k in range(count):
        a = math.radians(start + (end - start) * k / (count - 1))
        pts.append([centre[0] + radius * math.sin(a), y + COIN_HEIGHT, centre[1] + radius * math.cos(a)])
    return ("Coins", ("coins", pts))


def coin_jump(x, z, count, y=0.0, yaw=0.0, speed=10.0, launch=11.0, landing=None):
    """Coins along the flight of a jump pad at (x, z): thrown up at `launch` m/s while rolling on at
    `speed`, until it comes down to `landing` (default: the height it left)."""
    landing = y if landing is None else landing
    g = 9.81
    # Time at which the flight comes back down to the landing height.
    t_end = (launch + math.sqrt(max(0.0, launch * launch - 2 * g * (landing - y)))) / g
    fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    pts = []
    for k in range(1, count + 1):
        t = t_end * k / (count + 1)
        d = speed * t
        pts.append([x + fx * d, y + launch * t - g * t * t / 2 + COIN_HEIGHT, z + fz * d])
    return ("Coins", ("coins", pts))


def tree(x, z, y=0.0, yaw=0.0, size=1.0):
    return ("Scenery", ("tree", [x, y, z], yaw, size))


def rock(x, z, y=0.0, size=1.0):
    return ("Scenery", ("rock", [x, y, z], size))


def border(x0, x1, z0, z1, step, seed, trees=True, y=0.0):
    """Trees and rocks along both long sides of a stretch of ground, a metre in from its edges."""
    out = []
    k = seed
    z = z0
    while z <= z1:
        for side, x in ((0, x0 + 1.2), (1, x1 - 1.2)):
            k = (k * 1103515245 + 12345) % 2147483648
            jitter = (k % 100) / 100.0
            if trees and (k // 100) % 3 != 0:
                out.append(tree(x, z + jitter * step * 0.5, y=y, yaw=(k % 360), size=0.85 + 0.4 * jitter))
            else:
                out.append(rock(x + (0.3 if side == 0 else -0.3), z + jitter * step * 0.4, y=y,
                                size=0.7 + 0.8 * jitter))
        z += step
    return out


# ---- the levels ----------------------------------------------------------------------------------------
# kind: "tutorial", "normal", "bonus" or "boss"; shoot: the shot chance of plain enemies on the level
# (bosses keep their template's); pieces: what the level is made of.

def level1():
    return [
        slab(-12, 12, -8, 44),
        tutorial_zone(5),
        coin_line((0, 8), (0, 16), 5),
        enemy(-2, 23), enemy(3, 29),
        breakable("BreakableCrate", -6, 20), breakable("BreakableCrate", 6.5, 25),
        breakable("BreakableBarrel", -5, 31),
        *border(-12, 12, -4, 40, 6, 11),
    ]


def level2():
    return [
        slab(-12, 12, -8, 60),
        tutorial_zone(5),
        coin_line((0, 9), (0, 17), 5),
        enemy(0, 24),
        enemy(-5, 31), cover(-5, 28.5),
        plateau(1, 11, 37, 50, 1.2),
        ramp(6, 37 - ramp_run(1.2), 10, 1.2),
        coin_line((6, 37 - ramp_run(1.2)), (6, 37), 4, y_end=1.2),
        enemy(6, 43, y=1.2),
        boost(-7, 8),
        coin_line((-7, 12), (-7, 24), 5),
        breakable("BreakableBarrel", 3, 27),
        *border(-12, 12, -4, 56, 7, 23),
    ]


def level3():
    return [
        slab(-14, 14, -8, 70),
        enemy(-4, 22), enemy(4, 26), breakable("BreakableCrate", 1, 23),
        plateau(-13, -2, 38, 52, 1.5),
        ramp(-7.5, 38 - ramp_run(1.5), 11, 1.5),
        enemy(-7.5, 45, y=1.5), cover(-7.5, 42, y=1.5, yaw=10),
        enemy(5, 50), breakable("BreakableBarrel", 7, 47), breakable("BreakableBarrel", 3, 48),
        # A coin island across a gap on the right, reached on a sliding platform.
        slab(21, 30, 18, 34, name="Island"),
        slider(14, 21, 26),
        coin_arc((25.5, 26), 3, 0, 300, 7),
        coin_line((0, 6), (0, 16), 5),
        *border(-14, 14, -4, 66, 7, 37),
    ]


def level4():
    return [
        slab(-8, 8, -8, 112),
        boost(0, 8),
        coin_line((0, 12), (0, 26), 7),
        # A raised lane on the right for those who take the jump pad; the left stays flat.
        plateau(3, 8, 40, 64, 2.0, name="High Lane"),
        jump_pad(5.5, 22),
        coin_jump(5.5, 22, 6, landing=2.0),
        coin_line((5.5, 44), (5.5, 62), 7, y=2.0),
        coin_arc((-3, 52), 4, 180, 360, 7),
        boost(-3, 70),
        coin_line((-3, 74), (3, 92), 8),
        # Coins on an island left of the course, reached on a sliding platform.
        slab(-24, -15, 76, 90, name="Island"),
        slider(-8, -15, 83),
        coin_arc((-19.5, 83), 2.5, 0, 315, 8),
        enemy(0, 106, shoot=0.02),
        breakable("BreakableCrate", -3, 103), breakable("BreakableCrate", 3, 103),
        *border(-8, 8, -4, 108, 8, 41),
    ]


def level5():
    return [
        slab(-16, 16, -8, 66),
        enemy(-8, 26), cover(-8, 23.5),
        enemy(8, 28), cover(8, 25.5, yaw=-10),
        enemy(0, 34), breakable("BreakableBarrel", -2, 31), breakable("BreakableBarrel", 2, 31),
        plateau(-9, 9, 41, 57, 1.5, name="Fort"),
        ramp(0, 41 - ramp_run(1.5), 10, 1.5),
        enemy(0, 48, y=1.5, boss=True),
        cover(-3, 44.5, y=1.5), cover(3, 44.5, y=1.5),
        coin_line((0, 8), (0, 20), 6),
        coin_arc((0, 28), 6, -60, 60, 5),
        *border(-16, 16, -4, 62, 7, 53),
    ]


def level6():
    return [
        slab(-10, 10, -8, 42),
        wall(-10, -8.5, 6, 40, 4, name="Wall Left"), wall(8.5, 10, 6, 40, 4, name="Wall Right"),
        enemy(-3, 22), enemy(4, 30), cover(4, 27.5),
        ramp(0, 42, 17, 1.5),
        plateau(-10, 10, 42 + ramp_run(1.5), 84, 1.5, name="Mesa"),
        enemy(-4, 56, y=1.5), enemy(3, 66, y=1.5), cover(3, 63.5, y=1.5),
        breakable("BreakableBarrel", -6, 60, y=1.5),
        boost(0, 6),
        coin_line((0, 10), (0, 20), 5),
        coin_line((0, 36), (0, 47), 5, y=0),
        *border(-8.5, 8.5, 6, 38, 8, 59, trees=False),
        *border(-10, 10, 52, 82, 8, 61, y=1.5),
    ]


def level7():
    return [
        slab(-14, 14, -8, 40),
        enemy(-5, 20), enemy(5, 26), cover(5, 23.5),
        ramp(0, 40, 27, 1.2),
        plateau(-14, 14, 40 + ramp_run(1.2), 74, 1.2, name="Terrace"),
        enemy(-6, 50, y=1.2), breakable("BreakableCrate", -8, 47, y=1.2),
        plateau(2, 14, 58, 74, 2.4, name="Upper Terrace"),
        ramp(8, 58 - ramp_run(1.2), 12, 1.2, base=1.2),
        enemy(8, 66, y=2.4), cover(8, 63.5, y=2.4),
        enemy(-8, 66, y=1.2),
        jump_pad(-8, 6),
        coin_jump(-8, 6, 6),
        # A coin island on the left across a gap, and the platform that goes to it.
        slab(-30, -21, 8, 22, name="Island"),
        slider(-14, -21, 15),
        coin_arc((-25.5, 15), 2.5, 0, 315, 8),
        coin_line((0, 8), (0, 16), 5),
        *border(-14, 14, -4, 36, 7, 71),
    ]


def level8():
    return [
        slab(-7, 7, -8, 120),
        boost(0, 6),
        coin_line((0, 10), (0, 24), 8),
        # A broken bridge on the right: jump across its gap, or keep left on the solid lane.
        slab(7, 15, 20, 46, name="Bridge Near"),
        slab(7, 15, 60, 96, name="Bridge Far"),
        jump_pad(11, 40),
        coin_jump(11, 40, 7),
        coin_line((11, 70), (11, 90), 6),
        coin_arc((-2, 55), 4, -90, 90, 7),
        boost(-3, 64),
        coin_line((-3, 68), (3, 84), 7),
        # The island across a gap on the left, on a sliding platform.
        slab(-22, -13, 90, 104, name="Island"),
        slider(-7, -13, 97, duration=3.5),
        coin_arc((-17.5, 97), 2.5, 0, 315, 8),
        enemy(0, 114, shoot=0.03), cover(0, 111),
        *border(-7, 7, -4, 116, 9, 83, trees=False),
    ]


def level9():
    return [
        slab(-18, 18, -8, 74),
        enemy(-9, 24), cover(-9, 21.5),
        enemy(9, 24), cover(9, 21.5),
        enemy(0, 32), breakable("BreakableBarrel", -2, 29), breakable("BreakableBarrel", 2, 29),
        plateau(-12, 12, 42, 64, 1.5, name="Fort"),
        ramp(-5, 42 - ramp_run(1.5), 8, 1.5, name="Ramp Left"),
        ramp(5, 42 - ramp_run(1.5), 8, 1.5, name="Ramp Right"),
        enemy(-7, 50, y=1.5), cover(-7, 47.5, y=1.5),
        enemy(0, 55, y=1.5, boss=True),
        cover(-2.5, 51, y=1.5), cover(2.5, 51, y=1.5, stack=2),
        wall(-12, 12, 64, 65, 3, name="Fort Back"),
        boost(0, 6),
        coin_line((0, 10), (0, 20), 5),
        coin_line((5, 42 - ramp_run(1.5)), (5, 42), 4, y_end=1.5),
        *border(-18, 18, -4, 44, 8, 97, trees=False),
    ]


def level10():
    return [
        slab(-18, 18, -8, 80),
        enemy(-6, 22), enemy(6, 24), cover(6, 21.5),
        plateau(-18, -6, 34, 50, 1.4, name="Ridge Left"),
        ramp(-12, 34 - ramp_run(1.4), 12, 1.4),
        enemy(-12, 42, y=1.4), cover(-12, 39.5, y=1.4),
        plateau(6, 18, 46, 62, 1.4, name="Ridge Right"),
        ramp(12, 46 - ramp_run(1.4), 12, 1.4),
        enemy(12, 54, y=1.4),
        enemy(0, 66), cover(-1.5, 63), cover(1.5, 63),
        breakable("BreakableBarrel", 3, 36), breakable("BreakableCrate", -2, 30),
        jump_pad(0, 8),
        coin_jump(0, 8, 6),
        coin_line((-8, 30), (-12, 40), 4, y=0),
        *border(-18, 18, -4, 76, 8, 101),
    ]


def level11():
    return [
        slab(-7, 7, -8, 124),
        coin_line((0, 4), (0, 14), 5),
        boost(0, 16),
        coin_line((0, 20), (0, 34), 6),
        # Two raised lanes on the sides, each reached by a jump pad, above the flat middle.
        plateau(-14, -7, 44, 80, 2.0, name="Left Lane"),
        plateau(7, 14, 44, 80, 2.0, name="Right Lane"),
        jump_pad(-4.5, 26, yaw=-12),
        coin_jump(-4.5, 26, 5, yaw=-12, landing=2.0),
        coin_line((-10.5, 50), (-10.5, 76), 8, y=2.0),
        coin_line((10.5, 50), (10.5, 76), 8, y=2.0),
        coin_arc((0, 62), 4, -120, 120, 7),
        boost(0, 84),
        coin_line((-3, 88), (3, 102), 6),
        slab(17, 26, 96, 110, name="Island"),
        slider(7, 17, 103, duration=4),
        coin_arc((21.5, 103), 2.5, 0, 315, 8),
        enemy(0, 118, shoot=0.04), cover(0, 115),
        *border(-7, 7, -4, 40, 8, 107),
        *border(-7, 7, 84, 120, 8, 109),
    ]


def level12():
    return [
        slab(-20, 20, -8, 86),
        enemy(-10, 24), cover(-10, 21.5),
        enemy(10, 24), cover(10, 21.5),
        enemy(0, 30), breakable("BreakableBarrel", -2, 27), breakable("BreakableBarrel", 2, 27),
        plateau(-16, 16, 44, 72, 1.5, name="Fort"),
        ramp(-8, 44 - ramp_run(1.5), 10, 1.5, name="Ramp Left"),
        ramp(8, 44 - ramp_run(1.5), 10, 1.5, name="Ramp Right"),
        enemy(-10, 52, y=1.5), cover(-10, 49.5, y=1.5),
        enemy(10, 52, y=1.5), cover(10, 49.5, y=1.5),
        enemy(0, 58, y=1.5, boss=True), cover(-2.5, 54, y=1.5, stack=2), cover(2.5, 54, y=1.5, stack=2),
        wall(-16, 16, 72, 73, 3, name="Fort Back"),
        boost(0, 6),
        coin_line((0, 10), (0, 18), 5),
        coin_line((-8, 44 - ramp_run(1.5)), (-8, 44), 4, y_end=1.5),
        coin_line((8, 44 - ramp_run(1.5)), (8, 44), 4, y_end=1.5),
        *border(-20, 20, -4, 44, 8, 113, trees=True),
    ]


LEVELS = [
    # name, world, kind, shot chance of the plain enemies, pieces
    ("Level1", 0, "tutorial", 0.02, level1),
    ("Level2", 0, "tutorial", 0.03, level2),
    ("Level3", 0, "normal", 0.04, level3),
    ("Level4", 0, "bonus", 0.03, level4),
    ("Level5", 0, "boss", 0.05, level5),
    ("Level6", 1, "normal", 0.05, level6),
    ("Level7", 1, "normal", 0.06, level7),
    ("Level8", 1, "bonus", 0.04, level8),
    ("Level9", 1, "boss", 0.07, level9),
    ("Level10", 2, "normal", 0.07, level10),
    ("Level11", 2, "bonus", 0.05, level11),
    ("Level12", 2, "boss", 0.08, level12),
]


# ---- writing a level -----------------------------------------------------------------------------------

class Names:
    """Unique object names within a group: "Ramp", "Ramp 2", ..."""

    def __init__(self):
        self.seen = {}

    def __call__(self, base):
        n = self.seen.get(base, 0) + 1
        self.seen[base] = n
        return base if n == 1 else "%s %d" % (base, n)


def build_terrain(piece, world, name):
    kind, _, position, size = piece[0], piece[1], piece[2], piece[3]
    material = world["ground"] if kind == "ground" else world["rock"]
    rotation = piece[4] if len(piece) > 4 else None
    return box(name, position, size, material, rotation)


def crate_box(name, position, yaw):
    """A loose crate: a 1 m box body the explosions push, drawn with the crate model."""
    o = {"name": name, "layer": "Prop", "tag": "Prop", "position": r3(position)}
    if yaw:
        o["rotation"] = r3([0, yaw, 0])
    o["components"] = [comp("BoxShape", size=[1, 1, 1]), comp("RigidBody", mass=2, interpolate=True),
                       comp("ExplosiveComponent", forceFactor=1)]
    o["children"] = [{"template": "Crate", "name": "Look"}]
    return o


def build_prop(piece, names):
    kind = piece[0]
    if kind == "cover":
        _, (x, y, z), yaw, stack = piece
        out = []
        for row in range(stack):
            for dx in (-0.55, 0.55):
                out.append(crate_box(names("Cover"), [x + dx, y + 0.5 + row, z], yaw))
        return out
    if kind == "breakable":
        _, template, position, yaw = piece
        return [instance(template, names(template.replace("Breakable", "")), position, yaw)]
    if kind == "instance":
        _, template, position, yaw, overrides = piece
        return [instance(template, names(template), position, yaw, overrides)]
    if kind == "slider":
        _, a, b, duration = piece
        # The platform's anchor is where it starts; it slides to the far end and back.
        offset = [b[0] - a[0], 0, b[2] - a[2]]
        return [instance("SliderPlatform", names("Slider Platform"), a, 0.0, {
            "": {"PositionInterpolator": {"from": [0, 0, 0], "to": r3(offset)},
                 "AutomaticSlider": {"duration": duration}}})]
    raise ValueError("unknown prop " + kind)


def build_scenery(piece, world, names):
    if piece[0] == "tree":
        _, position, yaw, size = piece
        return instance("Tree", names("Tree"), position, yaw, scale=[size, size, size],
                        overrides={"Crown": {"MeshRenderer": {"material": {"asset": world["leaves"]}}}})
    _, (x, y, z), size = piece
    return instance("Rock", names("Rock"), [x, y + 0.15, z], scale=[size, size * 0.6, size * 0.9],
                    overrides={"": {"MeshRenderer": {"material": {"asset": world["rock"]}}}})


def build_enemy(piece, shoot, names):
    _, boss, position, yaw, own_shoot, reach = piece
    template = "EnemyBoss" if boss else "Enemy"
    fields = {}
    if not boss:
        fields["shootChance"] = own_shoot if own_shoot is not None else shoot
    if reach is not None:
        fields["attackDistance"] = reach
    overrides = {"": {"EnemyController": fields}} if fields else None
    return instance(template, names("Boss" if boss else "Enemy"), position, yaw, overrides)


def lowest_ground(pieces):
    low = 0.0
    for group, piece in pieces:
        if group == "Terrain":
            position, size = piece[2], piece[3]
            low = min(low, position[1] + size[1] / 2)
    return low


def agent_and_camera(kill_height):
    agent = instance("Agent", "Agent", [0, 0, 0],
                     overrides={"": {"AgentController": {"killHeight": round(kill_height, 2)}}})
    camera = {"name": "Main Camera", "tag": "MainCamera", "position": [0, 5.5, -7.5], "rotation": [28, 0, 0],
              "components": [
                  comp("Camera", fieldOfView=55, nearPlane=0.3, farPlane=200,
                       clearColor=[0.55, 0.75, 0.92, 1], depth=1),
                  comp("FollowCamera", target={"object": "Agent/CameraTarget"}, offset=[0, 5.5, -7.5],
                       lookAtOffset=[0, 0.6, 2], positionDamping=0.25, rotationDamping=0.12, lookAhead=0.15,
                       followYaw=False)]}
    return agent, camera


def light():
    return {"name": "Directional Light", "rotation": [50, -30, 0], "components": [
        comp("Light", color=[1, 0.96, 0.88, 1], intensity=1, ambientColor=[0.4, 0.42, 0.5, 1], shadows=True,
             shadowStrength=0.75, shadowDistance=45)]}


def sky(world):
    s = world["sky"]
    return {"name": "Sky", "components": [
        comp("SkySetter", SkyCacheMat={"asset": "SkyMaterial"}, SkyCacheCube={"asset": "SkyCube"},
             Ambient=s["Ambient"], Top=s["Top"], Bottom=s["Bottom"])]}


GROUP_ORDER = ["Terrain", "Scenery", "Props", "Coins", "Enemies", "Tutorial"]


def level_scene(world_ix, shoot, pieces):
    world = WORLDS[world_ix]
    groups = {g: [] for g in GROUP_ORDER}
    names = {g: Names() for g in GROUP_ORDER}
    for group, piece in pieces:
        n = names[group]
        if group == "Terrain":
            groups[group].append(build_terrain(piece, world, n(piece[1])))
        elif group == "Props":
            groups[group].extend(build_prop(piece, n))
        elif group == "Scenery":
            groups[group].append(build_scenery(piece, world, n))
        elif group == "Enemies":
            groups[group].append(build_enemy(piece, shoot, n))
        elif group == "Coins":
            for p in piece[1]:
                groups[group].append(instance("Coin", n("Coin"), p))
        elif group == "Tutorial":
            _, template, position, yaw, overrides = piece
            groups[group].append(instance(template, "Tutorial Zone", position, yaw, overrides))
    objects = [{"name": "LevelController", "components": [comp("LevelController")]}]
    for g in GROUP_ORDER:
        if groups[g]:
            objects.append({"name": g, "children": groups[g]})
    agent, camera = agent_and_camera(lowest_ground(pieces) - KILL_DEPTH)
    objects += [agent, camera, light()]
    if world["sky"]:
        objects.append(sky(world))
    objects.append(instance("LevelUI", "LevelUI", [0, 0, 0]))
    return {"objects": objects}


def check_level(name, kind, pieces):
    enemies = [p for g, p in pieces if g == "Enemies"]
    if not enemies:
        raise ValueError(name + ": a level without enemies can only be lost")
    if kind == "bonus" and len(enemies) != 1:
        raise ValueError(name + ": a bonus level has one guard at its end")
    if kind == "boss" and not any(p[1] for p in enemies):
        raise ValueError(name + ": a boss level has a boss")
    if (kind == "tutorial") != any(g == "Tutorial" for g, _ in pieces):
        raise ValueError(name + ": the tutorial zone belongs on the tutorial levels only")


def write_json(path, value, indent=2):
    text = json.dumps(value, indent=indent) + "\n"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "w") as f:
        f.write(text)
    os.replace(path + ".tmp", path)
    print("wrote", path)


def material_asset(props):
    colors = {k: v for k, v in props.items() if isinstance(v, list)}
    floats = {k: v for k, v in props.items() if not isinstance(v, list)}
    fields = {"colors": colors}
    if floats:
        fields["floats"] = floats
    return {"type": "Material", "fields": fields}


def main(argv):
    if len(argv) > 1 or (argv and argv[0].startswith("-")):
        print(__doc__, file=sys.stderr)
        return 2
    assets = os.path.normpath(argv[0] if argv else
                              os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))
    for name, props in WORLD_MATERIALS.items():
        path = os.path.join(assets, "data", name + ".json")
        text = json.dumps(material_asset(props)) + "\n"
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        print("wrote", path)
    for name, world_ix, kind, shoot, make in LEVELS:
        pieces = make()
        check_level(name, kind, pieces)
        write_json(os.path.join(assets, "scenes", name + ".json"), level_scene(world_ix, shoot, pieces))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
