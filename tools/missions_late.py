"""Missions 5-16 and what they need beyond the first four: four street layouts,
the story props (van, bike, dog, kiosk, phone booth, hotel door, road works,
embassy, cafe tables, flower stall, lit lamps) and the light of each day.

Called by level_scenes.py, which writes the files and checks every mission: the
scope must reach every target, show it at least 100 px tall at 540 x 960, and
no scenery may stand in front of it. Coordinates here are plain world metres.

From mission 5 on every actor and story prop starts with 2 damage (mission 15: 3),
so one hit kills from gun level ceil(N / 2) - 1 (mission 15: 5); README's
difficulty curve (tools/economy_curve.py) follows from that.
"""
import math
import random

from scene_json import mesh, obj, r3, shadow, shape
import level_scenes as ls
from level_scenes import KERB, PAVE_OUT, ROAD_HALF, Mission, box_collider, paint, TOP, LEGS

START_DAMAGE = 2
STREET_FROM, STREET_TO = -45.0, 95.0
# Each half of the 8 m road: a driving lane near the centre line and parking at the
# kerb, so a passing car (1.9 m wide) never runs through a parked one.
LANE = 1.05
PARKED_Z = 3.05

WALLS = ["#e8b27d", "#d98c7a", "#f2d49b", "#a8c3b0", "#c9b8d9", "#e3e0d3", "#9db7cf", "#e6a38c", "#cfd8c0",
         "#b9a48f", "#d7c6a5"]
AWNINGS = ["#c8383e", "#2f6fb5", "#3f8f5a", "#e0a030", "#7a4fa0", "#1f6f6f"]


def Q(x, z, wait=1.0, move=None, kind="wait", y=None, **fields):
    return ls.P(x, z, wait=wait, move=move, kind=kind, y=y, raw=True, **fields)


# --- streets ----------------------------------------------------------------------------

def block(rng, side, x0, width, height, depth, wall, awning):
    """A town house whose street face stands at |z| = PAVE_OUT; the upper floors are
    one box with the windows painted on (the Facade texture)."""
    face = PAVE_OUT * side
    out = -side
    fz = out * (depth / 2 + 0.06)
    upper = height - 3.6
    kids = [
        shape("Ground", "Box", wall, (0, 1.8, 0), (width, 3.6, depth), collider=box_collider()),
        shape("Floors", "Box", wall, (0, 3.6 + upper / 2, 0), (width, upper, depth), texture="Facade",
              repeat=(max(1, round(width / 5.6)), max(1, round(upper / 6.4)))),
        shape("Cornice", "Box", "#6f6a64", (0, height + 0.15, 0), (width + 0.4, 0.3, depth + 0.4)),
        shape("ShopWindow", "Box", "#24384d", (-width * 0.12, 1.65, fz), (width * 0.55, 1.9, 0.1)),
        shape("Door", "Box", "#5a3b2a", (width * 0.3, 1.2, fz), (1.2, 2.3, 0.12)),
        shape("Awning", "Box", awning, (-width * 0.12, 3.0, fz + out * 0.5), (width * 0.6, 0.06, 1.0),
              euler=(-side * 16, 0, 0)),
    ]
    return obj("Block", (x0 + width / 2, 0, face + side * depth / 2), children=kids)


def row(rng, side, gaps):
    out, x, i = [], STREET_FROM, 0
    while x < STREET_TO:
        width = rng.choice([9.0, 10.5, 12.0, 13.5])
        if any(g0 - width < x < g1 for g0, g1 in gaps):
            x = max(g1 for g0, g1 in gaps if g0 - width < x < g1)
            continue
        out.append(block(rng, side, x, width - 0.3, rng.choice([9.5, 12.7, 15.9, 19.1]), rng.choice([10.0, 12.0]),
                         rng.choice(WALLS), AWNINGS[(i + (2 if side > 0 else 0)) % len(AWNINGS)]))
        x += width
        i += 1
    return out


def ground_parts(length=STREET_TO - STREET_FROM, mid=(STREET_FROM + STREET_TO) / 2):
    kids = [
        shape("Grass", "Plane", "#8da06a", (mid, -0.01, 0), (40, 1, 40), texture="Grass", repeat=(80, 80),
              collider=box_collider((10, 1, 10), (0, -0.5, 0))),
        shape("Road", "Box", "#ffffff", (mid, 0.01, 0), (length, 0.02, ROAD_HALF * 2), texture="Road",
              repeat=(length / 8, 1), collider=box_collider()),
    ]
    for side in (1, -1):
        tag = "North" if side > 0 else "South"
        kids.append(shape("Pavement" + tag, "Box", "#ffffff", (mid, KERB / 2, side * (ROAD_HALF + PAVE_OUT) / 2),
                          (length, KERB, PAVE_OUT - ROAD_HALF), texture="Pavement",
                          repeat=(length / 2, (PAVE_OUT - ROAD_HALF) / 2), collider=box_collider()))
        kids.append(shape("Kerb" + tag, "Box", "#a9a39a", (mid, KERB / 2 + 0.01, side * (ROAD_HALF + 0.1)),
                          (length, KERB + 0.02, 0.2)))
    return kids


def zebra(x):
    return obj("Crossing", children=[
        shape("Stripe", "Box", "#eeeeea", (x, 0.025, -3.4 + i * 0.85), (3.0, 0.01, 0.45)) for i in range(9)])


def street(name, seed, north_gaps=(), south_gaps=(), cross=None, square=None, crossing=None):
    rng = random.Random(seed)
    kids = ground_parts()
    if cross is not None:
        # A side street along z, both ways, with its own pavements.
        for side in (1, -1):
            zc = side * 34
            kids.append(shape("SideRoad", "Box", "#ffffff", (cross, 0.011, zc), (8, 0.02, 52), texture="Road",
                              repeat=(1, 6.5), euler=(0, 0, 0), collider=box_collider()))
            for sx in (-1, 1):
                kids.append(shape("SidePavement", "Box", "#ffffff", (cross + sx * 6, KERB / 2, zc), (4, KERB, 52),
                                  texture="Pavement", repeat=(2, 26), collider=box_collider()))
        kids.append(zebra(cross + 6.5))
    if square is not None:
        x0, x1 = square
        kids.append(shape("Square", "Box", "#d9cfbf", ((x0 + x1) / 2, KERB / 2, 20), (x1 - x0, KERB, 24),
                          texture="Pavement", repeat=((x1 - x0) / 2, 12), collider=box_collider()))
        # Houses close the square's far side, so no field shows through it.
        back, x = [], x0
        while x < x1 - 4:
            width = min(rng.choice([9.0, 10.5, 12.0]), x1 - x)
            back.append(block(rng, 1, x, width - 0.3, rng.choice([12.7, 15.9]), 10.0, rng.choice(WALLS),
                              AWNINGS[len(back) % len(AWNINGS)]))
            x += width
        kids.append(obj("BuildingsSquare", (0, 0, 32 - PAVE_OUT), children=back))
    if crossing is not None:
        kids.append(zebra(crossing))
    gaps_n = list(north_gaps) + ([(cross - 8, cross + 8)] if cross is not None else []) + \
        ([square] if square is not None else [])
    gaps_s = list(south_gaps) + ([(cross - 8, cross + 8)] if cross is not None else [])
    kids.append(obj("BuildingsNorth", children=row(rng, 1, gaps_n)))
    kids.append(obj("BuildingsSouth", children=row(rng, -1, gaps_s)))
    kids.append(terminus(rng))
    return obj(name, children=kids)


def terminus(rng):
    """Low houses across the far end of the street, facing the perch: the view down the
    street ends in facades with the painted skyline above them, not in open fields.
    Kept under 10 m so that, over 100 m away, they stay below most of the skyline."""
    houses, x = [], -36.0
    while x < 36.0:
        width = rng.choice([9.0, 10.5, 12.0])
        houses.append(block(rng, -1, x, width - 0.3, rng.choice([9.2, 9.8]), 10.0, rng.choice(WALLS),
                            AWNINGS[len(houses) % len(AWNINGS)]))
        x += width
    # The row's street face (its local z = -PAVE_OUT) stands where the road ends.
    return obj("BuildingsEnd", (STREET_FROM + PAVE_OUT, 0, 0), euler=(0, 90, 0), children=houses)


# --- street furniture and story props -------------------------------------------------------

def lamp_lit_prefab():
    # No light sources in the renderer: a pale head, a halo and a pool of light on the ground.
    return obj("LampLit", children=[
        shape("Pole", "Cylinder", "#3f4652", (0, 2.5, 0), (0.13, 2.5, 0.13), collider={"type": "CapsuleCollider"}),
        shape("Arm", "Box", "#3f4652", (0, 4.95, 0.3), (0.09, 0.09, 0.6)),
        shape("Head", "Sphere", "#fffbe8", (0, 4.85, 0.6), (0.46, 0.3, 0.46)),
        shape("Halo", "Sphere", "#ffe7a040", (0, 4.8, 0.6), (1.4, 1.1, 1.4)),
        shape("Pool", "Cylinder", "#ffe6a070", (0, 0.03, 0.6), (5.0, 0.005, 5.0)),
    ])


def cafe_table_prefab():
    return obj("CafeTable", children=[
        shape("Top", "Cylinder", "#f2f2ee", (0, 0.74, 0), (0.8, 0.02, 0.8)),
        shape("Leg", "Cylinder", "#3f4652", (0, 0.37, 0), (0.06, 0.37, 0.06)),
        shape("ChairA", "Box", "#2f6fb5", (0.62, 0.45, 0), (0.42, 0.06, 0.42)),
        shape("BackA", "Box", "#2f6fb5", (0.83, 0.7, 0), (0.05, 0.5, 0.42)),
        shape("ChairB", "Box", "#2f6fb5", (-0.62, 0.45, 0), (0.42, 0.06, 0.42)),
        shape("BackB", "Box", "#2f6fb5", (-0.83, 0.7, 0), (0.05, 0.5, 0.42)),
        shape("Pole", "Cylinder", "#ece6da", (0, 1.3, 0), (0.04, 1.3, 0.04)),
        shape("Parasol", "Cylinder", "#f0f0e8", (0, 2.45, 0), (2.0, 0.12, 2.0)),
        shadow(0.8),
    ])


