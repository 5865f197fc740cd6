#!/usr/bin/env bash
# Builds the bitmap reader's libFuzzer target with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and fuzzes it for FUZZ_SECONDS seconds (default 60) on a
# copy of the seed corpus. Ends with libFuzzer's summary; status 0 when nothing is found,
# otherwise libFuzzer's status, with the input that failed saved in the build folder.
#   FUZZ_SECONDS   how long to fuzz (seconds)
#   FUZZ_BUILD     where to build (default build/fuzz)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${FUZZ_SECONDS:-60}"
out="${FUZZ_BUILD:-$root/build/fuzz}"
work="$root/fuzz/corpus-run"

mkdir -p "$out"
clang++ -std=c++17 -g -O1 -Wall -Wextra \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root/src" "$root/fuzz/BitmapFuzzer.cpp" "$root/src/render/Bitmap.cpp" \
  "$root/src/platform/RegularFile.cpp" \
  -o "$out/bitmap_fuzzer"

# libFuzzer adds what it finds to its first folder: keep the committed seeds as they are.
rm -rf "$work"
cp -r "$root/fuzz/corpus" "$work"
"$out/bitmap_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$out/" "$work"
