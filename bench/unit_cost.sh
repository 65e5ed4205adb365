#!/usr/bin/env bash
# The CPU each source of the core costs to compile, as build.rs compiles it:
# `g++ -std=c++20 -O1 -fPIC -Isrc -Ibridge -c`, one unit at a time, user+sys
# per unit, dearest first, and the total. Run from the repository root or
# give it one: bench/unit_cost.sh [root] [jobs]. CXX picks the compiler.
set -euo pipefail
root=${1:-.}
jobs=${2:-4}
cxx=${CXX:-g++}
cd "$root"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
find src -name '*.cpp' | sort | xargs -P "$jobs" -I{} sh -c '
  name=$(echo "$1" | tr / _)
  /usr/bin/time -f "%U %S $1" -o "$2/$name.t" "$3" -std=c++20 -O1 -fPIC -Isrc -Ibridge \
    -c "$1" -o "$2/$name.o"' _ {} "$out" "$cxx"
cat "$out"/*.t | awk '{ printf "%7.2f  %s\n", $1 + $2, $3; total += $1 + $2; n++ }
  END { printf "%7.2f  total CPU seconds, %d units\n", total, n > "/dev/stderr" }' | sort -rn
