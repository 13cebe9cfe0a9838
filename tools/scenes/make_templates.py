#!/usr/bin/env python3
"""Writes the object templates of the levels: the agent, its bomb, the explosion, the scorch mark, the
breakable props, the enemies with their guns and bullets, and the level props (coins, jump pads, boost
zones, sliding platforms, tutorial zones, the level canvas).

    tools/scenes/make_templates.py [ASSETS]      writes ASSETS/templates/ (default: assets/templates/)

Agent.json carries the hero (Hero.glb) with its skeleton as scene objects: the bone objects take the
model's rest pose (mirrored into the game's left-handed frame, as the model reader mirrors the mesh), and
the ragdoll's bodies, colliders and joints sit on them. Where the bomb appears and where it is let go
come from the Throw clip's pose of the right hand (forward kinematics of the same clip the animator plays),
so the bomb leaves the hand at the moment the arm swings through. The enemies are built the same way on
the gunman (Gunman.glb, the hero's skeleton), their rifle held in the right hand. The output is the same on
every run.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "models"))
import make_humanoid as hero  # noqa: E402

# ---- tuning ----
THROW_DELAY = 0.15        # s from the finger's release to the bomb's appearance
BOMB_MOVE = 0.15          # s the bomb travels with the hand before it is let go
SPAWN_DELAY = 0.6         # s between throws
THROW_FORCE = [0, 150, 900]  # m/s² for one 0.02 s step: 3 m/s up, 18 m/s forward
BOMB_RADIUS = 0.16
# Radians the heading turns per screen unit dragged in a second's frames (the width spans 2 units): a drag
# across the whole width turns the agent 2 x 80 / 60 = 2.7 rad (150 degrees) at 60 frames a second.
AGENT_SENSITIVITY = 80
RAGDOLL_LAYER = "Ragdoll"
# The hero balances on top of the ball: the view stands on the sphere's contact point with the ground, so
# the rig (and all that goes with the body) is lifted by the ball's diameter.
RIG_HEIGHT = 1.0


def comp(kind, **fields):
    return {"type": kind, "fields": fields} if fields else {"type": kind}


def obj(name, components=(), children=(), position=None, rotation=None, scale=None, layer=None, tag=None,
        active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = [round(v, 4) for v in position]
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def game(v):
    """A point of the model (glTF frame) in the game's frame: X mirrored."""
    return (-v[0], v[1], v[2])


def ref(path):
    return {"object": path}


def asset(name):
    return {"asset": name}


# ---- the agent ----

# bone: (body mass kg, collider, joint) — colliders in the bone's local space; joints to the parent body.
def capsule_to(child, radius):
    """A capsule along the bone from its origin to its child joint (the bones hang almost straight)."""
    dx, dy, dz = (a - b for a, b in zip(game(hero.REST[child]), game(hero.REST[PARENT_OF[child]])))
    length = abs(dy)
    return comp("CapsuleShape", radius=radius, height=round(length + 2 * radius * 0.6, 3), direction="Y",
                center=[round(dx / 2, 4), round(dy / 2, 4), round(dz / 2, 4)])


PARENT_OF = {name: parent for name, parent, _ in hero.JOINTS}
HAND_END = {"LowerArm.L": "Hand.L", "LowerArm.R": "Hand.R", "UpperArm.L": "LowerArm.L",
            "UpperArm.R": "LowerArm.R", "UpperLeg.L": "LowerLeg.L", "UpperLeg.R": "LowerLeg.R",
            "LowerLeg.L": "Foot.L", "LowerLeg.R": "Foot.R"}


