#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/*_fuzz.cpp over the whole C++ core, with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs them side by side
# for a bounded time each.
#
#   fuzz/run.sh [SECONDS]          (default 30; ZORBEL_FUZZ_SECONDS too)
#   fuzz/run.sh --long [SECONDS]   (default 1800)
#
# The short run stops at the first crash, leak or sanitizer report, which
# fails it; the input that caused it is left in fuzz/artifacts/.
#
# The long run gives each target ZORBEL_FUZZ_FORKS worker processes (libFuzzer
# fork mode, default: the cores shared among the targets) and goes on past
# crashes, leaks and timeouts. Every input that caused one is left in
# fuzz/artifacts/long-STAMP/TARGET/, and a crash or leak is then minimised to
# NAME.min beside it (at most ZORBEL_FUZZ_MINIMIZE of them, 10, half a minute
# each). It fails when any target found something.
#
# New inputs go to fuzz/corpus/TARGET/ (kept between runs, never committed);
# the committed seeds in fuzz/seeds/ are read only.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
long=0
if [ "${1:-}" = "--long" ]; then
  long=1
  shift
fi
if [ $long -eq 1 ]; then seconds=${1:-1800}; else seconds=${1:-${ZORBEL_FUZZ_SECONDS:-30}}; fi
build=${ZORBEL_FUZZ_BUILD:-$root/build/fuzz}
jobs=${ZORBEL_JOBS:-$(nproc)}
generator=()
if command -v ninja >/dev/null; then generator=(-G Ninja); fi

cmake -S "$root" -B "$build" "${generator[@]}" -DZORBEL_FUZZ=ON \
  -DCMAKE_CXX_COMPILER="${ZORBEL_FUZZ_CXX:-clang++}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$jobs"

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

targets=("$build"/*_fuzz)
if [ ! -x "${targets[0]}" ]; then
  echo "no fuzz targets built in $build" >&2
  exit 1
fi
stamp=$(date +%Y%m%d-%H%M%S)
forks=${ZORBEL_FUZZ_FORKS:-$(( jobs / ${#targets[@]} > 0 ? jobs / ${#targets[@]} : 1 ))}

common=(-timeout=10 -rss_limit_mb=2048 -max_len=8192 -dict="$root/fuzz/rust.dict")
names=()
pids=()
for target in "${targets[@]}"; do
  name=$(basename "$target")
  corpus="$root/fuzz/corpus/$name"
  mkdir -p "$corpus"
  if [ $long -eq 1 ]; then
    artifacts="$root/fuzz/artifacts/long-$stamp/$name"
    mkdir -p "$artifacts"
    "$target" "${common[@]}" -max_total_time="$seconds" -fork="$forks" -ignore_crashes=1 \
      -ignore_timeouts=1 -ignore_ooms=1 -artifact_prefix="$artifacts/" \
      "$corpus" "$root/fuzz/seeds" >"$build/$name.log" 2>&1 &
  else
    mkdir -p "$root/fuzz/artifacts"
    "$target" "${common[@]}" -max_total_time="$seconds" \
      -artifact_prefix="$root/fuzz/artifacts/$name-" \
      "$corpus" "$root/fuzz/seeds" >"$build/$name.log" 2>&1 &
  fi
  names+=("$name")
  pids+=($!)
done

# The number of executions a target's log reports last.
runs_of() {
  if [ $long -eq 1 ]; then
    grep -o '#[0-9]*: cov' "$1" | tail -n 1 | tr -dc '0-9' || true
  else
    grep -o 'Done [0-9]* runs' "$1" | tr -dc '0-9' || true
  fi
}

failed=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  log="$build/$name.log"
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(runs_of "$log")
  if [ $long -eq 0 ]; then
    if [ $status -eq 0 ]; then
      echo "$name: no finding in ${seconds}s (${runs:-unknown} runs)"
    else
      failed=1
      echo "$name: FINDING; the end of its log ($log):" >&2
      tail -n 40 "$log" >&2
    fi
    continue
  fi

  artifacts="$root/fuzz/artifacts/long-$stamp/$name"
  mapfile -t found < <(find "$artifacts" -maxdepth 1 -type f \
    \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) ! -name '*.min' | sort)
  echo "$name: ${runs:-unknown} runs in ${seconds}s with $forks workers, ${#found[@]} finding(s) in $artifacts"
  if [ $status -ne 0 ] || [ ${#found[@]} -gt 0 ]; then failed=1; fi
  minimised=0
  for artifact in "${found[@]}"; do
    case $(basename "$artifact") in crash-* | leak-*) ;; *) continue ;; esac
    [ -e "$artifact.min" ] && continue
    if [ $minimised -ge "${ZORBEL_FUZZ_MINIMIZE:-10}" ]; then
      echo "  (more left unminimised)"
      break
    fi
    minimised=$((minimised + 1))
    "$build/$name" -minimize_crash=1 -max_total_time=30 -timeout=10 -rss_limit_mb=2048 \
      -exact_artifact_path="$artifact.min" "$artifact" >"$artifact.min.log" 2>&1 || true
    if [ -e "$artifact.min" ]; then
      echo "  $(basename "$artifact") minimised to $(wc -c <"$artifact.min") bytes: $artifact.min"
    else
      echo "  $(basename "$artifact") not minimised: see $artifact.min.log"
    fi
  done
done
exit $failed