def kiosk_prefab():
    """A newspaper kiosk; the seller stands in its open front (+Z)."""
    return obj("Kiosk", children=[
        shape("Back", "Box", "#2f6b4a", (0, 1.3, -0.75), (2.2, 2.6, 0.1), collider=box_collider()),
        shape("SideL", "Box", "#2f6b4a", (-1.05, 1.3, 0), (0.1, 2.6, 1.5)),
        shape("SideR", "Box", "#2f6b4a", (1.05, 1.3, 0), (0.1, 2.6, 1.5)),
        shape("Counter", "Box", "#3d8a5e", (0, 0.5, 0.7), (2.2, 1.0, 0.12)),
        shape("Papers", "Box", "#efe9dc", (0, 1.02, 0.62), (2.0, 0.05, 0.3)),
        shape("Headline", "Box", "#c8383e", (-0.5, 1.05, 0.62), (0.6, 0.05, 0.28)),
        shape("Roof", "Box", "#24533a", (0, 2.7, 0.15), (2.6, 0.14, 2.0)),
        shape("Sign", "Box", "#f2d49b", (0, 2.95, 0.95), (1.8, 0.36, 0.06)),
        shadow(1.2),
    ])


def phone_booth_prefab():
    """A red telephone box, open toward +Z so the caller shows; no collider on the glass."""
    return obj("PhoneBooth", children=[
        shape("Base", "Box", "#b01e22", (0, 0.06, 0), (1.1, 0.12, 1.1)),
        shape("PostFL", "Box", "#c8242a", (-0.5, 1.3, 0.5), (0.1, 2.5, 0.1)),
        shape("PostFR", "Box", "#c8242a", (0.5, 1.3, 0.5), (0.1, 2.5, 0.1)),
        shape("PostBL", "Box", "#c8242a", (-0.5, 1.3, -0.5), (0.1, 2.5, 0.1)),
        shape("PostBR", "Box", "#c8242a", (0.5, 1.3, -0.5), (0.1, 2.5, 0.1)),
        shape("Back", "Box", "#c8242a", (0, 1.3, -0.52), (1.0, 2.5, 0.05)),
        shape("Roof", "Box", "#b01e22", (0, 2.65, 0), (1.2, 0.2, 1.2)),
        shape("Sign", "Box", "#fff4d0", (0, 2.45, 0.56), (0.8, 0.14, 0.02)),
        shape("Phone", "Box", "#1b1b1b", (0.3, 1.5, -0.45), (0.18, 0.3, 0.1)),
    ])


def hotel_door_prefab():
    """The hotel's front: revolving door, a canopy over the drive and a red carpet, facing +Z."""
    return obj("HotelDoor", children=[
        shape("Facade", "Box", "#e8dcc4", (0, 6, -1.0), (16, 12, 2), texture="Facade", repeat=(3, 2),
              collider=box_collider()),
        shape("Door", "Cylinder", "#9fc6e0c0", (0, 1.3, 0.1), (2.2, 1.3, 1.0)),
        shape("DoorFrame", "Box", "#c9a24a", (0, 2.7, 0.1), (2.6, 0.2, 1.2)),
        shape("Canopy", "Box", "#7a1f2b", (0, 3.4, 2.6), (4.2, 0.16, 5.0)),
        shape("CanopyPostL", "Cylinder", "#c9a24a", (-1.9, 1.7, 4.9), (0.08, 1.7, 0.08)),
        shape("CanopyPostR", "Cylinder", "#c9a24a", (1.9, 1.7, 4.9), (0.08, 1.7, 0.08)),
        shape("Carpet", "Box", "#b01e22", (0, 0.012, 3.0), (1.8, 0.012, 5.6)),
        shape("Name", "Box", "#c9a24a", (0, 4.1, 0.02), (5.0, 0.6, 0.05)),
        shape("PlanterL", "Box", "#5a5f66", (-3.0, 0.4, 0.6), (0.9, 0.8, 0.9)),
        shape("ShrubL", "Sphere", "#3f8f3a", (-3.0, 1.1, 0.6), (1.0, 0.9, 1.0)),
        shape("PlanterR", "Box", "#5a5f66", (3.0, 0.4, 0.6), (0.9, 0.8, 0.9)),
        shape("ShrubR", "Sphere", "#3f8f3a", (3.0, 1.1, 0.6), (1.0, 0.9, 1.0)),
    ])


def embassy_prefab():
    """A stone front with columns, a flag and a gate in the middle, facing +Z."""
    kids = [
        shape("Facade", "Box", "#e9e4d8", (0, 7, -2.0), (18, 14, 4), texture="Facade", repeat=(3, 2),
              collider=box_collider()),
        shape("Pediment", "Box", "#f2eee4", (0, 9.4, 0.4), (11, 1.2, 1.0)),
        shape("Steps", "Box", "#cfc8bb", (0, 0.2, 0.9), (9, 0.4, 1.8)),
        shape("Flagpole", "Cylinder", "#d8d8d8", (0, 11.5, 0.6), (0.08, 2.2, 0.08)),
        shape("Flag", "Box", "#2f6fb5", (0.75, 13.0, 0.6), (1.4, 0.9, 0.03)),
        shape("FlagStripe", "Box", "#f2f2ee", (0.75, 13.0, 0.62), (1.4, 0.3, 0.03)),
        shape("GateL", "Box", "#2b2b30", (-1.3, 1.3, 3.2), (0.1, 2.6, 0.1)),
        shape("GateR", "Box", "#2b2b30", (1.3, 1.3, 3.2), (0.1, 2.6, 0.1)),
        shape("GateTop", "Box", "#c9a24a", (0, 2.6, 3.2), (2.7, 0.14, 0.1)),
        shape("Plaque", "Box", "#c9a24a", (-2.2, 1.6, 3.25), (0.6, 0.4, 0.03)),
    ]
    for i, x in enumerate((-4, -2.4, 2.4, 4)):
        kids.append(shape("Column%d" % i, "Cylinder", "#f4f0e6", (x, 4.4, 0.4), (0.6, 4.4, 0.6)))
    for x in (-6.5, -4.5, 4.5, 6.5, -8.5, 8.5):
        kids.append(shape("Railing", "Box", "#2b2b30", (x, 0.6, 3.2), (1.9, 1.2, 0.05)))
    return obj("Embassy", children=kids)


def road_works_prefab():
    """A dug-up patch of road: barriers, cones, a hole, a sign and a lamp."""
    kids = [
        shape("Hole", "Box", "#3a2f26", (0, 0.022, 0), (2.4, 0.01, 1.4)),
        shape("Spoil", "Sphere", "#6b5a48", (1.8, 0.1, -0.3), (1.2, 0.5, 0.9)),
        shape("Sign", "Cylinder", "#f2f2ee", (-2.4, 1.2, 1.3), (0.6, 0.03, 0.6), euler=(90, 90, 0)),
        shape("SignRim", "Cylinder", "#d0202a", (-2.4, 1.2, 1.31), (0.7, 0.02, 0.7), euler=(90, 90, 0)),
        shape("SignPost", "Cylinder", "#3f4652", (-2.4, 0.55, 1.3), (0.04, 0.55, 0.04)),
    ]
    for i, (x, z, ry) in enumerate(((0, 1.3, 0), (0, -1.3, 0), (-1.9, 0, 90), (1.9 + 0.9, 0, 90))):
        kids.append(obj("Barrier%d" % i, (x, 0, z), euler=(0, ry, 0), children=[
            shape("Board", "Box", "#f2f2ee", (0, 0.8, 0), (2.2, 0.3, 0.05)),
            shape("Stripe", "Box", "#d0202a", (0, 0.8, 0.03), (2.0, 0.12, 0.01)),
            shape("LegL", "Box", "#e0a030", (-1.0, 0.4, 0), (0.06, 0.8, 0.3)),
            shape("LegR", "Box", "#e0a030", (1.0, 0.4, 0), (0.06, 0.8, 0.3)),
        ]))
    for i, (x, z) in enumerate(((-3.2, 0.8), (-3.2, -0.6), (-3.6, 0.1), (3.6, 1.0), (3.6, -1.0))):
        kids.append(shape("Cone%d" % i, "Cylinder", "#ff6a13", (x, 0.3, z), (0.3, 0.3, 0.3)))
    return obj("RoadWorks", children=kids)


def crane_prefab():
    """A small lorry crane whose boom reaches over +Z; the load hangs at its tip."""
    return obj("Crane", children=[
        shape("Base", "Box", "#e0a030", (0, 0.6, 0), (2.2, 1.2, 2.2), collider=box_collider()),
        shape("Mast", "Box", "#e0a030", (0, 3.0, 0), (0.35, 3.6, 0.35)),
        shape("Boom", "Box", "#e0a030", (0, 4.7, 1.6), (0.25, 0.25, 3.6)),
        shape("Rope", "Cylinder", "#2a2a2a", (0, 4.25, 3.25), (0.03, 0.45, 0.03)),
        shape("Stripes", "Box", "#1b1b1b", (0, 1.0, 1.12), (2.2, 0.2, 0.02)),
    ])


