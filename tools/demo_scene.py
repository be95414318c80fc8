#!/usr/bin/env python3
"""Writes assets/scenes/Demo.json: a street that shows what the engine draws.

The street runs along +X, seen from a sniper's perch at its west end (the game's
cameras look along world X with Z across the screen). Run it again after
changing anything here:  tools/demo_scene.py > assets/scenes/Demo.json
With --check FILE it only says whether FILE is what it would write.
"""
import json
import random
import sys

from scene_json import mesh, obj, r3, shadow, shape

rng = random.Random(7)

STREET_FROM, STREET_TO = -30.0, 170.0
STREET_MID, STREET_LEN = (STREET_FROM + STREET_TO) / 2, STREET_TO - STREET_FROM
ROAD_HALF = 4.0        # the road spans z in [-4, 4]
KERB = 0.16            # pavement height
PAVE_OUT = 8.0         # pavements run to |z| = 8, where the facades stand

WALLS = ["#e8b27d", "#d98c7a", "#f2d49b", "#a8c3b0", "#c9b8d9", "#e3e0d3", "#9db7cf", "#e6a38c", "#cfd8c0"]
AWNINGS = ["#c8383e", "#2f6fb5", "#3f8f5a", "#e0a030", "#7a4fa0"]


def building(side, x0, width, height, depth, wall, index):
    """A block whose street face stands at |z| = PAVE_OUT; side is +1 (north, +Z) or -1."""
    face = PAVE_OUT * side
    cz = face + side * depth / 2
    out = -side  # the facade's outward normal points at the street
    ground = 3.4
    floors = max(1, round((height - ground) / 3.2))
    bays = max(1, round(width / 2.9))
    upper = floors * 3.2
    top = ground + upper
    fz = out * (depth / 2 + 0.07)
    awning = AWNINGS[index % len(AWNINGS)]
    kids = [
        # The upper floors are one box: their windows are painted on (see the Facade texture).
        shape("Floors", "Box", wall, (0, ground + upper / 2, 0), (width, upper, depth), texture="Facade",
              repeat=(bays / 2, floors / 2)),
        shape("GroundFloor", "Box", wall, (0, ground / 2, 0), (width - 0.1, ground, depth - 0.1)),
        shape("Cornice", "Box", "#6f6a64", (0, top + 0.2, 0), (width + 0.4, 0.4, depth + 0.4)),
        shape("Fascia", "Box", "#ece6da", (0, ground - 0.15, out * (depth / 2 + 0.05)), (width, 0.3, 0.12)),
        shape("Plinth", "Box", "#8c857c", (0, 0.35, out * (depth / 2 + 0.03)), (width, 0.7, 0.1)),
        # Shop front: a wide pane, a door, an awning.
        shape("ShopWindow", "Box", "#24384d", (-width * 0.12, 1.65, fz), (width * 0.55, 1.9, 0.12)),
        shape("Door", "Box", "#5a3b2a", (width * 0.3, 1.25, fz), (1.2, 2.3, 0.14)),
        shape("Awning", "Box", awning, (-width * 0.12, 3.0, fz + out * 0.55), (width * 0.6, 0.06, 1.15),
              euler=(-side * 16, 0, 0)),
        shape("Valance", "Box", awning, (-width * 0.12, 2.7, fz + out * 1.1), (width * 0.6, 0.32, 0.05)),
    ]
    return obj("Building", (x0 + width / 2, 0, cz), children=kids)


def street_side(side):
    out, x = [], STREET_FROM
    i = 0
    while x < STREET_TO:
        width = rng.choice([9.0, 10.5, 12.0, 13.5])
        height = rng.choice([9.5, 12.7, 15.9, 19.1, 22.3])
        depth = rng.choice([10.0, 12.0])
        out.append(building(side, x, width - 0.3, height, depth, WALLS[(i * 4 + (3 if side > 0 else 0)) % len(WALLS)], i))
        x += width
        i += 1
    return out


def tree(x, z):
    h = rng.uniform(3.3, 4.2)
    return obj("Tree", (x, KERB, z), children=[
        shape("Pit", "Box", "#4b3a2c", (0, 0.01, 0), (1.1, 0.02, 1.1)),
        shape("Trunk", "Cylinder", "#6b4a32", (0, h * 0.3, 0), (0.26, h * 0.3, 0.26)),
        shape("Crown", "Sphere", "#4f9a4a", (0, h * 0.78, 0), (h * 0.6, h * 0.52, h * 0.6)),
        shape("Crown2", "Sphere", "#62b257", (0.35, h * 0.98, 0.25), (h * 0.38, h * 0.34, h * 0.38)),
        shadow(h * 0.32),
    ])


