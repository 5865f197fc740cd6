#!/usr/bin/env bash
# Builds the readers' libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and fuzzes each for FUZZ_SECONDS seconds (default 60) on
# a copy of its seed corpus: the bitmap reader, then the WAV check. Each run ends with
# libFuzzer's summary; status 0 when neither finds anything, otherwise 1, with the input
# that failed saved in the build folder. Everything is written there: the copies of the
# corpora with what the run added to them, and what failed; the checkout is left as it was.
#   FUZZ_SECONDS   how long to fuzz each target (seconds)
#   FUZZ_MAX_LEN   the largest input tried (bytes, default 1 MiB): headers with large
#                  sizes and offsets need room for what they point to
#   FUZZ_BUILD     where to build and fuzz (default build/fuzz; make fuzz: $(BUILD)/fuzz)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${FUZZ_SECONDS:-60}"
max_len="${FUZZ_MAX_LEN:-1048576}"
out="${FUZZ_BUILD:-$root/build/fuzz}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

status=0
# name, fuzz target, reader, committed seed corpus
for target in "bitmap BitmapFuzzer.cpp Bitmap.cpp corpus" "wav WavFuzzer.cpp WavCheck.cpp wav-corpus"; do
  read -r name source reader corpus <<< "$target"
  echo "== $name: fuzzing for $seconds s"
  clang++ -std=c++17 -g -O1 -Wall -Wextra \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root/src" -I"$root/fuzz" "$root/fuzz/$source" "$root/fuzz/MemoryFile.cpp" \
    "$root/src/render/$reader" "$root/src/platform/RegularFile.cpp" \
    -o "$out/${name}_fuzzer"
  # libFuzzer adds what it finds to its first folder: keep the committed seeds as they are.
  work="$out/$name-corpus"
  rm -rf "$work"
  cp -r "$root/fuzz/$corpus" "$work"
  if ! "$out/${name}_fuzzer" -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 \
         -artifact_prefix="$out/$name-" "$work"; then
    echo "== $name: FAILED (the input is in $out)"
    status=1
  fi
done
exit "$status"
