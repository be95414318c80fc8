#!/usr/bin/env python3
"""The game in a browser, played as a person would: headless Chromium opens the
page, real touches go in over the DevTools protocol, snapshots come back from the
page's automation hooks.

  page_test.py --source DIR --build DIR --pngcheck PATH [--keep DIR]

Builds the web target (incrementally) with the cached dependencies, serves it on
127.0.0.1, then: taps start and play, raises the scope, fires, checks the
screenshots; lets the bot win mission 1; reloads and checks that the win, the
money and the save came back from the browser's storage, with no temporary file
left. Exits 77 (skipped) with a "web test skipped: ..." line when this machine
cannot build the page.
"""
import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, PageError  # noqa: E402

SKIP = 77


def skip(why):
    print("web test skipped: " + why, flush=True)
    sys.exit(SKIP)


def build_page(source, build):
    """Configures once and builds incrementally; returns the page's folder."""
    if not shutil.which("emcmake"):
        skip("emscripten is not installed; run scripts/web once")
    deps = subprocess.run([os.path.join(source, "scripts", "web-deps"), "--prefix"], capture_output=True, text=True)
    prefix = deps.stdout.strip()
    if deps.returncode != 0 or not os.path.isfile(os.path.join(prefix, "complete")):
        skip("dependency cache missing (%s); run scripts/web once" % (prefix or "no key"))
    if not os.path.isfile(os.path.join(build, "build.ninja")):
        subprocess.run(["emcmake", "cmake", "-S", source, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                        "-DSF_WEB_DEPS=" + prefix], check=True, stdout=subprocess.DEVNULL)
    else:
        subprocess.run(["cmake", "-S", source, "-B", build, "-DSF_WEB_DEPS=" + prefix], check=True,
                       stdout=subprocess.DEVNULL)
    jobs = os.environ.get("SF_WEB_JOBS", "6")
    subprocess.run(["cmake", "--build", build, "--target", "sniperforge", "-j", jobs], check=True)
    return build


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript", ".data": "application/octet-stream"}

    def log_message(self, *args):
        pass


def serve(folder):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def check_png(pngcheck, png_bytes, path, *flags):
    with open(path, "wb") as f:
        f.write(png_bytes)
    r = subprocess.run([pngcheck, path, *flags], capture_output=True, text=True)
    if r.returncode != 0:
        raise PageError("screenshot %s failed its check: %s%s" % (path, r.stdout, r.stderr))


class Game:
    """The page's automation hooks (window.sf), seen from the test."""

    def __init__(self, page):
        self.page = page

    def snapshot(self, label="test"):
        return self.page.evaluate("window.sf.snapshot(%s)" % json.dumps(label))

    def wait(self, what, test, timeout=60):
        deadline = time.monotonic() + timeout
        last = None
        while time.monotonic() < deadline:
            try:
                last = self.snapshot(what) if self.page.evaluate("!!(window.Module && Module.calledRun)") else None
            except PageError:
                last = None
            if last is not None and test(last):
                return last
            time.sleep(0.1)
        raise PageError("timed out waiting for %s; last snapshot: %s" % (what, json.dumps(last)[:2000]))

    def frames(self, n):
        start = self.snapshot()["frame"]
        self.wait("%d frames" % n, lambda s: s["frame"] >= start + n)

    def tap(self, name, timeout=30):
        """A finger down and up at a UI object's centre, once it can be tapped."""
        deadline = time.monotonic() + timeout
        while True:
            at = self.page.evaluate("window.sf.centreOf(%s)" % json.dumps(name))
            if "error" not in at:
                break
            if time.monotonic() > deadline:
                raise PageError("cannot tap %s: %s" % (name, at["error"]))
            time.sleep(0.1)
        self.page.touch("touchStart", at["x"], at["y"])
        self.frames(2)
        self.page.touch("touchEnd", at["x"], at["y"])
        self.frames(2)


def open_game(page, url):
    page.navigate(url)
    game = Game(page)
    game.wait("the first frames", lambda s: s and s.get("frame", 0) >= 3, timeout=120)
    return game


