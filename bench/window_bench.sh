#!/usr/bin/env bash
# The window's figures on Xvfb + llvmpipe (software GL) at 540x960: start-up to
# the first presented frame, frame time of the demo street, draw calls and
# triangles, peak memory, for the default (the 3D pass at half resolution on
# software GL) and full resolution, on 15 and on 2 rasteriser threads (a phone's
# budget), and with MSAA. The settings take turns run by run so the machine's
# load falls on all alike; the medians are printed, with the load before and
# after: software rendering shares the CPU with whatever else runs.
#
#   bench/window_bench.sh [BUILD_DIR (default build)] [RUNS (default 5)] [FRAMES (default 600)]
#
# Needs a Release build (scripts/build) and xvfb-run (scripts/setup).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-5}
frames=${3:-600}
bin="$build/sniperforge"
[ -x "$bin" ] || { echo "window_bench: no $bin; run scripts/build first" >&2; exit 1; }

median() { sort -n | awk '{v[NR]=$1} END {if (NR) print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

# label|llvmpipe threads|launcher flags
settings=(
  "default, 15 threads|15|"
  "default, 2 threads|2|"
  "--render-scale 1, 15 threads|15|--render-scale 1"
  "--render-scale 1, 2 threads|2|--render-scale 1"
  "--render-scale 1 --msaa 4, 15 threads|15|--render-scale 1 --msaa 4"
)

echo "window_bench: $(nproc) CPUs, load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for ((i = 0; i < runs; i++)); do
  for s in "${!settings[@]}"; do
    IFS='|' read -r _ threads flags <<<"${settings[$s]}"
    # shellcheck disable=SC2086
    LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS="$threads" SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1080x1920x24" \
      "$bin" --scene Demo --frames "$frames" --no-vsync $flags --stats --data-dir "$data/d" 2>/dev/null >>"$data/$s.txt"
  done
done
for s in "${!settings[@]}"; do
  IFS='|' read -r label _ _ <<<"${settings[$s]}"
  out="$data/$s.txt"
  first=$(grep -o 'first frame presented [0-9.]*' "$out" | awk '{print $4}' | median)
  p50=$(grep 'frame time ms' "$out" | sed 's/.*p50 \([0-9.]*\).*/\1/' | median)
  p95=$(grep 'frame time ms' "$out" | sed 's/.*p95 \([0-9.]*\).*/\1/' | median)
  p99=$(grep 'frame time ms' "$out" | sed 's/.*p99 \([0-9.]*\).*/\1/' | median)
  calls=$(grep 'per frame' "$out" | sed 's/per frame: \([0-9.]*\) draw.*/\1/' | median)
  tris=$(grep 'per frame' "$out" | sed 's/.*calls, \([0-9]*\) triangles.*/\1/' | median)
  mem=$(grep '^peak memory:' "$out" | sed 's/peak memory: \([0-9.]*\) MB.*/\1/' | median)
  printf '%s: first frame presented %s ms after start; frame ms p50 %s p95 %s p99 %s; %s draw calls, %s triangles per frame; peak memory %s MB (medians of %d runs, %d frames each)\n' \
    "$label" "$first" "$p50" "$p95" "$p99" "$calls" "$tris" "$mem" "$runs" "$frames"
done
echo "window_bench: load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
