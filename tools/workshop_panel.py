#!/usr/bin/env python3
"""Writes the gun workshop of the start scene: assets/prefabs/workshop/ShopStage.json.

The stage is the workshop's own camera, its canvas drawn by that camera, the 3D
backdrop behind the canvas and the three particle effects. The panel follows the
names the workshop code looks up (Element, MouseDrag, UIManager's shop switch):
"But_Buy", "But_Buy/Coin", "MapBG" with 16 slots then "LockMap" and "SelectGun",
"But_Gift", "Img_ShowGun", "Top/Coin/Text", "Top/Text_Rate", "But_Recycle", and
beside the workshop object "NewGun", "Gift_Frame", the tips and the
offline frame. Layout units are the 1080 x 1920 reference canvas.

Usage: tools/workshop_panel.py            rewrite the prefab
       tools/workshop_panel.py --check    exit 1 if the prefab is not what it would write
"""
import json
import os

from ui_json import image, rect, text, write_or_check

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "prefabs", "workshop", "ShopStage.json")

LEVELS = 20  # gun levels; tools/gun_art.cpp paints the same number
SLOT_PITCH = 120  # drag-layer units; the drop bounds of the drag code are in these
SLOT_SIZE = 112
GRID_SCALE = 1.8  # drag-layer units to canvas units
GRID_Y = -250
SHOWCASE_Y = 300  # the showcase bobs between 300 and 380

PANEL = "ShopCanvas/ShopPanel"
WORKSHOP = PANEL + "/Workshop"


def node(name, comps, children=None, active=True, **extra):
    o = {"name": name}
    if not active:
        o["active"] = False
    o.update(extra)
    o["components"] = comps
    if children:
        o["children"] = children
    return o


def label(name, s, size, color="#ffffff", size_rect=None, pos=(0, 0), align="MiddleCenter"):
    r = rect(size_rect, pos) if size_rect else rect(None, stretch=True)
    return node(name, [r, text(s, size, color, align)])


def button(name, size, pos, color, handler, children, anchor=(0.5, 0.5), arg=None, target=WORKSHOP,
           component="Element", sprite="RoundedRect", extra=()):
    call = {"target": target, "component": component, "handler": handler}
    if arg is not None:
        call["arg"] = arg
    return node(name, [rect(size, pos, anchor), image(color, sprite, hit=True), {"type": "Button", "onClick": [call]},
                       *extra], children)


def burst(name, color_a, color_b, count, speed, size, life, looping=False, rate=0, duration=0.4, active=True,
          play=True, spread=180, gravity=0.0):
    return node(name, [rect((10, 10)), {
        "type": "ParticleSystem", "playOnAwake": play, "looping": looping, "duration": duration,
        "burstCount": count, "emissionRate": rate, "startSpeed": speed, "speedVariation": 0.5,
        "spreadAngle": spread, "startLifetime": life, "lifetimeVariation": 0.4, "startSize": size,
        "endSizeMultiplier": 0.2, "startColor": color_a, "endColor": color_b, "gravityModifier": gravity,
        "maxParticles": max(count, 16) * 4}], active=active)


def grid_sprite(level):
    return "Gun%02d" % level


def show_sprite(level):
    return "GunShow%02d" % level


def slot(k):
    r, c = divmod(k, 4)
    x = -1.5 * SLOT_PITCH + c * SLOT_PITCH
    y = 1.5 * SLOT_PITCH - r * SLOT_PITCH
    # A slot has no children of its own: its child 0 is the gun in it.
    return node("Slot%d" % k, [rect((SLOT_SIZE, SLOT_SIZE), (x, y)), image("#24324d", "RoundedRect", hit=True)])


def lock_overlay(n):
    k = 8 + n
    r, c = divmod(k, 4)
    x = -1.5 * SLOT_PITCH + c * SLOT_PITCH
    y = 1.5 * SLOT_PITCH - r * SLOT_PITCH
    return button("UnLock%d" % n, (SLOT_SIZE, SLOT_SIZE), (x, y), "#0b1220E0", "LockMapEvent", [
        node("UnLockIcon", [rect((44, 55), (0, 10)), image("#c9d3e3", "Lock", aspect=True)]),
        label("UnLockText", "AD", 22, "#f2c14e", (100, 30), (0, -36)),
    ], arg=n)


