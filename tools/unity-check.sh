#!/usr/bin/env bash
# Checks that the core compiles as unity chunks whatever falls together:
# every source in one unit, in path order and in reverse, syntax only. Two
# sources that give one name internal linkage in the same namespace (in an
# anonymous namespace or as `static`) fail here; build.rs would meet them in
# whichever chunk holds both.
#
#   tools/unity-check.sh        (CXX, else c++)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
unit=$(mktemp --suffix=.cpp)
trap 'rm -f "$unit"' EXIT
for reverse in "" -r; do
  find "$root/src" -name '*.cpp' | sort $reverse | sed 's/.*/#include "&"/' >"$unit"
  "${CXX:-c++}" -std=c++20 -fsyntax-only -I"$root/src" -I"$root/bridge" "$unit"
done
echo "every source compiles in one unit, in both orders"