def flower_stall_prefab():
    kids = [
        shape("Table", "Box", "#6b4a32", (0, 0.8, 0), (3.0, 0.1, 1.2)),
        shape("Front", "Box", "#5a3b2a", (0, 0.4, 0.55), (3.0, 0.8, 0.06)),
        shape("PoleL", "Box", "#d8d0c0", (-1.45, 1.3, -0.55), (0.06, 2.6, 0.06)),
        shape("PoleR", "Box", "#d8d0c0", (1.45, 1.3, -0.55), (0.06, 2.6, 0.06)),
        shape("Canopy", "Box", "#3f8f5a", (0, 2.55, -0.1), (3.2, 0.05, 1.5), euler=(-12, 0, 0)),
    ]
    for i, c in enumerate(("#e0245e", "#ffd400", "#ff7a1c", "#c34fd0", "#f2f2ee", "#e0245e")):
        kids.append(shape("Bunch%d" % i, "Sphere", c, (-1.2 + i * 0.48, 1.02, 0.1), (0.42, 0.34, 0.42)))
    return obj("FlowerStall", children=kids)


def bench_prefab():
    return obj("Bench", children=[
        shape("Seat", "Box", "#6b4a32", (0, 0.45, 0), (1.8, 0.08, 0.45)),
        shape("Back", "Box", "#6b4a32", (0, 0.75, -0.2), (1.8, 0.4, 0.06)),
        shape("LegL", "Box", "#2b2b30", (-0.8, 0.22, 0), (0.08, 0.45, 0.4)),
        shape("LegR", "Box", "#2b2b30", (0.8, 0.22, 0), (0.08, 0.45, 0.4)),
    ])


def traffic_light_prefab():
    return obj("TrafficLight", children=[
        shape("Pole", "Cylinder", "#2b2b30", (0, 1.6, 0), (0.1, 1.6, 0.1)),
        shape("Box", "Box", "#1b1b1b", (0, 3.5, 0), (0.32, 0.9, 0.26)),
        shape("Red", "Sphere", "#ff3030", (0, 3.8, 0.14), (0.2, 0.2, 0.06)),
        shape("Amber", "Sphere", "#5a4a10", (0, 3.5, 0.14), (0.2, 0.2, 0.06)),
        shape("Green", "Sphere", "#0f3a1a", (0, 3.2, 0.14), (0.2, 0.2, 0.06)),
    ])


def van_prefab():
    # As the car: the wheels are the direct children, the shell hangs below "Body".
    # Tall enough to hide whoever sits inside.
    paint_ = "#2f6fb5"
    body = obj("Body", children=[
        shape("Shell", "Box", paint_, (0, 1.3, -0.3), (2.0, 2.0, 3.8)),
        shape("Bonnet", "Box", paint_, (0, 0.85, 1.95), (2.0, 1.0, 0.9)),
        shape("Windscreen", "Box", "#9fc6e0", (0, 1.75, 1.52), (1.8, 0.8, 0.06), euler=(-20, 0, 0)),
        shape("SideWindow", "Box", "#9fc6e0", (0, 1.75, 0.9), (2.02, 0.6, 0.8)),
        shape("Bumper", "Box", "#2b2b30", (0, 0.42, 2.42), (2.0, 0.2, 0.1)),
        shape("Headlights", "Box", "#fff4c0", (0, 0.9, 2.41), (1.6, 0.16, 0.06)),
        shape("TailLights", "Box", "#d0202a", (0, 0.8, -2.21), (1.7, 0.14, 0.06)),
        shadow(2.2, alpha="55"),
    ])
    kids = []
    for name, wx, wz in (("WheelFL", -0.95, 1.6), ("WheelFR", 0.95, 1.6), ("WheelRL", -0.95, -1.5),
                         ("WheelRR", 0.95, -1.5)):
        kids.append(obj(name, (wx, 0.38, wz), children=[
            shape("Tyre", "Cylinder", "#222226", (0, 0, 0), (0.76, 0.14, 0.76), euler=(0, 0, 90)),
            shape("Hub", "Box", "#b8bcc4", (0.09 if wx > 0 else -0.09, 0, 0), (0.04, 0.4, 0.1)),
        ]))
    return obj("Van", components=[box_collider((2.0, 2.1, 4.8), (0, 1.3, 0))], children=[body] + kids)


def bike_prefab():
    """Carried along as a child of its rider, who faces +Z."""
    return obj("Bike", children=[
        shape("WheelF", "Cylinder", "#3a3a40", (0, 0.31, 0.52), (0.62, 0.03, 0.62), euler=(0, 0, 90)),
        shape("WheelB", "Cylinder", "#3a3a40", (0, 0.31, -0.52), (0.62, 0.03, 0.62), euler=(0, 0, 90)),
        shape("Frame", "Box", "#ff7a1c", (0, 0.6, 0), (0.06, 0.06, 1.0), euler=(-12, 0, 0)),
        shape("Fork", "Box", "#ff7a1c", (0, 0.62, 0.5), (0.05, 0.6, 0.05), euler=(15, 0, 0)),
        shape("Bars", "Box", "#2b2b30", (0, 0.95, 0.45), (0.55, 0.04, 0.04)),
        shape("Saddle", "Box", "#2b2b30", (0, 0.88, -0.3), (0.14, 0.05, 0.26)),
    ])


def dog_prefab():
    """A small brown dog that trots at its owner's side (a child of the owner)."""
    return obj("Dog", children=[
        shape("Body", "Capsule", "#8a5a34", (0, 0.36, 0), (0.22, 0.2, 0.22), euler=(90, 0, 0)),
        shape("Head", "Sphere", "#8a5a34", (0, 0.52, 0.3), (0.2, 0.2, 0.24)),
        shape("Snout", "Box", "#4a2c1a", (0, 0.48, 0.43), (0.08, 0.07, 0.08)),
        shape("EarL", "Box", "#4a2c1a", (-0.07, 0.64, 0.28), (0.05, 0.1, 0.04)),
        shape("EarR", "Box", "#4a2c1a", (0.07, 0.64, 0.28), (0.05, 0.1, 0.04)),
        shape("Tail", "Box", "#8a5a34", (0, 0.5, -0.3), (0.04, 0.04, 0.2), euler=(-40, 0, 0)),
        shape("LegFL", "Box", "#6b4427", (-0.07, 0.13, 0.16), (0.05, 0.26, 0.05)),
        shape("LegFR", "Box", "#6b4427", (0.07, 0.13, 0.16), (0.05, 0.26, 0.05)),
        shape("LegBL", "Box", "#6b4427", (-0.07, 0.13, -0.16), (0.05, 0.26, 0.05)),
        shape("LegBR", "Box", "#6b4427", (0.07, 0.13, -0.16), (0.05, 0.26, 0.05)),
        shape("Leash", "Box", "#c8383e", (-0.2, 0.75, 0.15), (0.02, 0.02, 0.7), euler=(-35, -30, 0)),
    ])


def held(name, parts):
    return obj(name, children=parts)


def held_prefabs():
    return {
        "props/Phone": held("Phone", [shape("Handset", "Box", "#1b1b1b", (0, 0.02, 0.06), (0.08, 0.16, 0.04))]),
        "props/Handbag": held("Handbag", [
            shape("Bag", "Box", "#e0101a", (0, -0.2, 0.04), (0.36, 0.28, 0.14)),
            shape("Strap", "Box", "#8c0a10", (0, 0.0, 0.04), (0.04, 0.2, 0.04))]),
        "props/Briefcase": held("Briefcase", [
            shape("Case", "Box", "#1b1b1b", (0, -0.2, 0.02), (0.12, 0.34, 0.46)),
            shape("Lock", "Box", "#c9a24a", (0.065, -0.08, 0.02), (0.01, 0.04, 0.1))]),
        "props/Newspaper": held("Newspaper", [
            shape("Paper", "Box", "#efe9dc", (0, 0.05, 0.12), (0.05, 0.36, 0.28)),
            shape("Headline", "Box", "#1b1b1b", (0.03, 0.16, 0.12), (0.01, 0.06, 0.22))]),
        "props/Envelope": held("Envelope", [shape("Paper", "Box", "#f2e6c8", (0, -0.02, 0.08), (0.03, 0.16, 0.26))]),
        "props/Tray": held("Tray", [
            shape("Tray", "Cylinder", "#c0c4cc", (0, 0.02, 0.25), (0.5, 0.02, 0.5)),
            shape("Plate", "Cylinder", "#f2f2ee", (0, 0.05, 0.25), (0.3, 0.02, 0.3))]),
        "props/Loot": held("Loot", [
            shape("Bag", "Sphere", "#3a3a3a", (0, -0.22, 0.05), (0.4, 0.42, 0.34)),
            shape("Tie", "Box", "#c9a24a", (0, 0.0, 0.05), (0.08, 0.06, 0.08))]),
    }


def prefabs():
    out = {
        "street/Avenue": street("Avenue", 21, crossing=26.5),
        "street/Square": street("Square", 23, square=(16.0, 40.0)),
        "street/Crossroads": street("Crossroads", 29, cross=21.0),
        "street/Frontage": street("Frontage", 31, south_gaps=[(19.0, 37.0)], crossing=40.0),
        "street/LampLit": lamp_lit_prefab(),
        "street/CafeTable": cafe_table_prefab(),
        "street/Kiosk": kiosk_prefab(),
        "street/PhoneBooth": phone_booth_prefab(),
        "street/HotelDoor": hotel_door_prefab(),
        "street/Embassy": embassy_prefab(),
        "street/RoadWorks": road_works_prefab(),
        "street/Crane": crane_prefab(),
        "street/FlowerStall": flower_stall_prefab(),
        "street/Bench": bench_prefab(),
        "street/TrafficLight": traffic_light_prefab(),
        "props/Van": van_prefab(),
        "props/Bike": bike_prefab(),
        "props/Dog": dog_prefab(),
    }
    out.update(held_prefabs())
    return out


