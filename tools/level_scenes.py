#!/usr/bin/env python3
"""Writes the street prefabs, the prop and route-point prefabs, the sixteen
missions (assets/scenes/Level1..16.json, authored in missions_late.py) and the
100-walker stress scene (Stress100.json).

The street runs along X. The sniper's perch is at its east end, looking along -X
down the street, so the aiming axis (screen right) is world +Z and depth is X.
Each mission is refused unless the scope can line up every point a target passes,
shows the target at least 100 px tall there (540 x 960) and nothing of the scenery
stands in front of it. `-v` prints each target's smallest height in the scope;
`--check` writes nothing and fails when a committed file differs from its output.

Run it again after changing anything here:  tools/level_scenes.py
"""
import json
import math
import os
import random
import sys

from scene_json import mesh, obj, r3, shadow, shape

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ASSETS = os.path.join(ROOT, "assets")

KERB = 0.16          # pavement height
ROAD_HALF = 4.0      # the road spans z in [-4, 4]
PAVE_OUT = 8.0       # pavements run to |z| = 8, where the facades stand

# The perch: the camera's rest pose and the scope's limits (CameraLevelSetup).
CAM_POS = (58.0, 8.5, 0.0)
CAM_PITCH = 12.0     # degrees down
CAM_YAW = 270.0      # looking along -X
SIGHT = 20.0         # Shooter.SightScaleFract in the start scene
HOR_LIMIT, VER_TOP, VER_BOTTOM = 8.0, 8.0, 3.0
TORSO = 1.25         # height of the chest above the feet



def box_collider(size=None, center=None):
    c = {"type": "BoxCollider"}
    if size is not None:
        c["size"] = r3(size)
    if center is not None:
        c["center"] = r3(center)
    return c



def ground_y(z):
    return KERB if abs(z) >= ROAD_HALF else 0.02


# --- the street ---------------------------------------------------------------------

def tree_prefab():
    h = 3.8
    return obj("Tree", children=[
        shape("Pit", "Box", "#4b3a2c", (0, 0.01, 0), (1.1, 0.02, 1.1)),
        shape("Trunk", "Cylinder", "#6b4a32", (0, h * 0.3, 0), (0.26, h * 0.3, 0.26),
              collider={"type": "CapsuleCollider"}),
        shape("Crown", "Sphere", "#4f9a4a", (0, h * 0.78, 0), (h * 0.6, h * 0.52, h * 0.6),
              collider={"type": "SphereCollider", "radius": 0.42}),
        shape("Crown2", "Sphere", "#62b257", (0.35, h * 0.98, 0.25), (h * 0.38, h * 0.34, h * 0.38)),
        shadow(h * 0.32),
    ])


def lamp_prefab():
    # The arm reaches over the road along the lamp's +Z.
    return obj("Lamp", children=[
        shape("Pole", "Cylinder", "#3f4652", (0, 2.5, 0), (0.13, 2.5, 0.13), collider={"type": "CapsuleCollider"}),
        shape("Arm", "Box", "#3f4652", (0, 4.95, 0.3), (0.09, 0.09, 0.6)),
        shape("Head", "Sphere", "#fff1c4", (0, 4.85, 0.6), (0.42, 0.26, 0.42)),
        shadow(0.25),
    ])


def bus_stop_prefab():
    return obj("BusStop", children=[
        shape("Roof", "Box", "#2b4f7a", (0, 2.5, 0), (3.2, 0.1, 1.4)),
        shape("Back", "Box", "#9fc6e0c0", (0, 1.35, -0.65), (3.0, 2.2, 0.05)),
        shape("PostL", "Box", "#3f4652", (-1.5, 1.25, 0.6), (0.08, 2.5, 0.08)),
        shape("PostR", "Box", "#3f4652", (1.5, 1.25, 0.6), (0.08, 2.5, 0.08)),
        shape("Bench", "Box", "#6b4a32", (0, 0.45, -0.35), (2.4, 0.08, 0.45)),
        shape("Sign", "Cylinder", "#e0a030", (1.9, 2.6, 0.6), (0.5, 0.03, 0.5), euler=(90, 0, 0)),
        shape("SignPole", "Cylinder", "#3f4652", (1.9, 1.2, 0.6), (0.06, 1.2, 0.06)),
    ])


