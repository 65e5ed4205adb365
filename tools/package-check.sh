#!/usr/bin/env bash
# Builds what a user downloads: packs the crate with `cargo package`, unpacks
# the archive into a scratch directory, and builds and runs a small crate
# there that derives Zorbel from the unpacked package. A file that the
# package's include list leaves out fails here, not on a user's machine.
#
#   tools/package-check.sh
#
# cargo's CARGO_TARGET_DIR is respected for the packing; the scratch crate
# builds in its own directory, removed afterwards.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# --allow-dirty: uncommitted edits are what is under test.
cargo package --quiet --allow-dirty --no-verify
version=$(sed -n 's/^version = "\(.*\)"/\1/p' Cargo.toml | head -1)
target=${CARGO_TARGET_DIR:-$root/target}
tar -xzf "$target/package/zorbel-$version.crate" -C "$scratch"

mkdir -p "$scratch/user/src"
cat >"$scratch/user/Cargo.toml" <<EOF
[package]
name = "package-check"
version = "0.0.0"
edition = "2021"
publish = false

[dependencies]
zorbel = { path = "../zorbel-$version" }

[workspace]
EOF
cat >"$scratch/user/src/main.rs" <<'EOF'
use zorbel::Zorbel;

#[derive(Zorbel)]
#[zorbel(Clone, Debug, PartialEq, Eq, Hash, Default)]
struct Point<T> {
    x: T,
    #[zorbel(Debug = "ignore", PartialEq = "ignore", Hash = "ignore")]
    cache: Vec<T>,
}

#[derive(Zorbel)]
#[zorbel(Debug, Clone, Copy, PartialEq)]
enum Shape {
    Dot,
    Line(i32, i32),
}

fn main() {
    let a = Point { x: 1, cache: vec![7] };
    let b = a.clone();
    assert!(a == Point { x: 1, cache: Vec::new() } && b.cache == [7]);
    assert_eq!(format!("{:?} {:?}", a, Shape::Line(1, 2)), "Point { x: 1 } Line(1, 2)");
    assert!(Shape::Dot != Shape::Line(0, 0) && Point::<u8>::default().x == 0);
    println!("the packaged crate builds and derives");
}
EOF
(cd "$scratch/user" && cargo run --quiet --target-dir "$scratch/target")