# --- looks (overrides of the people prefabs' parts) ------------------------------------------

HEAD = "Hips/Body/Head/"


def look(top=None, legs=None, shoes=None, hat=None, cap=None, helmet=None, hair=None, skirt=None, tie=None,
         bag=None, glasses=False, scarf=None, tall_hat=False, beret=None):
    s = {}
    if top:
        s.update(paint(TOP, top))
    if legs:
        s.update(paint(LEGS, legs))
    if shoes:
        s.update(paint(["Hips/LegL/Shoe", "Hips/LegR/Shoe"], shoes))
    if hat:
        s[HEAD + "Hat"] = {"object": {"active": True}}
        s[HEAD + "Hat/Crown"] = {"MeshRenderer": {"color": hat}}
        s[HEAD + "Hat/Brim"] = {"MeshRenderer": {"color": hat}}
        if tall_hat:  # a chef's toque
            s[HEAD + "Hat/Crown"]["object"] = {"position": [0, 0.16, 0], "scale": [0.3, 0.17, 0.3]}
            s[HEAD + "Hat/Brim"]["object"] = {"scale": [0.3, 0.02, 0.3]}
    if cap or glasses or beret:
        s[HEAD + "Cap"] = {"object": {"active": True}}
    if cap:
        s[HEAD + "Cap/Crown"] = {"MeshRenderer": {"color": cap}}
    if beret:
        s[HEAD + "Cap/Crown"] = {"MeshRenderer": {"color": beret},
                                 "object": {"position": [0.03, 0.04, 0], "scale": [0.32, 0.07, 0.32]}}
    if glasses:
        # Dark glasses across the eyes; the cap's crown goes unless a cap was asked for.
        if not cap and not beret:
            s[HEAD + "Cap/Crown"] = {"object": {"active": False}}
        s[HEAD + "Cap/Visor"] = {"MeshRenderer": {"color": "#0b0b0b"},
                                 "object": {"position": [0, -0.07, 0.125], "scale": [0.24, 0.06, 0.03]}}
    elif beret:
        s[HEAD + "Cap/Visor"] = {"object": {"active": False}}
    if helmet:
        s[HEAD + "Helmet"] = {"object": {"active": True}}
        s[HEAD + "Helmet/Shell"] = {"MeshRenderer": {"color": helmet}}
        s[HEAD + "Helmet/Peak"] = {"MeshRenderer": {"color": helmet}}
    if hair is not None:
        s[HEAD + "Hair"] = {"object": {"active": bool(hair)}}
        if isinstance(hair, str):
            s[HEAD + "Hair"]["MeshRenderer"] = {"color": hair}
    if skirt:
        color, length = skirt
        s["Hips/Skirt"] = {"object": {"active": True, "position": [0, -0.1 - length, 0],
                                      "scale": [0.5, 0.2 + length, 0.38]},
                           "MeshRenderer": {"color": color}}
    if tie:
        s["Hips/Body/Tie"] = {"object": {"active": True}, "MeshRenderer": {"color": tie}}
    if scarf:
        s["Hips/Body/Tie"] = {"object": {"active": True, "position": [0.07, 0.4, 0.13], "scale": [0.12, 0.46, 0.04]},
                              "MeshRenderer": {"color": scarf}}
    if bag:
        s["Hips/Body/Bag"] = {"object": {"active": True}, "MeshRenderer": {"color": bag}}
    return s


def with_damage(m, damage=START_DAMAGE):
    """Missions from 5 on: everyone starts with the damage of a scuffle (see the module note)."""
    for a in m.actors:
        for c in a.get("components", []):
            if c.get("type") == "PeopleAction":
                c.setdefault("getDamage", damage)
    return m


# --- dressing: scenery that registers where it could block a shot ------------------------------

def place(m, prefab, name, x, z, y=KERB, ry=0, block=None, **extra):
    o = {"prefab": prefab, "name": name, "position": r3((x, y, z))}
    if ry:
        o["euler"] = [0, ry, 0]
    o.update(extra)
    m.scenery.append(o)
    if block:
        for dx, dz, r, y0, y1 in (block if isinstance(block, list) else [(0, 0) + tuple(block)]):
            m.obstacles.append((name, x + dx, z + dz, r, y0, y1))
    return o


# Footprints of what can stand in a sightline: circles (dx, dz, radius, y0, y1).
TABLE = [(0, 0, 1.0, 2.3, 2.6), (0, 0, 0.9, 0, 0.95)]
STALL = [(0, 0, 1.6, 2.3, 2.8), (-0.8, 0, 0.8, 0, 1.2), (0.8, 0, 0.8, 0, 1.2)]
SHELTER = [(-1.0, -0.3, 0.8, 0, 2.6), (1.0, -0.3, 0.8, 0, 2.6)]


# Lamps and trees keep to x < 40: between there and the perch the scope glides.
def lamps(m, xs, lit=False, sides=(1, -1)):
    prefab = "street/LampLit" if lit else "street/Lamp"
    for side in sides:
        for i, x in enumerate(xs):
            z = side * 4.5
            place(m, prefab, "Lamp%s%d" % ("N" if side > 0 else "S", i), x, z, ry=180 if side > 0 else 0,
                  block=(0.2, 0, 5.3))
            m.obstacles.append(("LampHead", x, z - side * 0.6, 0.4, 4.4, 5.3))


def trees(m, xs, sides=(1, -1)):
    for side in sides:
        for i, x in enumerate(xs):
            place(m, "street/Tree", "Tree%s%d" % ("N" if side > 0 else "S", i), x, side * 7.2, block=(1.3, 0, 4.6))


def parked(m, name, x, z, color, ry=90, prefab="props/Car"):
    z = math.copysign(PARKED_Z, z)  # at the kerb of that side, out of the lane
    o = {"prefab": prefab, "name": name, "position": r3((x, 0, z)), "euler": [0, ry, 0]}
    if color:
        o["set"] = {"Body/Shell": {"MeshRenderer": {"color": color}}}
        if prefab == "props/Car":
            o["set"]["Body/Roof"] = {"MeshRenderer": {"color": color}}
    m.scenery.append(o)
    m.obstacles.append((name, x, z, 1.0, 0, 1.6 if prefab == "props/Car" else 2.3))
    return o


def sky(m, kind):
    """The light of the day: sun, sky, ambient and fog. The sun stands over the
    shooter's shoulder (the camera looks down the street toward -x: a negative
    yaw), so the faces and coats turned to the scope are lit, not in shade."""
    days = {
        "morning": ({"euler": (28, -40, 0), "color": "#ffe6c2", "intensity": 1.0},
                    {"skyColor": "#f3d2a8", "ambientColor": "#7a7890", "fogColor": "#f0d8bc", "fogStart": 35,
                     "fogEnd": 170}),
        "noon": ({"euler": (70, -20, 0), "color": "#fffaf0", "intensity": 0.9},
                 {"skyColor": "#cfe0ec", "ambientColor": "#6c7484", "fogColor": "#dde6ec", "fogStart": 25,
                  "fogEnd": 140}),
        "dawn": ({"euler": (12, -75, 0), "color": "#ffc8b0", "intensity": 0.75},
                 {"skyColor": "#e8c6c9", "ambientColor": "#6e6c86", "fogColor": "#d9c9d0", "fogStart": 12,
                  "fogEnd": 85}),
        "rain": ({"euler": (55, -30, 0), "color": "#c9d2dc", "intensity": 0.6},
                 {"skyColor": "#8e98a3", "ambientColor": "#6a7380", "fogColor": "#9aa3ac", "fogStart": 18,
                  "fogEnd": 110}),
        "night": ({"euler": (50, -30, 0), "color": "#8fa6d8", "intensity": 0.45},
                  {"skyColor": "#0f1530", "ambientColor": "#3a4160", "fogColor": "#161d38", "fogStart": 25,
                   "fogEnd": 120}),
        "nightrain": ({"euler": (60, -20, 0), "color": "#7f93b8", "intensity": 0.4},
                      {"skyColor": "#1a2233", "ambientColor": "#3c4658", "fogColor": "#2a3344", "fogStart": 14,
                       "fogEnd": 90}),
        "dusk": ({"euler": (10, -70, 0), "color": "#ff9a5c", "intensity": 0.85},
                 {"skyColor": "#e88a64", "ambientColor": "#6a5a78", "fogColor": "#d08a74", "fogStart": 30,
                  "fogEnd": 150}),
        "golden": ({"euler": (22, -55, 0), "color": "#ffd08a", "intensity": 1.05},
                   {"skyColor": "#f4c98c", "ambientColor": "#7d7080", "fogColor": "#efcf9f", "fogStart": 40,
                    "fogEnd": 180}),
        "storm": ({"euler": (60, -10, 0), "color": "#aab4c4", "intensity": 0.5},
                  {"skyColor": "#5c6672", "ambientColor": "#59616e", "fogColor": "#6d7680", "fogStart": 10,
                   "fogEnd": 80}),
        "bluehour": ({"euler": (30, -40, 0), "color": "#9fb4ff", "intensity": 0.55},
                     {"skyColor": "#2e4a8a", "ambientColor": "#4a5680", "fogColor": "#3a5088", "fogStart": 30,
                      "fogEnd": 140}),
        "clear": ({"euler": (48, -62, 0), "color": "#fff2dc", "intensity": 1.05},
                  {"skyColor": "#9cc8ec", "ambientColor": "#6b7891", "fogColor": "#c9ddee", "fogStart": 45,
                   "fogEnd": 190}),
        "afternoon": ({"euler": (35, -20, 0), "color": "#ffeccc", "intensity": 1.0},
                      {"skyColor": "#b4d0e8", "ambientColor": "#74788a", "fogColor": "#d8e2ea", "fogStart": 40,
                       "fogEnd": 180}),
        "overcast": ({"euler": (65, -40, 0), "color": "#e4e8ee", "intensity": 0.8},
                     {"skyColor": "#b9c2cc", "ambientColor": "#767e8c", "fogColor": "#c3cad2", "fogStart": 30,
                      "fogEnd": 150}),
        "bright": ({"euler": (45, -50, 0), "color": "#fffdf4", "intensity": 0.95},
                   {"skyColor": "#8ec4f0", "ambientColor": "#66728a", "fogColor": "#c4def2", "fogStart": 50,
                    "fogEnd": 220}),
    }
    light, render = days[kind]
    m.light = light
    m.render = dict(render, fog=True)
    m.day = kind