def fountain_prefab():
    return obj("Fountain", children=[
        shape("Basin", "Cylinder", "#b9b2a6", (0, 0.3, 0), (2.6, 0.3, 2.6), collider=box_collider((0.75, 2, 0.75))),
        shape("Water", "Cylinder", "#5aa9d6", (0, 0.58, 0), (2.3, 0.02, 2.3)),
        shape("Column", "Cylinder", "#b9b2a6", (0, 1.0, 0), (0.3, 0.7, 0.3)),
        shape("Bowl", "Cylinder", "#b9b2a6", (0, 1.7, 0), (1.0, 0.08, 1.0)),
        shape("Spout", "Sphere", "#7cc3ea", (0, 1.95, 0), (0.3, 0.4, 0.3)),
    ])


def stall_prefab():
    return obj("Stall", children=[
        shape("Table", "Box", "#8a5a34", (0, 0.85, 0), (3.0, 0.1, 1.1)),
        shape("Front", "Box", "#7a4a28", (0, 0.45, 0.5), (3.0, 0.8, 0.06)),
        shape("Melons", "Box", "#3f8f3a", (-0.8, 1.05, 0), (0.9, 0.3, 0.8)),
        shape("Oranges", "Box", "#f08a1c", (0.8, 1.05, 0), (0.9, 0.3, 0.8)),
        shape("PoleL", "Box", "#d8d0c0", (-1.45, 1.3, -0.5), (0.06, 2.6, 0.06)),
        shape("PoleR", "Box", "#d8d0c0", (1.45, 1.3, -0.5), (0.06, 2.6, 0.06)),
        shape("Canopy", "Box", "#c8383e", (0, 2.55, -0.1), (3.2, 0.05, 1.4), euler=(-12, 0, 0)),
    ])


def taxi_rank_prefab():
    return obj("TaxiRank", children=[
        shape("Pole", "Cylinder", "#3f4652", (0, 1.3, 0), (0.08, 1.3, 0.08)),
        shape("Board", "Box", "#f2c14e", (0, 2.6, 0), (0.9, 0.4, 0.06)),
        shape("Text", "Box", "#1b1b1b", (0, 2.6, 0.035), (0.6, 0.12, 0.01)),
    ])


def hoist_prefab():
    """A builder's hoist: a post on the kerb line with an arm over the pavement (+Z)."""
    return obj("Hoist", children=[
        shape("Post", "Box", "#d0a020", (0, 2.6, 0), (0.18, 5.2, 0.18), collider=box_collider()),
        shape("Arm", "Box", "#d0a020", (0, 5.1, 0.75), (0.14, 0.14, 1.7)),
        shape("Rope", "Cylinder", "#3a3a3a", (0, 4.6, 1.5), (0.03, 0.45, 0.03)),
    ])


# --- props and actors' things ---------------------------------------------------------

