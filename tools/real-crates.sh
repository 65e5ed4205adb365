#!/usr/bin/env bash
# Builds real crates with Zorbel in place of the standard derives. Each crate
# of Debian's packaged sources named below is copied twice into a scratch
# directory; in one copy every `#[derive(...)]` of the nine traits becomes
# `#[derive(::zorbel::Zorbel)] #[zorbel(...)]` (the orderings of an enum with
# `feature_allow_slow_enum`), other derives staying where they are. Both
# copies are built, and the rewritten one must give the same warnings as the
# untouched one; where the crate's own tests need nothing beyond it, they run
# against the rewritten copy.
#
#   tools/real-crates.sh        (regex-syntax: edition 2018, tests; serde: edition 2015)
#
# A crate that is not installed (librust-<name>-dev) is skipped with a note.
# ZORBEL_REAL_DIR sets the scratch directory (target/real-crates).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
registry=/usr/share/cargo/registry
work=${ZORBEL_REAL_DIR:-$root/target/real-crates}
mkdir -p "$work"

# Rewrites the derives of every .rs file under the given directory.
rewrite() {
  python3 - "$1" <<'EOF'
import pathlib, re, sys
NINE = {"Clone", "Copy", "Debug", "Default", "Eq", "Hash", "PartialEq", "PartialOrd", "Ord"}
DERIVE = re.compile(r"#\[derive\(([^()\]]*)\)\]")
ITEM = re.compile(r"\b(enum|struct|union)\b")

def zorbel(match):
    line = match.string[match.string.rfind("\n", 0, match.start()) + 1:match.start()]
    if line.lstrip().startswith("//"):
        return match.group(0)
    names = [name.strip() for name in match.group(1).split(",") if name.strip()]
    ours = [name for name in names if name in NINE]
    if not ours:
        return match.group(0)
    item = ITEM.search(match.string, match.end())
    if item and item.group(1) == "enum":
        ours = [n + '(feature_allow_slow_enum = "true")' if n in ("PartialOrd", "Ord") else n for n in ours]
    others = "".join(", " + name for name in names if name not in NINE)
    return "#[derive(::zorbel::Zorbel%s)] #[zorbel(%s)]" % (others, ", ".join(ours))

total = 0
for path in sorted(pathlib.Path(sys.argv[1]).rglob("*.rs")):
    text, count = DERIVE.subn(zorbel, path.read_text())
    if count:
        path.write_text(text)
        total += count
print(f"{total} derives rewritten")
EOF
}

# copy NAME DEST: the newest packaged version of NAME, as a crate of its own.
copy() {
  local source
  source=$(ls -d "$registry/$1"-[0-9]* 2>/dev/null | sort -V | tail -1)
  rm -rf "$2"
  cp -r "$source" "$2"
  rm -f "$2/.cargo-checksum.json"
  printf '\n[workspace]\n' >>"$2/Cargo.toml"
}

# Warnings as cargo prints them, without the paths that differ between copies.
warnings() {
  (cd "$1" && CARGO_TARGET_DIR="$work/target-$2" cargo build --quiet --offline "${@:3}" 2>&1) |
    grep -E '^(warning|error)' | sort
}

# check NAME PREPARE [cargo build flags...]: PREPARE edits both copies.
check() {
  local name=$1 prepare=$2
  shift 2
  if ! ls -d "$registry/$name"-[0-9]* >/dev/null 2>&1; then
    echo "$name: not installed (librust-$name-dev), skipped"
    return
  fi
  copy "$name" "$work/$name-plain"
  copy "$name" "$work/$name-zorbel"
  "$prepare" "$work/$name-plain"
  "$prepare" "$work/$name-zorbel"
  printf '\n[dependencies.zorbel]\npath = "%s"\n' "$root" >>"$work/$name-zorbel/Cargo.toml"
  printf '%s: ' "$name"
  rewrite "$work/$name-zorbel/src"
  local plain zorbel
  plain=$(warnings "$work/$name-plain" plain "$@")
  zorbel=$(warnings "$work/$name-zorbel" zorbel "$@")
  if [ "$plain" != "$zorbel" ]; then
    echo "$name: the rewritten crate builds otherwise than the original" >&2
    diff <(echo "$plain") <(echo "$zorbel") >&2 || true
    (cd "$work/$name-zorbel" && CARGO_TARGET_DIR="$work/target-zorbel" cargo build --quiet --offline "$@") >&2 || true
    exit 1
  fi
}

# regex-syntax needs nothing; its unit tests compare and print syntax trees.
nothing() { :; }
check regex-syntax nothing
if [ -d "$work/regex-syntax-zorbel" ]; then
  (cd "$work/regex-syntax-zorbel" && CARGO_TARGET_DIR="$work/target-zorbel" cargo test --quiet --offline --lib)
fi

# serde is an edition 2015 crate: `::zorbel` needs its `extern crate`. Its
# optional derive crate is not at hand and goes, and the denied
# `unused_imports` is left to warn, since newer compilers find one in serde.
serde_prepare() {
  python3 - "$1" <<'EOF'
import pathlib, re, sys
crate = pathlib.Path(sys.argv[1])
manifest = crate / "Cargo.toml"
text = re.sub(r"\[(dev-)?dependencies\.serde_derive\][^\[]*", "", manifest.read_text())
manifest.write_text(text.replace('derive = ["serde_derive"]', "derive = []"))
lib = crate / "src/lib.rs"
text = lib.read_text().replace("#![deny(missing_docs, unused_imports)]", "#![deny(missing_docs)]")
if "[dependencies.zorbel]" in manifest.read_text() or crate.name.endswith("-zorbel"):
    text = text.replace("extern crate alloc;", "extern crate alloc;\nextern crate zorbel;", 1)
lib.write_text(text)
EOF
}
check serde serde_prepare --features std,rc,alloc
echo "real crates build alike with Zorbel"