def base_gun():
    # Drawing order: the gun's own (ghost) picture, the badge row, the drag image on
    # top, so a finger on the marker still starts a drag (the drag image takes it).
    # The pictures are a little wider than the slot: a long gun may reach over its frame.
    return node("Base_Gun", [rect((SLOT_SIZE + 12, SLOT_SIZE)), image("#ffffff59", grid_sprite(1), aspect=True)], [
        node("Image", [rect((SLOT_SIZE, SLOT_SIZE)), image("#00000000")], [
            node("Text", [rect((34, 30), (-36, -38)), text("1", 24, "#ffffff")]),
            node("Max_text", [rect((34, 34), (38, 38)), image("#f2c14e", "Star", hit=True, aspect=True)], active=False),
        ]),
        node("DragGun", [rect((SLOT_SIZE + 12, SLOT_SIZE)), image("#ffffff", grid_sprite(1), hit=True, aspect=True),
                         {"type": "MouseDrag"}]),
        # Shown by enabling its label (the object stays active).
        node("LevelUp", [rect((100, 36), (0, 0)), dict(text("+1", 26, "#ffd54a"), enabled=False)]),
    ], active=False)


def top_bar():
    return node("Top", [rect((1080, 180), (0, 0), (0.5, 1), (0.5, 1))], [
        node("Coin", [rect((420, 104), (0, -10)), image("#0b1220CC", "RoundedRect")], [
            node("Icon", [rect((80, 80), (-160, 0)), image("#ffffff", "Coin", aspect=True)]),
            label("Text", "0", 56, "#ffd54a", (300, 90), (40, 0), "MiddleRight"),
        ]),
        node("Text_Rate", [rect((300, 60), (390, -10)), text("0/s", 40, "#9fe870", "MiddleLeft")]),
        label("Title", "GUN WORKSHOP", 44, "#dfe6ef", (600, 60), (0, -90)),
    ])


def bottom_row():
    return [
        button("But_Buy", (460, 170), (0, 130), "#37b24d", "OnClickBuyGun", [
            label("Label", "BUY GUN", 50, "#ffffff", (420, 70), (0, 32)),
            node("CoinIcon", [rect((46, 46), (-84, -36)), image("#ffffff", "Coin", aspect=True)]),
            label("Coin", "101", 46, "#fff3bf", (200, 60), (45, -36), "MiddleLeft"),
        ], anchor=(0.5, 0)),
        button("But_Gift", (200, 170), (-370, 130), "#7048e8", "OnClickGift", [
            node("Icon", [rect((84, 84), (0, 22)), image("#ffd54a", "Star", aspect=True)]),
            label("Label", "GIFT", 34, "#ffffff", (180, 44), (0, -52)),
        ], anchor=(0.5, 0)),
        # A drop that ends on the bin sells the gun; a tap on it only says so.
        button("But_Recycle", (200, 170), (370, 130), "#c92a2a", "OnClickHint", [
            node("Icon", [rect((80, 96), (0, 18)), image("#ffffff", "Bin", aspect=True)]),
            label("Label", "SELL", 34, "#ffffff", (180, 44), (0, -56)),
        ], anchor=(0.5, 0), target=WORKSHOP + "/But_Recycle", component="TapHint",
            extra=[{"type": "TapHint", "hint": PANEL + "/Tip_Sell"}]),
    ]


def workshop():
    levels = list(range(1, LEVELS + 1))
    element = {
        "type": "Element",
        "Gen_Type": [grid_sprite(v) for v in levels],
        "Gen_ShowType": [show_sprite(v) for v in levels],
        "compoundGun": WORKSHOP + "/compoundGun",
        "NewGunEffect": PANEL + "/NewGun/NewGunEffect",
        "ShowGunEffect": WORKSHOP + "/Img_ShowGun/ShowGunEffect",
        "Base_Gun": WORKSHOP + "/Base_Gun",
    }
    grid = node("MapBG", [rect((4 * SLOT_PITCH, 4 * SLOT_PITCH), (0, GRID_Y)), image("#111a2b", "RoundedRect")],
                [slot(k) for k in range(16)] +
                [node("LockMap", [rect(None, stretch=True)], [lock_overlay(n) for n in range(8)]),
                 node("SelectGun", [rect(None, stretch=True)])],
                scale=[GRID_SCALE, GRID_SCALE, 1])
    showcase = node("Img_ShowGun", [rect((640, 240), (0, SHOWCASE_Y)), image("#ffffff", show_sprite(1), aspect=True)], [
        burst("ShowGunEffect", "#ffe066cc", "#ff922b00", 0, 9, 1.1, 1.2, looping=True, rate=14, duration=1,
              active=False, spread=180, gravity=-0.2),
    ])
    return node("Workshop", [rect(None, stretch=True), element, {"type": "GameManager"}],
                # The grid comes after the controls, so a dragged gun draws over them and
                # the bin is the bottom-most hit under it.
                [top_bar(), showcase] + bottom_row() + [grid] + [
                    burst("compoundGun", "#fff3bfff", "#fab00500", 40, 28, 1.1, 0.6, active=False),
                    base_gun(),
                ])


def toast(name, s):
    return node(name, [rect((760, 110), (0, -560)), image("#0b1220E6", "RoundedRect")],
                [label("Text", s, 40, "#ffffff")], active=False)


