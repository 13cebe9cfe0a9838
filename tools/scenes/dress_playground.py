#!/usr/bin/env python3
"""Gives the playground's physical objects something to look at.

Every object with a BoxShape gets a child "Look" scaled to the box's size that draws the built-in cube;
the sphere's rolling ball draws the built-in sphere. Running it again replaces the looks it made before,
so the scene's physics stay the one source of its shapes. Usage: tools/scenes/dress_playground.py
"""
import json
import pathlib

SCENE = pathlib.Path(__file__).resolve().parents[2] / "assets" / "scenes" / "Playground.json"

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


def renderer(mesh, material):
    return {"type": "MeshRenderer", "fields": {"mesh": mesh, "material": {"asset": material}}}


def dress(obj, group):
    children = [c for c in obj.get("children", []) if c.get("name") != "Look"]
    for c in children:
        dress(c, group)
    box = next((c for c in obj.get("components", []) if c["type"] == "BoxShape"), None)
    if box is not None:
        size = box.get("fields", {}).get("size", [1, 1, 1])
        look = {"name": "Look", "scale": size, "components": [renderer("Cube", MATERIALS.get(group, "CrateMaterial"))]}
        centre = box.get("fields", {}).get("center")
        if centre:
            look["position"] = centre
        children.append(look)
    if obj.get("name") == "Ball" and group == "Sphere":
        obj["components"] = [c for c in obj.get("components", []) if c["type"] != "MeshRenderer"]
        obj["components"].append(renderer("Sphere", "AgentMaterial"))
    if children:
        obj["children"] = children
    elif "children" in obj:
        del obj["children"]


def main():
    scene = json.loads(SCENE.read_text())
    for root in scene["objects"]:
        dress(root, root.get("name"))
    SCENE.write_text(json.dumps(scene, indent=2) + "\n")


if __name__ == "__main__":
    main()
