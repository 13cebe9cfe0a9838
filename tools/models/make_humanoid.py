#!/usr/bin/env python3
"""Writes the characters, assets/models/Hero.glb and Gunman.glb with their palettes (python3 only).

    tools/models/make_humanoid.py [ASSETS]        writes ASSETS/models/ (default: assets/models/)

Hero is the player's character; Gunman the enemy: the same skeleton and clips in other clothes (a helmet
with a visor, a vest with pouches over a dark shirt, olive trousers, black gloves and boots).
Each character is about 1.8 m tall, feet at y = 0, facing +Z. It is authored in glTF's own frame
(right-handed, so the character's left is +X); the game mirrors X on load, which puts its left at -X as
the game's left-handed frame wants. One skinned mesh of boxes and tapered prisms, each rigidly weighted to
one joint and coloured by a cell of the palette; one material. Seventeen joints (the names the IK solver
and the ragdoll look for) and seven clips keyed at 30 frames a second: Idle, Run, Fall and Aim loop; Jump,
Throw and Hit play once.

Other tools import this module: `JOINTS` (name, parent, rest position), `world_pose(clip, t)` (each
joint's world position in glTF's frame at time t of a clip) and `CLIPS`.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_models import FLOAT, UBYTE, USHORT, Builder, palette_picture, palette_uv, png, write  # noqa: E402

FPS = 30

# name, parent, rest position in the model's space (metres, glTF frame: +X is the character's left).
JOINTS = [
    ("Hips", None, (0.0, 0.98, 0.0)),
    ("Spine", "Hips", (0.0, 1.10, 0.0)),
    ("Chest", "Spine", (0.0, 1.26, 0.0)),
    ("Neck", "Chest", (0.0, 1.50, 0.0)),
    ("Head", "Neck", (0.0, 1.57, 0.0)),
    ("UpperArm.L", "Chest", (0.21, 1.45, 0.0)),
    ("LowerArm.L", "UpperArm.L", (0.24, 1.17, 0.0)),
    ("Hand.L", "LowerArm.L", (0.26, 0.93, 0.0)),
    ("UpperArm.R", "Chest", (-0.21, 1.45, 0.0)),
    ("LowerArm.R", "UpperArm.R", (-0.24, 1.17, 0.0)),
    ("Hand.R", "LowerArm.R", (-0.26, 0.93, 0.0)),
    ("UpperLeg.L", "Hips", (0.1, 0.94, 0.0)),
    ("LowerLeg.L", "UpperLeg.L", (0.1, 0.52, 0.0)),
    ("Foot.L", "LowerLeg.L", (0.1, 0.09, 0.0)),
    ("UpperLeg.R", "Hips", (-0.1, 0.94, 0.0)),
    ("LowerLeg.R", "UpperLeg.R", (-0.1, 0.52, 0.0)),
    ("Foot.R", "LowerLeg.R", (-0.1, 0.09, 0.0)),
]
INDEX = {name: i for i, (name, _, _) in enumerate(JOINTS)}
REST = {name: pos for name, _, pos in JOINTS}
PARENT = {name: parent for name, parent, _ in JOINTS}

# The palettes: 4x4 cells of 4x4 pixels; a part's vertices all sample the centre of its cell.
PALETTE = {
    "skin": (241, 196, 160), "shirt": (38, 150, 190), "stripe": (240, 240, 235), "pants": (52, 58, 92),
    "belt": (110, 70, 35), "shoe": (40, 32, 28), "hair": (92, 52, 28), "eye": (20, 20, 26),
    "sole": (225, 225, 220), "glove": (230, 180, 60),
}
GUNMAN_PALETTE = {
    "skin": (226, 176, 140), "shirt": (62, 66, 70), "vest": (96, 104, 62), "pants": (88, 92, 60),
    "belt": (40, 38, 34), "shoe": (28, 26, 24), "helmet": (82, 90, 54), "visor": (30, 34, 40),
    "sole": (60, 56, 50), "glove": (34, 34, 36), "pouch": (74, 80, 48), "strap": (52, 46, 36),
}


# ---- vectors and rotations (glTF frame; quaternions are (x, y, z, w)) ----

def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def scale(a, s):
    return tuple(x * s for x in a)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def normalise(a):
    n = math.sqrt(dot(a, a))
    return scale(a, 1.0 / n)


def axis_angle(axis, degrees):
    h = math.radians(degrees) / 2
    s = math.sin(h)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h))


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def rotate(q, v):
    qv = (q[0], q[1], q[2])
    t = scale(cross(qv, v), 2.0)
    return add(add(v, scale(t, q[3])), cross(qv, t))


def euler(pitch=0.0, yaw=0.0, roll=0.0):
    """Pitch about X first, then roll about Z, then yaw about Y (all in the parent's axes), in degrees.

    In this frame a positive pitch tips an upright bone forward (+Z) and swings a hanging one backward;
    a positive roll lifts a hanging bone on the +X (left) side outward."""
    return qmul(axis_angle((0, 1, 0), yaw), qmul(axis_angle((0, 0, 1), roll), axis_angle((1, 0, 0), pitch)))


# ---- clips: each is a length, whether it loops, and pose(t) -> ({joint: (pitch, yaw, roll)}, hips offset) ----

def sided(pose, side, pitch, yaw=0.0, roll=0.0, name=""):
    """Sets a left (side 1) or right (side -1) joint with its roll and yaw mirrored, so both sides read alike:
    a positive roll lifts either arm outward, a positive yaw turns either limb inward."""
    pose[name + (".L" if side > 0 else ".R")] = (pitch, -yaw * side, roll * side)


def idle(t):
    p = 2 * math.pi * t / 2.4
    b = math.sin(p)
    pose = {"Spine": (1.0 + 1.5 * b, 0, 0), "Chest": (-1.0 + 2.0 * b, 0, 0), "Neck": (0.5 - 1.0 * b, 0, 0),
            "Head": (-1.0 * b, 2.0 * math.sin(p + 1.0), 0)}
    for side in (1, -1):
        sided(pose, side, 4 + 1.5 * b, 0, 7 + 2 * b, "UpperArm")
        sided(pose, side, -14 - 3 * b, 0, 0, "LowerArm")
        sided(pose, side, 0, 0, -4, "Hand")
        sided(pose, side, -3, 0, 1, "UpperLeg")
        sided(pose, side, 5, 0, 0, "LowerLeg")
        sided(pose, side, -2, 0, 0, "Foot")
    return pose, (0.0, -0.012 + 0.006 * b, 0.0)


def run(t):
    p = 2 * math.pi * t / 0.7
    s, c = math.sin(p), math.cos(p)
    pose = {"Hips": (0, -7 * s, 0), "Spine": (11, 0, 0), "Chest": (5, 9 * s, 0), "Neck": (-6, 0, 0),
            "Head": (-6, -3 * s, 0)}
    for side in (1, -1):
        k = s * side  # the left leg swings forward while sin(p) > 0
        kc = c * side
        thigh = -42 * k - 10
        # The knee folds most while the leg swings through, a little on landing.
        swing = max(0.0, math.cos(p - 0.7) * side)
        knee = 12 + 88 * swing ** 1.5
        sided(pose, side, thigh, 0, 2, "UpperLeg")
        sided(pose, side, knee, 0, 0, "LowerLeg")
        sided(pose, side, -0.45 * (thigh + knee) + 10 * kc, 0, 0, "Foot")
        # Arms swing against the legs, elbows bent.
        sided(pose, side, 48 * k - 5, 10, 10, "UpperArm")
        sided(pose, side, -88 + 14 * k, 0, 0, "LowerArm")
        sided(pose, side, 0, 0, -5, "Hand")
    return pose, (0.0, -0.05 + 0.035 * math.cos(2 * p), 0.0)


def blend_keys(keys, t):
    """Smoothly interpolates between key poses: keys are (time, pose dict, hips offset)."""
    if t <= keys[0][0]:
        return keys[0][1], keys[0][2]
    for (t0, a, ha), (t1, b, hb) in zip(keys, keys[1:]):
        if t <= t1:
            u = (t - t0) / (t1 - t0)
            u = u * u * (3 - 2 * u)
            pose = {}
            for name in set(a) | set(b):
                va, vb = a.get(name, (0, 0, 0)), b.get(name, (0, 0, 0))
                pose[name] = tuple(x + (y - x) * u for x, y in zip(va, vb))
            return pose, tuple(x + (y - x) * u for x, y in zip(ha, hb))
    return keys[-1][1], keys[-1][2]


def both(pose, name, pitch, yaw=0.0, roll=0.0):
    for side in (1, -1):
        sided(pose, side, pitch, yaw, roll, name)
    return pose


def crouch():
    pose = {"Spine": (22, 0, 0), "Chest": (8, 0, 0), "Head": (-12, 0, 0)}
    both(pose, "UpperLeg", -62, 0, 4)
    both(pose, "LowerLeg", 95)
    both(pose, "Foot", -32)
    both(pose, "UpperArm", 45, 0, 12)
    both(pose, "LowerArm", -30)
    return pose


def jump(t):
    lift = {"Spine": (-6, 0, 0), "Chest": (-4, 0, 0), "Head": (-8, 0, 0)}
    both(lift, "UpperLeg", -8, 0, 3)
    both(lift, "LowerLeg", 10)
    both(lift, "Foot", 30)
    both(lift, "UpperArm", -150, 0, 20)
    both(lift, "LowerArm", -15)
    tuck = {"Spine": (10, 0, 0), "Chest": (4, 0, 0), "Head": (-6, 0, 0)}
    sided(tuck, 1, -70, 0, 5, "UpperLeg")
    sided(tuck, -1, -40, 0, 5, "UpperLeg")
    both(tuck, "LowerLeg", 85)
    both(tuck, "Foot", -10)
    both(tuck, "UpperArm", -110, 0, 45)
    both(tuck, "LowerArm", -40)
    return blend_keys([(0.0, crouch(), (0, -0.16, 0)), (0.16, lift, (0, 0.04, 0)), (0.6, tuck, (0, 0.06, 0))], t)


def fall(t):
    p = 2 * math.pi * t / 1.0
    pose = {"Spine": (-6, 0, 0), "Chest": (-4, 3 * math.sin(p), 0), "Head": (-12, 0, 0)}
    for side in (1, -1):
        k = math.sin(p) * side
        sided(pose, side, -125 + 18 * k, 0, 40 + 6 * math.cos(p), "UpperArm")
        sided(pose, side, -35 + 10 * k, 0, 0, "LowerArm")
        sided(pose, side, -28 - 14 * k, 0, 6, "UpperLeg")
        sided(pose, side, 45 + 12 * k, 0, 0, "LowerLeg")
        sided(pose, side, 10, 0, 0, "Foot")
    return pose, (0.0, 0.0, 0.0)


def throw(t):
    rest, _ = idle(0.0)
    windup = {"Spine": (-10, -8, 0), "Chest": (-6, -24, 0), "Head": (-4, 22, 0)}
    sided(windup, -1, -205, 0, 18, "UpperArm")
    sided(windup, -1, -45, 0, 0, "LowerArm")
    sided(windup, 1, -75, 15, 10, "UpperArm")
    sided(windup, 1, -20, 0, 0, "LowerArm")
    sided(windup, 1, -28, 0, 3, "UpperLeg")
    sided(windup, 1, 18, 0, 0, "LowerLeg")
    sided(windup, -1, 16, 0, 3, "UpperLeg")
    sided(windup, -1, 24, 0, 0, "LowerLeg")
    release = {"Spine": (16, 6, 0), "Chest": (8, 20, 0), "Head": (-10, -14, 0)}
    sided(release, -1, -125, 0, 6, "UpperArm")
    sided(release, -1, -12, 0, 0, "LowerArm")
    sided(release, 1, 12, 0, 14, "UpperArm")
    sided(release, 1, -70, 0, 0, "LowerArm")
    sided(release, 1, -30, 0, 3, "UpperLeg")
    sided(release, 1, 24, 0, 0, "LowerLeg")
    sided(release, -1, 18, 0, 3, "UpperLeg")
    sided(release, -1, 20, 0, 0, "LowerLeg")
    follow = {"Spine": (24, 8, 0), "Chest": (10, 26, 0), "Head": (-14, -18, 0)}
    sided(follow, -1, -35, 25, 0, "UpperArm")
    sided(follow, -1, -25, 0, 0, "LowerArm")
    sided(follow, 1, 25, 0, 14, "UpperArm")
    sided(follow, 1, -60, 0, 0, "LowerArm")
    sided(follow, 1, -24, 0, 3, "UpperLeg")
    sided(follow, 1, 20, 0, 0, "LowerLeg")
    sided(follow, -1, 14, 0, 3, "UpperLeg")
    sided(follow, -1, 18, 0, 0, "LowerLeg")
    return blend_keys([(0.0, rest, (0, -0.012, 0)), (0.15, windup, (0, -0.03, 0)), (0.3, release, (0, -0.06, 0)),
                       (0.42, follow, (0, -0.07, 0)), (0.6, rest, (0, -0.012, 0))], t)


def aim(t):
    b = math.sin(2 * math.pi * t / 1.6)
    pose = {"Spine": (3 + 1.0 * b, 0, 0), "Chest": (1 + 1.0 * b, 6, 0), "Head": (-2 - 1.0 * b, -6, 0)}
    # Both arms forward, the right hand before the middle of the chest, the left one crossing to hold the
    # gun under it.
    sided(pose, -1, -86 - 1.0 * b, 30, 0, "UpperArm")  # turned in: the hand before the chest
    sided(pose, -1, -8, 0, 0, "LowerArm")
    sided(pose, 1, -80 - 1.0 * b, 34, 0, "UpperArm")
    sided(pose, 1, -26, 12, 0, "LowerArm")
    both(pose, "UpperLeg", -4, 0, 4)
    both(pose, "LowerLeg", 8)
    both(pose, "Foot", -4)
    return pose, (0.0, -0.02, 0.0)


def hit(t):
    rest, _ = idle(0.0)
    flinch = {"Spine": (-16, 6, 0), "Chest": (-10, 4, 0), "Neck": (-6, 0, 0), "Head": (-18, 10, 0)}
    both(flinch, "UpperArm", -55, 18, 32)
    both(flinch, "LowerArm", -75)
    both(flinch, "UpperLeg", -14, 0, 4)
    both(flinch, "LowerLeg", 24)
    both(flinch, "Foot", -10)
    return blend_keys([(0.0, rest, (0, -0.012, 0)), (0.08, flinch, (0, -0.05, -0.04)), (0.4, rest, (0, -0.012, 0))],
                      t)


# name: (length s, loops, pose function)
CLIPS = {
    "Idle": (2.4, True, idle),
    "Run": (0.7, True, run),
    "Jump": (0.6, False, jump),
    "Fall": (1.0, True, fall),
    "Throw": (0.6, False, throw),
    "Aim": (1.6, True, aim),
    "Hit": (0.4, False, hit),
}


def local_pose(clip, t):
    """Each joint's local rotation (quaternion) and the hips' offset from rest at time t of a clip."""
    pose, hips = CLIPS[clip][2](t)
    return {name: euler(*pose.get(name, (0, 0, 0))) for name, _, _ in JOINTS}, hips


def world_pose(clip, t):
    """Each joint's world position and rotation (glTF frame) at time t of a clip: forward kinematics."""
    rotations, hips = local_pose(clip, t)
    world = {}
    for name, parent, rest in JOINTS:
        if parent is None:
            world[name] = (add(rest, hips), rotations[name])
        else:
            ppos, prot = world[parent]
            world[name] = (add(ppos, rotate(prot, sub(rest, REST[parent]))), qmul(prot, rotations[name]))
    return world


# ---- the mesh ----

def hexahedron(corners, colour, joint, out):
    """Adds a closed solid of eight corners (index bits: 1 = +x side, 2 = +y side, 4 = +z side), flat
    shaded, wound counter-clockwise from outside, rigidly weighted to `joint`. `out` ends with the
    palette the colour is looked up in."""
    positions, normals, uvs, joints, indices, palette = out
    faces = [(0, 2, 6, 4), (1, 5, 7, 3), (0, 4, 5, 1), (2, 3, 7, 6), (0, 1, 3, 2), (4, 6, 7, 5)]
    centre = scale(tuple(sum(c[i] for c in corners) for i in range(3)), 1 / 8)
    uv = palette_uv(palette, colour)
    for face in faces:
        quad = [corners[k] for k in face]
        n = normalise(cross(sub(quad[1], quad[0]), sub(quad[2], quad[0])))
        face_centre = scale(tuple(sum(q[i] for q in quad) for i in range(3)), 0.25)
        if dot(n, sub(face_centre, centre)) < 0:
            quad.reverse()
            n = scale(n, -1)
        base = len(positions)
        for q in quad:
            positions.append(q)
            normals.append(n)
            uvs.append(uv)
            joints.append((INDEX[joint], 0, 0, 0))
        indices += [base, base + 1, base + 2, base, base + 2, base + 3]


def block(out, colour, joint, centre, size, top_scale=(1.0, 1.0)):
    """An upright box, or a prism whose top face is scaled by top_scale (x, z)."""
    cx, cy, cz = centre
    sx, sy, sz = (s / 2 for s in size)
    corners = []
    for k in range(8):
        up = 1 if k & 2 else -1
        fx, fz = top_scale if up > 0 else (1.0, 1.0)
        corners.append((cx + (1 if k & 1 else -1) * sx * fx, cy + up * sy, cz + (1 if k & 4 else -1) * sz * fz))
    hexahedron(corners, colour, joint, out)


def limb(out, colour, joint, a, b, width, depth, end_scale=1.0):
    """A tapered prism from point a to point b, width across the character (x) and depth front to back."""
    d = normalise(sub(b, a))
    side = normalise(cross((0, 0, 1), d))
    front = cross(d, side)
    corners = []
    for k in range(8):
        end, sc = (b, end_scale) if k & 2 else (a, 1.0)
        corners.append(add(end, add(scale(side, (1 if k & 1 else -1) * width / 2 * sc),
                                    scale(front, (1 if k & 4 else -1) * depth / 2 * sc))))
    hexahedron(corners, colour, joint, out)


def hero_parts():
    out = ([], [], [], [], [], PALETTE)
    block(out, "pants", "Hips", (0, 0.94, 0), (0.32, 0.16, 0.2))
    block(out, "belt", "Hips", (0, 1.03, 0), (0.33, 0.04, 0.21))
    block(out, "shirt", "Spine", (0, 1.155, 0), (0.3, 0.21, 0.19), (1.1, 1.05))
    block(out, "shirt", "Chest", (0, 1.37, 0), (0.33, 0.22, 0.2), (1.16, 1.08))
    block(out, "stripe", "Chest", (0, 1.33, 0.0), (0.336, 0.05, 0.204), (1.02, 1.0))
    block(out, "skin", "Neck", (0, 1.525, 0), (0.09, 0.09, 0.09))
    block(out, "skin", "Head", (0, 1.675, 0.005), (0.22, 0.24, 0.23))
    block(out, "hair", "Head", (0, 1.78, -0.01), (0.235, 0.05, 0.25))
    block(out, "hair", "Head", (0, 1.7, -0.115), (0.235, 0.17, 0.03))
    for x in (-0.05, 0.05):
        block(out, "eye", "Head", (x, 1.69, 0.12), (0.035, 0.045, 0.012))
    block(out, "skin", "Head", (0, 1.65, 0.126), (0.03, 0.045, 0.025))
    for s, side in ((1, "L"), (-1, "R")):
        sh, el, wr = REST["UpperArm." + side], REST["LowerArm." + side], REST["Hand." + side]
        limb(out, "shirt", "UpperArm." + side, add(sh, (0, 0.03, 0)), el, 0.1, 0.1, 0.85)
        limb(out, "skin", "LowerArm." + side, el, wr, 0.08, 0.08, 0.8)
        limb(out, "glove", "Hand." + side, wr, add(wr, (0.012 * s, -0.12, 0.01)), 0.07, 0.05, 0.85)
        hip, knee, ankle = REST["UpperLeg." + side], REST["LowerLeg." + side], REST["Foot." + side]
        limb(out, "pants", "UpperLeg." + side, add(hip, (0, 0.03, 0)), knee, 0.15, 0.16, 0.8)
        limb(out, "pants", "LowerLeg." + side, knee, ankle, 0.12, 0.12, 0.8)
        block(out, "shoe", "Foot." + side, (0.1 * s, 0.06, 0.045), (0.11, 0.08, 0.25), (0.95, 0.9))
        block(out, "sole", "Foot." + side, (0.1 * s, 0.012, 0.045), (0.115, 0.024, 0.26))
    return out


def gunman_parts():
    """The enemy: the hero's build with a helmet and visor, a vest with pouches and heavier boots."""
    out = ([], [], [], [], [], GUNMAN_PALETTE)
    block(out, "pants", "Hips", (0, 0.94, 0), (0.33, 0.16, 0.21))
    block(out, "belt", "Hips", (0, 1.03, 0), (0.345, 0.05, 0.22))
    for x in (-0.11, 0.11):
        block(out, "pouch", "Hips", (x, 0.98, 0.11), (0.08, 0.08, 0.05))
    block(out, "shirt", "Spine", (0, 1.155, 0), (0.3, 0.21, 0.19), (1.1, 1.05))
    block(out, "shirt", "Chest", (0, 1.37, 0), (0.33, 0.22, 0.2), (1.16, 1.08))
    # The vest sits over the shirt, a little bigger, with three magazine pouches across the front.
    block(out, "vest", "Spine", (0, 1.17, 0), (0.32, 0.2, 0.215), (1.08, 1.05))
    block(out, "vest", "Chest", (0, 1.345, 0), (0.35, 0.17, 0.225), (1.1, 1.04))
    for x in (-0.09, 0.0, 0.09):
        block(out, "pouch", "Chest", (x, 1.31, 0.125), (0.075, 0.1, 0.04))
    block(out, "strap", "Chest", (0, 1.43, 0.11), (0.3, 0.025, 0.02))
    block(out, "skin", "Neck", (0, 1.525, 0), (0.09, 0.09, 0.09))
    block(out, "skin", "Head", (0, 1.675, 0.005), (0.22, 0.24, 0.23))
    # The helmet: a crown over the head, its rim around, and a dark visor across the eyes.
    block(out, "helmet", "Head", (0, 1.8, -0.005), (0.25, 0.08, 0.26), (0.86, 0.86))
    block(out, "helmet", "Head", (0, 1.745, -0.005), (0.27, 0.05, 0.28))
    block(out, "helmet", "Head", (0, 1.68, -0.12), (0.25, 0.1, 0.04))
    block(out, "visor", "Head", (0, 1.69, 0.118), (0.2, 0.05, 0.016))
    block(out, "skin", "Head", (0, 1.645, 0.126), (0.03, 0.04, 0.025))
    for s, side in ((1, "L"), (-1, "R")):
        sh, el, wr = REST["UpperArm." + side], REST["LowerArm." + side], REST["Hand." + side]
        limb(out, "shirt", "UpperArm." + side, add(sh, (0, 0.03, 0)), el, 0.105, 0.105, 0.85)
        limb(out, "shirt", "LowerArm." + side, el, wr, 0.085, 0.085, 0.8)
        limb(out, "glove", "Hand." + side, wr, add(wr, (0.012 * s, -0.12, 0.01)), 0.075, 0.055, 0.85)
        hip, knee, ankle = REST["UpperLeg." + side], REST["LowerLeg." + side], REST["Foot." + side]
        limb(out, "pants", "UpperLeg." + side, add(hip, (0, 0.03, 0)), knee, 0.155, 0.165, 0.8)
        block(out, "pouch", "UpperLeg." + side, (0.17 * s, 0.76, 0.0), (0.04, 0.1, 0.09))
        limb(out, "pants", "LowerLeg." + side, knee, ankle, 0.125, 0.125, 0.8)
        block(out, "shoe", "Foot." + side, (0.1 * s, 0.07, 0.04), (0.12, 0.1, 0.26), (0.95, 0.9))
        block(out, "sole", "Foot." + side, (0.1 * s, 0.014, 0.04), (0.125, 0.028, 0.27))
    return out


def character(title, parts):
    b = Builder()
    b.gltf["asset"]["generator"] = "tools/models/make_humanoid.py"
    positions, normals, uvs, joints, indices, _ = parts
    attributes = {"POSITION": b.floats(positions, "VEC3", minmax=True), "NORMAL": b.floats(normals, "VEC3"),
                  "TEXCOORD_0": b.floats(uvs, "VEC2"),
                  "JOINTS_0": b.add("B", [v for row in joints for v in row], UBYTE, "VEC4", len(joints)),
                  "WEIGHTS_0": b.floats([(1, 0, 0, 0)] * len(joints), "VEC4")}
    ind = b.add("H", indices, USHORT, "SCALAR", len(indices))
    inverse_bind = []
    for _, _, (x, y, z) in JOINTS:
        inverse_bind += [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1]
    ib = b.add("f", inverse_bind, FLOAT, "MAT4", len(JOINTS))
    g = b.gltf
    g["materials"] = [{"name": title, "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}]
    g["textures"] = [{"source": 0}]
    g["images"] = [{"uri": title + ".png"}]
    g["meshes"] = [{"name": title, "primitives": [{"attributes": attributes, "indices": ind, "material": 0}]}]
    nodes = [{"name": title, "mesh": 0, "skin": 0}]
    for name, parent, rest in JOINTS:
        offset = rest if parent is None else sub(rest, REST[parent])
        node = {"name": name, "translation": [round(v, 6) for v in offset]}
        children = [INDEX[n] + 1 for n, p, _ in JOINTS if p == name]
        if children:
            node["children"] = children
        nodes.append(node)
    g["nodes"] = nodes
    g["skins"] = [{"name": title, "joints": [i + 1 for i in range(len(JOINTS))], "inverseBindMatrices": ib,
                   "skeleton": 1}]
    g["scenes"] = [{"nodes": [0, 1]}]
    g["scene"] = 0
    g["animations"] = [clip(b, name) for name in CLIPS]
    return b


def clip(b, name):
    length, _, _ = CLIPS[name]
    frames = round(length * FPS)
    times = [i / FPS for i in range(frames + 1)]
    samples = [local_pose(name, t) for t in times]
    samplers = [{"input": b.floats([(t,) for t in times], "SCALAR", minmax=True),
                 "output": b.floats([add(REST["Hips"], hips) for _, hips in samples], "VEC3")}]
    channels = [{"sampler": 0, "target": {"node": INDEX["Hips"] + 1, "path": "translation"}}]
    for joint, _, _ in JOINTS:
        keys, last = [], None
        for rotations, _ in samples:
            q = rotations[joint]
            if last is not None and dot(q, last) < 0:  # keep neighbouring keys on the same hemisphere
                q = scale(q, -1)
            keys.append(q)
            last = q
        samplers.append({"input": samplers[0]["input"], "output": b.floats(keys, "VEC4")})
        channels.append({"sampler": len(samplers) - 1, "target": {"node": INDEX[joint] + 1, "path": "rotation"}})
    return {"name": name, "samplers": samplers, "channels": channels}


def main(argv):
    if len(argv) > 1 or (argv and argv[0].startswith("-")):
        print(__doc__, file=sys.stderr)
        return 2
    assets = argv[0] if argv else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    models = os.path.join(os.path.normpath(assets), "models")
    write(os.path.join(models, "Hero.glb"), character("Hero", hero_parts()).glb())
    write(os.path.join(models, "Hero.png"), png(16, 16, palette_picture(PALETTE)))
    write(os.path.join(models, "Gunman.glb"), character("Gunman", gunman_parts()).glb())
    write(os.path.join(models, "Gunman.png"), png(16, 16, palette_picture(GUNMAN_PALETTE)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
