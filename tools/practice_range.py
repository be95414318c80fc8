#!/usr/bin/env python3
"""Writes the practice range, assets/scenes/Test1.json.

The range can be opened straight from the command line (sniperforge --scene Test1),
so it carries the start scene's surviving rig (camera, canvas, save owner, effects),
copied verbatim from assets/scenes/StartMenu.json; loaded after the start scene the
copies are dropped and the live rig serves it. A PracticeRange object starts play
when the range is the first scene of the run.

The camera rests at the east end looking along -X, so the aiming axis (screen
right) is world +Z and depth is X. Down range: a target board, a crate on a table
and a hanging sign (both knocked loose by a hit), a mannequin, a backstop and walls.

Run it again after changing the start scene's rig or anything here:
    tools/practice_range.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SCENES = os.path.join(ROOT, "assets", "scenes")

CAM_POS = [18, 3.5, 0]
CAM_EULER = [2, -90, 0]  # 2 degrees down, looking along -X
HOR_LIMIT, VER_TOP, VER_BOTTOM = 8, 4, 2


def mesh(primitive, color):
    return {"type": "MeshRenderer", "primitive": primitive, "color": color}


def box(name, pos, size, color, collider=True, extra=(), children=None):
    o = {"name": name, "position": pos, "scale": size, "components": [mesh("Box", color)]}
    if collider:
        o["components"].append({"type": "BoxCollider"})
    o["components"] += list(extra)
    if children:
        o["children"] = children
    return o


def prop(push_back=True):
    """A kinematic prop that a hit knocks away from the shooter (its own -X)."""
    return [{"type": "Rigidbody", "isKinematic": True, "mass": 1},
            {"type": "RigBShooted", "fdir": "right", "reverse": push_back}]


def range_objects():
    wood, post = "#6e5a44", "#5a4a3a"
    board = box("TargetBoard", [-25, 1.6, 0], [0.2, 2.2, 1.6], "#f4f1ea", children=[
        # The face toward the shooter is the board's +X side.
        {"name": "Ring", "position": [0.55, 0.12, 0], "scale": [0.2, 0.3, 0.42], "components": [mesh("Box", "#c8322c")]},
        {"name": "Bull", "position": [0.6, 0.12, 0], "scale": [0.2, 0.12, 0.17], "components": [mesh("Box", "#f4f1ea")]},
        {"name": "Post", "position": [0, -0.62, 0], "scale": [0.5, 0.3, 0.08], "components": [mesh("Box", post)]},
    ])
    return [
        {"name": "Directional Light", "euler": [50, -60, 0], "components": [{"type": "Light"}]},
        {"name": "RenderSettings", "components": [{"type": "RenderSettings", "fogStart": 60, "fogEnd": 260}]},
        {"name": "CameraStartTransform", "position": CAM_POS, "euler": CAM_EULER, "components": [
            {"type": "CameraLevelSetup", "HorLimit": HOR_LIMIT, "VerLimitTop": VER_TOP, "VerLimitBottom": VER_BOTTOM}]},
        {"name": "Ground", "scale": [10, 1, 4], "components": [
            mesh("Plane", "#7d8a6a"), {"type": "BoxCollider", "size": [10, 0.02, 10], "center": [0, -0.01, 0]}]},
        {"name": "Range", "children": [
            box("Backstop", [-45, 5, 0], [2, 10, 40], "#8b6b4a"),
            box("WallLeft", [-17, 2, -16], [56, 4, 1], "#a39d92"),
            box("WallRight", [-17, 2, 16], [56, 4, 1], "#a39d92"),
            board,
            box("Table", [-24, 0.5, 5], [1.6, 1, 2.4], wood),
            box("Crate", [-24, 1.5, 5], [1, 1, 1], "#b8864b", extra=prop()),
            box("SignPost", [-28, 2.6, -6], [0.25, 5.2, 0.25], post),
            box("SignArm", [-28, 5.1, -5.1], [0.2, 0.2, 2], post),
            box("Sign", [-28, 4.1, -4.6], [0.12, 1.2, 1.6], "#e3b53a", extra=prop()),
            {"name": "Mannequin", "position": [-33, 1, 2.5], "components": [
                mesh("Capsule", "#d9c7a8"), {"type": "CapsuleCollider"}]},
        ]},
        {"name": "LivingObj", "tag": "LivingObj"},
        {"name": "PracticeRange", "components": [{"type": "PracticeRange"}]},
        # Developer tools: space reloads the range, A puts the actors' root at the
        # origin, back-quote or a shake shows the log; the overlays are always on.
        {"name": "DevTools", "components": [{"type": "LoadScene"}, {"type": "DebugOverlays"}]},
        {"name": "ScreenConsole", "components": [{"type": "ScreenConsole", "restrictLogCount": True}]},
        # A patrol line to see the route overlay, and a compass view marker.
        {"name": "Patrol", "components": [{"type": "VisualizeActionList"}], "children": [
            {"name": "P%d" % i, "position": p} for i, p in enumerate([[-20, 0.1, -8], [-30, 0.1, -8], [-30, 0.1, 8]])]},
        {"name": "CompassView", "position": CAM_POS, "components": [{"type": "TestCameraPosition",
                                                                    "direction": "WEST"}]},
    ]


def main():
    with open(os.path.join(SCENES, "StartMenu.json"), encoding="utf-8") as f:
        start = json.load(f)
    rig = [o for o in start["objects"] if o.get("survive")]
    scene = {"objects": rig + range_objects()}
    with open(os.path.join(SCENES, "Test1.json"), "w", encoding="utf-8") as f:
        f.write(json.dumps(scene, indent=1, ensure_ascii=False))


if __name__ == "__main__":
    main()
