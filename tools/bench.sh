#!/usr/bin/env bash
# make bench: builds the benchmarks with optimisation in their own build folder, runs
# them under a virtual X server of their own with Mesa's software GL, vertical sync
# off and SDL's dummy audio driver, and prints the table, the ratios and the figures:
# first in the game's 1024x768 window, then the stage-100 frame in the game's full
# screen on the same size of screen, then the two side by side. Writes the JSON of
# each run (build/bench.json, build/bench-full-screen.json). See docs/performance.md.
#   BENCH_BUILD        build folder (default build/bench-release)
#   BENCH_JSON         the window run's JSON (default build/bench.json); the full-screen
#                      run's is beside it, with "-full-screen" before ".json"
#   BENCH_REPETITIONS  repetitions of each in-process benchmark (default 10)
#   BENCH_ARGS         further arguments for the benchmark program (e.g. a filter)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BENCH_BUILD:-build/bench-release}
json=${BENCH_JSON:-build/bench.json}
fullScreenJson=${json%.json}-full-screen.json
repetitions=${BENCH_REPETITIONS:-10}
jobs=$(nproc 2>/dev/null || echo 2)
# The full-screen window takes the whole screen: this is the size it is measured at.
screen=1920x1080x24

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTETHERMOON_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target tethermoon_bench
program=$(find "$build" -name tethermoon_bench -type f -perm -u+x | head -n 1)
if [ -z "$program" ]; then
  echo "bench: tethermoon_bench was not built (is Google Benchmark installed?)" >&2
  exit 1
fi
mkdir -p "$(dirname "$json")"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

export LIBGL_ALWAYS_SOFTWARE=1  # Mesa's software rasteriser, as without a GL driver
export vblank_mode=0            # no waiting for a vertical retrace
export SDL_AUDIODRIVER=dummy    # the sound system opens, silently

# One run of the program on a fresh X server: its output to the terminal and to
# $logs/NAME, its JSON to the file given.
run() {
  local name=$1 out=$2
  shift 2
  xvfb-run -a -s "-screen 0 $screen -noreset" "$program" "$@" \
    --benchmark_repetitions="$repetitions" \
    --benchmark_enable_random_interleaving=true \
    --benchmark_display_aggregates_only=true \
    --benchmark_out="$out" --benchmark_out_format=json \
    ${BENCH_ARGS:-} | tee "$logs/$name"
}
run window "$json"
echo
run full-screen "$fullScreenJson" --full-screen

# The two runs side by side: the pooled medians, and the sizes as each run read them
# back (from its JSON's context, one member a line).
context() { awk -F '"' -v key="$2" '$2 == key { print $4; exit }' "$1"; }
median() { awk -v name="$2" '$1 == name && $2 ~ /^[0-9]+$/ { print $3; exit }' "$logs/$1"; }
echo
echo "full screen (window $(context "$fullScreenJson" window), view $(context "$fullScreenJson" view))" \
  "against the window (view $(context "$json" view)), pooled medians:"
printf '%-20s %12s %12s %8s\n' name "window ms" "full ms" ratio
for name in empty frame@100 frame+readback@100; do
  window=$(median window "$name")
  full=$(median full-screen "$name")
  [ -n "$window" ] && [ -n "$full" ] || continue
  awk -v n="$name" -v w="$window" -v f="$full" 'BEGIN { printf "%-20s %12.3f %12.3f %8.2f\n", n, w, f, f / w }'
done
echo "bench: the JSON of the runs is in $json and $fullScreenJson"
