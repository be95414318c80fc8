#!/usr/bin/env python3
"""Checks the include rules between the rooms of the source tree.

  check_layers.py [ROOT]     prints every broken rule; exit 1 if any
  check_layers.py --self-test  builds a small tree that breaks each rule once
                               and fails unless every rule is reported

The rules (docs/ARCHITECTURE.md says why):
  engine-no-game     engine/ never includes game/ or app/
  base-alone         engine/base/ includes no other room of the engine
  rooms-order        the rooms of sf_core beneath the root stand in one order,
                     base < platform < time < input < scene: each includes only
                     itself and the rooms before it (no cycles, nothing above)
  render-plain       engine/render/ never includes the scene, the engine root,
                     the UI toolkit, input, the scene glue or the window's
                     input translation: it draws plain frame data
  root-above         nothing below the engine root includes it: the rooms
                     beneath get the engine's parts as engine/base/services.h,
                     handed to them (the world holds it, subsystems are given it)
  game-no-backends   game/ never includes SDL, GL or Bullet directly
  director-on-top    no game subsystem (core, sniper, actors, ui, ads, audio,
                     workshop, devtools) includes game/director/
  core-is-floor      game/core/ includes nothing of game/ but core: what it asks
                     of the modules above goes through game/core/core_hooks.h
  game-rooms         a game module includes only core, itself and the modules
                     GAME_MAY_INCLUDE names for it; the director and game_boot
                     sit on top and may include every module
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc", ".c", ".inl")

# Rooms of the engine that sit below the root (engine/root/): all the others.
BELOW_ROOT = ("base", "scene", "time", "platform", "input", "physics", "audio", "anim", "fx", "ui", "text",
              "nrbf", "render", "window", "scene_render")
# The rooms of sf_core beneath the root, bottom first.
CORE_ORDER = ("base", "platform", "time", "input", "scene")
RENDER_FORBIDDEN = ("engine/root/", "engine/scene/", "engine/ui/", "engine/input/", "engine/scene_render/",
                    "engine/window/window_input.h")
BACKEND_HEADER = re.compile(r"^(SDL2?/|SDL[_.]|GL/|GLES\d?/|KHR/|EGL/|glad/|bullet/|btBullet|Bullet|LinearMath/|"
                            r"BulletCollision/|BulletDynamics/)")
GAME_SUBSYSTEMS = ("core", "sniper", "actors", "ui", "ads", "audio", "workshop", "devtools")
# Besides core and itself, what each game module includes today. An edge not
# listed here is a new dependency between modules: route it through core instead
# (an event, an interface, a hook), or add it here and to docs/ARCHITECTURE.md.
GAME_MAY_INCLUDE = {
    "core": (),
    "audio": (),
    "actors": ("audio", "ui", "workshop"),
    "ads": ("audio", "ui", "workshop"),
    "sniper": ("actors", "ads", "audio", "ui"),
    "ui": ("ads", "audio", "workshop"),
    "workshop": ("ads", "audio", "ui"),
    "devtools": ("actors", "sniper"),
}
GAME_INCLUDE = re.compile(r"^game/([a-z_]+)/")


def room_of(rel):
    parts = rel.split("/")
    return (parts[0], parts[1] if len(parts) > 2 else "")


def check_file(rel, text):
    """Every broken rule of one file, as 'path:line: rule: include'."""
    top, room = room_of(rel)
    found = []
    for n, line in enumerate(text.splitlines(), 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        quote, inc = m.groups()
        broken = []
        if top == "engine":
            if inc.startswith(("game/", "app/")):
                broken.append("engine-no-game")
            if room == "base" and inc.startswith("engine/") and not inc.startswith("engine/base/"):
                broken.append("base-alone")
            if room == "render" and inc.startswith(RENDER_FORBIDDEN):
                broken.append("render-plain")
            if room in BELOW_ROOT and inc.startswith("engine/root/"):
                broken.append("root-above")
            # base-alone and root-above already speak for base and for the root.
            if room in CORE_ORDER[1:] and inc.startswith("engine/"):
                target_room = inc.split("/")[1]
                if target_room != "root" and target_room not in CORE_ORDER[: CORE_ORDER.index(room) + 1]:
                    broken.append("rooms-order")
        if top == "game":
            if quote == "<" and BACKEND_HEADER.match(inc):
                broken.append("game-no-backends")
            if room in GAME_SUBSYSTEMS and inc.startswith("game/director/"):
                broken.append("director-on-top")
            target = GAME_INCLUDE.match(inc)
            if target and room in GAME_MAY_INCLUDE and target.group(1) not in ("core", room, "director"):
                if room == "core":
                    broken.append("core-is-floor")
                elif target.group(1) not in GAME_MAY_INCLUDE[room]:
                    broken.append("game-rooms")
        found += [f"{rel}:{n}: {rule}: {inc}" for rule in broken]
    return found


def check_tree(root):
    problems = []
    for top in ("engine", "game"):
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE_EXT):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as f:
                    problems += check_file(rel, f.read())
    return problems


def self_test():
    cases = {
        "engine/scene/world.cpp": ('#include "game/core/game_event.h"', "engine-no-game"),
        "engine/ui/canvas.cpp": ('#include "app/presenter.h"', "engine-no-game"),
        "engine/base/subsystem.h": ('#include "engine/scene/handle.h"', "base-alone"),
        "engine/platform/log.cpp": ('#include "engine/scene/world.h"', "rooms-order"),
        "engine/time/time_state.cpp": ('#include "engine/input/input.h"', "rooms-order"),
        "engine/input/input.cpp": ('#include "engine/scene/object.h"', "rooms-order"),
        "engine/scene/object.cpp": ('#include "engine/ui/canvas.h"', "rooms-order"),
        "engine/render/renderer.cpp": ('#include "engine/scene/world.h"', "render-plain"),
        "engine/render/renderer.h": ('#include "engine/ui/canvas.h"', "render-plain"),
        "engine/render/gl_api.cpp": ('#include "engine/window/window_input.h"', "render-plain"),
        "engine/input/input.h": ('#include "engine/root/engine.h"', "root-above"),
        "engine/scene/camera.cpp": ('#include "engine/root/engine.h"', "root-above"),
        "engine/window/window_input.h": ('#include "engine/root/engine.h"', "root-above"),
        "engine/scene_render/scene_render.cpp": ('#include "engine/root/engine.h"', "root-above"),
        "game/sniper/shooter.cpp": ("#include <SDL2/SDL.h>", "game-no-backends"),
        "game/actors/people_action.cpp": ("#include <btBulletDynamicsCommon.h>", "game-no-backends"),
        "game/ui/ui_manager.cpp": ("#include <GL/gl.h>", "game-no-backends"),
        "game/ads/ads_boot.cpp": ('#include "game/director/game_mana.h"', "director-on-top"),
        "game/core/game_manager_sig.cpp": ('#include "game/director/gaming_fsm.h"', "director-on-top"),
        "game/core/level_table.cpp": ('#include "game/ui/ui_manager.h"', "core-is-floor"),
        "game/core/game_event.h": ('#include "game/audio/sound_manager.h"', "core-is-floor"),
        "game/audio/sound_manager.cpp": ('#include "game/ui/ui_manager.h"', "game-rooms"),
        "game/devtools/scene_check.cpp": ('#include "game/workshop/element.h"', "game-rooms"),
    }
    allowed = {
        "engine/render/renderer.h": '#include "engine/window/window.h"',
        "engine/scene/world.cpp": '#include "engine/base/services.h"',
        "engine/root/engine.cpp": '#include "engine/root/engine.h"',
        "engine/scene/debug_draw.cpp": '#include "engine/time/time_state.h"',
        "engine/scene/camera.cpp": '#include "engine/input/input.h"',
        "engine/input/input.h": '#include "engine/base/math.h"',
        "engine/time/time_state.cpp": '#include "engine/platform/log.h"',
        "game/director/game_mana.cpp": '#include "game/sniper/shooter.h"',
        "game/game_boot.cpp": '#include "game/director/director_boot.h"',
        "game/sniper/aming_state.cpp": '#include "engine/input/input.h"',
        "game/sniper/shooter.cpp": '#include "game/ui/ui_manager.h"',
        "game/ui/ui_boot.cpp": '#include "game/core/core_hooks.h"',
        "game/director/shot_resolution.cpp": '#include "game/workshop/game_information.h"',
    }
    failures = []
    with tempfile.TemporaryDirectory() as root:
        for rel, (line, rule) in cases.items():
            got = check_tree_one(root, rel, line)
            if not any(f": {rule}: " in p for p in got):
                failures.append(f"{rel}: '{line}' should break {rule}, got {got}")
        for rel, line in allowed.items():
            got = check_tree_one(root, rel, line)
            if got:
                failures.append(f"{rel}: '{line}' is allowed, got {got}")
    for f in failures:
        print("self-test:", f)
    print("self-test:", "ok" if not failures else f"{len(failures)} failed")
    return 1 if failures else 0


def check_tree_one(root, rel, line):
    for dirpath, _, files in os.walk(root):
        for name in files:
            os.remove(os.path.join(dirpath, name))
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(line + "\n")
    return check_tree(root)


def main(argv):
    if len(argv) > 1 and argv[1] == "--self-test":
        return self_test()
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    problems = check_tree(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) break the layering (see tools/check_layers.py)")
        return 1
    print("layering: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
