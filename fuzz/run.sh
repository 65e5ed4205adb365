#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/*_fuzz.cpp over the whole C++ core, with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs them side by side
# for a bounded time each. Any crash, leak or sanitizer report fails the run;
# the input that caused it is left in fuzz/artifacts/.
#
#   fuzz/run.sh [SECONDS]      (default 30; ZORBEL_FUZZ_SECONDS too)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-${ZORBEL_FUZZ_SECONDS:-30}}
build=${ZORBEL_FUZZ_BUILD:-$root/build/fuzz}
generator=()
if command -v ninja >/dev/null; then generator=(-G Ninja); fi

cmake -S "$root" -B "$build" "${generator[@]}" -DZORBEL_FUZZ=ON \
  -DCMAKE_CXX_COMPILER="${ZORBEL_FUZZ_CXX:-clang++}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

mkdir -p "$root/fuzz/artifacts"
names=()
pids=()
for target in "$build"/*_fuzz; do
  name=$(basename "$target")
  corpus="$root/fuzz/corpus/$name"
  mkdir -p "$corpus"
  # New inputs go to the corpus (kept between runs, never committed); the
  # committed seeds are read only.
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -dict="$root/fuzz/rust.dict" -artifact_prefix="$root/fuzz/artifacts/$name-" \
    "$corpus" "$root/fuzz/seeds" >"$build/$name.log" 2>&1 &
  names+=("$name")
  pids+=($!)
done
if [ ${#names[@]} -eq 0 ]; then
  echo "no fuzz targets built in $build" >&2
  exit 1
fi

failed=0
for i in "${!names[@]}"; do
  if wait "${pids[$i]}"; then
    echo "${names[$i]}: no finding in ${seconds}s ($(grep -o 'Done [0-9]* runs' "$build/${names[$i]}.log" || echo 'runs unknown'))"
  else
    failed=1
    echo "${names[$i]}: FINDING; the end of its log ($build/${names[$i]}.log):" >&2
    tail -n 40 "$build/${names[$i]}.log" >&2
  fi
done
exit $failed