def ragdoll_parts():
    """What each bone carries when it is a ragdoll body: rigid body, collider and joint to its parent body."""
    parts = {
        "Hips": (3.0, comp("BoxShape", size=[0.3, 0.2, 0.2], center=[0, -0.03, 0]), None),
        "Spine": (3.0, comp("BoxShape", size=[0.34, 0.4, 0.2], center=[0, 0.19, 0]),
                  comp("ConeTwistJoint", connectedBody=ref("View/Rig/Hips"), swingLimit1=25, swingLimit2=20,
                       twistLimit=15)),
        "Head": (1.2, comp("SphereShape", radius=0.13, center=[0, 0.11, 0]),
                 comp("ConeTwistJoint", connectedBody=ref("View/Rig/Hips/Spine"), anchor=[0, -0.04, 0],
                      swingLimit1=35, swingLimit2=35, twistLimit=40)),
    }
    for side in ("L", "R"):
        parts["UpperArm." + side] = (1.0, capsule_to("LowerArm." + side, 0.055),
                                     comp("ConeTwistJoint", connectedBody=ref("View/Rig/Hips/Spine"),
                                          swingLimit1=80, swingLimit2=70, twistLimit=30))
        parts["LowerArm." + side] = (0.7, capsule_to("Hand." + side, 0.045),
                                     comp("HingeJoint", connectedBody=None, axis=[1, 0, 0], useLimits=True,
                                          minAngle=-140, maxAngle=0))
        parts["UpperLeg." + side] = (1.6, capsule_to("LowerLeg." + side, 0.075),
                                     comp("ConeTwistJoint", connectedBody=ref("View/Rig/Hips"), swingLimit1=70,
                                          swingLimit2=35, twistLimit=15))
        parts["LowerLeg." + side] = (1.1, capsule_to("Foot." + side, 0.06),
                                     comp("HingeJoint", connectedBody=None, axis=[1, 0, 0], useLimits=True,
                                          minAngle=0, maxAngle=140))
    return parts


def bone_paths():
    paths = {}
    for name, parent, _ in hero.JOINTS:
        paths[name] = name if parent is None else paths[parent] + "/" + name
    return paths


def nearest_body(name, parts):
    p = PARENT_OF[name]
    while p is not None and p not in parts:
        p = PARENT_OF[p]
    return p


def skeleton(extra_children, layer=RAGDOLL_LAYER):
    parts = ragdoll_parts()
    paths = bone_paths()

    def build(name):
        parent = PARENT_OF[name]
        rest = game(hero.REST[name])
        local = rest if parent is None else tuple(a - b for a, b in zip(rest, game(hero.REST[parent])))
        components = []
        if name in parts:
            mass, collider, joint = parts[name]
            components.append(comp("RigidBody", mass=mass, kinematic=True, interpolate=True, linearDamping=0.05,
                                   angularDamping=0.3))
            components.append(collider)
            if joint is not None:
                joint = json.loads(json.dumps(joint))
                if joint["fields"].get("connectedBody", 1) is None:
                    joint["fields"]["connectedBody"] = ref("View/Rig/" + paths[nearest_body(name, parts)])
                components.append(joint)
        children = [build(n) for n, p, _ in hero.JOINTS if p == name] + extra_children.get(name, [])
        return obj(name, components, children, position=local, layer=layer)

    return build("Hips"), parts


def hand_point(t, along=0.17):
    """Where a bomb held in the right hand is at time t of the Throw clip, in the character's space."""
    pose = hero.world_pose("Throw", t)
    pos, rot = pose["Hand.R"]
    grip = hero.rotate(rot, (0.0, -along, 0.03))
    return game(hero.add(pos, grip))


def health_bar():
    """A small world-space bar over the head, turned to the camera; hidden until the health changes."""
    def bar(name, colour):
        return obj(name, [comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
                               sizeDelta=[-8, -8]),
                          comp("UiImage", color=colour, type="Filled", fillMethod="Horizontal",
                               raycastTarget=False)])
    canvas = obj("Canvas", [comp("UiRect", sizeDelta=[180, 30], pivot=[0.5, 0.5]),
                            comp("Canvas", space="World"), comp("FaceCamera")],
                 [obj("Back", [comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5],
                                    sizeDelta=[0, 0]),
                               comp("UiImage", color="#1c2340c0", raycastTarget=False)]),
                  bar("Trail", "#ffffff"), bar("Fill", "#2ecc71")],
                 scale=[0.005, 0.005, 0.005])
    return obj("HealthBar", [comp("HealthBar", ValueProgress=ref("View/HealthBar/Canvas/Fill"),
                                  ValueProgressBg=ref("View/HealthBar/Canvas/Trail"),
                                  Canvas=ref("View/HealthBar/Canvas"))],
               [canvas], position=(0, RIG_HEIGHT + 2.05, 0))


