//! For the integration tests that compile code out of process: a scratch
//! cargo project under the target dir whose bins depend on this crate by path,
//! checked in one offline cargo run, with each bin's rendered diagnostics.

#![allow(dead_code)]

use std::collections::BTreeMap;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;

pub mod json;

/// What checking one bin gave.
pub struct Outcome {
    pub compiled: bool,
    /// The compiler's rendered diagnostics, in order, without its closing
    /// notes ("aborting due to ...", "For more information ...").
    pub diagnostics: Vec<String>,
}

/// The crate's root, as the compiler writes it in paths.
pub fn crate_root() -> &'static Path {
    Path::new(env!("CARGO_MANIFEST_DIR"))
}

/// Checks every bin (name, source file) of the scratch project `project`.
/// All projects share one target dir, so this crate is built once for them.
/// Panics when cargo itself cannot run or says nothing of a bin.
pub fn check_bins(project: &str, bins: &[(String, PathBuf)]) -> BTreeMap<String, Outcome> {
    let scratch = Path::new(env!("CARGO_TARGET_TMPDIR"));
    let dir = scratch.join(project);
    fs::create_dir_all(&dir).expect("scratch project dir");
    let mut manifest = format!(
        "[package]\nname = \"{}\"\nversion = \"0.0.0\"\nedition = \"2021\"\npublish = false\nautobins = false\n\n\
         [dependencies]\nzorbel = {{ path = '{}', features = [\"lexer-hook\"] }}\n\n[workspace]\n",
        project,
        crate_root().display()
    );
    for (name, path) in bins {
        manifest.push_str(&format!("\n[[bin]]\nname = \"{}\"\npath = '{}'\n", name, path.display()));
    }
    write_if_changed(&dir.join("Cargo.toml"), &manifest);

    let cargo = std::env::var("CARGO").unwrap_or_else(|_| "cargo".into());
    let output = Command::new(cargo)
        .args(["check", "--bins", "--keep-going", "--offline", "--quiet", "--color", "never"])
        .arg("--message-format=json")
        .current_dir(&dir)
        .env("CARGO_TARGET_DIR", scratch.join("scratch-target"))
        // Snippets are rendered whole, not cut to a terminal's width where
        // compiler versions cut them differently.
        .env("RUSTFLAGS", "--diagnostic-width=1000")
        .env_remove("CARGO_TERM_COLOR")
        .output()
        .expect("cargo runs");

    let mut outcomes: BTreeMap<String, Outcome> = bins
        .iter()
        .map(|(name, _)| (name.clone(), Outcome { compiled: false, diagnostics: Vec::new() }))
        .collect();
    for line in String::from_utf8_lossy(&output.stdout).lines() {
        let message = match json::parse(line) {
            Some(message) => message,
            None => continue,
        };
        let target = message.get("target").and_then(|t| t.get("name")).and_then(|n| n.as_str());
        let outcome = match target.and_then(|name| outcomes.get_mut(name)) {
            Some(outcome) => outcome,
            None => continue,
        };
        match message.get("reason").and_then(|r| r.as_str()) {
            Some("compiler-artifact") => outcome.compiled = true,
            Some("compiler-message") => {
                let diagnostic = message.get("message");
                let level = diagnostic.and_then(|d| d.get("level")).and_then(|l| l.as_str());
                let rendered =
                    diagnostic.and_then(|d| d.get("rendered")).and_then(|r| r.as_str()).unwrap_or("");
                if level != Some("failure-note") && !rendered.starts_with("error: aborting due to") {
                    outcome.diagnostics.push(rendered.to_string());
                }
            }
            _ => {}
        }
    }
    let silent: Vec<&String> = outcomes
        .iter()
        .filter(|(_, o)| !o.compiled && o.diagnostics.is_empty())
        .map(|(name, _)| name)
        .collect();
    if !silent.is_empty() {
        panic!(
            "cargo gave no diagnostics for {:?} in {}; it said:\n{}",
            silent,
            dir.display(),
            String::from_utf8_lossy(&output.stderr)
        );
    }
    outcomes
}

fn write_if_changed(path: &Path, text: &str) {
    if fs::read_to_string(path).ok().as_deref() != Some(text) {
        fs::write(path, text).expect("scratch file");
    }
}