def play(browser, base, pngcheck, out):
    page = browser.page
    viewport = (540, 960)
    page.viewport(*viewport)

    # A person: start, play, raise the scope, fire.
    game = open_game(page, base + "index.html?seed=7")
    menu = game.snapshot("menu")
    assert menu["scene"] == "StartMenu", menu["scene"]
    check_png(pngcheck, page.screenshot(), os.path.join(out, "web_start_menu.png"), "--size", "%dx%d" % viewport,
              "--not-blank", "--text-rect", "60,200,420,60", "--text-rect", "200,605,140,45")
    game.tap("OnClickStart")
    game.wait("the mission's briefing", lambda s: s["scene"] == "Level1")
    game.tap("OnClickGaming")
    playing = game.wait("play", lambda s: s["game"]["state"] == "GAMING")
    ammo = playing["game"]["AmmoRemain"]
    w, h = viewport
    page.touch("touchStart", w / 2, h / 2)
    aiming = game.wait("the scope", lambda s: s["shooter"]["scope"] and s["shooter"]["isScaleOver"])
    assert aiming["shooter"]["state"] == "AMING", aiming["shooter"]
    check_png(pngcheck, page.screenshot(), os.path.join(out, "web_scope.png"), "--size", "%dx%d" % viewport,
              "--not-blank")
    page.touch("touchEnd", w / 2, h / 2)
    fired = game.wait("the shot", lambda s: s["game"]["AmmoRemain"] == ammo - 1)
    print("web: tapped start and play, aimed, fired (rounds %d -> %d)" % (ammo, fired["game"]["AmmoRemain"]))

    # A notch the page passes on (here from its option; on a phone from CSS env()):
    # the menu keeps every picture and label below it and above the home bar.
    if "--safe-insets" in page.evaluate("window.sf.args"):
        raise PageError("a desktop page reported insets: %s" % page.evaluate("window.sf.args"))
    game = open_game(page, base + "index.html?seed=7&safe-insets=60,0,30,0")
    args = page.evaluate("window.sf.args")
    if args[args.index("--safe-insets") + 1] != "60,0,30,0":
        raise PageError("the insets reached the game as %s" % args)
    notched = game.snapshot("notched")
    for g in notched["ui"]["graphics"]:
        x, y, gw, gh = g["rect"]
        if not g["backdrop"] and (y < 30 - 0.5 or y + gh > h - 60 + 0.5):
            raise PageError("%s lies under the notch or the home bar: %s" % (g["path"], g["rect"]))
    print("web: insets 60,0,30,0 kept clear by %d pictures and labels" % len(notched["ui"]["graphics"]))

    # The bot wins mission 1; the win is stored in the browser.
    page.navigate(base + "index.html?seed=7&autoplay=1&pref=MyMaxLevel=1")
    deadline = time.monotonic() + 300
    while page.evaluate("window.sf ? window.sf.exitCode : null") is None:
        if time.monotonic() > deadline:
            raise PageError("the bot did not finish mission 1")
        time.sleep(0.25)
    code = page.evaluate("window.sf.exitCode")
    if code != 0:
        raise PageError("the bot's run ended with %s" % code)
    page.wait_for("window.sf.storage.done > 0 && !window.sf.storage.syncing", timeout=30)
    print("web: the bot won mission 1")

    # A reload: the win, the money and the save come back from IndexedDB.
    game = open_game(page, base + "index.html?seed=7")
    back = game.snapshot("reloaded")
    settings, state = back["settings"], back["game"]
    if settings.get("MyMaxLevel") != 2 or state["MySofarLevel"] != 2 or state["MyMoney"] <= 0:
        raise PageError("the win did not come back: settings %s, game %s" % (settings, state))
    if state["IsNewComer"] or state["save"].get("isFirstGame", True):
        raise PageError("the save did not come back: %s" % state)
    files = page.evaluate("FS.readdir('/data').filter(n => n !== '.' && n !== '..')")
    if any(".tmp" in name for name in files) or "GameData.data" not in files:
        raise PageError("the data folder holds %s" % files)
    print("web: after a reload, level %d, money %d, save %s" % (state["MySofarLevel"], state["MyMoney"], files))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--pngcheck", required=True)
    ap.add_argument("--out", help="where the screenshots go (default: the build folder)")
    ap.add_argument("--no-build", action="store_true", help="serve the build folder as it is")
    args = ap.parse_args()
    chromium = shutil.which("chromium")
    if not chromium:
        skip("chromium is not installed; run scripts/web once")
    folder = args.build if args.no_build else build_page(args.source, args.build)
    server = serve(folder)
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    profile = tempfile.mkdtemp(prefix="sf-web-profile-")
    browser = Browser(chromium, profile)
    try:
        play(browser, base, args.pngcheck, args.out or folder)
    except (PageError, AssertionError) as e:
        print("web test failed: %s" % e)
        print("--- the page's console (last 60 lines):")
        for line in browser.console[-60:]:
            print("  " + line)
        return 1
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print("web test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