def agent():
    windup = hand_point(THROW_DELAY + 0.03)
    release = hand_point(THROW_DELAY + 0.03 + BOMB_MOVE)
    carried = obj("CarriedBomb", [comp("MeshRenderer", mesh="Bomb.glb")], position=(0, -0.17, 0.03),
                  scale=[1, 1, 1])
    bones, _ = skeleton({"Hand.R": [carried]})
    view = obj("View", [
        comp("Animator", controller=asset("AgentAnimator"), clipSource="Hero.glb"),
        comp("RagdollController", pelvis=ref("View/Rig/Hips")),
        comp("IKControl", IKActive=False),
        comp("AudioSource"),
    ], [
        obj("Rig", children=[
            obj("Body", [comp("SkinnedMeshRenderer", mesh="Hero.glb", material=asset("HeroMaterial"),
                              root=ref("View/Rig"))]),
            bones,
        ], position=(0, RIG_HEIGHT, 0)),
        obj("BombSpawn", children=[obj("BombHead", position=windup), obj("BombMovePoint", position=release)],
            position=(0, RIG_HEIGHT, 0)),
        health_bar(),
    ])
    sphere = obj("Sphere", [
        comp("RigidBody", mass=1, interpolate=True, locks=["RotationX", "RotationY", "RotationZ"]),
        comp("SphereShape", radius=0.5, material=asset("Frictionless")),
        comp("MovingSphere", ball=ref("Sphere/Ball"), stairsMask=["Stairs"]),
    ], [
        obj("Ball", [comp("MeshRenderer", mesh="Sphere", material=asset("BallClassicMaterial"))]),
        obj("Trail", [comp("TrailRenderer", time=0.5, minVertexDistance=0.1, widthMultiplier=0.6,
                           widthCurve=[{"time": 0, "value": 1}, {"time": 1, "value": 0.1}],
                           colorGradient={"alphaKeys": [{"time": 0, "alpha": 0.8}, {"time": 1, "alpha": 0}]},
                           material=asset("TrailSmokeMaterial"))], position=(0, -0.3, 0)),
    ], position=(0, 0.5, 0), layer="Player", tag="Player")
    root = obj("Agent", [
        comp("AgentController", fullHealth=100, view=ref("View"), bombHead=ref("View/BombSpawn/BombHead"),
             head=ref("View/Rig/Hips/Spine/Chest/UpperArm.R/LowerArm.R/Hand.R/CarriedBomb"),
             throwForce=THROW_FORCE, bombSpawnParent=ref("View/BombSpawn"),
             bombMovePoint=ref("View/BombSpawn/BombMovePoint"), bombMoveDuration=BOMB_MOVE,
             bombPrefab="Bomb", spawnBombDelay=SPAWN_DELAY, throwDelay=THROW_DELAY, killHeight=-10,
             movement=ref("Sphere"), sensitivity=AGENT_SENSITIVITY, lookSpeed=12, cameraTarget=ref("CameraTarget"),
             cameraTargetOffset=[0, RIG_HEIGHT + 1.0, 0], jumpForce=0.5, sounds=ref("View"), throwSound=asset("ThrowSound"),
             hitSound=asset("HitSound"), deathSound=asset("DeathSound")),
        comp("AgentLook", inventory=asset("Inventory"), ball=ref("Sphere/Ball"), trail=ref("Sphere/Trail"),
             ballType=0, trailType=1),
    ], [sphere, view, obj("CameraTarget")])
    return {"object": root}


# ---- the bomb and what it leaves ----

def bomb():
    return {"object": obj("Bomb", [
        comp("RigidBody", mass=1, interpolate=True, angularDamping=0.2),
        comp("SphereShape", radius=BOMB_RADIUS),
        comp("Bomb", explosionRadius=5, explosionMask=["Player", "Enemy", "Prop", "Ragdoll"],
             explosionForce=900, minExplodeDelay=0.3, fxExplode="Explosion", fxDecal="Scorch",
             decalMask=["Ground", "Stairs"]),
    ], [obj("Look", [comp("MeshRenderer", mesh="Bomb.glb")])], layer="Bomb")}