def late(number, street_name, day, cam=(58.0, 8.5, 0.0), pitch=12.0):
    m = Mission(number)
    m.street = "street/" + street_name
    m.cam_pos, m.cam_pitch = cam, pitch
    m.min_px = 100
    m.limits = (10.0, 8.0, 3.0)  # the scope reaches the shop fronts
    sky(m, day)
    return m


def stroller(m, name, prefab, pts, speed=1.3, **kw):
    return m.person(name, prefab, pts, speed=speed, loop=True, **kw)


def passing_cars(m, colors, speed=8.0, lanes=(-LANE, LANE)):
    for i, c in enumerate(colors):
        z = lanes[i % 2]
        a, b = (-40.0, 92.0) if z < 0 else (92.0, -40.0)
        m.car("Car%d" % i, c, [Q(a, z, wait=0), Q(b, z, wait=0.5 + 1.5 * i), Q(b, -z, wait=0), Q(a, -z, wait=0)],
              speed=speed - i * 0.8, move_after_begin=(i % 2 == 1))


# --- rides: a person hidden inside a car follows the car's legs ----------------------------------

STEP = 1.0 / 50.0  # the physics step


def ride(person_pts, car_pts, car_wait_until, board_at):
    """Adds to person_pts the boarding point and the car's legs, timed so that the
    person, hidden in the car, leaves with it. car_pts[0] is where the car waits."""
    t = 0.0
    for p in person_pts:
        t += p["wait"] + p["move"] + 3 * STEP
    seat = dict(car_pts[0])
    seat["y"] = 0.12
    wait = max(0.0, car_wait_until - t)
    seat.update(kind="wait", wait=round(wait, 2), move=car_pts[0]["move"], fields={}, unseen=True)
    person_pts[-1]["move"] = round(board_at, 2)
    out = person_pts + [seat]
    for p in car_pts[1:]:
        q = dict(p, y=0.12, unseen=True)
        out.append(q)
    return out


# --- the missions ---------------------------------------------------------------------------

def mission5():
    # Cafe square, morning. A lone hired gun sits at the terrace, buys a paper at the
    # kiosk, crosses to the north side and leaves in a taxi.
    m = late(5, "Square", "morning")
    look_ = look(top="#f6f6f2", legs="#2a2d36", hair=False, glasses=True, tie="#1b1b1b")
    m.person("Hitman", "Person", [
        Q(29.6, -6.3, wait=8), Q(27.6, -5.3, wait=3), Q(27.0, 4.9, wait=2), Q(30.5, 5.2, wait=1.5),
        Q(32.0, 3.4, kind="lose")], speed=1.2, set_=look_, target=True)
    stroller(m, "Waiter", "Person", [Q(30.6, -6.8, wait=3), Q(28.2, -7.0, wait=2)], speed=0.9,
             set_=look(top="#1b1b1b", legs="#1b1b1b", tie="#c8383e", hair="#3a2a1a"), TakeObj="Scenery/Tray")
    stroller(m, "Jogger", "Woman", [Q(-10, 6.5, wait=0.5), Q(48, 6.5, wait=0.5)], speed=2.6,
             set_=look(top="#2fa84f"))
    passing_cars(m, ["#f2c14e"], speed=7.5, lanes=(LANE,))
    place(m, "street/CafeTable", "TableA", 29.6, -7.1, block=TABLE)
    place(m, "street/CafeTable", "TableB", 31.8, -7.4, block=TABLE)
    place(m, "street/CafeTable", "TableC", 26.4, -7.2, block=TABLE)
    place(m, "street/Kiosk", "Kiosk", 25.4, -6.4, ry=90, block=(1.2, 0, 3.1))
    place(m, "street/Fountain", "Fountain", 22.0, 16.0)
    place(m, "props/Newspaper", "Paper", 27.6, -5.3, y=1.0)
    place(m, "props/Tray", "Tray", 30.6, -6.8, y=1.0)
    parked(m, "Taxi", 33.6, 2.9, "#f2c14e", ry=270)
    place(m, "street/TaxiRank", "TaxiRank", 35.5, 4.4)
    lamps(m, [6, 20], sides=(1,))
    trees(m, [-10, 4, 18], sides=(1, -1))
    m.props_in_play = {}
    return with_damage(m)


def mission6():
    # Flower market at a hazy noon, crowded. A courier in a yellow raincoat brings the
    # smuggler his money; then he makes for his van.
    m = late(6, "Avenue", "noon")
    m.person("Smuggler", "Person", [
        Q(28.8, -6.4, wait=15), Q(30.4, -5.0, wait=1), Q(31.6, -3.6, kind="lose")], speed=1.0,
        set_=look(top="#121212", legs="#121212", skirt=("#121212", 0.32), hair="#1b1b1b"), target=True, scare=False,
        scale=[1.08, 1.12, 1.08])
    m.person("Courier", "Woman", [
        Q(4, -5.4, wait=1), Q(27.8, -5.6, wait=2.5, kind="give", giveto="LivingObj/Smuggler",
                              ReceiverShouldBeKill=True, SenderShouldBeKill=False),
        Q(20, 5.2, wait=1), Q(-20, 5.4, wait=60)], speed=1.5, set_=look(top="#ffd400", skirt=("#ffd400", 0.1)),
        TakeObj="Scenery/Envelope")
    shoppers = [("ShopperA", "Woman", "#7a4fa0", [Q(22, -5.2, wait=3), Q(34, -5.6, wait=2)]),
                ("ShopperB", "Tourist", None, [Q(33, -6.9, wait=4), Q(24, -6.8, wait=3)]),
                ("ShopperC", "Businessman", None, [Q(18, 5.6, wait=2), Q(33, 5.0, wait=3)]),
                ("ShopperD", "Woman", "#2f6fb5", [Q(31, 6.6, wait=3), Q(14, 6.2, wait=2)]),
                ("Porter", "Worker", None, [Q(36, -4.6, wait=1), Q(10, -4.8, wait=1)]),
                ("Florist", "Person", "#3f8f5a", [Q(25.2, -7.0, wait=6), Q(26.2, -6.9, wait=4)]),
                ("Grandpa", "Person", "#8a7a6a", [Q(30, 4.7, wait=5), Q(26, 4.9, wait=5)])]
    for name, prefab, color, pts in shoppers:
        stroller(m, name, prefab, pts, speed=1.1, set_=look(top=color) if color else None)
    passing_cars(m, ["#d6363b", "#3f8f5a"])
    place(m, "props/Envelope", "Envelope", 4, -5.4, y=1.0)
    place(m, "street/FlowerStall", "StallA", 28.8, -7.4, block=STALL)
    place(m, "street/FlowerStall", "StallB", 24.6, -7.4, block=STALL)
    place(m, "street/Stall", "StallC", 34.0, 7.3, ry=180)
    place(m, "street/FlowerStall", "StallD", 20.0, 7.4, ry=180)
    parked(m, "SmugglersVan", 33.4, -2.7, "#1b1b1b", ry=270, prefab="props/Van")
    lamps(m, [4, 12], sides=(1, -1))
    trees(m, [-6, 8], sides=(1, -1))
    return with_damage(m)


def mission7():
    # The embassy front at a misty dawn. The spy in the white dress walks her dog past
    # the gate, crosses, comes back and slips in through the gate.
    m = late(7, "Frontage", "dawn", cam=(56.0, 9.5, 0.0), pitch=14.0)
    m.limits = (10.0, 8.0, 3.0)
    m.person("Spy", "Woman", [
        Q(31.4, -5.2, wait=1), Q(28.8, -5.4, wait=4), Q(27.8, 4.8, wait=3), Q(25.4, 5.3, wait=2),
        Q(26.4, -4.6, wait=2), Q(28.0, -6.4, wait=1), Q(28.0, -7.9, kind="lose")], speed=1.05,
        set_=look(top="#f6f6f2", skirt=("#f6f6f2", 0.3), hair="#d9b25a", shoes="#f6f6f2"), target=True,
        extra=[{"prefab": "props/Dog", "name": "Dog", "position": [0.55, 0, 0.35]}])
    m.person("GateGuard", "Guard", [Q(26.6, -7.4, wait=6), Q(29.4, -7.4, wait=6)], speed=0.7, loop=True)
    stroller(m, "Sweeper", "Worker", [Q(40, 5.8, wait=2), Q(8, 6.2, wait=2)], speed=0.9,
             set_=look(top="#ff7a1c"))
    stroller(m, "Milkman", "Person", [Q(-20, -5.2, wait=1), Q(24, -5.0, wait=2)], speed=1.4,
             set_=look(top="#f2f2ee", cap="#2f6fb5"))
    passing_cars(m, ["#e3e0d3"], speed=7.0, lanes=(-LANE,))
    place(m, "street/Embassy", "Embassy", 28.0, -11.4, y=KERB)
    lamps(m, [8], sides=(1, -1))
    trees(m, [-8, 6], sides=(1, -1))
    return with_damage(m)


