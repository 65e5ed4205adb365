#!/usr/bin/env bash
# Runs every test of Zorbel from a clean checkout, in the order a failure is
# cheapest to read: the C++ unit tests (CMake, CTest), the same under the
# address and undefined-behaviour sanitizers, the Rust tests (cargo
# test with the lexer hook: derives compiled by rustc, our lexer against the
# compiler's, the UI cases), clippy over derived code, the tour example, the
# packaged crate, real crates built with Zorbel's derives (with today's Rust
# and with 1.63, the oldest stated), and a bounded fuzz run of the core. Debian packages that are missing are installed
# first.
#
#   tools/test-all.sh
#
# ZORBEL_FUZZ_SECONDS sets the fuzz time per target (30), ZORBEL_BUILD_DIR the
# CMake build root (build/), ZORBEL_JOBS the build and test parallelism (all
# cores); cargo's CARGO_TARGET_DIR is respected.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${ZORBEL_JOBS:-$(nproc)}
build=${ZORBEL_BUILD_DIR:-$root/build}

step() { printf '\n==> %s\n' "$*"; }

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'ok installed'; }

install_missing() {
  local missing=()
  for package in "$@"; do installed "$package" || missing+=("$package"); done
  [ ${#missing[@]} -eq 0 ] && return
  step "installing ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  local wait=(-o DPkg::Lock::Timeout=300)  # another apt run may hold the lock
  "${sudo[@]}" apt-get "${wait[@]}" update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

# The C++ toolchain and GoogleTest; clang with its sanitizer and libFuzzer
# runtime for the fuzz run; the sources of serde and regex-syntax, which the
# parser's round-trip test reads as a corpus of real Rust, and of semver and
# either: tools/real-crates.sh builds all four with Zorbel's derives.
install_missing cmake ninja-build g++ libgtest-dev clang librust-serde-dev librust-regex-syntax-dev \
  librust-semver-dev librust-either-dev
clang_major=$(clang++ -dumpversion | cut -d. -f1)
install_missing "libclang-rt-$clang_major-dev"

if ! command -v cargo >/dev/null && [ -x "$HOME/.cargo/bin/cargo" ]; then
  export PATH="$HOME/.cargo/bin:$PATH"
fi
command -v cargo >/dev/null || { echo "cargo is not installed: Zorbel needs a Rust toolchain" >&2; exit 1; }

# build.rs compiles the core as unity chunks whose grouping follows the job
# count, so any two sources may share a unit on a user's machine.
step "every source in one unit"
tools/unity-check.sh

step "C++ unit tests"
cmake -S . -B "$build/test" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build/test" -j"$jobs"
ctest --test-dir "$build/test" --output-on-failure -j"$jobs"

# The same tests built with clang under AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer; the first report fails the test that made it.
step "C++ unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B "$build/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DZORBEL_SANITIZE=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
(
  export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  cmake --build "$build/asan" -j"$jobs"
  ctest --test-dir "$build/asan" --output-on-failure -j"$jobs"
)

step "Rust tests: derives, lexer against the compiler's tokenizer, UI cases"
cargo test --features lexer-hook

# The derived code must be clean under clippy too. Clippy is a rustup
# component that no Debian package provides, so a machine without it says so.
step "clippy over derived code"
if cargo clippy --version >/dev/null 2>&1; then
  cargo clippy --quiet --manifest-path tests/clippy/Cargo.toml -- -D warnings
else
  echo "cargo clippy is not installed here: skipped"
fi

step "the tour"
# With the hook feature as above, so that the core is not built once more.
cargo run --quiet --features lexer-hook --example tour

step "the packaged crate, built as a user's dependency"
tools/package-check.sh

step "real crates with Zorbel in place of the standard derives"
tools/real-crates.sh

step "the oldest Rust stated: the crate and the real crates with Rust 1.63"
tools/old-rust.sh

step "fuzzing the lexer, the C entry and buffers shaped as the compiler sends them"
ZORBEL_FUZZ_BUILD="$build/fuzz" fuzz/run.sh "${ZORBEL_FUZZ_SECONDS:-30}"

step "all tests passed"