def explosion():
    fire = comp("ParticleSystem", looping=False, duration=1, playOnEnable=True, rateOverTime=0,
                bursts=[{"time": 0, "count": 40}], shape="Sphere", radius=0.4, startSpeed=7, startLifetime=0.6,
                startSize=1.1, startColor=[1, 0.75, 0.3, 1], gravityModifier=-0.3, simulationSpace="World",
                maxParticles=60, randomSeed=0,
                colorOverLifetime={"colorKeys": [{"time": 0, "color": [1, 1, 0.8]}, {"time": 0.35, "color": [1, 0.45, 0.1]},
                                                 {"time": 1, "color": [0.25, 0.2, 0.2]}],
                                   "alphaKeys": [{"time": 0, "alpha": 1}, {"time": 0.6, "alpha": 0.8},
                                                 {"time": 1, "alpha": 0}]},
                sizeOverLifetime=[{"time": 0, "value": 0.5}, {"time": 0.3, "value": 1.1}, {"time": 1, "value": 1.5}],
                material=asset("ExplosionMaterial"))
    smoke = comp("ParticleSystem", looping=False, duration=1, playOnEnable=True, rateOverTime=0,
                 bursts=[{"time": 0.05, "count": 24}], shape="Sphere", radius=0.8, startSpeed=2.5,
                 startLifetime=1.8, startSize=1.6, startColor=[0.35, 0.33, 0.32, 0.8], gravityModifier=-0.08,
                 simulationSpace="World", maxParticles=30, randomSeed=0,
                 colorOverLifetime={"alphaKeys": [{"time": 0, "alpha": 0.9}, {"time": 1, "alpha": 0}]},
                 sizeOverLifetime=[{"time": 0, "value": 0.6}, {"time": 1, "value": 1.8}],
                 material=asset("SmokeMaterial"))
    return {"object": obj("Explosion", [
        fire, comp("AudioSource", clip=asset("ExplosionSound")), comp("PlaySoundOnStart"),
        comp("DestroyAfter", seconds=3),
    ], [obj("Smoke", [smoke])])}


def scorch():
    # The decal's up axis is turned onto the ground's normal; the built-in plane is 10 m across.
    return {"object": obj("Scorch", [comp("DestroyAfter", seconds=20)],
                          [obj("Look", [comp("MeshRenderer", mesh="Plane", material=asset("ScorchMaterial"),
                                             castShadows=False)], scale=[0.34, 1, 0.34], position=(0, 0.01, 0))])}


# ---- breakable props ----

def fractures(pieces, material):
    """Pieces: (name, centre, size) of each broken part; each its own body with a box and a look."""
    return obj("Fractures", children=[
        obj(name, [comp("RigidBody", mass=round(0.15 + size[0] * size[1] * size[2] * 2, 3), interpolate=True),
                   comp("BoxShape", size=list(size))],
            [obj("Look", [comp("MeshRenderer", mesh="Cube", material=asset(material))], scale=list(size))],
            position=centre, layer="Prop")
        for name, centre, size in pieces], active=False)


def breakable_crate():
    # The 1 m crate splits into its four walls, its lid, its floor and two loose planks.
    pieces = [
        ("Wall Front", (0, 0.45, 0.45), (0.95, 0.9, 0.1)),
        ("Wall Back", (0, 0.45, -0.45), (0.95, 0.9, 0.1)),
        ("Wall Left", (-0.45, 0.45, 0), (0.1, 0.9, 0.8)),
        ("Wall Right", (0.45, 0.45, 0), (0.1, 0.9, 0.8)),
        ("Lid", (0, 0.95, 0), (1.0, 0.1, 1.0)),
        ("Floor", (0, 0.05, 0), (0.8, 0.1, 0.8)),
        ("Plank 1", (0.15, 0.5, 0.1), (0.7, 0.08, 0.15)),
        ("Plank 2", (-0.15, 0.3, -0.1), (0.7, 0.08, 0.15)),
    ]
    return {"object": obj("BreakableCrate", [
        comp("BoxShape", size=[1, 1, 1], center=[0, 0.5, 0], trigger=True),
        comp("DestructibleOnExplode", forceFactor=1, view=ref("View"), fractures=ref("Fractures")),
    ], [
        obj("View", [comp("MeshRenderer", mesh="Crate.glb")]),
        fractures(pieces, "CrateMaterial"),
    ], layer="Prop", tag="Prop")}


