#!/usr/bin/env bash
# What a user pays for Zorbel on a clean build, beside what a derive macro
# cannot avoid: an empty crate depending on Zorbel, one depending on a no-op
# proc-macro, and (where Debian's syn, quote and proc-macro2 are installed
# under /usr/share/cargo/registry) one depending on an empty proc-macro that
# parses its input with syn. Each is built from clean, in turns (A B C, C B A,
# ...), and the script prints the medians of wall time and CPU time (user +
# system of the whole process tree) and their ratios to the syn floor (or to
# the no-op macro without syn). Then a per-unit report: the CPU of each unity
# chunk that build.rs compiles and of each source alone, and the headers that
# cost most to read, from clang's -ftime-trace.
#
#   bench/build_bench.sh [ROUNDS]      (5 rounds)
#
# BENCH_JOBS sets cargo's job count (all cores), BENCH_DIR the scratch
# directory (a new temporary one), BENCH_UNITS=0 skips the per-unit report.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
jobs=${BENCH_JOBS:-$(nproc)}
work=${BENCH_DIR:-$(mktemp -d)}
registry=/usr/share/cargo/registry
mkdir -p "$work"

# One user crate per subject, each with its own target directory.
user_crate() {  # name, dependency line
  mkdir -p "$work/$1/src"
  printf '[package]\nname = "%s"\nversion = "0.0.0"\nedition = "2021"\n\n[dependencies]\n%s\n' \
    "$1" "$2" >"$work/$1/Cargo.toml"
  : >"$work/$1/src/lib.rs"
}

macro_crate() {  # name, dependency lines, body of lib.rs
  mkdir -p "$work/$1/src"
  printf '[package]\nname = "%s"\nversion = "0.0.0"\nedition = "2021"\n\n[lib]\nproc-macro = true\n\n[dependencies]\n%s\n' \
    "$1" "$2" >"$work/$1/Cargo.toml"
  printf '%s\n' "$3" >"$work/$1/src/lib.rs"
}

subjects=(zorbel noop)
user_crate zorbel "zorbel = { path = \"$root\" }"
macro_crate noop_macro "" 'use proc_macro::TokenStream;
#[proc_macro_derive(Noop)]
pub fn noop(_input: TokenStream) -> TokenStream { TokenStream::new() }'
user_crate noop "noop_macro = { path = \"../noop_macro\" }"

syn_dir=$(ls -d "$registry"/syn-[0-9]* 2>/dev/null | sort -V | tail -1 || true)
if [ -n "$syn_dir" ] && ls -d "$registry"/quote-[0-9]* "$registry"/proc-macro2-[0-9]* >/dev/null 2>&1; then
  # The Debian registry as a directory source stands in for crates.io.
  syn_version=${syn_dir##*/syn-}
  macro_crate syn_macro "syn = \"$syn_version\"
quote = \"1\"
proc-macro2 = \"1\"" 'use proc_macro::TokenStream;
#[proc_macro_derive(Empty)]
pub fn empty(input: TokenStream) -> TokenStream {
    let _input = syn::parse_macro_input!(input as syn::DeriveInput);
    quote::quote!().into()
}'
  user_crate syn "syn_macro = { path = \"../syn_macro\" }"
  mkdir -p "$work/.cargo"
  printf '[source.crates-io]\nreplace-with = "debian"\n\n[source.debian]\ndirectory = "%s"\n' \
    "$registry" >"$work/.cargo/config.toml"
  subjects+=(syn)
  floor=syn
else
  echo "Debian's syn is not installed (librust-syn-dev): the syn-based macro is skipped" >&2
  floor=noop
fi

# Builds one subject from clean; appends "wall cpu" to its figures file.
measure() {
  local subject=$1 dir="$work/$1"
  rm -rf "$dir/target" "$dir/Cargo.lock"
  (cd "$dir" && cargo generate-lockfile --offline --quiet)
  local started ended cpu
  started=$(date +%s.%N)
  # `times` in the subshell prints the CPU of every process it waited for.
  cpu=$(cd "$dir" && cargo build --offline --quiet -j"$jobs" >"$dir/build.log" 2>&1 && times) ||
    { cat "$dir/build.log" >&2; echo "the $subject crate failed to build" >&2; exit 1; }
  ended=$(date +%s.%N)
  # `times` writes "0m1.234s 0m0.567s" (user, system) for the children.
  echo "$(echo "$ended - $started" | bc) $(echo "$cpu" | tail -1 | awk '{
    split($1, u, /[ms]/); split($2, s, /[ms]/); print u[1] * 60 + u[2] + s[1] * 60 + s[2] }')" \
    >>"$work/$subject.times"
}