def car_prefab():
    # The wheels are the car's direct children: the car turns them as it drives. The
    # shell hangs below "Body", which the car keeps level.
    paint = "#d6363b"
    shell = obj("Body", children=[
        shape("Shell", "Box", paint, (0, 0.68, 0), (1.9, 0.7, 4.2)),
        # Tinted glass all round, framed by dark pillars, so the cabin reads as windows.
        shape("Cabin", "Box", "#3a5166", (0, 1.28, -0.25), (1.62, 0.56, 2.2)),
        shape("Roof", "Box", paint, (0, 1.58, -0.25), (1.66, 0.06, 2.26)),
        shape("PillarFL", "Box", "#17191e", (-0.79, 1.28, 0.82), (0.07, 0.58, 0.1)),
        shape("PillarFR", "Box", "#17191e", (0.79, 1.28, 0.82), (0.07, 0.58, 0.1)),
        shape("PillarML", "Box", "#17191e", (-0.815, 1.28, -0.2), (0.03, 0.58, 0.09)),
        shape("PillarMR", "Box", "#17191e", (0.815, 1.28, -0.2), (0.03, 0.58, 0.09)),
        shape("PillarRL", "Box", "#17191e", (-0.79, 1.28, -1.32), (0.07, 0.58, 0.12)),
        shape("PillarRR", "Box", "#17191e", (0.79, 1.28, -1.32), (0.07, 0.58, 0.12)),
        shape("Bumper", "Box", "#2b2b30", (0, 0.45, 2.12), (1.9, 0.2, 0.1)),
        shape("RearBumper", "Box", "#2b2b30", (0, 0.45, -2.12), (1.9, 0.2, 0.1)),
        shape("Headlights", "Box", "#fff4c0", (0, 0.8, 2.11), (1.6, 0.16, 0.06)),
        shape("Grille", "Box", "#1c1e24", (0, 0.76, 2.13), (0.8, 0.2, 0.04)),
        shape("TailLights", "Box", "#d0202a", (0, 0.8, -2.11), (1.6, 0.14, 0.06)),
        shape("TailPanel", "Box", "#5a1014", (0, 0.8, -2.13), (0.7, 0.12, 0.03)),
        shape("PlateFront", "Box", "#f2f0e6", (0, 0.46, 2.18), (0.52, 0.12, 0.02)),
        shape("PlateRear", "Box", "#f2d64a", (0, 0.62, -2.15), (0.52, 0.12, 0.02)),
        shape("MirrorL", "Box", "#17191e", (-1.02, 1.08, 0.72), (0.16, 0.1, 0.07)),
        shape("MirrorR", "Box", "#17191e", (1.02, 1.08, 0.72), (0.16, 0.1, 0.07)),
        shape("ArchFL", "Box", "#15161a", (-0.951, 0.5, 1.35), (0.01, 0.42, 0.86)),
        shape("ArchFR", "Box", "#15161a", (0.951, 0.5, 1.35), (0.01, 0.42, 0.86)),
        shape("ArchRL", "Box", "#15161a", (-0.951, 0.5, -1.35), (0.01, 0.42, 0.86)),
        shape("ArchRR", "Box", "#15161a", (0.951, 0.5, -1.35), (0.01, 0.42, 0.86)),
        shadow(2.0, alpha="55"),
    ])
    kids = []
    for name, wx, wz in (("WheelFL", -0.92, 1.35), ("WheelFR", 0.92, 1.35), ("WheelRL", -0.92, -1.35),
                         ("WheelRR", 0.92, -1.35)):
        kids.append(obj(name, (wx, 0.36, wz), children=[
            shape("Tyre", "Cylinder", "#222226", (0, 0, 0), (0.72, 0.13, 0.72), euler=(0, 0, 90)),
            shape("Hub", "Box", "#b8bcc4", (0.08 if wx > 0 else -0.08, 0, 0), (0.04, 0.42, 0.1)),
            shape("Spoke", "Box", "#b8bcc4", (0.08 if wx > 0 else -0.08, 0, 0), (0.04, 0.1, 0.42)),
        ]))
    return obj("Car", components=[box_collider((1.9, 1.3, 4.2), (0, 0.95, 0))], children=[shell] + kids)


def rig_prop(name, parts, size, center, fdir="forward", reverse=False, mass=1.0):
    return obj(name, components=[
        {"type": "Rigidbody", "isKinematic": True, "mass": mass},
        box_collider(size, center),
        {"type": "RigBShooted", "fdir": fdir, "reverse": reverse},
    ], children=parts)


def crate_prefab():
    return rig_prop("Crate", [
        shape("Box", "Box", "#b07a3c", (0, 0.35, 0), (0.7, 0.7, 0.7)),
        shape("Band", "Box", "#6b4a28", (0, 0.35, 0), (0.72, 0.12, 0.72)),
    ], (0.7, 0.7, 0.7), (0, 0.35, 0))


def barrel_prefab():
    return rig_prop("Barrel", [
        shape("Drum", "Cylinder", "#2f6fb5", (0, 0.45, 0), (0.6, 0.45, 0.6)),
        shape("Rim", "Cylinder", "#1f4f85", (0, 0.88, 0), (0.62, 0.03, 0.62)),
    ], (0.6, 0.9, 0.6), (0, 0.45, 0), mass=2.0)