def breakable_barrel():
    # A barrel of staves: six upright staves around, two rings, a lid; the intact one is the cylinder.
    import math
    pieces = []
    for k in range(6):
        a = math.radians(60 * k)
        pieces.append(("Stave %d" % (k + 1), (round(0.33 * math.sin(a), 3), 0.55, round(0.33 * math.cos(a), 3)),
                       (0.3, 1.05, 0.08)))
    pieces.append(("Lid", (0, 1.1, 0), (0.6, 0.08, 0.6)))
    pieces.append(("Bottom", (0, 0.04, 0), (0.6, 0.08, 0.6)))
    return {"object": obj("BreakableBarrel", [
        comp("BoxShape", size=[0.8, 1.15, 0.8], center=[0, 0.575, 0], trigger=True),
        comp("DestructibleOnExplode", forceFactor=1.2, view=ref("View"), fractures=ref("Fractures")),
    ], [
        obj("View", [comp("MeshRenderer", mesh="Cylinder", material=asset("BarrelMaterial"))],
            position=(0, 0.575, 0), scale=[0.75, 0.575, 0.75]),
        fractures(pieces, "BarrelMaterial"),
    ], layer="Prop", tag="Prop")}


# ---- enemies ----

# Where the rifle sits in the right hand (the hand bone's space, game frame): its grip in the glove, turned
# so that the barrel runs along the hand's -Y (down the arm) and the gun's top faces the hand's +Z; with the
# arm raised forward (the Aim clip) the barrel then points ahead.
GUN_IN_HAND = (0.0, -0.08, 0.02)
GUN_TURN = [90, 0, 0]
# The left hand's hold under the handguard: the hand's -Y along the barrel, palm up.
LEFT_GRIP_TURN = [-90, 0, 0]
GUN_MUZZLE = (0.0, 0.08, 0.62)      # the barrel's end in the gun's space (tools/models/make_models.py)
GUN_LEFT_GRIP = (0.0, -0.05, 0.0)  # under the right hand on the pistol grip
HAND_GUN_PATH = "View/Rig/Hips/Spine/Chest/UpperArm.R/LowerArm.R/Hand.R/Gun"

# An explosion calls the enemy once for every one of its eleven ragdoll colliders in reach, and each call
# pushes the pelvis: at 1 a bomb at its feet throws the body some 5 m up and out of the picture; at 0.35
# it is knocked over backwards and tumbles a few metres.
FORCE_FACTOR = 0.35

ENEMY = {
    "name": "Enemy", "material": "GunmanMaterial", "scale": None, "deadColor": [0.32, 0.32, 0.34, 1],
    "attackDistance": 14, "shootChance": 0.08,
    "gun": {"bulletPrefab": "Bullet", "spreadRadius": 0.6, "reloadTime": 1.5, "magazineSize": 3, "fireRate": 0.25,
            "bulletSpeed": 18},
}
BOSS = {
    "name": "EnemyBoss", "material": "GunmanBossMaterial", "scale": [1.4, 1.4, 1.4],
    "deadColor": [0.3, 0.25, 0.25, 1], "attackDistance": 18, "shootChance": 0.12,
    "gun": {"bulletPrefab": "BossBullet", "spreadRadius": 0.5, "reloadTime": 1.2, "magazineSize": 5,
            "fireRate": 0.18, "bulletSpeed": 20},
}


def enemy_gun(settings):
    return obj("Gun", [
        comp("Gun", barrelPoint=ref(HAND_GUN_PATH + "/Muzzle"), muzzleSplashFX="MuzzleFlash", **settings),
        comp("MeshRenderer", mesh="Gun.glb", material=asset("GunMaterial")),
    ], [obj("Muzzle", position=game(GUN_MUZZLE)), obj("LeftGrip", position=game(GUN_LEFT_GRIP), rotation=LEFT_GRIP_TURN)],
        position=GUN_IN_HAND, rotation=GUN_TURN, layer="Enemy")


