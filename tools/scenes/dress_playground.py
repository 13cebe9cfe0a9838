#!/usr/bin/env python3
"""Writes the playground, assets/scenes/Playground.json: a level to try the agent and every surface in.

    tools/scenes/dress_playground.py [ASSETS]     writes ASSETS/scenes/Playground.json (default: assets/)

The scene's physical objects are laid out below; every object with a BoxShape then gets a child "Look"
scaled to the box's size that draws the built-in cube, so the physics stay the one source of the shapes.
The agent (the Agent template) stands at the origin facing +Z; a follow camera tracks its CameraTarget.
Ahead of it lie breakable crates and barrels, behind it a stack of loose boxes that explosions push, to
the sides two slopes (20° and 35°), stairs, a crevice, a sliding platform and a hanging chain. The ground
is 80 m square; past its edge the agent falls to its kill height. The output is the same on every run.
"""
import json
import os
import sys

# Material by the top-level group an object belongs to.
MATERIALS = {
    "Ground": "GroundMaterial",
    "Slopes": "RockMaterial",
    "Stairs": "RockMaterial",
    "Crevice": "RockMaterial",
    "Platform": "TrunkMaterial",
    "Loose Boxes": "CrateMaterial",
    "Chain": "EnemyMaterial",
}


def comp(kind, **fields):
    return {"type": kind, "fields": fields} if fields else {"type": kind}


def box_object(name, layer, position, size, rotation=None, extra=(), tag=None):
    o = {"name": name, "layer": layer, "position": position}
    if tag:
        o["tag"] = tag
    if rotation:
        o["rotation"] = rotation
    o["components"] = [comp("BoxShape", size=size)] + list(extra)
    return o


def group(name, children, position=None):
    o = {"name": name}
    if position:
        o["position"] = position
    o["children"] = children
    return o


def layout():
    stairs = [box_object("Step %d" % k, "Stairs", [0, round(0.075 * k, 3), round(0.5 * k - 0.25, 3)],
                         [4, round(0.15 * k, 2), 0.5]) for k in range(1, 9)]
    boxes = [(-3, 0.5), (-1.5, 0.5), (0, 0.5), (1.5, 0.5), (3, 0.5), (-0.75, 1.5), (0.75, 1.5)]
    loose = [box_object("Box %d" % (k + 1), "Prop", [x, y, -8], [1, 1, 1], tag="Prop",
                        extra=[comp("RigidBody", mass=1, interpolate=True),
                               comp("ExplosiveComponent", forceFactor=1)])
             for k, (x, y) in enumerate(boxes)]
    links = []
    for k in range(1, 11):
        joint = {"anchor": [0, 0.2, 0], "swingLimit1": 45, "swingLimit2": 45, "twistLimit": 20}
        if k > 1:
            joint["connectedBody"] = {"object": "Chain/Link %d" % (k - 1)}
        links.append(box_object("Link %d" % k, "Prop", [0, round(-0.2 - 0.4 * (k - 1), 3), 0], [0.3, 0.4, 0.3],
                                extra=[comp("RigidBody", mass=0.5, interpolate=True),
                                       comp("ConeTwistJoint", **joint)]))
    props = [{"template": "BreakableCrate", "name": "Crate %d" % (k + 1), "position": p}
             for k, p in enumerate([[-2, 0, 13], [0, 0, 14], [2, 0, 13], [-1, 0, 11], [1.2, 0, 16]])]
    props += [{"template": "BreakableBarrel", "name": "Barrel %d" % (k + 1), "position": p}
              for k, p in enumerate([[-4, 0, 16], [4, 0, 15], [0, 0, 19]])]
    return [
        box_object("Ground", "Ground", [0, -0.5, 10], [80, 1, 80]),
        group("Slopes", [box_object("Slope 20", "Ground", [-16, 1.817, 14], [6, 0.5, 12], [-20, 0, 0]),
                         box_object("Slope 35", "Ground", [-8, 3.237, 14], [6, 0.5, 12], [-35, 0, 0])]),
        group("Stairs", stairs, [8, 0, 8]),
        group("Crevice", [box_object("Wall Left", "Ground", [-1.423, 1.765, 0], [0.4, 5, 12], [0, 0, 30]),
                          box_object("Wall Right", "Ground", [1.423, 1.765, 0], [0.4, 5, 12], [0, 0, -30])],
              [16, 0, 14]),
        box_object("Platform", "Ground", [-4, 0.1, 30], [4, 0.2, 4],
                   extra=[comp("RigidBody", mass=10, kinematic=True),
                          comp("MovingPlatform", offset=[8, 0, 0], period=6)]),
        group("Loose Boxes", loose),
        group("Chain", links, [-6, 5, -14]),
        group("Breakables", props),
        {"template": "Agent", "name": "Agent", "position": [0, 0, 0]},
        {"name": "Follow Camera", "tag": "MainCamera", "position": [0, 7.2, -8], "rotation": [32, 0, 0],
         "components": [
             comp("Camera", fieldOfView=55, nearPlane=0.3, farPlane=200, clearColor=[0.55, 0.75, 0.92, 1], depth=1),
             comp("FollowCamera", target={"object": "Agent/CameraTarget"}, offset=[0, 5.5, -7.5],
                  lookAtOffset=[0, 0.6, 2], positionDamping=0.25, rotationDamping=0.12, lookAhead=0.15,
                  followYaw=False)]},
    ]


def renderer(mesh, material):
    return {"type": "MeshRenderer", "fields": {"mesh": mesh, "material": {"asset": material}}}


def dress(obj, group_name):
    children = [c for c in obj.get("children", []) if c.get("name") != "Look"]
    for c in children:
        dress(c, group_name)
    box = next((c for c in obj.get("components", []) if c["type"] == "BoxShape"), None)
    if box is not None:
        size = box.get("fields", {}).get("size", [1, 1, 1])
        look = {"name": "Look", "scale": size,
                "components": [renderer("Cube", MATERIALS.get(group_name, "CrateMaterial"))]}
        centre = box.get("fields", {}).get("center")
        if centre:
            look["position"] = centre
        children.append(look)
    if children:
        obj["children"] = children
    elif "children" in obj:
        del obj["children"]


def main(argv):
    if len(argv) > 1 or (argv and argv[0].startswith("-")):
        print(__doc__, file=sys.stderr)
        return 2
    assets = argv[0] if argv else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
    scene = {"objects": layout()}
    for root in scene["objects"]:
        if "template" not in root:
            dress(root, root.get("name"))
    path = os.path.join(os.path.normpath(assets), "scenes", "Playground.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "w") as f:
        f.write(json.dumps(scene, indent=2) + "\n")
    os.replace(path + ".tmp", path)
    print("wrote", path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