def lamp(x, z, side):
    arm = -side * 0.6
    return obj("Lamp", (x, KERB, z), children=[
        shape("Pole", "Cylinder", "#3f4652", (0, 2.5, 0), (0.13, 2.5, 0.13)),
        shape("Arm", "Box", "#3f4652", (0, 4.95, arm / 2), (0.09, 0.09, abs(arm))),
        shape("Head", "Sphere", "#fff1c4", (0, 4.85, arm), (0.42, 0.26, 0.42)),
        shadow(0.25),
    ])


def car(name, x, lane_z, paint, speed):
    facing = 1 if speed >= 0 else -1
    kids = [
        shape("Body", "Box", paint, (0, 0.68, 0), (4.2, 0.7, 1.9)),
        shape("Cabin", "Box", "#9fc6e0", (-0.25 * facing, 1.28, 0), (2.2, 0.56, 1.62)),
        shape("Roof", "Box", paint, (-0.25 * facing, 1.58, 0), (2.26, 0.06, 1.66)),
        shape("Bumper", "Box", "#2b2b30", (2.12 * facing, 0.45, 0), (0.1, 0.2, 1.9)),
        shape("Headlights", "Box", "#fff4c0", (2.11 * facing, 0.78, 0), (0.06, 0.16, 1.5)),
        shape("TailLights", "Box", "#d0202a", (-2.11 * facing, 0.8, 0), (0.06, 0.14, 1.6)),
        shadow(2.0, alpha="55"),
    ]
    for wx in (-1.35, 1.35):
        for wz in (-0.92, 0.92):
            kids.append(shape("Wheel", "Cylinder", "#222226", (wx, 0.36, wz), (0.72, 0.13, 0.72), euler=(90, 0, 0)))
            kids.append(shape("Hub", "Cylinder", "#b8bcc4", (wx, 0.36, wz * 1.08), (0.34, 0.06, 0.34), euler=(90, 0, 0)))
    drive = [{"type": "StreetCar", "speed": speed, "minX": STREET_FROM, "maxX": STREET_TO}] if speed else None
    return obj(name, (x, 0, lane_z), children=kids, components=drive)


PEOPLE = ["Tourist", "Businessman", "Woman", "Worker", "Person", "Guard"]


def walker(i, x, z, heading):
    kind = PEOPLE[i % len(PEOPLE)]
    return {"prefab": "people/" + kind, "name": kind + str(i), "position": [round(x, 2), KERB, round(z, 2)],
            "euler": [0, 90 if heading > 0 else 270, 0],
            "components": [{"type": "StreetWalker", "speed": round(rng.uniform(1.0, 1.6), 2),
                            "minX": -2, "maxX": 70}],
            "children": [shadow(0.38, y=0.01)]}


def rect(anchor, size, pos, pivot=None):
    r = {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "sizeDelta": size, "anchoredPosition": pos}
    if pivot:
        r["pivot"] = pivot
    return r


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
            "anchoredPosition": [0, 0]}


def text(t, size, color, align="MiddleCenter"):
    return {"type": "Text", "text": t, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}