def hanging_sign_prefab():
    # Knocked off its hooks it jumps up and falls: pushed along its own up.
    return rig_prop("HangingSign", [
        shape("Board", "Box", "#f2d49b", (0, 0, 0), (2.6, 1.1, 0.1)),
        shape("Frame", "Box", "#5a3b2a", (0, 0.58, 0), (2.7, 0.08, 0.12)),
        shape("Lettering", "Box", "#c8383e", (0, 0, -0.06), (2.0, 0.4, 0.01)),
        shape("ChainL", "Box", "#3a3a3a", (-1.1, 0.9, 0), (0.03, 0.6, 0.03)),
        shape("ChainR", "Box", "#3a3a3a", (1.1, 0.9, 0), (0.03, 0.6, 0.03)),
    ], (2.6, 1.1, 0.12), (0, 0, 0), fdir="up")


def pallet_prefab():
    # Hangs from a rope; a shot through the rope drops it straight down.
    return rig_prop("Pallet", [
        shape("Boards", "Box", "#a07848", (0, 0.06, 0), (1.3, 0.12, 1.1)),
        shape("CrateA", "Box", "#b07a3c", (-0.33, 0.42, 0), (0.6, 0.6, 1.0)),
        shape("CrateB", "Box", "#9c6a32", (0.33, 0.42, 0), (0.6, 0.6, 1.0)),
        shape("CrateC", "Box", "#b58446", (0, 0.95, 0), (0.6, 0.45, 0.9)),
    ], (1.3, 1.2, 1.1), (0, 0.6, 0), fdir="up", reverse=True, mass=3.0)


def package_prefab():
    return obj("Package", children=[
        shape("Box", "Box", "#8a6a3a", (0, -0.12, 0.05), (0.32, 0.24, 0.22)),
        shape("Tape", "Box", "#e8e0c8", (0, -0.12, 0.05), (0.33, 0.05, 0.23)),
    ])


def umbrella_prefab():
    # Held in the hand: the shaft runs up the arm and the canopy opens above the head.
    return obj("Umbrella", children=[
        shape("Shaft", "Cylinder", "#3a3a3a", (0, 0.6, 0), (0.03, 0.6, 0.03)),
        shape("Canopy", "Sphere", "#ffd400", (-0.1, 1.22, 0), (1.25, 0.36, 1.25)),
        shape("Tip", "Cylinder", "#3a3a3a", (-0.1, 1.44, 0), (0.03, 0.06, 0.03)),
    ])


def route_prefabs():
    return {
        "route/Wait": obj("Wait", components=[{"type": "GuideBase"}]),
        "route/Lose": obj("Lose", components=[{"type": "GuideLose"}]),
        "route/Give": obj("Give", components=[{"type": "GuideGive"}]),
        "route/Shoot": obj("Shoot", components=[{"type": "GuideShoot"}]),
    }


# --- missions -------------------------------------------------------------------------

GUIDE_OF = {"wait": ("route/Wait", "GuideBase"), "lose": ("route/Lose", "GuideLose"),
            "give": ("route/Give", "GuideGive"), "shoot": ("route/Shoot", "GuideShoot")}


# The missions are laid out on a 47 m stretch of the first street drafts, pressed
# into 29 m in front of the perch so that the scope shows people big enough.
def X(x):
    return round(6 + (x + 2) * 0.62, 2)


def P(x, z, wait=1.0, move=None, kind="wait", y=None, raw=False, **fields):
    return {"x": x if raw else X(x), "z": z, "y": ground_y(z) if y is None else y, "wait": wait, "move": move, "kind": kind,
            "fields": fields}


def leg_times(points, speed):
    """Fill in each point's moveTime (to the next point) from a walking speed."""
    for i, p in enumerate(points):
        if p["move"] is None:
            n = points[(i + 1) % len(points)]
            d = math.dist((p["x"], p["z"]), (n["x"], n["z"]))
            p["move"] = round(max(d / speed, 0.0), 2)
    return points


