#!/usr/bin/env bash
# Runs tools/real-crates.sh with Debian 12's Rust 1.63 and cargo 1.65,
# unpacked from their packages into a scratch directory (nothing is
# installed): Zorbel built by that compiler as the real crates' dependency,
# their warnings compared and their tests run as with today's Rust. The
# crate's own tests are not run, since some of them use newer language
# features than 1.63 has.
#
#   tools/old-rust.sh
#
# ZORBEL_OLD_RUST_DIR sets the scratch directory (target/old-rust).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
work=${ZORBEL_OLD_RUST_DIR:-$root/target/old-rust}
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
export PATH=$sysroot/usr/bin:$PATH CARGO_HOME=$work/cargo-home
export RUSTC=$sysroot/usr/bin/rustc RUSTDOC=$sysroot/usr/bin/rustdoc
rustc --version

# The real crates with this toolchain, in a directory of their own, since
# cargo 1.65 reads neither today's lock files nor a target directory that a
# newer cargo wrote; each builds Zorbel as its dependency.
ZORBEL_REAL_DIR=$work/real-crates "$root/tools/real-crates.sh"
echo "Zorbel and the real crates build with $(rustc --version)"
