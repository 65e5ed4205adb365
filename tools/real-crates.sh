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
#   tools/real-crates.sh    regex-syntax and semver (edition 2018) with their
#                           tests, either (2015) with its tests, serde (2015)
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

# in_copy COPY COMMAND...: runs a cargo command in a copy (NAME-plain or
# NAME-zorbel; each kind has its target directory). Its output, the crate's
# own warnings too, is kept in `output` and shown only when it fails.
output=
in_copy() {
  local copy=$1
  shift
  [ -d "$work/$copy" ] || return 0
  if ! output=$(cd "$work/$copy" && CARGO_TARGET_DIR="$work/target-${copy##*-}" "$@" 2>&1); then
    echo "$output" >&2
    echo "$copy: \`$*\` failed with $(rustc --version)" >&2
    exit 1
  fi
}

# The warning lines of the last in_copy, sorted: the same in both copies
# when the derives are alike.
warning_lines() { grep -E '^warning' <<<"$output" | sort || true; }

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
  in_copy "$name-plain" cargo build --quiet --offline "$@"
  plain=$(warning_lines)
  in_copy "$name-zorbel" cargo build --quiet --offline "$@"
  zorbel=$(warning_lines)
  if [ "$plain" != "$zorbel" ]; then
    echo "$output" >&2
    echo "$name: the rewritten crate builds otherwise than the original" >&2
    diff <(echo "$plain") <(echo "$zorbel") >&2 || true
    exit 1
  fi
}

# test_crate NAME [cargo test flags...]: the crate's tests, against the
# rewritten copy; prints their count.
test_crate() {
  local name=$1
  shift
  in_copy "$name-zorbel" cargo test --quiet --offline "$@"
  echo "$name: $(echo "$output" | awk '$1 == "test" && $2 == "result:" { n += $4 } END { print n + 0 }') tests passed"
}

# Makes a crate build on its own: its optional and development dependencies,
# which are not at hand, go, with what its features say of them.
standalone() {
  python3 - "$1" <<'EOF'
import pathlib, re, sys
manifest = pathlib.Path(sys.argv[1]) / "Cargo.toml"
kept, dropped = [], set()
for section in re.split(r"(?m)^(?=\[)", manifest.read_text()):
    head = section.split("\n", 1)[0].strip()
    dependency = re.match(r"\[(dev-|build-)?dependencies\.([^\]]+)\]", head)
    if head.startswith(("[dev-dependencies", "[[test]]", "[[bench]]", "[[example]]")):
        continue
    if dependency and "optional = true" in section:
        dropped.add(dependency.group(2))
        continue
    kept.append(section)

def names_kept(features):
    def keep(match):
        items = [item.strip() for item in match.group(1).split(",") if item.strip()]
        items = [i for i in items if re.split(r"[/?]", i.strip('"').replace("dep:", "", 1))[0] not in dropped]
        return "[" + ", ".join(items) + "]"
    return re.sub(r"\[([^\[\]]*)\]", keep, features.group(0))

manifest.write_text(re.sub(r"(?ms)^\[features\].*?(?=^\[|\Z)", names_kept, "".join(kept)))
EOF
}

# extern_zorbel DIR LINE: an edition 2015 crate names `::zorbel` through an
# `extern crate` at its root, written after the first LINE of src/lib.rs, in
# the rewritten copy only.
extern_zorbel() {
  case "$1" in
    *-zorbel) sed -i "0,/^$2\$/s//$2\nextern crate zorbel;/" "$1/src/lib.rs" ;;
  esac
}

# regex-syntax: its unit tests compare and print syntax trees.
check regex-syntax standalone
test_crate regex-syntax --lib

# semver: its tests order, hash and print versions.
check semver standalone
test_crate semver

# either: a generic enum with every trait, in a 2015 crate; built without std
# too, where the crate's root names `core` as `std`.
either_prepare() {
  standalone "$1"
  extern_zorbel "$1" "extern crate core as std;"
}
check either either_prepare
test_crate either --lib
in_copy either-zorbel cargo build --quiet --offline --no-default-features

# serde, another 2015 crate; its denied `unused_imports` is left to warn,
# since newer compilers find one in serde.
serde_prepare() {
  standalone "$1"
  sed -i 's/^#!\[deny(missing_docs, unused_imports)\]$/#![deny(missing_docs)]/' "$1/src/lib.rs"
  extern_zorbel "$1" "extern crate alloc;"
}
check serde serde_prepare --features std,rc,alloc
echo "real crates build alike with Zorbel"