def image(sprite, color="#ffffff", raycast=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    return c


def scope():
    # The scope seen from behind: the painted lens, black above and below it
    # however tall the screen is.
    centre = [0.5, 0.5]
    return obj("Scope", children=[
        obj("Lens", components=[rect(centre, [1080, 1080], [0, 0]), image("ScopeOverlay")]),
        obj("Above", components=[rect(centre, [1200, 1400], [0, 538], pivot=[0.5, 0]), image(None, "#000000")]),
        obj("Below", components=[rect(centre, [1200, 1400], [0, -538], pivot=[0.5, 1]), image(None, "#000000")]),
    ])


def ui():
    top, bottom = [0.5, 1], [0.5, 0]
    bullets = [obj("Bullet" + str(i), components=[rect([0, 0], [48, 128], [90 + i * 64, 230]), image("Bullet")])
               for i in range(5)]
    stars = [obj("Star" + str(i), components=[rect(top, [84, 84], [-120 + i * 120, -330]),
                                              image("Star", "#ffd23f" if i < 2 else "#ffffff60")]) for i in range(3)]
    return obj("Canvas", components=[
        {"type": "RectTransform"},
        {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "uiScaleMode": "ScaleWithScreenSize",
         "referenceResolution": [1080, 1920]},
        {"type": "GraphicRaycaster"},
    ], children=[
        scope(),
        obj("Title", components=[rect(top, [1000, 230], [0, -150]), image("RoundedRect", "#121826b8")], children=[
            obj("Label", components=[rect([0.5, 0.5], [960, 110], [0, 30]), text("SniperForge", 92, "#ffffff")]),
            obj("Subtitle", components=[rect([0.5, 0.5], [960, 60], [0, -58]),
                                        text("Demo street \u00b7 \u6f14\u793a\u8857\u533a", 44, "#ffd873")]),
        ]),
        obj("Coins", components=[rect([1, 1], [330, 100], [-205, -330]), image("RoundedRect", "#fdc72ef2")], children=[
            obj("Icon", components=[rect([0, 0.5], [84, 84], [56, 0]), image("Coin")]),
            obj("Amount", components=[rect([0.5, 0.5], [220, 80], [40, 0]), text("12,480", 52, "#3a2606")]),
        ]),
        obj("Stars", components=[stretch()], children=stars),
        obj("Ammo", components=[stretch()], children=bullets),
        obj("Lock", components=[rect([1, 0], [96, 120], [-110, 230]), image("Lock", "#ffffffd0")]),
        obj("PlayShade", components=[rect(bottom, [600, 170], [0, 408]), image("RoundedRect", "#9a4510")]),
        obj("Play", components=[rect(bottom, [600, 170], [0, 420]), image("RoundedRect", "#ff8c29", raycast=True),
                                {"type": "Button"}], children=[
            obj("Text", components=[stretch(), text("PLAY", 80, "#ffffff")]),
        ]),
    ])


def scene():
    objects = [
        obj("Main Camera", (-14, 6.6, 0), euler=(9, 90, 0), tag="MainCamera", components=[
            {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 400},
            {"type": "LensEffect", "enabled": False},
            {"type": "StreetScope", "overlay": "Canvas/Scope"},
        ]),
        obj("Directional Light", euler=(48, 62, 0), components=[
            {"type": "Light", "color": "#fff2dc", "intensity": 1.05}]),
        obj("RenderSettings", components=[
            {"type": "RenderSettings", "skyColor": "#9cc8ec", "ambientColor": "#6b7891", "fog": True,
             "fogColor": "#c9ddee", "fogStart": 35, "fogEnd": 175}]),
        shape("Ground", "Plane", "#8da06a", (STREET_MID, -0.01, 0), (40, 1, 40), texture="Grass", repeat=(80, 80)),
        shape("Road", "Box", "#ffffff", (STREET_MID, 0.01, 0), (STREET_LEN, 0.02, ROAD_HALF * 2),
              texture="Road", repeat=(STREET_LEN / 8, 1)),
    ]
    for side in (1, -1):
        mid = side * (ROAD_HALF + PAVE_OUT) / 2
        objects.append(shape("Pavement", "Box", "#ffffff", (STREET_MID, KERB / 2, mid),
                             (STREET_LEN, KERB, PAVE_OUT - ROAD_HALF), texture="Pavement",
                             repeat=(STREET_LEN / 2, (PAVE_OUT - ROAD_HALF) / 2)))
        objects.append(shape("Kerb", "Box", "#a9a39a", (STREET_MID, KERB / 2 + 0.01, side * (ROAD_HALF + 0.1)),
                             (STREET_LEN, KERB + 0.02, 0.2)))
        objects.append(obj("Buildings" + ("North" if side > 0 else "South"), children=street_side(side)))
        objects.append(obj("Trees" + ("North" if side > 0 else "South"),
                           children=[tree(x + (6 if side > 0 else 0), side * 7.0) for x in range(-6, 150, 12)]))
        objects.append(obj("Lamps" + ("North" if side > 0 else "South"),
                           children=[lamp(x + (0 if side > 0 else 6), side * 4.6, side) for x in range(0, 150, 12)]))
    # Zebra crossing.
    objects.append(obj("Crossing", children=[
        shape("Stripe", "Box", "#eeeeea", (30, 0.025, -3.4 + i * 0.85), (3.0, 0.01, 0.45)) for i in range(9)]))
    objects.append(obj("Traffic", children=[
        car("RedCar", 18, -2.0, "#d6363b", 7.5),
        car("BlueCar", 62, 2.0, "#2f6fb5", -6.0),
        car("WhiteCar", 95, -2.0, "#f0f0f0", 5.0),
        car("ParkedGreen", 7, -3.0, "#3f8f5a", 0),
        car("ParkedYellow", 16, 3.0, "#f2c14e", 0),
    ]))
    people = []
    for i in range(14):
        side = 1 if i % 2 else -1
        z = side * rng.uniform(4.9, 6.3)
        people.append(walker(i, 1 + i * 4.2 + rng.uniform(-1.5, 1.5), z, 1 if (i // 2) % 2 else -1))
    objects.append(obj("People", children=people))
    objects.append(ui())
    return {"objects": objects}


text = json.dumps(scene(), indent=1, ensure_ascii=False) + "\n"
if len(sys.argv) == 3 and sys.argv[1] == "--check":
    with open(sys.argv[2], encoding="utf-8") as f:
        if f.read() != text:
            sys.exit(sys.argv[2] + " is out of date: run tools/demo_scene.py > " + sys.argv[2])
else:
    sys.stdout.write(text)