for subject in "${subjects[@]}"; do rm -f "$work/$subject.times"; done
echo "building ${subjects[*]} from clean, $rounds rounds, -j$jobs, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
for ((round = 0; round < rounds; round++)); do
  order=("${subjects[@]}")
  if ((round % 2)); then order=($(printf '%s\n' "${subjects[@]}" | tac)); fi
  for subject in "${order[@]}"; do measure "$subject"; done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
read -r floor_wall floor_cpu < <(echo "$(cut -d' ' -f1 "$work/$floor.times" | median) $(cut -d' ' -f2 "$work/$floor.times" | median)")
printf '\n%-8s %10s %10s %12s %12s\n' subject "wall (s)" "cpu (s)" "wall/$floor" "cpu/$floor"
for subject in "${subjects[@]}"; do
  wall=$(cut -d' ' -f1 "$work/$subject.times" | median)
  cpu=$(cut -d' ' -f2 "$work/$subject.times" | median)
  printf '%-8s %10.2f %10.2f %12.2f %12.2f\n' "$subject" "$wall" "$cpu" \
    "$(echo "$wall / $floor_wall" | bc -l)" "$(echo "$cpu / $floor_cpu" | bc -l)"
done

[ "${BENCH_UNITS:-1}" = 0 ] && exit 0

# Per unit: the chunks build.rs wrote into its OUT_DIR, then each source alone,
# with the flags build.rs gives g++ and clang.
cxx=${CXX:-c++}
flags=(-std=c++20 -O1 -fPIC -I"$root/src" -I"$root/bridge")
cpu_of() {  # prints the user + system seconds of one compile
  local TIMEFORMAT='%U %S'
  { time "$cxx" "${flags[@]}" -c "$1" -o /dev/null 2>/dev/null; } 2>&1 | awk '{ print $1 + $2 }'
}
printf '\nCPU per unit (%s, seconds)\n' "$cxx"
for chunk in "$work"/zorbel/target/debug/build/zorbel-*/out/obj/chunk*.cpp; do
  [ -e "$chunk" ] && printf '%8.2f  %s (%s sources)\n' "$(cpu_of "$chunk")" "${chunk##*/}" "$(grep -c '#include' "$chunk")"
done
while read -r source; do
  echo "$(cpu_of "$source") ${source#"$root"/}"
done < <(find "$root/src" -name '*.cpp' | sort) | sort -rn | awk '{ printf "%8.2f  %s\n", $1, $2 }'

if command -v clang++ >/dev/null && command -v python3 >/dev/null; then
  trace="$work/trace"
  rm -rf "$trace" && mkdir -p "$trace"
  find "$root/src" -name '*.cpp' | sort | while read -r source; do
    clang++ "${flags[@]}" -ftime-trace -c "$source" -o "$trace/$(basename "$source" .cpp).o" 2>/dev/null
  done
  printf '\nDearest headers (clang -ftime-trace: time to read each, nested headers included, over all sources)\n'
  python3 - "$trace" "$root" <<'EOF'
import json, os, sys, collections
total, units = collections.Counter(), collections.Counter()
for name in os.listdir(sys.argv[1]):
    if not name.endswith('.json'):
        continue
    seen = set()
    for event in json.load(open(os.path.join(sys.argv[1], name)))['traceEvents']:
        if event.get('name') == 'Source' and 'dur' in event:
            header = os.path.normpath(event['args']['detail']).replace(sys.argv[2] + '/', '')
            total[header] += event['dur'] / 1e6
            if header not in seen:
                seen.add(header)
                units[header] += 1
for header, seconds in total.most_common(15):
    print(f'{seconds:8.2f}  {header} ({units[header]} units)')
EOF
fi
