#!/usr/bin/env bash
# make bench: builds the benchmarks with optimisation in their own build folder, runs
# them under a virtual X server of their own with Mesa's software GL, vertical sync
# off and SDL's dummy audio driver, prints the table, the ratios and the figures, and
# writes the JSON of the run to build/bench.json. See docs/performance.md.
#   BENCH_BUILD        build folder (default build/bench-release)
#   BENCH_REPETITIONS  repetitions of each in-process benchmark (default 10)
#   BENCH_ARGS         further arguments for the benchmark program (e.g. a filter)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BENCH_BUILD:-build/bench-release}
repetitions=${BENCH_REPETITIONS:-10}
jobs=$(nproc 2>/dev/null || echo 2)
json=build/bench.json

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTETHERMOON_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target tethermoon_bench
program=$(find "$build" -name tethermoon_bench -type f -perm -u+x | head -n 1)
if [ -z "$program" ]; then
  echo "bench: tethermoon_bench was not built (is Google Benchmark installed?)" >&2
  exit 1
fi
mkdir -p "$(dirname "$json")"

export LIBGL_ALWAYS_SOFTWARE=1  # Mesa's software rasteriser, as without a GL driver
export vblank_mode=0            # no waiting for a vertical retrace
export SDL_AUDIODRIVER=dummy    # the sound system opens, silently
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$program" \
  --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_display_aggregates_only=true \
  --benchmark_out="$json" --benchmark_out_format=json \
  ${BENCH_ARGS:-}
echo "bench: the JSON of this run is in $json"
