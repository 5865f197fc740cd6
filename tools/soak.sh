#!/usr/bin/env bash
# The soak: plays the real game under its own virtual X server with random input for
# SOAK_SECONDS (default 300) twice, first built with AddressSanitizer and
# UndefinedBehaviorSanitizer and with its assertions on, then the optimised build, and
# prints the figures of both.
#   SOAK_SECONDS  how long each run plays (seconds)
#   SOAK_SEED     the random input's seed (default 1)
#   BUILD         the optimised build folder (default build); the sanitized one is $BUILD/soak-asan
# Fails on a crash (a failed assertion among them), a hang (the screen unchanged for
# 5 s), a quit that does not end with status 0, any sanitizer report from our code, a
# leak that the reviewed suppressions in tools/lsan.supp do not name, and, in the
# optimised run, resident memory that trends upwards by more than 2 MiB after the warm-up.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${SOAK_SECONDS:-300}"
seed="${SOAK_SEED:-1}"
build="${BUILD:-build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
asan="$build/soak-asan"
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")

echo "== building: $build (optimised) and $asan (sanitized)"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" -j "$(nproc)" --target tethermoon soak_driver soak_keep_modules > /dev/null
sanitize="-fsanitize=address,undefined -fno-omit-frame-pointer"
# The sanitized game keeps its assertions, which every other build compiles out: the
# optimised flags without RelWithDebInfo's -DNDEBUG, and -UNDEBUG last on the line in
# case the environment's flags define it.
cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTETHERMOON_TESTS=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  "-DCMAKE_CXX_FLAGS=$sanitize" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g -UNDEBUG" \
  "-DCMAKE_EXE_LINKER_FLAGS=$sanitize" > /dev/null
cmake --build "$asan" -j "$(nproc)" --target tethermoon > /dev/null

log="$(mktemp -d /tmp/tethermoon-soak-XXXXXX)"
status=0

echo "== sanitized run"
# Every report ends the game with an error status: UndefinedBehaviorSanitizer halts on
# its first report, and the leak check runs when the game quits. The GL driver's
# modules stay loaded to the end, so that its own allocations are named and suppressed.
if ! "${xvfb[@]}" "$build/soak_driver" --binary "$asan/tethermoon" --seconds "$seconds" --seed "$seed" \
       --stderr "$log/asan.stderr" \
       --env "ASAN_OPTIONS=detect_leaks=1:exitcode=23" \
       --env "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1" \
       --env "LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=1" \
       --env "LD_PRELOAD=$build/soak_keep_modules.so"; then
  status=1
fi
# Reports from our code name its sources; any report at all fails the run, and so does
# a failed assertion.
reports="$(grep -E 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: (Address|UndefinedBehavior)Sanitizer|Assertion .* failed' "$log/asan.stderr" || true)"
if [ -n "$reports" ]; then
  echo "  FAILED sanitizer reports or assertions (full log: $log/asan.stderr):"
  grep -E 'Assertion .* failed' "$log/asan.stderr" | head -n 5 || true
  sed -n '/ERROR: \|runtime error:/,/^SUMMARY/p' "$log/asan.stderr" | head -n 80
  status=1
fi
# What the leak check counted: LeakSanitizer lists the suppressions it used.
if grep -q 'Suppressions used:' "$log/asan.stderr"; then
  echo "  leak check: no leak from our code; the libraries' own, suppressed by tools/lsan.supp:"
  sed -n '/Suppressions used:/,/^-----/p' "$log/asan.stderr" | grep -v -- '^-----' | sed 's/^/    /'
else
  echo "  leak check: no leaks at all"
fi

echo "== optimised run"
if ! "${xvfb[@]}" "$build/soak_driver" --binary "$build/tethermoon" --seconds "$seconds" --seed "$seed" --memory \
       --stderr "$log/optimised.stderr"; then
  status=1
fi

if [ "$status" -eq 0 ]; then echo "== soak passed"; else echo "== soak FAILED (logs in $log)"; fi
exit "$status"