def mission8():
    # Outside the jeweller in grey rain. The getaway driver waits by his blue van; the
    # robber runs out with the loot and hands it over; the driver climbs in and the van
    # carries him away.
    m = late(8, "Avenue", "rain")
    m.limits = (10.0, 8.0, 3.0)
    van_wait = 19.0
    van_pts = ls.leg_times([Q(29.4, -2.4, wait=van_wait), Q(10, -2.4, wait=0.5), Q(-6, -2.4, kind="lose")], 7.0)
    driver = ls.leg_times([Q(28.4, -4.7, wait=9), Q(27.2, -4.9, wait=5), Q(28.6, -3.9, wait=0.5)], 1.2)
    pts = ride(driver, van_pts, van_wait, board_at=0.8)
    m.person("Driver", "Person", pts, speed=1.2, set_=look(top="#4a5a3a", legs="#2a2d36", cap="#ff7a1c"),
             target=True, scare=False)
    m.car("Van", None, van_pts, speed=7.0, move_after_begin=True, loop=False)
    m.actors[-1]["prefab"] = "props/Van"
    m.actors[-1].pop("set", None)
    m.actors[-1]["components"][0]["ScareGun"] = False
    m.person("Robber", "Person", [
        Q(25.0, -7.6, wait=10), Q(27.6, -4.6, wait=2.0, kind="give", giveto="LivingObj/Driver",
                                 ReceiverShouldBeKill=True, SenderShouldBeKill=False),
        Q(20.0, -5.4, wait=0.5), Q(-30, -5.2, wait=60)], speed=1.8,
        set_=look(top="#1b1b1b", legs="#1b1b1b", hair="#1b1b1b"), TakeObj="Scenery/Loot")
    stroller(m, "Shopper", "Woman", [Q(36, 5.2, wait=2), Q(12, 5.6, wait=2)], speed=1.1,
             set_=look(top="#2f6fb5"))
    stroller(m, "Clerk", "Businessman", [Q(10, -6.0, wait=3), Q(22, -6.4, wait=2)], speed=1.2)
    passing_cars(m, ["#8d929c"], speed=7.0, lanes=(LANE,))
    place(m, "props/Loot", "Loot", 25.0, -7.6, y=1.0)
    m.scenery += ls.hanging_sign("JewellerSign", 24.0, 4.0, -1)
    lamps(m, [6, 14], sides=(1, -1))
    return with_damage(m)


def mission9():
    # Road works in the rain: two fake workers plant a bomb. The leader in the orange
    # vest first; his partner kneels at the hole under the crane's load, and runs once
    # he has seen enough.
    m = late(9, "Square", "rain")
    m.by_order = True
    m.person("Leader", "Worker", [Q(27.0, -1.0, wait=3), Q(30.6, -1.2, wait=3), Q(30.4, 1.6, wait=2)],
             speed=1.0, loop=True, target=True, set_=look(top="#ff6a13", helmet="#f2f2ee"), scale=[1.05, 1.12, 1.05])
    m.person("Partner", "Worker", [
        Q(29.0, -1.0, y=0.02, wait=24), Q(31.0, -2.6, wait=1), Q(33.0, -5.2, wait=1),
        Q(33.6, -7.4, kind="lose")], speed=1.3, target=True, ShouldBeHit=True,
        set_=look(top="#4a5a8a", helmet="#ffd400"))
    stroller(m, "Passerby", "Businessman", [Q(40, 5.4, wait=2), Q(10, 5.6, wait=2)], speed=1.3)
    stroller(m, "Student", "Woman", [Q(12, -5.6, wait=2), Q(36, -5.4, wait=1)], speed=1.2,
             set_=look(top="#c34fd0"))
    m.car("CarE", "#2f6fb5", [Q(92, 2.4, wait=0), Q(-40, 2.4, wait=0), Q(-40, 2.6, wait=3), Q(92, 2.6, wait=2)],
          speed=6.5)
    place(m, "street/RoadWorks", "RoadWorks", 29.0, -1.0, y=0.0)
    place(m, "street/Crane", "Crane", 29.0, -4.3, y=0.0, block=(1.3, 0, 5.0))
    m.obstacles.append(("CraneBoom", 29.0, -2.6, 0.3, 4.4, 5.0))
    # One hit through the rope drops it onto the hole.
    place(m, "props/Pallet", "CraneLoad", 29.0, -1.05, y=2.7, set={".": {"RigBShooted": {"getDamage": START_DAMAGE}}})
    m.props_in_play["CraneLoad"] = (29.0, 3.3, -1.05)
    lamps(m, [6, 16], sides=(1, -1))
    return with_damage(m)


def mission10():
    # A lone corner at night under the lamps. The informer in the long red scarf reads
    # the paper at the kiosk and paces up and down, and does not leave.
    m = late(10, "Crossroads", "night", cam=(56.0, 7.5, 0.0), pitch=10.0)
    m.person("Informer", "Person", [Q(29.6, -5.3, wait=6), Q(27.4, -5.0, wait=3), Q(28.2, -6.2, wait=2)],
             speed=0.9, loop=True, target=True, TakeObj="Scenery/Paper",
             set_=look(top="#3b3f48", legs="#2a2d36", scarf="#e0101a", hat="#3a3a40"))
    m.person("Seller", "Person", [Q(26.0, -7.3, wait=30), Q(26.2, -7.3, wait=20)], speed=0.5, loop=True,
             set_=look(top="#2f6b4a", cap="#2f6b4a"))
    stroller(m, "NightWalker", "Businessman", [Q(40, 6.6, wait=3), Q(-10, 6.2, wait=3)], speed=1.2)
    passing_cars(m, ["#d6363b"], speed=9.0, lanes=(LANE,))
    place(m, "street/Kiosk", "Kiosk", 26.0, -7.4, ry=0, block=(1.2, 0, 3.1))
    place(m, "props/Newspaper", "Paper", 29.6, -5.3, y=1.0)
    place(m, "street/TrafficLight", "LightNE", 16.5, 4.6)
    place(m, "street/TrafficLight", "LightSW", 25.5, -4.6, block=(0.3, 0, 4.1))
    lamps(m, [10, 22], lit=True, sides=(1, -1))
    place(m, "street/Bench", "Bench", 24.0, -7.4)
    return with_damage(m)


def mission11():
    # The crossroads at dusk: the gang boss and his bodyguard cross at the lights to
    # their car. Both must fall, in any order.
    m = late(11, "Crossroads", "dusk")
    boss_pts = [Q(24.6, 5.6, wait=4), Q(27.6, 5.2, wait=3), Q(27.8, -1.0, wait=0.5), Q(28.2, -5.2, wait=2),
                Q(31.0, -5.0, wait=1), Q(32.0, -3.6, kind="lose")]
    m.person("Boss", "Businessman", boss_pts, speed=1.0, target=True,
             set_=look(top="#3a2a1a", legs="#3a2a1a", hat="#6b4427", tie="#c9a24a"))
    guard_pts = [Q(p["x"] + 0.9, p["z"] + 0.7 if i < 2 else p["z"], wait=p["wait"], kind="wait")
                 for i, p in enumerate(boss_pts[:5])] + [Q(30.4, -5.4, wait=30)]
    m.person("Bodyguard", "Guard", guard_pts, speed=1.0, target=True, set_=look(cap="#2f6fb5"))
    stroller(m, "Shopper", "Woman", [Q(33, 6.4, wait=2), Q(14, 6.0, wait=2)], speed=1.2,
             set_=look(top="#e0a030"))
    stroller(m, "Tourist", "Tourist", [Q(36, -6.6, wait=3), Q(20, -6.4, wait=3)], speed=1.0)
    stroller(m, "Cyclist", "Person", [Q(21, -30, wait=0), Q(21, 30, wait=2)], speed=4.0,
             extra=[{"prefab": "props/Bike", "name": "Bike"}])
    passing_cars(m, ["#7a4fa0", "#e3e0d3", "#3f8f5a"], speed=8.0)
    parked(m, "BossCar", 33.5, -2.8, "#1b1b1b", ry=270)
    place(m, "street/TrafficLight", "LightA", 22.6, 4.6, block=(0.3, 0, 4.1))
    place(m, "street/TrafficLight", "LightB", 32.5, -4.6)
    lamps(m, [10], sides=(1, -1))
    return with_damage(m)


def mission12():
    # The boutique in the golden afternoon, crowded. The woman with the red handbag
    # brings the cartel's money to her banker: stop her before she hands it over.
    m = late(12, "Avenue", "golden")
    m.person("Courier", "Woman", [
        Q(32.6, 5.2, wait=3), Q(29.6, 5.6, wait=5), Q(28.0, 4.9, wait=3),
        Q(27.4, 5.9, wait=2.5, kind="give", giveto="LivingObj/Banker", ReceiverShouldBeKill=False,
          SenderShouldBeKill=False),
        Q(30.0, 5.0, wait=1), Q(31.6, 3.6, kind="lose")], speed=1.0, target=True, TakeObj="Scenery/Handbag",
        set_=look(top="#f2a6c4", skirt=("#f2a6c4", 0.15), hair="#1b1b1b"))
    m.person("Banker", "Businessman", [Q(20, 6.4, wait=3), Q(26.8, 6.6, wait=40)], speed=1.1, ShouldBeKill=False,
             set_=look(top="#8d929c", legs="#7d828c", tie="#2f6fb5"))
    crowd = [("LadyA", "Woman", "#3f8f5a", [Q(34, 6.6, wait=2), Q(22, 6.8, wait=3)]),
             ("LadyB", "Woman", "#e0a030", [Q(24, 4.7, wait=3), Q(36, 4.8, wait=2)]),
             ("ManA", "Tourist", None, [Q(30, -5.4, wait=2), Q(14, -5.0, wait=2)]),
             ("ManB", "Person", "#c8383e", [Q(16, -6.4, wait=1), Q(34, -6.2, wait=2)]),
             ("Doorman", "Guard", None, [Q(25.0, 7.3, wait=8), Q(25.8, 7.2, wait=6)]),
             ("Girl", "Woman", "#f2f2ee", [Q(36, 6.0, wait=4), Q(28.6, 6.9, wait=3)])]
    for name, prefab, color, pts in crowd:
        stroller(m, name, prefab, pts, speed=1.1, set_=look(top=color) if color else None)
    passing_cars(m, ["#2f6fb5", "#f2c14e"])
    place(m, "props/Handbag", "Handbag", 32.6, 5.2, y=1.0)
    parked(m, "CourierCar", 33.8, 2.9, "#f6f6f2", ry=90)
    m.scenery += ls.hanging_sign("BoutiqueSign", 22.0, 4.2, 1)
    lamps(m, [8, 16], sides=(1, -1))
    trees(m, [0], sides=(1, -1))
    return with_damage(m)


