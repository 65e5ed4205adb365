//! Compile-fail cases: every `tests/ui/NAME.rs` must fail to compile, and the
//! compiler's rendered diagnostics (message and place) must read as
//! `tests/ui/NAME.stderr` beside it says.
//!
//! To add a case, write `tests/ui/NAME.rs` as a whole crate (with its
//! `fn main() {}`; it names the derive `zorbel::Zorbel`) and run
//!
//!     ZORBEL_UI_BLESS=1 cargo test --test ui
//!
//! which writes `NAME.stderr` from what the compiler says; read it, and
//! commit both files. The same command rewrites every expectation after an
//! intended change of the diagnostics. Paths in the expectations read
//! `$DIR/NAME.rs`, so they hold wherever the checkout lies.
//!
//! Where a nightly compiler renders a case otherwise than the stable one (a
//! help line that only nightly gives), `NAME.nightly.stderr` holds what
//! nightly says; blessing under nightly writes that file only for the cases
//! that need it.

mod support;

use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;

#[test]
fn ui() {
    let dir = support::crate_root().join("tests/ui");
    let mut cases: Vec<(String, PathBuf)> = fs::read_dir(&dir)
        .expect("tests/ui")
        .flatten()
        .map(|entry| entry.path())
        .filter(|path| path.extension().map_or(false, |ext| ext == "rs"))
        .map(|path| (path.file_stem().unwrap().to_string_lossy().into_owned(), path))
        .collect();
    cases.sort();
    assert!(!cases.is_empty(), "no cases in {}", dir.display());

    let bless = std::env::var_os("ZORBEL_UI_BLESS").map_or(false, |value| value != "0");
    let nightly = is_nightly();
    let outcomes = support::check_bins("zorbel-ui", &cases);
    let mut failures = Vec::new();
    for (name, path) in &cases {
        let outcome = &outcomes[name];
        if outcome.compiled {
            failures.push(format!("{} compiled, but it must fail to compile", path.display()));
            continue;
        }
        let actual = normalize(&outcome.diagnostics.join("\n"), &dir);
        let stable_path = path.with_extension("stderr");
        let nightly_path = path.with_extension("nightly.stderr");
        if bless {
            if !nightly {
                fs::write(&stable_path, &actual).expect("write expectation");
            } else if fs::read_to_string(&stable_path).ok().as_deref() == Some(actual.as_str()) {
                let _ = fs::remove_file(&nightly_path);
            } else {
                fs::write(&nightly_path, &actual).expect("write expectation");
            }
            continue;
        }
        let expected_path = if nightly && nightly_path.exists() { nightly_path } else { stable_path };
        match fs::read_to_string(&expected_path) {
            Ok(expected) if expected == actual => {}
            Ok(expected) => failures.push(format!(
                "{} gives other diagnostics than {} holds.\n--- expected:\n{}\n--- actual:\n{}",
                path.display(),
                expected_path.display(),
                expected,
                actual
            )),
            Err(_) => failures.push(format!(
                "{} has no expectation; the compiler says:\n{}",
                path.display(),
                actual
            )),
        }
    }
    assert!(
        failures.is_empty(),
        "{} of {} UI cases fail (ZORBEL_UI_BLESS=1 rewrites the expectations):\n\n{}",
        failures.len(),
        cases.len(),
        failures.join("\n\n")
    );
}

/// Whether the compiler that cargo runs here is a nightly one.
fn is_nightly() -> bool {
    let rustc = std::env::var("RUSTC").unwrap_or_else(|_| "rustc".into());
    Command::new(rustc).arg("-V").output().map_or(false, |o| String::from_utf8_lossy(&o.stdout).contains("nightly"))
}

/// The diagnostics without what depends on the machine: the cases' dir reads
/// `$DIR`, the crate's root `$ZORBEL`, the standard library's sources `$RUST`;
/// trailing blanks go.
fn normalize(diagnostics: &str, dir: &Path) -> String {
    let text = diagnostics
        .replace(&format!("{}/", dir.display()), "$DIR/")
        .replace(&format!("{}/", support::crate_root().display()), "$ZORBEL/");
    let mut lines: Vec<String> = text.lines().map(|line| rust_sources(line.trim_end())).collect();
    while lines.last().map_or(false, |line| line.is_empty()) {
        lines.pop();
    }
    lines.push(String::new());
    lines.join("\n")
}

/// `/rustc/<commit>/library/...` (or a local rust-src copy) as `$RUST/library/...`.
fn rust_sources(line: &str) -> String {
    for marker in ["/rustc/", "/lib/rustlib/src/rust/"] {
        if let Some(start) = line.find(marker) {
            let after = &line[start + marker.len()..];
            if let Some(library) = after.find("library/") {
                let prefix_end = line[..start].rfind(&[' ', '>'][..]).map_or(0, |i| i + 1);
                return format!("{}$RUST/{}", &line[..prefix_end], &after[library..]);
            }
        }
    }
    line.to_string()
}
