#!/usr/bin/env bash
# Builds Zorbel with Debian 12's Rust 1.63 and cargo 1.65, unpacked from
# their packages into a scratch directory (nothing is installed), and with it
# the real crates of tools/real-crates.sh (run that first): the tests of
# regex-syntax, semver and either, either without std, and serde's build. The crate's own tests are not run, since
# some of them use newer language features than 1.63 has.
#
#   tools/old-rust.sh
#
# ZORBEL_OLD_RUST_DIR sets the scratch directory (target/old-rust).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
work=${ZORBEL_OLD_RUST_DIR:-$root/target/old-rust}
real=$root/target/real-crates
sysroot=$work/sysroot
mkdir -p "$work/debs"

# The compiler, its standard library, cargo and the libraries that cargo
# links and a Debian 12 machine lacks.
packages=(rustc libstd-rust-1.63 libstd-rust-dev cargo libgit2-1.5 libhttp-parser2.9
  libmbedcrypto7 libmbedtls14 libmbedx509-1 libssh2-1)
if [ ! -x "$sysroot/usr/bin/cargo" ]; then
  # Package lists that a fresh machine has not read yet are read once.
  if ! (cd "$work/debs" && apt-get download "${packages[@]}"); then
    sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300 update -qq
    (cd "$work/debs" && apt-get download "${packages[@]}")
  fi
  for deb in "$work"/debs/*.deb; do dpkg -x "$deb" "$sysroot"; done
fi
export LD_LIBRARY_PATH=$sysroot/usr/lib/x86_64-linux-gnu
export RUSTC=$sysroot/usr/bin/rustc RUSTDOC=$sysroot/usr/bin/rustdoc CARGO_HOME=$work/cargo-home
cargo=$sysroot/usr/bin/cargo
"$RUSTC" --version

# A copy of the crate: cargo 1.65 reads neither today's lock files nor a
# target directory that a newer cargo wrote.
rm -rf "$work/zorbel"
mkdir -p "$work/zorbel"
(cd "$root" && git ls-files -z | xargs -0 tar -c) | tar -x -C "$work/zorbel"
rm -f "$work/zorbel/Cargo.lock"
(cd "$work/zorbel" && "$cargo" build --offline --quiet)

for name in regex-syntax semver either serde; do
  [ -d "$real/$name-zorbel" ] || { echo "$name: no rewritten copy (run tools/real-crates.sh)"; continue; }
  rm -rf "$work/$name"
  cp -r "$real/$name-zorbel" "$work/$name"
  rm -f "$work/$name/Cargo.lock"
  sed -i "s|path = \"$root\"|path = \"$work/zorbel\"|" "$work/$name/Cargo.toml"
done
# in_copy NAME COMMAND...: in the crate's copy, when there is one; the
# output only when the command fails.
in_copy() {
  local name=$1 output
  shift
  [ -d "$work/$name" ] || return 0
  if ! output=$(cd "$work/$name" && CARGO_TARGET_DIR=$work/target "$@" 2>&1); then
    echo "$output" >&2
    echo "$name: \`$*\` failed with $("$RUSTC" --version)" >&2
    exit 1
  fi
}
in_copy regex-syntax "$cargo" test --offline --quiet --lib
in_copy semver "$cargo" test --offline --quiet
in_copy either "$cargo" test --offline --quiet --lib
in_copy either "$cargo" build --offline --quiet --no-default-features
in_copy serde "$cargo" build --offline --quiet --features std,rc,alloc
echo "Zorbel and the real crates build with $("$RUSTC" --version)"
