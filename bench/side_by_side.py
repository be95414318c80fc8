#!/usr/bin/env python3
"""Our demo street against the same street drawn by Godot 3 (bench/godot_street,
Debian's godot3), in windows on one Xvfb display with Mesa's llvmpipe, at 540 x 960,
no vsync, no MSAA, ours at --render-scale 1 (as many pixels as Godot draws). The two alternate run by run, at 15 and at 2 llvmpipe threads
(LP_NUM_THREADS); medians and the ratios ours / Godot are printed for start-up
to the first frame, peak memory (max RSS) and frame times (present to present).

  bench/side_by_side.py [--build build] [--runs 3] [--frames 600] [--threads 15,2]

The street comes from our scene (tools/street_export.cpp): the meshes one frame
draws, with their poses and colours, the camera, the light, the sky and the fog.
Godot's copy stands still (our walkers and cars move) and has no textures.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def start_xvfb():
    for n in range(90, 200):
        if os.path.exists("/tmp/.X11-unix/X%d" % n) or os.path.exists("/tmp/.X%d-lock" % n):
            continue
        proc = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "1080x1920x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists("/tmp/.X11-unix/X%d" % n):
                return proc, ":%d" % n
            if proc.poll() is not None:
                break
            time.sleep(0.05)
        proc.kill()
    raise SystemExit("side_by_side: cannot start Xvfb")


def run(cmd, env):
    """Runs one program; its output and its peak memory in MB (its own rusage)."""
    with tempfile.TemporaryFile() as out:
        spawned_ms = time.time() * 1000
        proc = subprocess.Popen(cmd, env=env, stdout=out, stderr=subprocess.STDOUT)
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        out.seek(0)
        text = out.read().decode(errors="replace")
    if proc.returncode != 0:
        raise SystemExit("side_by_side: %s failed (%d):\n%s" % (cmd[0], proc.returncode, text[-3000:]))
    return text, usage.ru_maxrss / 1024.0, spawned_ms


def frame_times(text):
    m = re.search(r"p50 ([0-9.]+) p95 ([0-9.]+) p99 ([0-9.]+)", text)
    if not m:
        raise SystemExit("side_by_side: no frame times in:\n" + text[-2000:])
    return [float(v) for v in m.groups()]


def ours(build, frames, env, data):
    text, mem, _ = run([os.path.join(build, "sniperforge"), "--scene", "Demo", "--frames", str(frames), "--no-vsync",
                        "--msaa", "0", "--render-scale", "1", "--stats", "--data-dir", data], env)
    start = float(re.search(r"first frame presented ([0-9.]+) ms", text).group(1))
    return start, mem, frame_times(text)


def godot(godot3, street, frames, env):
    text, mem, spawned = run([godot3, "--path", os.path.join(HERE, "godot_street"), "--audio-driver", "Dummy",
                              "--resolution", "540x960", "--", "--street=" + street, "--frames=%d" % frames], env)
    drawn = float(re.search(r"first frame drawn at ([0-9]+) ms", text).group(1))
    return drawn - spawned, mem, frame_times(text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--frames", type=int, default=600)
    ap.add_argument("--threads", default="15,2")
    args = ap.parse_args()
    godot3 = shutil.which("godot3")
    if not godot3:
        raise SystemExit("side_by_side: godot3 is not installed (apt-get install godot3)")
    for tool in ("sniperforge", "sniperforge-street-export"):
        if not os.path.exists(os.path.join(args.build, tool)):
            raise SystemExit("side_by_side: no %s in %s; run scripts/build first" % (tool, args.build))
    work = tempfile.mkdtemp(prefix="sf-side-")
    xvfb, display = start_xvfb()
    try:
        street = os.path.join(work, "street.json")
        subprocess.run([os.path.join(args.build, "sniperforge-street-export"), street], check=True,
                       stdout=subprocess.DEVNULL)
        print("side_by_side: %d CPUs, load average before: %s" % (os.cpu_count(), open("/proc/loadavg").read()[:15]))
        for threads in [int(t) for t in args.threads.split(",")]:
            env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1", LP_NUM_THREADS=str(threads),
                       SDL_AUDIODRIVER="dummy")
            results = {"ours": [], "godot": []}
            for i in range(args.runs):
                order = ["ours", "godot"] if i % 2 == 0 else ["godot", "ours"]
                for who in order:
                    if who == "ours":
                        results[who].append(ours(args.build, args.frames, env, os.path.join(work, "data")))
                    else:
                        results[who].append(godot(godot3, street, args.frames, env))

            def med(who, k, j=None):
                vals = [r[k] if j is None else r[k][j] for r in results[who]]
                return statistics.median(vals)

            print("LP_NUM_THREADS=%d (medians of %d runs each, %d frames):" % (threads, args.runs, args.frames))
            rows = [("start-up to the first frame, ms", 0, None), ("peak memory (max RSS), MB", 1, None),
                    ("frame time p50, ms", 2, 0), ("frame time p95, ms", 2, 1), ("frame time p99, ms", 2, 2)]
            for name, k, j in rows:
                a, b = med("ours", k, j), med("godot", k, j)
                print("  %-34s ours %8.1f   Godot %8.1f   ours/Godot %.2f" % (name, a, b, a / b if b else float("nan")))
        print("side_by_side: load average after: %s" % open("/proc/loadavg").read()[:15])
    finally:
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
