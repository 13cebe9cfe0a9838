#!/usr/bin/env python3
"""Writes the game's small made-in-code models as glTF 2.0 files (Debian's python3 only, no other tool).

    tools/models/make_models.py [ASSETS]         writes ASSETS/models/ (default: assets/models/)
    tools/models/make_models.py --seeds DIR      writes the glTF fuzz harness's seed inputs into DIR

Models (in glTF's own frame: right-handed, +Y up, the front facing +Z; the game mirrors them on load):
  Column.glb   a skinned column 0.5 m square and 3 m tall in three segments, joints "Base", "Middle" and
               "Top" one metre apart; clips "Sway" (rotations, linear) and "Hop" (the base's position, step)
  Crate.glb    a prop: a 1 m crate body (textured with Crate.png) and a darker lid, two submeshes
  Crate.png    the crate's 16x16 planks
  Bomb.glb     a round bomb 0.32 m across with a metal cap, a bent fuse and its spark, four submeshes
  Grass.glb    a grass tuft of three crossed blades 0.35 m tall, drawn from both sides, normals up
  Gun.glb      the gunman's rifle, 0.7 m of boxes, origin at the pistol grip, barrel along +Z; nodes
               "Muzzle" (the barrel's end) and "LeftGrip" (under the handguard) mark where bullets leave
               and where the other hand holds it
  Coin.glb     a gold coin 0.6 m across and 6 cm thick standing upright (faces along Z), a raised ring
               and star embossed on both faces
  JumpPad.glb  a jump pad 1.8 m across: meshes "Base", "Spring" (bottom at its origin) and "Plate",
               nodes of the same names; clips "Rest" and "Jump" (0.4 s: the plate is pressed, springs up
               past its rest and settles; the spring's height follows the plate)
  Platform.glb a moving platform's slab 3 x 0.4 x 3 m centred on its origin, a hazard rim on its top edge
  Gun.png, Coin.png, JumpPad.png, Platform.png   their palettes (4x4 cells; each part samples a cell)
  ../textures/Effects/BoostArrows.png  three chevrons pointing to the picture's top, for boost zones
  ../textures/Effects/Puff.png    a soft round puff for explosion particles (white, alpha falling off)
  ../textures/Effects/Scorch.png  a scorch mark: dark, ragged, fading out to its rim
Run it again after changing it and commit what it writes; the output is the same on every run.
"""

import base64
import json
import math
import os
import struct
import sys
import zlib

FLOAT, UBYTE, USHORT = 5126, 5121, 5123


