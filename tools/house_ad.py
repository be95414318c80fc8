#!/usr/bin/env python3
"""Writes assets/prefabs/ui/HouseAd.json: the full-screen house advert the offline
ad network shows on its own canvas above every other. One card with several
designs (children "Design*", one shown at a time), a countdown for rewarded
adverts, a close control and a skip control. `--check`: exit 1 if the prefab is not
what it would write."""
import json
import os

from ui_json import image, rect, text, write_or_check

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "prefabs", "ui", "HouseAd.json")


def call(handler):
    return {"target": ".", "component": "HouseAdControls", "handler": handler}


def node(name, comps, children=None, active=True):
    o = {"name": name, "components": comps}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def pic(name, sprite, size, pos, color="#ffffff"):
    return node(name, [rect(size, pos), image(color, sprite, aspect=True)])


def design(name, accent, title, line, pictures):
    return node(name, [rect((820, 900), (0, 60))], [
        node("Glow", [rect((700, 700), (0, 170)), image(accent + "33", "Circle")]),
        node("Pictures", [rect((820, 520), (0, 170))], pictures),
        node("Title", [rect((840, 110), (0, -210)), text(title, 60, accent)]),
        node("Line", [rect((760, 200), (0, -350)), text(line, 40, "#dfe6ef")]),
    ], active=False)


designs = [
    design("DesignWorkshop", "#f2a81d", "THE GUN WORKSHOP",
           "Merge two guns into a stronger one. Every shot hits harder.",
           [pic("Gun", "GunRifle", (640, 260), (0, 40)), pic("Coin0", "Coin", (120, 120), (-260, -170)),
            pic("Coin1", "Coin", (120, 120), (-120, -190)), pic("Coin2", "Coin", (120, 120), (20, -170))]),
    design("DesignMissions", "#4fc3f7", "16 MISSIONS",
           "One street, sixteen targets. Can you clear them all?",
           [pic("Star0", "Star", (170, 170), (-210, 60)), pic("Star1", "Star", (220, 220), (0, 100)),
            pic("Star2", "Star", (170, 170), (210, 60)), pic("Bullet", "Bullet", (80, 210), (0, -150))]),
    design("DesignSlots", "#e05dd8", "LUCKY SLOTS",
           "Spin for coins and guns. Coming soon.",
           [node("Reels", [rect((660, 260), (0, 20)), image("#0b1220", "RoundedRect")], [
               pic("Reel0", "Coin", (170, 170), (-210, 0)), pic("Reel1", "Star", (170, 170), (0, 0)),
               pic("Reel2", "GunPistol", (190, 170), (210, 0))])]),
    design("DesignScope", "#8bd17c", "ONE FINGER. ONE SHOT.",
           "Touch to raise the scope, lift to fire. Upgrade your gun.",
           [pic("Ring", "Ring", (420, 420), (0, 20), "#8bd17c"), pic("Gun", "GunSniper", (700, 220), (0, -170))]),
]

prefab = node("HouseAd", [
    rect(None, stretch=True),
    {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 1000,
     "uiScaleMode": "ScaleWithScreenSize", "screenMatchMode": "Expand", "referenceResolution": [1080, 1920]},
    {"type": "GraphicRaycaster"},
    {"type": "HouseAdControls"},
], [
    # Takes every touch the card does not: nothing below an advert is reachable.
    node("Backdrop", [rect(None, stretch=True), image("#05080fEE", hit=True)]),
    node("Card", [rect((920, 1380), (0, 0)), image("#16213a", "RoundedRect")], [
        node("Sponsor", [rect((400, 60), (-220, 640)), text("HOUSE AD", 34, "#8895a7", "MiddleLeft")]),
        *designs,
        node("Countdown", [rect((700, 90), (0, -560)), text("Reward in 5", 48, "#ffd54a")]),
    ]),
    node("Close", [rect((150, 150), (-40, -60), anchor=(1, 1), pivot=(1, 1)), image("#0b1220", "Circle", hit=True),
                   {"type": "Button", "onClick": [call("OnClickClose")]}],
         [node("Glyph", [rect(None, stretch=True), text("✕", 72)])], active=False),
    node("Skip", [rect((300, 110), (40, -80), anchor=(0, 1), pivot=(0, 1)), image("#0b1220CC", "RoundedRect", hit=True),
                  {"type": "Button", "onClick": [call("OnClickSkip")]}],
         [node("Text", [rect(None, stretch=True), text("SKIP  ✕", 44, "#dfe6ef")])], active=False),
])

write_or_check(OUT, json.dumps(prefab, indent=1, ensure_ascii=False) + "\n", "tools/house_ad.py")
