#!/usr/bin/env bash
# Expansion cost of Zorbel against the compiler's built-in derives on a
# generated crate of N types (bench/expand_gen.py). Each round checks both
# crates, alternating the order (A B, B A, ...), with nightly rustc's
# `-Z time-passes`: check profile, not incremental, the proc-macro built in the
# debug profile as cargo builds it for users. Prints the medians of
# `expand_crate` and of the whole check (`total`) with their ratio, and the
# expanded size that `-Z macro-stats` reports.
#
#   bench/expand_bench.sh [N=500] [ROUNDS=7]
#
# ZORBEL_BENCH_DIR holds the generated crates and their target directory
# (target/expand-bench); ZORBEL_BENCH_TOOLCHAIN names the rustup toolchain
# (nightly). CARGO_BUILD_JOBS defaults to 4.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
n=${1:-500}
rounds=${2:-7}
dir=${ZORBEL_BENCH_DIR:-$root/target/expand-bench}
toolchain=+${ZORBEL_BENCH_TOOLCHAIN:-nightly}
export CARGO_INCREMENTAL=0
export CARGO_TARGET_DIR=$dir/target
export CARGO_BUILD_JOBS=${CARGO_BUILD_JOBS:-4}

python3 "$root/bench/expand_gen.py" "$dir" "$n" "$root"

# The dependencies (the Zorbel crate and its C++ core) are built once, outside
# the figures.
for variant in builtin zorbel; do
  cargo "$toolchain" check --quiet --manifest-path "$dir/$variant/Cargo.toml"
done

# check VARIANT FLAG: checks the variant's crate alone with the given -Z flag
# and prints what rustc wrote; a failed check shows it and stops the script.
check() {
  touch "$dir/$1/src/lib.rs"
  if ! cargo "$toolchain" rustc --quiet --profile check --lib --manifest-path "$dir/$1/Cargo.toml" \
    -- -Z "$2" >"$dir/$1.log" 2>&1; then
    cat "$dir/$1.log" >&2
    exit 1
  fi
  cat "$dir/$1.log"
}

# Appends "EXPAND TOTAL" in seconds to the variant's file of figures.
measure() {
  check "$1" time-passes | awk '
    $1 == "time:" && $NF == "expand_crate" { expand = $2 }
    $1 == "time:" && $NF == "total" { total = $2 }
    END { sub(";", "", expand); sub(";", "", total); print expand, total }' >>"$dir/$1.times"
}

rm -f "$dir/builtin.times" "$dir/zorbel.times"
for ((round = 1; round <= rounds; round++)); do
  if ((round % 2)); then
    measure builtin
    measure zorbel
  else
    measure zorbel
    measure builtin
  fi
done

# median FILE COLUMN
median() {
  cut -d' ' -f"$2" "$1" | sort -g | awk '{ v[NR] = $1 } END {
    print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Summed lines and bytes of every derive's output, as printed source: "LINES
# BYTES".
expanded_size() {
  check "$1" macro-stats | awk '
    $1 == "macro-stats" && $2 ~ /^#\[derive\(/ {
      l = $(NF - 3); b = $(NF - 1); gsub("_", "", l); gsub("_", "", b); lines += l; bytes += b
    }
    END { print lines + 0, bytes + 0 }'
}

sizes=$(expanded_size builtin)
read -r builtin_lines builtin_bytes <<<"$sizes"
sizes=$(expanded_size zorbel)
read -r zorbel_lines zorbel_bytes <<<"$sizes"

echo "$n types, $rounds rounds alternating, $(rustc "$toolchain" --version)"
echo "medians of -Z time-passes (s), proc-macro in the debug profile"
awk -v n="$n" \
  -v be="$(median "$dir/builtin.times" 1)" -v ze="$(median "$dir/zorbel.times" 1)" \
  -v bt="$(median "$dir/builtin.times" 2)" -v zt="$(median "$dir/zorbel.times" 2)" \
  -v bl="$builtin_lines" -v zl="$zorbel_lines" -v bb="$builtin_bytes" -v zb="$zorbel_bytes" '
  function row(name, b, z, fmt) { printf "%-16s " fmt " " fmt "  %6.2fx\n", name, b, z, (b > 0) ? z / b : 0 }
  BEGIN {
    printf "%-16s %10s %10s  %7s\n", "", "built-in", "zorbel", "ratio"
    row("expand_crate", be, ze, "%10.3f")
    row("total check", bt, zt, "%10.3f")
    row("expanded lines", bl, zl, "%10d")
    row("expanded bytes", bb, zb, "%10d")
    printf "expansion per type: built-in %.3f ms, zorbel %.3f ms\n", be * 1000 / n, ze * 1000 / n
  }'