def mission13():
    # A wet block in a storm. The courier on the bike rides round and round the block
    # and never stops at the lights; after three laps he is gone. The sign on the corner
    # hangs over his lane.
    m = late(13, "Crossroads", "storm", cam=(57.0, 8.0, 0.0), pitch=11.0)
    lap = [Q(30.0, 5.6, wait=0), Q(30.0, -5.6, wait=0), Q(26.4, -5.6, wait=0), Q(26.4, 5.6, wait=0)]
    pts = []
    for _ in range(3):
        pts += [dict(p, fields={}) for p in lap]
    pts.append(Q(30.0, 5.6, wait=0))
    pts.append(Q(34.0, 5.8, kind="lose"))
    m.person("Cyclist", "Person", pts, speed=3.2, target=True, scare=False, ShouldBeHit=True,
             set_=look(top="#7a2fb5", legs="#1b1b1b", helmet="#f6f6f2"),
             extra=[{"prefab": "props/Bike", "name": "Bike"}])
    for name, pts_ in (("WalkerA", [Q(34, 6.4, wait=3), Q(12, 6.6, wait=2)]),
                       ("WalkerB", [Q(14, -6.6, wait=2), Q(36, -6.8, wait=2)])):
        stroller(m, name, "Businessman", pts_, speed=1.4)
    stroller(m, "Umbrella", "Woman", [Q(32, -6.8, wait=3), Q(24, -7.0, wait=3)], speed=0.9,
             set_=look(top="#2f6fb5"))
    passing_cars(m, ["#d6363b", "#8d929c"], speed=9.0)
    m.scenery += ls.hanging_sign("CornerSign", 28.2, 3.2, 1)
    m.props_in_play["CornerSign"] = (28.2, 3.2, PAVE_OUT - 1.45)
    place(m, "street/TrafficLight", "Light", 24.0, 4.6)
    lamps(m, [8], sides=(1, -1))
    # The sign falls with one hit at the mission's one-shot gun.
    for o in m.scenery:
        if o.get("name") == "CornerSign":
            o["set"] = {".": {"RigBShooted": {"getDamage": START_DAMAGE}}}
    return with_damage(m)


def mission14():
    # The restaurant terrace at the blue hour: the chef and his two cooks, all three,
    # in any order. The diners are innocent. The restaurant's sign hangs over the grill.
    m = late(14, "Square", "bluehour")
    m.limits = (10.0, 8.0, 3.0)
    m.person("Chef", "Person", [Q(29.0, -6.6, wait=9), Q(30.6, -5.8, wait=6)], speed=0.8, loop=True, target=True,
             scare=False, ShouldBeHit=True, set_=look(top="#f6f6f2", legs="#2a2d36", hat="#ffffff", tall_hat=True))
    cook = look(top="#f6f6f2", legs="#f6f6f2", cap="#f6f6f2")
    m.person("CookA", "Person", [Q(27.0, -7.0, wait=2), Q(27.6, -4.8, wait=2), Q(31.6, -4.9, wait=2)], speed=1.1,
             loop=True, target=True, set_=cook, TakeObj="Scenery/TrayA")
    m.person("CookB", "Person", [Q(32.0, -7.0, wait=3), Q(29.0, -5.0, wait=2)], speed=1.0, loop=True,
             target=True, set_=cook, TakeObj="Scenery/TrayB")
    for name, x, z, color in (("DinerA", 28.0, -5.8, "#2f6fb5"), ("DinerB", 24.2, -6.6, "#c8383e"),
                              ("DinerC", 26.0, -6.0, "#e0a030")):
        m.person(name, "Woman" if color != "#2f6fb5" else "Tourist", [Q(x, z, wait=60), Q(x + 0.2, z, wait=60)],
                 speed=0.2, loop=True, set_=look(top=color))
    stroller(m, "Stroller", "Businessman", [Q(32, 5.4, wait=2), Q(6, 5.6, wait=2)], speed=1.2)
    passing_cars(m, ["#3f8f5a"], speed=7.0, lanes=(LANE,))
    place(m, "props/Tray", "TrayA", 27.0, -7.0, y=1.0)
    place(m, "props/Tray", "TrayB", 32.0, -7.0, y=1.0)
    for i, (x, z) in enumerate(((28.4, -6.4), (24.2, -7.2), (25.6, -6.8))):
        place(m, "street/CafeTable", "Table%d" % i, x, z, block=TABLE)
    m.scenery += ls.hanging_sign("RestaurantSign", 29.0, 4.0, -1)
    for o in m.scenery:
        if o.get("name") == "RestaurantSign":
            o["set"] = {".": {"RigBShooted": {"getDamage": START_DAMAGE}}}
    m.props_in_play["RestaurantSign"] = (29.0, 4.0, -(PAVE_OUT - 1.45))
    place(m, "street/Fountain", "Fountain", 26.0, 18.0)
    lamps(m, [10], lit=True, sides=(1, -1))
    return with_damage(m)


def mission15():
    # A rainy night by the phone booth. The kidnapper calls for the ransom; his gunman
    # walks over to the hostage at the bus stop. First the gunman, then the caller.
    m = late(15, "Avenue", "nightrain", cam=(57.0, 8.5, 0.0), pitch=12.0)
    m.by_order = True
    m.person("Gunman", "Person", [
        Q(24.4, 5.2, wait=3), Q(27.2, 4.8, wait=2), Q(28.4, -4.6, wait=8, kind="shoot", target="LivingObj/Hostage",
                                                       TargetDeadAfterSecond=4.0),
        Q(25.0, -5.0, wait=30)], speed=1.1, target=True, set_=look(top="#141414", legs="#141414", beret="#e0101a"))
    m.person("Caller", "Businessman", [Q(30.6, 5.9, wait=26), Q(31.6, 4.4, wait=1), Q(32.8, 3.2, kind="lose")],
             speed=1.0, target=True, scare=False, TakeObj="Scenery/Phone",
             set_=look(top="#8d929c", legs="#5a5f66", skirt=("#8d929c", 0.22), hat="#3a3a40"))
    m.person("Hostage", "Woman", [Q(30.2, -6.6, wait=60), Q(30.4, -6.6, wait=60)], speed=0.3, loop=True,
             scare=False, set_=look(top="#2f6fb5"))
    stroller(m, "Drunk", "Tourist", [Q(36, 6.8, wait=4), Q(14, 6.6, wait=4)], speed=0.8)
    passing_cars(m, ["#d6363b"], speed=8.0, lanes=(-LANE,))
    place(m, "street/PhoneBooth", "PhoneBooth", 30.6, 6.2, ry=180)
    place(m, "props/Phone", "Phone", 30.6, 5.9, y=1.0)
    place(m, "street/BusStop", "BusStop", 30.4, -7.1, block=SHELTER)
    parked(m, "RedCar", 34.0, 2.8, "#d0202a", ry=90)
    lamps(m, [12, 24], lit=True, sides=(1, -1))
    # One more point of damage than the rest: the finale alone asks for the level-7 gun,
    # which keeps the workshop stop before any mission under a minute (tools/economy_curve.py).
    return with_damage(m, 3)