def gunman(spec):
    """A gunman standing on its origin, facing +Z: its animator, IK (the left hand on the rifle, the head
    and chest turned to what it watches), ragdoll bodies on the Enemy layer and its rifle."""
    bones, _ = skeleton({"Hand.R": [enemy_gun(spec["gun"])]}, layer="Enemy")
    view = obj("View", [
        comp("Animator", controller=asset("EnemyAnimator"), clipSource="Gunman.glb"),
        # Each time the idle stance is entered it picks how far toward the aim pose the rifle is held.
        comp("RandomAnimatorParam", state="Idle", paramName="Random", min=0.55, max=0.95),
        comp("IKControl", IKActive=True, LookAtWeight=0.8, HandsWeight=1,
             leftHandTarget=ref(HAND_GUN_PATH + "/LeftGrip")),
        comp("RagdollController", pelvis=ref("View/Rig/Hips")),
    ], [
        obj("Rig", children=[
            obj("Body", [comp("SkinnedMeshRenderer", mesh="Gunman.glb", material=asset(spec["material"]),
                              root=ref("View/Rig"))], layer="Enemy"),
            bones,
        ], layer="Enemy"),
    ], layer="Enemy")
    root = obj(spec["name"], [
        comp("EnemyController", deadColor=spec["deadColor"], renderer=ref("View/Rig/Body"),
             attackDistance=spec["attackDistance"], shootChance=spec["shootChance"], forceFactor=FORCE_FACTOR,
             view=ref("View"), gunView=ref(HAND_GUN_PATH), gunShootPoint=ref(HAND_GUN_PATH + "/Muzzle")),
    ], [view], layer="Enemy", scale=spec["scale"])
    return {"object": root}


def bullet(name="Bullet", damage=8, radius=0.12, material="BulletMaterial"):
    """A small bright slug flying along its forward axis; no gravity (the bullet drives its own velocity)."""
    return {"object": obj(name, [
        comp("RigidBody", mass=0.05, useGravity=False, interpolate=True),
        comp("SphereShape", radius=radius),
        comp("Bullet", damage=damage, Lifetime=2),
    ], [
        obj("Look", [comp("MeshRenderer", mesh="Sphere", material=asset(material), castShadows=False)],
            scale=[round(radius * 1.4, 3), round(radius * 1.4, 3), round(radius * 3.2, 3)]),
        obj("Trail", [comp("TrailRenderer", time=0.12, minVertexDistance=0.05, widthMultiplier=radius * 1.6,
                           widthCurve=[{"time": 0, "value": 1}, {"time": 1, "value": 0}],
                           colorGradient={"alphaKeys": [{"time": 0, "alpha": 0.9}, {"time": 1, "alpha": 0}]},
                           material=asset("BulletTrailMaterial"))]),
    ], layer="Bullet")}