def route(name, points):
    # The last point of a route without loop ends the walk before its event runs:
    # an escape point gets one more step beyond it, so that reaching it counts.
    if points and points[-1]["kind"] != "wait" and len(points) > 1:
        a, b = points[-2], points[-1]
        d = math.dist((a["x"], a["z"]), (b["x"], b["z"])) or 1.0
        extra = dict(b, x=round(b["x"] + (b["x"] - a["x"]) / d * 0.6, 2), z=round(b["z"] + (b["z"] - a["z"]) / d * 0.6, 2),
                     kind="wait", wait=30.0, move=1.0, fields={})
        points.append(extra)
    kids = []
    for i, p in enumerate(points):
        prefab, comp = GUIDE_OF[p["kind"]]
        fields = {"waitTime": p["wait"], "moveTime": p["move"]}
        fields.update(p["fields"])
        kids.append({"prefab": prefab, "name": "P%d" % i, "position": r3((p["x"], p["y"], p["z"])),
                     "set": {".": {comp: fields}}})
    return obj(name, children=kids)


class Mission:
    def __init__(self, number):
        self.number = number
        self.actors = []
        self.routes = []
        self.scenery = []
        self.targets = []
        self.by_order = False
        self.target_routes = {}
        self.props_in_play = {}  # props a mission's story shoots: name -> aim point
        # The perch and the look of the day; missions from 5 on set their own.
        self.cam_pos, self.cam_pitch = CAM_POS, CAM_PITCH
        self.limits = (HOR_LIMIT, VER_TOP, VER_BOTTOM)
        self.light = {"euler": (48, 62, 0), "color": "#fff2dc", "intensity": 1.05}
        self.render = {"skyColor": "#9cc8ec", "ambientColor": "#6b7891", "fog": True,
                       "fogColor": "#c9ddee", "fogStart": 45, "fogEnd": 190}
        self.street = "street/Avenue"
        self.min_px = 0          # smallest height of a target in the raised scope, pixels
        self.obstacles = []      # (name, x, z, radius, y0, y1): what may stand in a sightline

    def person(self, name, look, points, speed=1.3, loop=False, set_=None, extra=None, target=False,
               scare=True, scale=None, **fields):
        leg_times(points, speed)
        self.routes.append(route(name, points))
        comp = {"type": "PeopleAction", "ActionPoints": "Routes/" + name, "loop": loop,
                "TakeObjTransform": "./Hips/Body/ArmR/Hand"}
        if not scare:
            comp["ScareGun"] = False
        comp.update(fields)
        o = {"prefab": "people/" + look, "name": name, "components": [comp, {"type": "AudioSource",
                                                                             "playOnAwake": False}],
             "children": [shadow(0.38, y=0.01)] + (extra or [])}
        if set_:
            o["set"] = set_
        if scale:
            o["scale"] = scale
        self.actors.append(o)
        if target:
            self.targets.append(name)
            self.target_routes[name] = points
        return o

    def car(self, name, paint, points, speed=8.0, move_after_begin=True, loop=True):
        leg_times(points, speed)
        for p in points:
            p["y"] = 0.0
        self.routes.append(route(name, points))
        # Face the first leg from the start: a car turns only when it sets off.
        yaw = math.degrees(math.atan2(points[1]["x"] - points[0]["x"], points[1]["z"] - points[0]["z"])) % 360
        self.actors.append({"prefab": "props/Car", "name": name, "euler": [0, round(yaw, 1), 0],
                            "components": [{"type": "CarAction", "ActionPoints": "Routes/" + name, "loop": loop,
                                            "MoveAfterBegin": move_after_begin}],
                            "set": {"Body/Shell": {"MeshRenderer": {"color": paint}},
                                    "Body/Roof": {"MeshRenderer": {"color": paint}}}})

    def scene(self):
        hor, top, bottom = self.limits
        cam = obj("CameraStartTransform", self.cam_pos, euler=(self.cam_pitch, CAM_YAW, 0), components=[
            {"type": "CameraLevelSetup", "HorLimit": hor, "VerLimitTop": top, "VerLimitBottom": bottom}])
        living = obj("LivingObj", tag="LivingObj", components=[
            {"type": "TargetsGroup", "isByOrder": self.by_order,
             "targetList": ["LivingObj/" + t for t in self.targets]}], children=self.actors)
        return {"objects": [
            obj("Directional Light", euler=self.light["euler"], components=[
                {"type": "Light", "color": self.light["color"], "intensity": self.light["intensity"]}]),
            obj("RenderSettings", components=[dict({"type": "RenderSettings"}, **self.render)]),
            {"prefab": self.street, "name": "Street"},
            obj("Scenery", children=self.scenery),
            cam,
            obj("Routes", children=self.routes),
            living,
        ]}


