#!/usr/bin/env bash
# Where macro expansion spends its instructions, counted by callgrind and so
# alike on a busy machine: the crates of bench/expand_gen.py (N types through
# the built-in derives and through Zorbel) checked once each under nightly
# rustc, one thread, counting only inside the compiler's expansion of the
# crate. Prints both totals and their ratio, and Zorbel's split: the C++
# core, the compiler's side of the proc-macro bridge (every request the macro
# makes: building the output's groups and streams, interning names), the rest
# of the derive calls (the Rust interface, in the debug profile as cargo
# builds proc-macros, and proc_macro's client code), and the expansion outside
# the calls (the compiler parsing the output, and the rest of expansion).
#
#   bench/expand_profile.sh [N=100]
#
# ZORBEL_BENCH_DIR holds the crates (target/expand-profile);
# ZORBEL_BENCH_TOOLCHAIN names the rustup toolchain (nightly). Needs valgrind.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
n=${1:-100}
dir=${ZORBEL_BENCH_DIR:-$root/target/expand-profile}
toolchain=+${ZORBEL_BENCH_TOOLCHAIN:-nightly}
export CARGO_INCREMENTAL=0
export CARGO_TARGET_DIR=$dir/target

python3 "$root/bench/expand_gen.py" "$dir" "$n" "$root"
wrapper=$dir/callgrind-rustc
cat >"$wrapper" <<'EOF'
#!/bin/sh
exec valgrind -q --tool=callgrind --dump-instr=no --callgrind-out-file="$ZORBEL_CALLGRIND_OUT" \
  --toggle-collect='*MacroExpander*fully_expand_fragment*' "$@" -Z threads=1
EOF
chmod +x "$wrapper"

for variant in builtin zorbel; do
  # Dependencies first, outside the count; then the crate alone.
  cargo "$toolchain" check --quiet --manifest-path "$dir/$variant/Cargo.toml"
  touch "$dir/$variant/src/lib.rs"
  ZORBEL_CALLGRIND_OUT=$dir/$variant.callgrind RUSTC_WORKSPACE_WRAPPER=$wrapper \
    cargo "$toolchain" check --quiet --manifest-path "$dir/$variant/Cargo.toml"
done

# inclusive FILE PATTERN: the instructions of the first function whose line
# matches, with what it calls.
inclusive() {
  callgrind_annotate --inclusive=yes "$1" 2>/dev/null | grep -E "$2" | head -1 | awk '{ gsub(",", "", $1); print $1 + 0 }'
}
total() { inclusive "$1" 'PROGRAM TOTALS'; }

builtin=$(total "$dir/builtin.callgrind")
zorbel=$(total "$dir/zorbel.callgrind")
calls=$(inclusive "$dir/zorbel.callgrind" '[:>]zorbel::derive_zorbel \[')
core=$(inclusive "$dir/zorbel.callgrind" ':zorbel_derive \[')
server=$(inclusive "$dir/zorbel.callgrind" 'bridge::server::Dispatcher<.*>>::dispatch \[')

echo "$n types, instructions in the crate's macro expansion, $(rustc "$toolchain" --version)"
awk -v n="$n" -v b="$builtin" -v z="$zorbel" -v calls="$calls" -v core="$core" -v server="$server" '
  function row(name, v) { printf "  %-44s %8.1f M  %5.1f%%  %7.0f per type\n", name, v / 1e6, 100 * v / z, v / n }
  BEGIN {
    printf "built-in derives %12.1f M\nzorbel           %12.1f M  (%.2fx)\n", b / 1e6, z / 1e6, z / b
    row("C++ core", core)
    row("compiler side of the bridge", server)
    row("rest of the derive calls (interface, client)", calls - core - server)
    row("outside the derive calls", z - calls)
  }'