def new_gun_frame():
    return node("NewGun", [rect(None, stretch=True)], [
        # Light enough for the 3D effect behind the canvas to show through.
        node("Shade", [rect(None, stretch=True), image("#05080f99", hit=True)]),
        node("Left", [rect((240, 240), (-258, 248)), image("#ffffff", grid_sprite(1), aspect=True)]),
        node("Right", [rect((240, 240), (258, 248)), image("#ffffff", grid_sprite(1), aspect=True)]),
        # Sized to its picture when shown, then drawn half as large again.
        node("NewGun", [rect((640, 240), (0, 248)), image("#ffffff", show_sprite(2), aspect=True)], active=False,
             scale=[1.5, 1.5, 1]),
        label("Title", "NEW GUN!", 84, "#ffd54a", (900, 120), (0, 520)),
        burst("NewGunEffect", "#ffffffff", "#ffd43b00", 70, 36, 1.3, 1.0, active=False),
    ], active=False)


def gift_frame():
    return node("Gift_Frame", [rect(None, stretch=True)], [
        node("Shade", [rect(None, stretch=True), image("#05080fC0", hit=True)]),
        node("Card", [rect((820, 700), (0, 60)), image("#1b2537", "RoundedRect")], [
            label("Title", "FREE GUN", 70, "#ffd54a", (760, 100), (0, 250)),
            node("Icon", [rect((440, 220), (0, 60)), image("#ffffff", show_sprite(1), aspect=True)]),
            label("Text", "Watch an ad for a free gun", 40, "#dfe6ef", (760, 60), (0, -100)),
        ]),
        button("but_Free", (460, 140), (0, -160), "#37b24d", "WatchAdsForGift",
               [label("Label", "WATCH AD", 50, "#ffffff")]),
        button("but_Close", (96, 96), (360, 380), "#495057", "OnClickGiftClose",
               [label("Label", "X", 52, "#ffffff")], sprite="Circle"),
    ], active=False)


def offline_frame():
    # The close and advertisement clicks are wired in code by the menu controller.
    def plain_button(name, size, pos, color, caption):
        return node(name, [rect(size, pos), image(color, "RoundedRect", hit=True), {"type": "Button"}],
                    [label("Label", caption, 46, "#ffffff")])

    return node("OfflineFrame", [rect(None, stretch=True)], [
        node("Shade", [rect(None, stretch=True), image("#05080fC8", hit=True)]),
        node("Card", [rect((860, 760), (0, 40)), image("#1b2537", "RoundedRect")], [
            label("Title", "WELCOME BACK", 66, "#ffd54a", (800, 100), (0, 280)),
            label("Caption", "Your guns earned while you were away", 36, "#dfe6ef", (800, 60), (0, 190)),
            node("CoinIcon", [rect((110, 110), (0, 70)), image("#ffffff", "Coin", aspect=True)]),
        ]),
        label("Time", "0H0M", 48, "#9fe870", (600, 70), (0, 0)),
        label("Money", "0", 80, "#ffffff", (600, 100), (0, -90)),
        plain_button("Close", (340, 130), (-190, -240), "#495057", "COLLECT"),
        plain_button("adv", (340, 130), (190, -240), "#37b24d", "AD x3"),
    ], active=False)


def stage():
    # Hidden until the menu controller shows it at start-up (and in the workshop).
    # A SafeArea under an Expand canvas: the whole panel on every screen shape,
    # pillar-boxed in landscape.
    panel = node("ShopPanel", [rect(None, stretch=True), {"type": "SafeArea"}], [
        workshop(), new_gun_frame(), gift_frame(),
        toast("Tip_GunBox", "No free slot: merge or sell a gun"),
        toast("Tip_NewGun", "Top-level guns cannot merge"),
        toast("Tip_NoMoney", "Not enough coins"),
        toast("Tip_Sell", "Drag a gun onto SELL to sell it"),
        offline_frame(),
    ], active=False)
    canvas = node("ShopCanvas", [
        {"type": "RectTransform"},
        # Expand: the whole 1080 x 1920 layout stays on any screen shape (wider ones pillar-box it).
        {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "ShopCamera", "planeDistance": 100,
         "referenceResolution": [1080, 1920], "screenMatchMode": "Expand"},
        {"type": "GraphicRaycaster"},
    ], [panel])
    # Far from every street, looking at the backdrop only; the canvas stands
    # in front of it, 100 units out.
    camera = node("ShopCamera", [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 400}],
                  position=[0, 500, 0])
    backdrop = node("Backdrop", [{"type": "MeshRenderer", "primitive": "Box", "color": "#16213a"}],
                    position=[0, 500, 104], scale=[300, 300, 1])
    return node("ShopStage", [], [camera, backdrop, canvas])


def main():
    write_or_check(OUT, json.dumps(stage(), indent=1, ensure_ascii=False) + "\n", "tools/workshop_panel.py")


if __name__ == "__main__":
    main()