# Looks, by overriding parts of a prefab look.
def paint(parts, color):
    return {p: {"MeshRenderer": {"color": color}} for p in parts}


TOP = ["Hips/Body/Torso", "Hips/Body/ArmL/Sleeve", "Hips/Body/ArmR/Sleeve"]
LEGS = ["Hips/LegL/Trouser", "Hips/LegR/Trouser"]


def red_cap_look():
    s = paint(TOP, "#3b3f48")
    s.update(paint(LEGS, "#2a3550"))
    s["Hips/Body/Head/Cap"] = {"object": {"active": True}}
    s["Hips/Body/Head/Cap/Crown"] = {"MeshRenderer": {"color": "#e01b24"}}
    s["Hips/Body/Head/Cap/Visor"] = {"MeshRenderer": {"color": "#a0141a"}}
    return s


def grey_suit_look():
    s = paint(TOP, "#8d929c")
    s.update(paint(LEGS, "#7d828c"))
    return s


def green_coat_look():
    s = paint(TOP, "#2f7a3a")
    s.update(paint(LEGS, "#3b3f48"))
    s["Hips/Body/Head/Hair"] = {"object": {"active": True}}
    return s


def courier_look():
    s = paint(TOP, "#6d7f99")
    s.update(paint(LEGS, "#3b3f48"))
    s["Hips/Body/Bag"] = {"object": {"active": True}, "MeshRenderer": {"color": "#2fa84f"}}
    s["Hips/Body/Head/Helmet"] = {"object": {"active": False}}
    return s


def white_hat_look():
    s = paint(TOP, "#1d1f26")
    s.update(paint(LEGS, "#1d1f26"))
    s["Hips/Body/Head/Hat"] = {"object": {"active": True}}
    s["Hips/Body/Head/Hat/Crown"] = {"MeshRenderer": {"color": "#f6f6f2"}}
    s["Hips/Body/Head/Hat/Brim"] = {"MeshRenderer": {"color": "#f6f6f2"}}
    return s


def hanging_sign(name, x, y, side):
    """A shop sign on a bracket, sticking out of the facade on `side` (+1 north,
    -1 south) and facing down the street; it hangs free, touching nothing."""
    face = side * PAVE_OUT
    z = face - side * 1.45
    arm = shape(name + "Bracket", "Box", "#2b2b30", (x, y + 1.25, face - side * 1.45), (0.08, 0.08, 2.9))
    return [arm, {"prefab": "props/HangingSign", "name": name, "position": r3((x, y, z)), "euler": [0, 90, 0]}]


def hint_hand():
    # A first-time player's pointer over the target: it turns to the camera and
    # wobbles (NewComerHand); the finger points down at the head. No collider.
    skin, cuff = "#f6c89a", "#ffffff"
    # Twice life size: the street is seen from fifty metres.
    return obj("HintHand", (0, 2.8, 0), scale=(2, 2, 2), components=[{"type": "NewComerHand"}], children=[
        shape("Palm", "Box", skin, (0, 0.2, 0), (0.34, 0.36, 0.14)),
        shape("Finger", "Box", skin, (-0.09, -0.13, 0), (0.1, 0.34, 0.1)),
        shape("Thumb", "Box", skin, (0.2, 0.14, 0), (0.09, 0.22, 0.09), euler=(0, 0, 30)),
        shape("Cuff", "Box", cuff, (0, 0.44, 0), (0.38, 0.12, 0.17)),
    ])


def stress100():
    m = Mission(0)
    rng = random.Random(5)
    looks = ["Tourist", "Businessman", "Woman", "Worker", "Person", "Guard"]
    for i in range(100):
        side = 1 if i % 2 else -1
        z = side * rng.uniform(4.6, 7.0) if i % 5 else rng.uniform(-3.5, 3.5)
        x0, x1 = rng.uniform(-20, 10), rng.uniform(30, 60)
        pts = [P(x0, z, wait=rng.uniform(0, 2)), P(x1, z + rng.uniform(-0.5, 0.5), wait=rng.uniform(0, 2))]
        if i % 2:
            pts.reverse()
        m.person("Walker%d" % i, looks[i % len(looks)], pts, speed=rng.uniform(1.0, 1.7), loop=True,
                 StartAction=True)
    s = m.scene()
    return s


