#!/usr/bin/env python3
"""The page's figures in headless Chromium on SwiftShader (software WebGL 2) at
540 x 960: the game's wasm (raw and gzipped), the data package, page start to the
game's first frame (median of RUNS fresh loads), and the frame times of mission 2
played by the bot (the busiest street), from the presenter's own statistics.

  bench/web_page.py [--build build-web] [--runs 5]

Needs a built page (scripts/web --no-serve) and Debian's chromium.
"""
import argparse
import gzip
import os
import re
import shutil
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
from devtools import Browser, PageError  # noqa: E402
from page_test import serve  # noqa: E402


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def first_frame(chromium, base):
    profile = tempfile.mkdtemp(prefix="sf-web-bench-")
    browser = Browser(chromium, profile)
    try:
        page = browser.page
        page.viewport(540, 960)
        page.navigate(base + "index.html?seed=7")
        page.wait_for("window.sf && window.sf.firstFrame !== null", timeout=120)
        return page.evaluate("window.sf.firstFrame")
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def mission_2(chromium, base):
    profile = tempfile.mkdtemp(prefix="sf-web-bench-")
    browser = Browser(chromium, profile)
    try:
        page = browser.page
        page.viewport(540, 960)
        page.navigate(base + "index.html?seed=7&autoplay=2&pref=MyMaxLevel=2&stats=1")
        deadline = time.monotonic() + 600
        while page.evaluate("window.sf.exitCode") is None:
            if time.monotonic() > deadline:
                raise PageError("mission 2 did not end")
            time.sleep(0.5)
        if page.evaluate("window.sf.exitCode") != 0:
            raise PageError("the bot lost mission 2")
        text = "\n".join(browser.console)
        m = re.search(r"p50 ([0-9.]+) p95 ([0-9.]+) p99 ([0-9.]+)", text)
        if not m:
            raise PageError("no frame statistics in the console")
        frames = re.search(r"per frame: ([0-9.]+) draw calls, ([0-9]+) triangles", text)
        return [float(v) for v in m.groups()], frames.groups() if frames else ("?", "?")
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(HERE, "..", "build-web"))
    ap.add_argument("--runs", type=int, default=5)
    args = ap.parse_args()
    wasm = os.path.join(args.build, "sniperforge.wasm")
    if not os.path.isfile(wasm):
        print("web_page: no %s; run scripts/web --no-serve first" % wasm, file=sys.stderr)
        return 1
    chromium = shutil.which("chromium")
    if not chromium:
        print("web_page: chromium is not installed", file=sys.stderr)
        return 1
    with open(wasm, "rb") as f:
        raw = f.read()
    js = os.path.getsize(os.path.join(args.build, "sniperforge.js"))
    data = os.path.getsize(os.path.join(args.build, "sniperforge.data"))
    print("web_page: %d CPUs, load average before: %s" % (os.cpu_count(), load_average()))
    print("wasm %.2f MB, %.2f MB gzipped (-9); JavaScript %.0f kB; data package %.2f MB (LZ4)" %
          (len(raw) / 1e6, len(gzip.compress(raw, 9)) / 1e6, js / 1e3, data / 1e6))
    server = serve(args.build)
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    try:
        starts = [first_frame(chromium, base) for _ in range(args.runs)]
        print("page start to the first frame: median %.0f ms (%.0f-%.0f over %d loads)" %
              (statistics.median(starts), min(starts), max(starts), args.runs))
        (p50, p95, p99), (calls, tris) = mission_2(chromium, base)
        print("mission 2 (bot) frame time ms p50 %.1f p95 %.1f p99 %.1f; %s draw calls, %s triangles per frame" %
              (p50, p95, p99, calls, tris))
    finally:
        server.shutdown()
    print("web_page: load average after: %s" % load_average())
    return 0


if __name__ == "__main__":
    sys.exit(main())
