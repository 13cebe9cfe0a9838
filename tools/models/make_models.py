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
    effects = os.path.join(os.path.normpath(assets), "textures", "Effects")
    write(os.path.join(effects, "Puff.png"), png(32, 32, puff))
    write(os.path.join(effects, "Scorch.png"), png(64, 64, scorch_mark))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