# --- reach check ------------------------------------------------------------------------

def forward_of(pitch, yaw):
    p, y = math.radians(pitch), math.radians(yaw)
    return (math.cos(p) * math.sin(y), -math.sin(p), math.cos(p) * math.cos(y))


def scope_pose(m, t):
    """The raised scope's camera with its ray through world point t (the glide moves
    the camera in y and z, and x follows the pitch), and the distance along that ray."""
    p = math.radians(m.cam_pitch)
    f = forward_of(m.cam_pitch, CAM_YAW)
    cas = tuple(m.cam_pos[i] + f[i] * SIGHT for i in range(3))
    s = -math.cos(p) * (t[0] - cas[0] - math.tan(p) * (cas[1] - t[1]))
    y = t[1] + s * math.sin(p)
    return (cas[0] + math.tan(p) * (cas[1] - y), y, t[2]), s, cas


PERSON_TALL = 1.8
SCREEN_H, HALF_FOV = 960, math.radians(30)


def scope_px(m, t, feet_y, tall=PERSON_TALL):
    """Height in pixels, at 540 x 960, of a person standing at feet_y under the aim point t."""
    c, _, _ = scope_pose(m, t)
    f = forward_of(m.cam_pitch, CAM_YAW)
    up = (math.sin(math.radians(m.cam_pitch)) * math.sin(math.radians(CAM_YAW)),
          math.cos(math.radians(m.cam_pitch)),
          math.sin(math.radians(m.cam_pitch)) * math.cos(math.radians(CAM_YAW)))

    def sy(q):
        rel = [q[k] - c[k] for k in range(3)]
        return sum(rel[k] * up[k] for k in range(3)) / sum(rel[k] * f[k] for k in range(3))
    top, bottom = (t[0], feet_y + tall, t[2]), (t[0], feet_y, t[2])
    return (sy(top) - sy(bottom)) / math.tan(HALF_FOV) * SCREEN_H / 2


def aims(m):
    """Where each target may be shot: its route points up to its escape, if any."""
    out = []
    for name, pts in m.target_routes.items():
        for i, p in enumerate(pts):
            if p["kind"] == "lose":
                break  # the mission is lost there: no shot to line up
            if p.get("unseen"):
                continue  # inside a car: nobody can aim at it there
            out.append((name, i, (p["x"], p["y"] + TORSO, p["z"]), p["y"]))
    return out


def check_reach(m):
    """Every point a target stands on must be reachable by the scope's ray."""
    hor, top, bottom = m.limits
    bad = []
    every = aims(m) + [(name, 0, at, None) for name, at in m.props_in_play.items()]
    for name, i, t, _ in every:
        c, _, cas = scope_pose(m, t)
        a = c[2] - cas[2]
        # A touch at the screen's edge glides 0.9 of the side limit and the finger
        # cannot go further; below, a release must stay above the cancel band.
        if abs(a) > 0.9 * hor - 0.3 or not (cas[1] - 0.9 * bottom + 0.2 < c[1] < cas[1] + top - 0.2):
            bad.append("Level%d %s P%d (%.1f, %.1f): camera z %.2f y %.2f" % (m.number, name, i, t[0], t[2], a, c[1]))
    return bad


def check_size(m):
    """From mission 5 on every target stands at least m.min_px tall in the raised scope."""
    bad, smallest = [], {}
    for name, i, t, feet in aims(m):
        px = scope_px(m, t, feet)
        smallest[name] = min(smallest.get(name, 1e9), px)
        if px < m.min_px:
            bad.append("Level%d %s P%d (%.1f, %.1f): %.0f px tall in the scope" % (m.number, name, i, t[0], t[2], px))
    return bad, smallest