def mission16():
    # The hotel drive in a bright morning. The general leaves at last: his bodyguard in
    # the red beret first out of the door, then his aide with the briefcase, then the
    # general. The limousine is waiting; whoever reaches it is out of reach.
    m = late(16, "Frontage", "bright", cam=(57.0, 9.0, 0.0), pitch=13.0)
    m.limits = (10.5, 8.0, 3.0)
    m.by_order = True
    door = 28.0
    m.person("Bodyguard", "Guard", [Q(door, -7.6, wait=2), Q(door + 0.4, -5.6, wait=3), Q(door + 2.6, -5.0, wait=4),
                                    Q(door + 2.8, -4.6, wait=1), Q(door + 4.6, -3.4, kind="lose")],
             speed=1.0, target=True, set_=look(top="#1b1b1b", legs="#1b1b1b", beret="#d0202a"))
    m.person("Aide", "Businessman", [Q(door, -8.6, wait=5), Q(door - 0.4, -5.8, wait=3), Q(door + 2.0, -5.2, wait=6),
                                     Q(door + 3.6, -3.7, kind="lose")], speed=1.0, target=True,
             TakeObj="Scenery/Briefcase", set_=look(top="#5a5f66", legs="#5a5f66", tie="#2f6fb5"))
    m.person("General", "Person", [Q(door, -9.0, wait=10), Q(door + 0.2, -6.2, wait=4), Q(door + 1.6, -5.4, wait=6),
                                   Q(door + 3.6, -3.8, kind="lose")], speed=0.9, target=True,
             set_=look(top="#3f5a2a", legs="#3f5a2a", cap="#3f5a2a", tie="#c9a24a"))
    m.person("Doorman", "Person", [Q(door - 2.2, -7.0, wait=20), Q(door - 2.0, -7.0, wait=20)], speed=0.2,
             loop=True, set_=look(top="#7a1f2b", legs="#1b1b1b", hat="#7a1f2b"))
    for name, prefab, pts in (("TouristA", "Tourist", [Q(36, 5.6, wait=2), Q(16, 5.4, wait=3)]),
                              ("TouristB", "Woman", [Q(14, 6.4, wait=3), Q(34, 6.6, wait=2)]),
                              ("Porter", "Worker", [Q(34, -5.6, wait=4), Q(18, -5.8, wait=2)])):
        stroller(m, name, prefab, pts, speed=1.1)
    passing_cars(m, ["#f6f6f2", "#2f6fb5"])
    place(m, "street/HotelDoor", "Hotel", door, -10.4, y=KERB)
    place(m, "props/Briefcase", "Briefcase", door, -8.6, y=1.0)
    parked(m, "Limousine", door + 6.0, -2.8, "#101010", ry=270,)
    m.scenery[-1]["scale"] = [1.0, 1.0, 1.4]
    lamps(m, [8], sides=(1, -1))
    return with_damage(m)


# --- missions 1-4, laid out again so that their targets read in the scope ---------------------------

def lane_cars(m):
    # Two lanes, one loop: east along z = -LANE, back west along z = +LANE.
    m.car("RedCar", "#d6363b", [Q(-40, -LANE, wait=0), Q(92, -LANE, wait=0), Q(92, LANE, wait=0),
                                Q(-40, LANE, wait=0)], speed=8.0, move_after_begin=False)
    m.car("BlueCar", "#2f6fb5", [Q(92, LANE, wait=0), Q(-40, LANE, wait=0), Q(-40, -LANE, wait=0),
                                 Q(92, -LANE, wait=0)], speed=6.5)


def mission1():
    # A pickpocket strolls up the south pavement, window-shopping, to the bus stop.
    m = late(1, "Avenue", "clear")
    m.person("Pickpocket", "Person", [
        Q(24.6, -5.6, wait=3), Q(26.2, -5.8, wait=4), Q(27.5, -6.4, wait=3), Q(29.8, -5.4, wait=2),
        Q(31.6, -5.9, wait=2), Q(33.8, -6.0, kind="lose")], speed=1.25, set_=ls.red_cap_look(), target=True,
        extra=[ls.hint_hand()])
    # High on the north side: knocked up off its bracket it takes two seconds to land.
    m.scenery += ls.hanging_sign("Billboard", 32.6, 9.4, 1)
    m.props_in_play["Billboard"] = (32.6, 9.4, PAVE_OUT - 1.45)
    place(m, "street/BusStop", "BusStop", 35.8, -6.6)
    parked(m, "ParkedCar", 18.4, -2.9, "#3f8f5a")
    place(m, "props/Crate", "Crate", 25.4, 7.3)
    place(m, "props/Barrel", "Barrel", 26.4, 7.4)
    lamps(m, [6, 18])
    trees(m, [-4, 10])
    return m


def mission2():
    m = late(2, "Crossroads", "noon")
    m.person("Umbrella", "Woman", [
        Q(24.4, 5.6, wait=2), Q(25.8, 5.4, wait=3), Q(27.6, 6.0, wait=4), Q(30.0, 5.5, wait=2),
        Q(33.2, 5.4, kind="lose")], speed=1.2, target=True, TakeObj="Scenery/Umbrella")
    m.person("Shopper", "Businessman", [Q(31.0, 4.9, wait=1), Q(12, 4.9, wait=2)], speed=1.4, loop=True)
    m.person("Builder", "Worker", [Q(12, -5.2, wait=1), Q(34, -5.2, wait=3)], speed=1.3, loop=True)
    m.person("Doorman", "Guard", [Q(25.5, 7.0, wait=6), Q(26.5, 6.6, wait=4)], speed=0.8, loop=True)
    m.person("Lady", "Woman", [Q(33.0, -6.0, wait=2), Q(14, -5.6, wait=2)], speed=1.1, loop=True,
             set_=paint(TOP, "#7a4fa0"))
    m.person("Walker", "Person", [Q(28.5, -5.0, wait=2), Q(29.0, 5.0, wait=3)], speed=1.2, loop=True)
    lane_cars(m)
    place(m, "props/Umbrella", "Umbrella", 24.4, 5.6, y=1.0)
    place(m, "street/TaxiRank", "TaxiRank", 34.6, 4.4)
    parked(m, "Taxi", 36.4, 2.9, "#f2c14e", ry=270)
    place(m, "props/Barrel", "Barrel", 20.0, -7.4)
    m.scenery += ls.hanging_sign("CafeSign", 21.0, 4.2, 1)
    lamps(m, [8])
    trees(m, [0])
    return m


def mission3():
    m = late(3, "Square", "afternoon")
    m.by_order = True
    # Two targets and three rounds: neither wears a vest (getDamage 2), so one hit of
    # the first workshop gun is enough for each. The bodyguard walks to the fountain to
    # silence the informant; the banker crosses over to meet the buyer and then makes
    # for his car.
    m.person("Bodyguard", "Guard", [
        Q(24.4, -5.0, wait=2), Q(31.4, -5.2, wait=6, kind="shoot", target="LivingObj/Informant",
                                  TargetDeadAfterSecond=4.0),
        Q(32.6, -5.0, wait=2), Q(34.4, -5.4, wait=30)], speed=1.3, target=True, getDamage=2)
    m.person("Banker", "Businessman", [
        Q(24.8, 5.5, wait=3), Q(26.4, 3.0, wait=0.5), Q(27.6, -4.6, wait=7), Q(30.5, -5.2, wait=2),
        Q(33.5, -4.4, kind="lose")], speed=1.15, set_=ls.grey_suit_look(), target=True, getDamage=2)
    m.person("Informant", "Person", [Q(28.8, -6.9, wait=40), Q(20, -6.2, wait=5)], speed=1.4,
             set_=ls.green_coat_look())
    m.person("Buyer", "Worker", [Q(28.2, -6.1, wait=30), Q(34, -6.4, wait=5)], speed=1.2)
    m.person("Stroller", "Tourist", [Q(34, 5.2, wait=2), Q(14, 5.6, wait=3)], speed=1.1, loop=True)
    m.person("Jogger", "Woman", [Q(10, 6.4, wait=0.5), Q(36, 6.4, wait=0.5)], speed=2.4, loop=True)
    m.car("Van", "#e3e0d3", [Q(92, 2, wait=0), Q(-40, 2, wait=0), Q(-40, -2, wait=0), Q(92, -2, wait=0)], speed=7)
    place(m, "street/Fountain", "Fountain", 26.8, -6.0)
    parked(m, "BankersCar", 35.2, -2.8, "#1b1b1b", ry=270)
    m.scenery += ls.hanging_sign("BankSign", 24.0, 4.4, -1)
    lamps(m, [8], sides=(-1,))
    trees(m, [2], sides=(-1,))
    return m


def mission4():
    m = late(4, "Avenue", "overcast")
    # The courier brings the package to the buyer waiting by the market stall, under a
    # pallet hanging from a hoist. After the hand-over the buyer heads for his car.
    stall = 29.5
    m.person("Buyer", "Person", [
        Q(stall, -6.3, wait=21), Q(31.5, -5.2, wait=1), Q(33.6, -4.4, kind="lose")], speed=1.25,
        set_=ls.white_hat_look(), target=True, ShouldBeKill=False, ShouldBeHit=True)
    m.person("Courier", "Person", [
        Q(10, -5.4, wait=2), Q(stall - 0.75, -5.6, wait=2.5, kind="give", giveto="LivingObj/Buyer",
                              ReceiverShouldBeKill=True, SenderShouldBeKill=False),
        Q(24, 5.2, wait=1), Q(-6, 5.4, wait=60)], speed=1.3, set_=ls.courier_look(), TakeObj="Scenery/Package")
    m.person("Shopper", "Woman", [Q(31, -5.0, wait=4), Q(14, -5.2, wait=3)], speed=1.0, loop=True,
             set_=paint(TOP, "#2f6fb5"))
    m.person("Porter", "Worker", [Q(34, 5.0, wait=2), Q(14, 5.6, wait=2)], speed=1.3, loop=True)
    m.person("Passer", "Businessman", [Q(12, 6.2, wait=1), Q(35, 6.0, wait=2)], speed=1.45, loop=True)
    lane_cars(m)
    place(m, "street/Stall", "Stall", stall + 0.4, -7.3)
    place(m, "street/Hoist", "Hoist", stall, -7.8)
    # One hit through the rope lets it go, even on mission 4's threshold.
    place(m, "props/Pallet", "Pallet", stall, -6.3, y=3.35, set={".": {"RigBShooted": {"getDamage": 2}}})
    place(m, "props/Package", "Package", 10, -5.4, y=1.0)
    parked(m, "BuyersCar", 35.2, -2.9, "#1b1b1b", ry=270)
    m.scenery += ls.hanging_sign("MarketSign", 23.0, 4.3, 1)
    m.props_in_play["Pallet"] = (stall, 3.95, -6.3)
    lamps(m, [8])
    trees(m, [-2])
    return m


def missions():
    return [mission1(), mission2(), mission3(), mission4(),
            mission5(), mission6(), mission7(), mission8(), mission9(), mission10(), mission11(), mission12(),
            mission13(), mission14(), mission15(), mission16()]
