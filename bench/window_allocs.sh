#!/usr/bin/env bash
# Heap allocations of a steady windowed frame, on Xvfb + llvmpipe at 540x960: the
# demo street, and mission 2 with the scope raised and swept by a held finger while
# the walkers move. Each case runs the launcher twice under the counting shim
# (build/bench/libsf_alloc_shim.so), for two frame counts, and divides the
# difference by the frames between, so start-up and shut-down cancel out. "new"
# is C++ operator new (ours, and the C++ libraries we call: llvmpipe's LLVM when
# it compiles a shader variant), "malloc" is C malloc/calloc/realloc (Mesa, SDL,
# X11, Dear ImGui).
#
#   bench/window_allocs.sh [BUILD_DIR (default build)] [FRAMES (default 600)]
#
# SF_ALLOC_TRACE_AFTER=N in the environment prints a stack for every operator new
# after the Nth (addr2line -f -C -i -e build/sniperforge ADDRESS names the lines).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
frames=${2:-600}
bin="$build/sniperforge"
shim="$(pwd)/$build/bench/libsf_alloc_shim.so"
if [ ! -x "$bin" ] || [ ! -f "$shim" ]; then
  echo "window_allocs: no $bin or $shim; build first" >&2
  exit 1
fi

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# Mission 2 from the start menu; the finger goes down at 2 s in the middle band
# and sweeps to and fro every 50 ms of game time for as long as any run lasts.
python3 - "$data/mission.jsonl" "$frames" <<'PY'
import json, math, sys
path, frames = sys.argv[1], int(sys.argv[2])
end = 6 + 2 * frames / 60
ev = [{"at": 0.3, "press": "OnClickStart"}, {"at": 1.0, "press": "OnClickGaming"},
      {"at": 2.0, "touch": "down", "x": 270, "y": 480}]
t, i = 2.05, 0
while t < end:
    ev.append({"at": round(t, 2), "touch": "move", "x": round(270 + 150 * math.sin(i * 0.05), 1),
               "y": round(480 + 75 * math.sin(i * 0.033), 1)})
    t, i = t + 0.05, i + 1
with open(path, "w") as f:
    f.writelines(json.dumps(e) + "\n" for e in ev)
PY

# Prints "new malloc" for one run of N frames.
run() {
  local n=$1
  shift
  # The shim in the launcher alone, not in Xvfb and the tools xvfb-run starts.
  LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1080x1920x24" \
    env LD_PRELOAD="$shim" "$bin" --frames "$n" --no-vsync --data-dir "$(mktemp -d -p "$data")" "$@" 2>&1 >/dev/null |
    sed -n 's/^alloc_shim: new \([0-9]*\) malloc \([0-9]*\)$/\1 \2/p'
}

echo "window_allocs: load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
# The shorter run starts measuring once the mission is in play with the scope up.
short=300
long=$((short + frames))
for case in "demo street|--scene Demo" "mission 2, scope raised|--script $data/mission.jsonl --pref MyMaxLevel=2"; do
  IFS='|' read -r label flags <<<"$case"
  # shellcheck disable=SC2086
  read -r new1 malloc1 <<<"$(run "$short" $flags)"
  # shellcheck disable=SC2086
  read -r new2 malloc2 <<<"$(run "$long" $flags)"
  awk -v l="$label" -v f="$frames" -v n1="$new1" -v n2="$new2" -v m1="$malloc1" -v m2="$malloc2" \
    'BEGIN { printf "%s: per frame %.2f operator new (ours; %d in %d frames), %.1f malloc (Mesa, SDL, X11)\n", l, (n2 - n1) / f, n2 - n1, f, (m2 - m1) / f }'
done
echo "window_allocs: load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