def check_sightlines(m):
    """Nothing of the scenery may fill the scope in front of a target: each sightline,
    widened to a cone of 6 degrees, stays clear of the registered obstacles."""
    bad = []
    spread = math.tan(math.radians(6))
    for name, i, t, _ in aims(m):
        c, s, _ = scope_pose(m, t)
        for (oname, ox, oz, r, y0, y1) in m.obstacles:
            for k in range(1, 40):
                u = k / 40.0
                d = s * u
                if d > s - 1.0:
                    break
                q = [c[j] + (t[j] - c[j]) * u for j in range(3)]
                if y0 <= q[1] <= y1 and math.hypot(q[0] - ox, q[2] - oz) < r + spread * d:
                    bad.append("Level%d %s P%d: %s stands in the sightline" % (m.number, name, i, oname))
                    break
    return bad


def check_glide(m):
    """The scope glides from the perch to SIGHT metres ahead and back, up to 0.9 of the
    side limit sideways: nothing taller than a parked car may stand along that way, or
    it sweeps through the view (a lamp head filling the screen as the camera returns)."""
    hor = m.limits[0]
    _, _, cas = scope_pose(m, (0.0, 0.0, 0.0))
    x0, x1 = cas[0] - 2.0, m.cam_pos[0] + 2.0
    bad = []
    for (oname, ox, oz, r, y0, y1) in m.obstacles:
        if y1 > 2.0 and x0 - r < ox < x1 + r and abs(oz) - r < 0.9 * hor + 1.0:
            bad.append("Level%d %s at (%.1f, %.1f) stands where the scope glides" % (m.number, oname, ox, oz))
    return bad


CHECK = "--check" in sys.argv  # compare with the committed files instead of writing
STALE = []


def write(path, data, compact=False):
    if compact and "objects" in data:
        # One object a line: small files that still diff object by object.
        text = ('{"objects":[\n' + ",\n".join(json.dumps(o, separators=(",", ":"), ensure_ascii=False)
                                                for o in data["objects"]) + "\n]}\n")
    elif compact:
        text = json.dumps(data, separators=(",", ":"), ensure_ascii=False) + "\n"
    else:
        text = json.dumps(data, indent=1, ensure_ascii=False) + "\n"
    full = os.path.join(ASSETS, path)
    if CHECK:
        try:
            with open(full) as fh:
                if fh.read() == text:
                    return
        except OSError:
            pass
        STALE.append(path)
        return
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as fh:
        fh.write(text)


def main():
    prefabs = {
        "street/Tree": tree_prefab(),
        "street/Lamp": lamp_prefab(),
        "street/BusStop": bus_stop_prefab(),
        "street/Fountain": fountain_prefab(),
        "street/Stall": stall_prefab(),
        "street/TaxiRank": taxi_rank_prefab(),
        "street/Hoist": hoist_prefab(),
        "props/Car": car_prefab(),
        "props/Crate": crate_prefab(),
        "props/Barrel": barrel_prefab(),
        "props/HangingSign": hanging_sign_prefab(),
        "props/Pallet": pallet_prefab(),
        "props/Package": package_prefab(),
        "props/Umbrella": umbrella_prefab(),
    }
    prefabs.update(route_prefabs())
    import missions_late  # after this module is whole: it builds on its helpers
    late_prefabs = missions_late.prefabs()
    for name, data in prefabs.items():
        write("prefabs/%s.json" % name, data)
    for name, data in late_prefabs.items():
        write("prefabs/%s.json" % name, data, compact=True)
    missions = missions_late.missions()
    problems = []
    for m in missions:
        problems += check_reach(m) + check_sightlines(m) + check_glide(m)
        small, sizes = check_size(m)
        problems += small
        if "-v" in sys.argv:
            print("Level%d: " % m.number + ", ".join("%s %.0f px" % kv for kv in sizes.items()))
        write("scenes/Level%d.json" % m.number, m.scene(), compact=True)
    write("scenes/Stress100.json", stress100(), compact=True)
    if problems:
        sys.stderr.write("missions that cannot be played as written:\n  " + "\n  ".join(problems) + "\n")
        return 1
    if STALE:
        sys.stderr.write("not what tools/level_scenes.py writes now (run it):\n  " + "\n  ".join(STALE) + "\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