class Builder:
    """One buffer, its views and accessors, and the JSON around them."""

    def __init__(self):
        self.bin = bytearray()
        self.gltf = {"asset": {"version": "2.0", "generator": "tools/models/make_models.py"},
                     "bufferViews": [], "accessors": []}

    def add(self, fmt, values, component, kind, count, minmax=False):
        while len(self.bin) % 4:
            self.bin.append(0)
        offset = len(self.bin)
        self.bin += struct.pack("<" + fmt * len(values), *values)
        self.gltf["bufferViews"].append({"buffer": 0, "byteOffset": offset,
                                         "byteLength": len(self.bin) - offset})
        accessor = {"bufferView": len(self.gltf["bufferViews"]) - 1, "componentType": component,
                    "count": count, "type": kind}
        if minmax:  # positions must say their bounds
            width = len(values) // count
            accessor["min"] = [min(values[i::width]) for i in range(width)]
            accessor["max"] = [max(values[i::width]) for i in range(width)]
        self.gltf["accessors"].append(accessor)
        return len(self.gltf["accessors"]) - 1

    def floats(self, rows, kind, minmax=False):
        flat = [float(v) for row in rows for v in row]
        return self.add("f", flat, FLOAT, kind, len(rows), minmax)

    def glb(self):
        while len(self.bin) % 4:
            self.bin.append(0)
        gltf = dict(self.gltf)
        gltf["buffers"] = [{"byteLength": len(self.bin)}]
        text = json.dumps(gltf, separators=(",", ":"), sort_keys=True).encode()
        text += b" " * (-len(text) % 4)
        body = struct.pack("<II", len(text), 0x4E4F534A) + text + struct.pack("<II", len(self.bin), 0x004E4942)
        body += bytes(self.bin)
        return struct.pack("<4sII", b"glTF", 2, 12 + len(body)) + body

    def gltf_text(self):
        gltf = dict(self.gltf)
        gltf["buffers"] = [{"byteLength": len(self.bin),
                            "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(self.bin)).decode()}]
        return json.dumps(gltf, separators=(",", ":"), sort_keys=True).encode()


def box(center, size, first_uv_row=0.0):
    """Positions, normals, UVs and counter-clockwise indices of an axis-aligned box (four corners a face)."""
    cx, cy, cz = center
    sx, sy, sz = (s / 2 for s in size)
    faces = [((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
             ((0, 1, 0), (1, 0, 0), (0, 0, -1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
             ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0))]
    positions, normals, uvs, indices = [], [], [], []
    for n, u, v in faces:
        base = len(positions)
        for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            positions.append(tuple(c + n[i] * s + a * u[i] * s + b * v[i] * s
                                   for i, (c, s) in enumerate(zip((cx, cy, cz), (sx, sy, sz)))))
            normals.append(n)
            uvs.append(((a + 1) / 2, first_uv_row + (1 - b) / 2))
        # u x v = n in a right-handed frame, so corners in this order run counter-clockwise from outside.
        indices += [base, base + 1, base + 2, base, base + 2, base + 3]
    return positions, normals, uvs, indices


def column():
    b = Builder()
    rows = 7  # vertices every half metre from 0 to 3 m
    positions, normals, joints, weights, indices = [], [], [], [], []
    sides = [((0.25, -0.25), (1, 0, 0)), ((-0.25, 0.25), (-1, 0, 0)), ((-0.25, 0.25), (0, 0, 1)),
             ((0.25, -0.25), (0, 0, -1))]
    for (a, c), n in sides:
        base = len(positions)
        for r in range(rows):
            y = r * 0.5
            # Two corners of this side at height y, left then right seen from outside.
            if n[0] != 0:
                corners = [(n[0] * 0.25, y, a), (n[0] * 0.25, y, c)]
            else:
                corners = [(a, y, n[2] * 0.25), (c, y, n[2] * 0.25)]
            for p in corners:
                positions.append(p)
                normals.append(n)
                # Each vertex between two joints: weighted by where it is between them.
                j = min(int(y), 1)
                t = min(max(y - j, 0.0), 1.0)
                joints.append((j, j + 1, 0, 0))
                weights.append((1 - t, t, 0, 0))
        for r in range(rows - 1):
            i = base + 2 * r
            # Corner 0 is on the left seen from outside: (i, i + 1, i + 3) runs counter-clockwise.
            indices += [i, i + 1, i + 3, i, i + 3, i + 2]
    # Make sure each side faces out: flip any triangle whose winding disagrees with its normal.
    for k in range(0, len(indices), 3):
        p0, p1, p2 = (positions[indices[k + m]] for m in range(3))
        e1 = [p1[i] - p0[i] for i in range(3)]
        e2 = [p2[i] - p0[i] for i in range(3)]
        cross = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
        if sum(cross[i] * normals[indices[k]][i] for i in range(3)) < 0:
            indices[k + 1], indices[k + 2] = indices[k + 2], indices[k + 1]
    pos = b.floats(positions, "VEC3", minmax=True)
    nor = b.floats(normals, "VEC3")
    jo = b.add("B", [v for row in joints for v in row], UBYTE, "VEC4", len(joints))
    we = b.floats(weights, "VEC4")
    ind = b.add("H", indices, USHORT, "SCALAR", len(indices))
    inverse_bind = []
    for k in range(3):
        inverse_bind += [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -float(k), 0, 1]
    ib = b.add("f", inverse_bind, FLOAT, "MAT4", 3)
    g = b.gltf
    g["materials"] = [{"name": "Stone", "pbrMetallicRoughness": {"baseColorFactor": [0.85, 0.8, 0.7, 1]}}]
    g["meshes"] = [{"name": "Column", "primitives": [{"attributes": {"POSITION": pos, "NORMAL": nor,
                                                                      "JOINTS_0": jo, "WEIGHTS_0": we},
                                                       "indices": ind, "material": 0}]}]
    g["nodes"] = [{"name": "Column", "mesh": 0, "skin": 0},
                  {"name": "Base", "children": [2]},
                  {"name": "Middle", "translation": [0, 1, 0], "children": [3]},
                  {"name": "Top", "translation": [0, 1, 0]}]
    g["skins"] = [{"name": "Spine", "joints": [1, 2, 3], "inverseBindMatrices": ib}]
    g["scenes"] = [{"nodes": [0, 1]}]
    g["scene"] = 0
    times = b.floats([(0,), (0.5,), (1,)], "SCALAR", minmax=True)
    s = math.sin(math.radians(10))
    c = math.cos(math.radians(10))
    sway = b.floats([(0, 0, 0, 1), (0, 0, s, c), (0, 0, 0, 1)], "VEC4")
    hop = b.floats([(0, 0, 0), (0, 0.3, 0), (0, 0, 0)], "VEC3")
    g["animations"] = [
        {"name": "Sway", "samplers": [{"input": times, "output": sway}],
         "channels": [{"sampler": 0, "target": {"node": 2, "path": "rotation"}},
                      {"sampler": 0, "target": {"node": 3, "path": "rotation"}}]},
        {"name": "Hop", "samplers": [{"input": times, "output": hop, "interpolation": "STEP"}],
         "channels": [{"sampler": 0, "target": {"node": 1, "path": "translation"}}]},
    ]
    return b


def crate():
    b = Builder()
    g = b.gltf
    prims = []
    for center, size, material in (((0, 0.45, 0), (1, 0.9, 1), 0), ((0, 0.95, 0), (1.04, 0.1, 1.04), 1)):
        positions, normals, uvs, indices = box(center, size)
        prims.append({"attributes": {"POSITION": b.floats(positions, "VEC3", minmax=True),
                                     "NORMAL": b.floats(normals, "VEC3"), "TEXCOORD_0": b.floats(uvs, "VEC2")},
                      "indices": b.add("H", indices, USHORT, "SCALAR", len(indices)), "material": material})
    g["materials"] = [{"name": "Planks", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}},
                      {"name": "Lid", "pbrMetallicRoughness": {"baseColorFactor": [0.35, 0.22, 0.12, 1]}}]
    g["textures"] = [{"source": 0}]
    g["images"] = [{"uri": "Crate.png"}]
    g["meshes"] = [{"name": "Crate", "primitives": prims}]
    g["nodes"] = [{"name": "Crate", "mesh": 0}]
    g["scenes"] = [{"nodes": [0]}]
    g["scene"] = 0
    return b


def grass():
    """A tuft of three crossed blades, each drawn from both sides; normals point up so a tuft is lit evenly."""
    b = Builder()
    positions, normals, indices = [], [], []
    for k in range(3):
        angle = math.radians(60 * k + 15)
        dx, dz = math.cos(angle), math.sin(angle)
        lean = 0.06 * (1 if k % 2 else -1)
        base = len(positions)
        for x, y in ((-0.05, 0.0), (0.05, 0.0), (0.015, 0.35), (-0.015, 0.35)):
            positions.append((x * dx - lean * y * dz, y, x * dz + lean * y * dx))
            normals.append((0, 1, 0))
        indices += [base, base + 1, base + 2, base, base + 2, base + 3]  # one side
        indices += [base, base + 2, base + 1, base, base + 3, base + 2]  # and the other
    g = b.gltf
    g["materials"] = [{"name": "Blades", "pbrMetallicRoughness": {"baseColorFactor": [0.3, 0.62, 0.22, 1]}}]
    g["meshes"] = [{"name": "Grass", "primitives": [{"attributes": {
        "POSITION": b.floats(positions, "VEC3", minmax=True), "NORMAL": b.floats(normals, "VEC3")},
        "indices": b.add("H", indices, USHORT, "SCALAR", len(indices)), "material": 0}]}]
    g["nodes"] = [{"name": "Grass", "mesh": 0}]
    g["scenes"] = [{"nodes": [0]}]
    g["scene"] = 0
    return b


def outward(positions, indices, centre):
    """Flips every triangle that is wound clockwise seen from outside a convex part around `centre`."""
    for k in range(0, len(indices), 3):
        p0, p1, p2 = (positions[indices[k + m]] for m in range(3))
        e1 = [p1[i] - p0[i] for i in range(3)]
        e2 = [p2[i] - p0[i] for i in range(3)]
        n = (e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0])
        out = [(p0[i] + p1[i] + p2[i]) / 3 - centre[i] for i in range(3)]
        if sum(n[i] * out[i] for i in range(3)) < 0:
            indices[k + 1], indices[k + 2] = indices[k + 2], indices[k + 1]


def sphere(centre, radius, rings=10, segments=16):
    positions, normals, indices = [], [], []
    for i in range(rings + 1):
        theta = math.pi * i / rings
        for j in range(segments + 1):
            phi = 2 * math.pi * j / segments
            n = (math.sin(theta) * math.cos(phi), math.cos(theta), math.sin(theta) * math.sin(phi))
            positions.append(tuple(c + radius * v for c, v in zip(centre, n)))
            normals.append(n)
    for i in range(rings):
        for j in range(segments):
            a, b = i * (segments + 1) + j, (i + 1) * (segments + 1) + j
            if i > 0:
                indices += [a, b, a + 1]
            if i < rings - 1:
                indices += [a + 1, b, b + 1]
    outward(positions, indices, centre)
    return positions, normals, indices


def cylinder(centre, radius, height, segments=12):
    """Flat-shaded sides and caps of an upright cylinder."""
    positions, normals, indices = [], [], []
    cx, cy, cz = centre
    for j in range(segments):
        a0, a1 = 2 * math.pi * j / segments, 2 * math.pi * (j + 1) / segments
        n = (math.cos((a0 + a1) / 2), 0, math.sin((a0 + a1) / 2))
        base = len(positions)
        for a, y in ((a0, -1), (a1, -1), (a1, 1), (a0, 1)):
            positions.append((cx + radius * math.cos(a), cy + y * height / 2, cz + radius * math.sin(a)))
            normals.append(n)
        indices += [base, base + 1, base + 2, base, base + 2, base + 3]
    for y in (-1, 1):
        base = len(positions)
        positions.append((cx, cy + y * height / 2, cz))
        normals.append((0, y, 0))
        for j in range(segments):
            a = 2 * math.pi * j / segments
            positions.append((cx + radius * math.cos(a), cy + y * height / 2, cz + radius * math.sin(a)))
            normals.append((0, y, 0))
        for j in range(segments):
            indices += [base, base + 1 + j, base + 1 + (j + 1) % segments]
    outward(positions, indices, centre)
    return positions, normals, indices


def bomb():
    b = Builder()
    g = b.gltf
    fuse = []
    # The fuse: three short segments bending back, each a thin box.
    for k, (x, y, z) in enumerate([(0.0, 0.215, 0.0), (0.0, 0.255, -0.012), (0.0, 0.29, -0.035)]):
        fuse.append(box((x, y, z), (0.018, 0.045, 0.018)))
    parts = [
        ("Iron", [0.1, 0.1, 0.13, 1], [sphere((0, 0, 0), 0.16)]),
        ("Cap", [0.55, 0.55, 0.6, 1], [cylinder((0, 0.17, 0), 0.055, 0.05)]),
        ("Fuse", [0.85, 0.72, 0.45, 1], [(p, n, i) for p, n, _, i in fuse]),
        ("Spark", [1.0, 0.85, 0.3, 1], [(p, n, i) for p, n, _, i in [box((0, 0.32, -0.045), (0.035, 0.035, 0.035))]]),
    ]
    prims = []
    for index, (_, _, pieces) in enumerate(parts):
        positions, normals, indices = [], [], []
        for p, n, i in pieces:
            indices += [len(positions) + k for k in i]
            positions += p
            normals += n
        prims.append({"attributes": {"POSITION": b.floats(positions, "VEC3", minmax=True),
                                     "NORMAL": b.floats(normals, "VEC3")},
                      "indices": b.add("H", indices, USHORT, "SCALAR", len(indices)), "material": index})
    g["materials"] = [{"name": name, "pbrMetallicRoughness": {"baseColorFactor": colour}} for name, colour, _ in parts]
    g["meshes"] = [{"name": "Bomb", "primitives": prims}]
    g["nodes"] = [{"name": "Bomb", "mesh": 0}]
    g["scenes"] = [{"nodes": [0]}]
    g["scene"] = 0
    return b


# ---- palette-textured props: every part samples the centre of one cell of a 16x16 palette ----

def palette_uv(palette, colour):
    i = list(palette).index(colour)
    return ((i % 4) * 0.25 + 0.125, (i // 4) * 0.25 + 0.125)


def palette_picture(palette):
    colours = list(palette.values())

    def pixel(x, y):
        i = (y // 4) * 4 + x // 4
        return colours[i] + (255,) if i < len(colours) else (255, 0, 255, 255)
    return pixel


def palette_primitive(b, palette, pieces):
    """One primitive of (colour, positions, normals, indices) pieces, each piece's UVs on its cell."""
    positions, normals, uvs, indices = [], [], [], []
    for colour, p, n, i in pieces:
        indices += [len(positions) + k for k in i]
        positions += p
        normals += n
        uvs += [palette_uv(palette, colour)] * len(p)
    return {"attributes": {"POSITION": b.floats(positions, "VEC3", minmax=True), "NORMAL": b.floats(normals, "VEC3"),
                           "TEXCOORD_0": b.floats(uvs, "VEC2")},
            "indices": b.add("H", indices, USHORT, "SCALAR", len(indices)), "material": 0}


def textured(b, name, image):
    g = b.gltf
    g["materials"] = [{"name": name, "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}}]
    g["textures"] = [{"source": 0}]
    g["images"] = [{"uri": image}]


def boxes(colour, *specs):
    """Pieces of axis-aligned boxes (centre, size) in one colour."""
    return [(colour,) + tuple(x for k, x in enumerate(box(c, s)) if k != 2) for c, s in specs]


GUN_PALETTE = {"metal": (46, 48, 54), "dark": (26, 27, 30), "wood": (120, 78, 44), "steel": (120, 124, 132),
               "sight": (200, 60, 40)}
GUN_MUZZLE = (0.0, 0.08, 0.62)
GUN_LEFT_GRIP = (0.0, 0.035, 0.34)


def gun():
    b = Builder()
    pieces = (boxes("metal", ((0, 0.06, 0.12), (0.06, 0.09, 0.34)))
              + boxes("dark", ((0, 0.08, 0.44), (0.03, 0.03, 0.3)), ((0, 0.08, 0.6), (0.042, 0.042, 0.04)),
                      ((0, -0.06, 0.15), (0.04, 0.13, 0.06)), ((0, -0.035, 0.0), (0.04, 0.1, 0.05)))
              + boxes("wood", ((0, 0.065, 0.36), (0.056, 0.06, 0.18)), ((0, 0.035, -0.16), (0.05, 0.09, 0.22)),
                      ((0, 0.0, -0.28), (0.052, 0.14, 0.03)))
              + boxes("steel", ((0, 0.115, 0.08), (0.025, 0.025, 0.1)), ((0, 0.125, 0.46), (0.012, 0.035, 0.012)))
              + boxes("sight", ((0, 0.13, 0.08), (0.012, 0.008, 0.02))))
    g = b.gltf
    textured(b, "Gun", "Gun.png")
    g["meshes"] = [{"name": "Gun", "primitives": [palette_primitive(b, GUN_PALETTE, pieces)]}]
    g["nodes"] = [{"name": "Gun", "mesh": 0, "children": [1, 2]},
                  {"name": "Muzzle", "translation": list(GUN_MUZZLE)},
                  {"name": "LeftGrip", "translation": list(GUN_LEFT_GRIP)}]
    g["scenes"] = [{"nodes": [0]}]
    g["scene"] = 0
    return b


def prism(outline, z0, z1, centre=(0.0, 0.0)):
    """A prism between z0 and z1 of a polygon in XY that is star-shaped about `centre` (its caps are fans
    from there)."""
    positions, normals, indices = [], [], []
    cx, cy = centre
    for z, nz in ((z1, 1), (z0, -1)):
        base = len(positions)
        positions.append((cx, cy, z))
        normals.append((0, 0, nz))
        for x, y in outline:
            positions.append((x, y, z))
            normals.append((0, 0, nz))
        for k in range(len(outline)):
            indices += [base, base + 1 + k, base + 1 + (k + 1) % len(outline)]
    for k in range(len(outline)):
        (ax, ay), (bx, by) = outline[k], outline[(k + 1) % len(outline)]
        length = math.hypot(bx - ax, by - ay)
        n = ((by - ay) / length, -(bx - ax) / length, 0.0)
        if n[0] * (ax + bx - 2 * cx) + n[1] * (ay + by - 2 * cy) < 0:
            n = (-n[0], -n[1], 0.0)
        base = len(positions)
        for p in ((ax, ay, z0), (bx, by, z0), (bx, by, z1), (ax, ay, z1)):
            positions.append(p)
            normals.append(n)
        indices += [base, base + 1, base + 2, base, base + 2, base + 3]
    outward(positions, indices, (cx, cy, (z0 + z1) / 2))
    return positions, normals, indices


def disc(radius, z0, z1, segments=28):
    return prism([(radius * math.cos(2 * math.pi * k / segments), radius * math.sin(2 * math.pi * k / segments))
                  for k in range(segments)], z0, z1)


def star_outline(outer, inner, points=5):
    out = []
    for k in range(2 * points):
        r = outer if k % 2 == 0 else inner
        a = math.pi / 2 + math.pi * k / points
        out.append((r * math.cos(a), r * math.sin(a)))
    return out


COIN_PALETTE = {"gold": (255, 200, 40), "rim": (214, 150, 20), "face": (255, 222, 96)}


def coin():
    b = Builder()
    pieces = [("rim",) + disc(0.3, -0.03, 0.03), ("face",) + disc(0.235, -0.04, 0.04),
              ("gold",) + disc(0.2, -0.042, 0.042), ("face",) + prism(star_outline(0.15, 0.065), -0.055, 0.055)]
    g = b.gltf
    textured(b, "Coin", "Coin.png")
    g["meshes"] = [{"name": "Coin", "primitives": [palette_primitive(b, COIN_PALETTE, pieces)]}]
    g["nodes"] = [{"name": "Coin", "mesh": 0}]
    g["scenes"] = [{"nodes": [0]}]
    g["scene"] = 0
    return b


JUMP_PALETTE = {"base": (58, 62, 72), "ring": (255, 196, 30), "spring": (170, 176, 186), "plate": (255, 120, 40),
                "mark": (255, 244, 220)}
PAD_SPRING_BOTTOM = 0.2
PAD_PLATE_REST = 0.42
PAD_PLATE_HALF = 0.04


def upright(piece):
    """A prism made along Z, stood up along Y (glTF frame: (x, y, z) -> (x, z, -y) keeps it right-handed)."""
    p, n, i = piece
    return [(x, z, -y) for x, y, z in p], [(x, z, -y) for x, y, z in n], i


def pad_keys(plate):
    """The spring's height scale that keeps it between the base and the plate at height `plate`."""
    return (plate - PAD_PLATE_HALF - PAD_SPRING_BOTTOM) / (PAD_PLATE_REST - PAD_PLATE_HALF - PAD_SPRING_BOTTOM)


def jump_pad():
    b = Builder()
    base = [("base",) + upright(disc(0.9, 0.0, 0.16, 32)), ("ring",) + upright(disc(0.8, 0.16, 0.2, 32)),
            ("base",) + upright(disc(0.6, 0.16, 0.205, 32))]
    height = PAD_PLATE_REST - PAD_PLATE_HALF - PAD_SPRING_BOTTOM
    spring = []
    for k in range(4):
        y0 = height * (k + 0.25) / 4
        spring.append(("spring",) + upright(disc(0.45 - 0.03 * (k % 2), y0, y0 + height * 0.5 / 4, 20)))
    spring.append(("base",) + upright(disc(0.2, 0.0, height, 12)))
    plate = [("plate",) + upright(disc(0.78, -PAD_PLATE_HALF, PAD_PLATE_HALF, 32)),
             # An arrow pointing along the pad's +Z (upright() turns the outline's -y onto +z): its head
             # and its stem, raised a little off the plate.
             ("mark",) + upright(prism([(-0.26, 0.0), (0.0, -0.26), (0.26, 0.0)], PAD_PLATE_HALF - 0.01,
                                       PAD_PLATE_HALF + 0.012, (0.0, -0.09))),
             ("mark",) + upright(prism([(-0.08, 0.26), (0.08, 0.26), (0.08, -0.01), (-0.08, -0.01)],
                                       PAD_PLATE_HALF - 0.01, PAD_PLATE_HALF + 0.012, (0.0, 0.12)))]
    g = b.gltf
    textured(b, "JumpPad", "JumpPad.png")
    g["meshes"] = [{"name": name, "primitives": [palette_primitive(b, JUMP_PALETTE, pieces)]}
                   for name, pieces in (("Base", base), ("Spring", spring), ("Plate", plate))]
    g["nodes"] = [{"name": "JumpPad", "children": [1, 2, 3]}, {"name": "Base", "mesh": 0},
                  {"name": "Spring", "mesh": 1, "translation": [0, PAD_SPRING_BOTTOM, 0]},
                  {"name": "Plate", "mesh": 2, "translation": [0, PAD_PLATE_REST, 0]}]
    g["scenes"] = [{"nodes": [0]}]
    g["scene"] = 0
    # The plate's heights over the clip: pressed, sprung past its rest, a smaller bounce, settled.
    jump_keys = [(0.0, PAD_PLATE_REST), (0.06, 0.29), (0.14, 0.72), (0.24, 0.36), (0.32, 0.46), (0.4, PAD_PLATE_REST)]
    g["animations"] = [pad_clip(b, "Rest", [(0.0, PAD_PLATE_REST), (0.5, PAD_PLATE_REST)]), pad_clip(b, "Jump", jump_keys)]
    return b


def pad_clip(b, name, keys):
    times = b.floats([(t,) for t, _ in keys], "SCALAR", minmax=True)
    plate = b.floats([(0, y, 0) for _, y in keys], "VEC3")
    spring = b.floats([(1, pad_keys(y), 1) for _, y in keys], "VEC3")
    return {"name": name, "samplers": [{"input": times, "output": plate}, {"input": times, "output": spring}],
            "channels": [{"sampler": 0, "target": {"node": 3, "path": "translation"}},
                         {"sampler": 1, "target": {"node": 2, "path": "scale"}}]}


PLATFORM_PALETTE = {"top": (168, 172, 180), "side": (96, 100, 112), "hazard": (250, 190, 30),
                    "under": (60, 62, 70)}
PLATFORM_SIZE = (3.0, 0.4, 3.0)


def platform():
    b = Builder()
    w, h, d = PLATFORM_SIZE
    pieces = (boxes("side", ((0, -0.02, 0), (w, h - 0.04, d))) + boxes("top", ((0, h / 2 - 0.02, 0), (w - 0.2, 0.04, d - 0.2)))
              + boxes("hazard", ((0, h / 2 - 0.03, (d - 0.1) / 2), (w, 0.06, 0.1)),
                      ((0, h / 2 - 0.03, -(d - 0.1) / 2), (w, 0.06, 0.1)),
                      (((w - 0.1) / 2, h / 2 - 0.03, 0), (0.1, 0.06, d - 0.2)),
                      ((-(w - 0.1) / 2, h / 2 - 0.03, 0), (0.1, 0.06, d - 0.2)))
              + boxes("under", ((0, -h / 2 + 0.01, 0), (w - 0.3, 0.02, d - 0.3))))
    g = b.gltf
    textured(b, "Platform", "Platform.png")
    g["meshes"] = [{"name": "Platform", "primitives": [palette_primitive(b, PLATFORM_PALETTE, pieces)]}]
    g["nodes"] = [{"name": "Platform", "mesh": 0}]
    g["scenes"] = [{"nodes": [0]}]
    g["scene"] = 0
    return b


def boost_arrows(x, y):
    """Three chevrons pointing to the top row, white with a soft edge, on a faint lane (64 x 128)."""
    u, v = (x + 0.5) / 64 - 0.5, 1.0 - (y + 0.5) / 128  # v = 0 at the bottom row
    alpha = 0.18 if abs(u) < 0.46 else 0.0
    for k in range(3):
        tip = 0.3 + 0.3 * k
        # A chevron: the band between two V shapes, 0.1 thick along v.
        along = tip - abs(u) * 0.7 - v
        if 0.0 <= along <= 0.11 and abs(u) < 0.42:
            edge = min(along, 0.11 - along, 0.42 - abs(u)) * 128
            alpha = max(alpha, min(1.0, 0.35 + edge / 3))
    return (255, 255, 255, int(255 * alpha))


def puff(x, y):
    d = math.hypot(x - 15.5, y - 15.5) / 16
    a = max(0.0, 1 - d) ** 1.6
    return (255, 255, 255, int(255 * a))


def scorch_mark(x, y):
    dx, dy = x - 31.5, y - 31.5
    d = math.hypot(dx, dy) / 32
    # A ragged rim: the radius wobbles with the angle.
    angle = math.atan2(dy, dx)
    rim = 0.78 + 0.1 * math.sin(5 * angle) + 0.06 * math.sin(11 * angle + 1.3)
    a = 0.0 if d >= rim else min(1.0, (rim - d) / 0.25)
    shade = int(12 + 18 * min(1.0, d / rim))
    return (shade, shade - 4 if shade > 4 else 0, shade - 6 if shade > 6 else 0, int(235 * a))


def png(width, height, pixel):
    """An RGBA PNG of pixel(x, y) -> (r, g, b, a), rows from the top."""
    raw = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def planks(x, y):
    edge = y % 4 == 0 or (x + 5 * (y // 4)) % 8 == 0
    shade = 0.6 if edge else 1.0 - 0.05 * ((x * 7 + y * 3) % 4)
    return (int(170 * shade), int(120 * shade), int(70 * shade), 255)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)
    print("wrote", path)


def main(argv):
    if len(argv) == 2 and argv[0] == "--seeds":
        out = argv[1]
        col, box_model = column(), crate()
        write(os.path.join(out, "column.glb"), col.glb())
        write(os.path.join(out, "crate.glb"), box_model.glb())
        write(os.path.join(out, "column.gltf"), col.gltf_text())
        write(os.path.join(out, "crate.gltf"), box_model.gltf_text())
        return 0
    if len(argv) > 1 or (argv and argv[0].startswith("-")):
        print(__doc__, file=sys.stderr)
        return 2
    assets = argv[0] if argv else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    models = os.path.join(os.path.normpath(assets), "models")
    write(os.path.join(models, "Column.glb"), column().glb())
    write(os.path.join(models, "Crate.glb"), crate().glb())
    write(os.path.join(models, "Crate.png"), png(16, 16, planks))
    write(os.path.join(models, "Grass.glb"), grass().glb())
    write(os.path.join(models, "Bomb.glb"), bomb().glb())
    for name, make, palette in (("Gun", gun, GUN_PALETTE), ("Coin", coin, COIN_PALETTE),
                                ("JumpPad", jump_pad, JUMP_PALETTE), ("Platform", platform, PLATFORM_PALETTE)):
        write(os.path.join(models, name + ".glb"), make().glb())
        write(os.path.join(models, name + ".png"), png(16, 16, palette_picture(palette)))
    effects = os.path.join(os.path.normpath(assets), "textures", "Effects")
    write(os.path.join(effects, "Puff.png"), png(32, 32, puff))
    write(os.path.join(effects, "Scorch.png"), png(64, 64, scorch_mark))
    write(os.path.join(effects, "BoostArrows.png"), png(64, 128, boost_arrows))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