def muzzle_flash():
    # The gun clones it as its child at scale 2, so the sizes here are half the drawn ones.
    flash = comp("ParticleSystem", looping=False, duration=0.1, playOnEnable=True, rateOverTime=0,
                 bursts=[{"time": 0, "count": 10}], shape="Cone", radius=0.02, angle=18, startSpeed=1.6,
                 startLifetime=0.1, startSize=0.12, startColor=[1, 0.95, 0.7, 1], simulationSpace="Local",
                 maxParticles=12, randomSeed=0,
                 colorOverLifetime={"colorKeys": [{"time": 0, "color": [1, 1, 0.85]}, {"time": 1, "color": [1, 0.5, 0.1]}],
                                    "alphaKeys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0}]},
                 sizeOverLifetime=[{"time": 0, "value": 1.2}, {"time": 1, "value": 0.4}],
                 material=asset("MuzzleMaterial"))
    return {"object": obj("MuzzleFlash", [
        flash, comp("AudioSource", clip=asset("ShotSound")), comp("PlaySoundOnStart"), comp("DestroyAfter", seconds=0.5),
    ])}


# ---- level props ----

def play_on_enter(path=""):
    """The trigger's first touch plays the AudioSource of the object at `path` (the Trigger layer meets only
    the agent's sphere, so nothing else sets it off)."""
    return [{"object": path, "component": "AudioSource", "operation": "play"}]


def coin():
    # The coin floats where it is placed (levels put it 1 m over the ground, so the rolling sphere runs
    # through it). Its own sound is played by its trigger's first touch; the coin is destroyed 0.4 s later,
    # after the 0.25 s chime has ended. The trigger is small enough that the coin, hopping to 1.5 m over the
    # agent's feet, leaves the sphere for good instead of touching it again.
    return {"object": obj("Coin", [
        comp("SphereShape", radius=0.4, trigger=True),
        comp("Collectible", money=1, moveDuration=0.4),
        comp("AudioSource", clip=asset("CoinSound")),
        comp("TriggerEventBroadcaster", TriggerEnter=play_on_enter()),
    ], [
        obj("Look", [comp("MeshRenderer", mesh="Coin.glb", material=asset("CoinMaterial")),
                     comp("Rotate", Speed=[0, 180, 0]), comp("SinMove", axis=[0, 1, 0], distance=0.25, frequency=3)]),
    ], layer="Trigger")}


PAD_SPRING_BOTTOM = 0.2   # tools/models/make_models.py
PAD_PLATE_REST = 0.42


def jump_pad():
    # Entering the box sets the body's upward speed to 11 m/s at once: a launch about 6 m high.
    return {"object": obj("JumpPad", [
        comp("BoxShape", size=[2, 1.2, 2], center=[0, 0.6, 0], trigger=True),
        comp("Animator", controller=asset("JumpPadAnimator"), clipSource="JumpPad.glb"),
        comp("Jumppad"),
        comp("AccelerationZone", acceleration=0, speed=11),
        comp("AudioSource", clip=asset("JumpSound")),
        comp("TriggerEventBroadcaster", TriggerEnter=play_on_enter()),
    ], [
        obj("Base", [comp("MeshRenderer", mesh="JumpPad.glb/Base", material=asset("JumpPadMaterial"))]),
        obj("Spring", [comp("MeshRenderer", mesh="JumpPad.glb/Spring", material=asset("JumpPadMaterial"))],
            position=(0, PAD_SPRING_BOTTOM, 0)),
        obj("Plate", [comp("MeshRenderer", mesh="JumpPad.glb/Plate", material=asset("JumpPadMaterial"))],
            position=(0, PAD_PLATE_REST, 0)),
    ], layer="Trigger")}


BOOST_SIZE = (3.0, 6.0)   # width, length along the lane
BOOST_HEIGHT = 1.5


def boost_zone():
    # The zone pushes along its local up axis, so its box is tilted 90° about X onto the lane's +Z; the root
    # stays upright, so a level turns the lane with the instance's own rotation.
    width, length = BOOST_SIZE
    return {"object": obj("BoostZone", children=[
        obj("Zone", [comp("BoxShape", size=[width, length, BOOST_HEIGHT], trigger=True),
                     comp("AccelerationZone", acceleration=25, speed=16)],
            position=(0, BOOST_HEIGHT / 2, 0), rotation=[90, 0, 0], layer="Trigger"),
        # The built-in plane is 10 m square: scaled onto the zone, a centimetre over the ground.
        obj("Arrows", [comp("MeshRenderer", mesh="Plane", material=asset("BoostMaterial"), castShadows=False)],
            position=(0, 0.02, 0), scale=[width / 10, 1, length / 10]),
    ], layer="Trigger")}


PLATFORM_SIZE = [3, 0.4, 3]


def slider_platform():
    # The root is the anchor a level places; its slider sweeps 0..1 and back every physics step and hands
    # the smoothed value to its interpolator, which moves the slab's kinematic body between `from` and `to`
    # (the slab's centre in the anchor's space; its top is 0.2 m above). Levels override both on the root.
    return {"object": obj("SliderPlatform", [
        comp("AutomaticSlider", duration=3, autoReverse=True, smoothstep=True,
             onValueChanged=[{"object": "", "component": "PositionInterpolator", "operation": "Interpolate"}]),
        comp("PositionInterpolator", body=ref("Platform"), relativeTo=ref(""), **{"from": [0, 0, 0], "to": [0, 0, 6]}),
    ], [
        obj("Platform", [comp("RigidBody", mass=50, kinematic=True, interpolate=True),
                         comp("BoxShape", size=PLATFORM_SIZE),
                         comp("MeshRenderer", mesh="Platform.glb", material=asset("PlatformMaterial"))], layer="Ground"),
    ])}


def tutorial_zone():
    # A gate across a 6 m lane: the agent is held where it touches it until the finger is lifted.
    return {"object": obj("TutorialZone", [
        comp("BoxShape", size=[6, 3, 1.5], center=[0, 1.5, 0], trigger=True),
        comp("Tutorial"),
    ], layer="Trigger")}


# ---- the level's canvas ----

def ui_rect(size, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return comp("UiRect", anchorMin=list(anchor), anchorMax=list(anchor), pivot=list(pivot), sizeDelta=list(size))


def stretch():
    return comp("UiRect", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5], sizeDelta=[0, 0])


def level_ui():
    """A screen canvas under the boot scene's screens (sort order -1): the throw hint the tutorial shows,
    hidden until then, and the level's end jingles."""
    panel_border = [44, 44, 44, 44]  # tools/ui/make_sprites.py's SLICES["Panel"]
    hint = obj("Hint", [
        ui_rect([900, 300], anchor=(0.5, 0.64)),
        comp("UiImage", sprite="UI/Panel.png", color="#f3f5fbe6", type="Sliced", border=panel_border,
             raycastTarget=False),
    ], [
        obj("Picture", [ui_rect([220, 220]), comp("UiImage", sprite="UI/FingerLift.png", preserveAspect=True,
                                                   raycastTarget=False)], position=(-310, 0, 0)),
        obj("Caption", [ui_rect([580, 240]), comp("UiText", text="Lift your finger to throw!", fontSize=64,
                                                  color="#1c2340", alignment="Center", raycastTarget=False)],
            position=(110, 0, 0)),
    ], active=False)
    return {"object": obj("LevelUI", [
        stretch(), comp("Canvas", scale="WithScreen", referenceResolution=[1080, 1920], match=0.5, sortOrder=-1),
    ], [
        obj("Tutorial_UI", [stretch(), comp("Tutorial_UI", Panel=ref("Tutorial_UI/Hint"))], [hint]),
        obj("Sounds", [stretch(), comp("AudioSource"), comp("GameStateSound", victorySound=asset("VictorySound"),
                                                 defeatSound=asset("DefeatSound"))]),
    ])}


TEMPLATES = {
    "Agent": agent,
    "Bomb": bomb,
    "Explosion": explosion,
    "Scorch": scorch,
    "BreakableCrate": breakable_crate,
    "BreakableBarrel": breakable_barrel,
    "Enemy": lambda: gunman(ENEMY),
    "EnemyBoss": lambda: gunman(BOSS),
    "Bullet": bullet,
    "BossBullet": lambda: bullet("BossBullet", damage=12, radius=0.16, material="BossBulletMaterial"),
    "MuzzleFlash": muzzle_flash,
    "Coin": coin,
    "JumpPad": jump_pad,
    "BoostZone": boost_zone,
    "SliderPlatform": slider_platform,
    "TutorialZone": tutorial_zone,
    "LevelUI": level_ui,
}


def main(argv):
    if len(argv) > 1 or (argv and argv[0].startswith("-")):
        print(__doc__, file=sys.stderr)
        return 2
    assets = argv[0] if argv else os.path.join(HERE, "..", "..", "assets")
    folder = os.path.join(os.path.normpath(assets), "templates")
    os.makedirs(folder, exist_ok=True)
    for name, make in TEMPLATES.items():
        path = os.path.join(folder, name + ".json")
        with open(path + ".tmp", "w") as f:
            f.write(json.dumps(make(), indent=1) + "\n")
        os.replace(path + ".tmp", path)
        print("wrote", path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
