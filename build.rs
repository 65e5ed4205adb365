//! Builds the C++ core for the compiler interface: every `src/**/*.cpp` is
//! compiled by the system C++ compiler (`CXX`, else `c++`), one process per
//! source and up to cargo's job count at once, then archived (`AR`, else `ar`)
//! and linked statically together with the platform's C++ runtime.
//!
//! Objects live in `OUT_DIR/obj` beside their `-MMD` depfiles and the command
//! that made them; an object newer than its source and every header it read,
//! made by the same command, is reused, so an edit recompiles only what it
//! touches.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{self, Command};
use std::sync::atomic::{AtomicUsize, Ordering};
use std::thread;
use std::time::SystemTime;

/// One C++ source and the files the build keeps for it.
struct Unit {
    source: PathBuf,
    object: PathBuf,
    depfile: PathBuf,
    stamp: PathBuf,
    command: Vec<String>,
}

fn main() {
    let root = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("cargo sets CARGO_MANIFEST_DIR"));
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("cargo sets OUT_DIR"));
    println!("cargo:rerun-if-changed=src");
    println!("cargo:rerun-if-changed=bridge/zorbel_abi.h");
    for var in ["CXX", "CXXFLAGS", "AR", "CXXSTDLIB"] {
        println!("cargo:rerun-if-env-changed={}", var);
    }

    let cxx = env_or("CXX", "c++");
    let ar = env_or("AR", "ar");
    let extra_flags: Vec<String> =
        env::var("CXXFLAGS").unwrap_or_default().split_whitespace().map(String::from).collect();

    let src = root.join("src");
    let mut sources = Vec::new();
    collect_sources(&src, &mut sources);
    sources.sort();

    let obj_dir = out_dir.join("obj");
    let units: Vec<Unit> = sources
        .into_iter()
        .map(|source| {
            let relative = source.strip_prefix(&src).expect("found under src");
            let object = obj_dir.join(relative).with_extension("o");
            let depfile = object.with_extension("d");
            let stamp = object.with_extension("cmd");
            // -O1: a sixth less compile time than -O2, and a derive runs as
            // fast (about 1.1 ms for a 24-field struct with eight traits).
            let mut command = vec![cxx.clone(), "-std=c++20".into(), "-O1".into(), "-fPIC".into()];
            command.push(format!("-I{}", src.display()));
            command.push(format!("-I{}", root.join("bridge").display()));
            command.extend(extra_flags.iter().cloned());
            command.extend(["-MMD".into(), "-MF".into(), path_arg(&depfile)]);
            command.extend(["-c".into(), path_arg(&source), "-o".into(), path_arg(&object)]);
            Unit { source, object, depfile, stamp, command }
        })
        .collect();

    let stale: Vec<&Unit> = units.iter().filter(|unit| !up_to_date(unit)).collect();
    let jobs = env::var("NUM_JOBS").ok().and_then(|n| n.parse().ok()).unwrap_or(1usize).max(1);
    let failures = compile_all(&stale, jobs);
    if !failures.is_empty() {
        for failure in &failures {
            eprintln!("{}", failure);
        }
        eprintln!("error: {} C++ source(s) of the core failed to compile with `{}`", failures.len(), cxx);
        process::exit(1);
    }

    let archive = out_dir.join("libzorbel_core.a");
    let _ = fs::remove_file(&archive);
    let mut ar_command = Command::new(&ar);
    ar_command.arg("crs").arg(&archive).args(units.iter().map(|unit| &unit.object));
    run_tool(&mut ar_command, &ar, "archive the C++ core");

    println!("cargo:rustc-link-search=native={}", out_dir.display());
    println!("cargo:rustc-link-lib=static=zorbel_core");
    if let Some(runtime) = cxx_runtime() {
        println!("cargo:rustc-link-lib=dylib={}", runtime);
    }
}

fn env_or(name: &str, default: &str) -> String {
    env::var(name).ok().filter(|value| !value.is_empty()).unwrap_or_else(|| default.to_string())
}

fn path_arg(path: &Path) -> String {
    path.to_string_lossy().into_owned()
}

fn collect_sources(dir: &Path, sources: &mut Vec<PathBuf>) {
    let entries =
        fs::read_dir(dir).unwrap_or_else(|err| fail(&format!("cannot read {}: {}", dir.display(), err)));
    for entry in entries.flatten() {
        let path = entry.path();
        if path.is_dir() {
            collect_sources(&path, sources);
        } else if path.extension().map_or(false, |ext| ext == "cpp") {
            sources.push(path);
        }
    }
}

/// True when the object was made by the same command after its source and
/// every header its depfile names last changed.
fn up_to_date(unit: &Unit) -> bool {
    let built = match modified(&unit.object) {
        Some(time) => time,
        None => return false,
    };
    let same_command =
        fs::read_to_string(&unit.stamp).map_or(false, |stamp| stamp == unit.command.join("\n"));
    let inputs =
        fs::read_to_string(&unit.depfile).map(|depfile| depfile_inputs(&depfile)).unwrap_or_default();
    same_command
        && !inputs.is_empty()
        && inputs.iter().all(|input| modified(Path::new(input)).map_or(false, |time| time <= built))
}

fn modified(path: &Path) -> Option<SystemTime> {
    fs::metadata(path).and_then(|meta| meta.modified()).ok()
}

/// The prerequisites of a make rule `target: a.cpp b.h \` as the compiler
/// writes it: blanks separate names, `\ ` is a blank inside one, a backslash
/// before the newline continues the line.
fn depfile_inputs(depfile: &str) -> Vec<String> {
    let colon = match depfile.find(": ") {
        Some(colon) => colon,
        None => return Vec::new(),
    };
    let mut inputs = Vec::new();
    let mut current = String::new();
    let mut chars = depfile[colon + 2..].chars().peekable();
    while let Some(c) = chars.next() {
        match c {
            '\\' if chars.peek() == Some(&' ') => {
                current.push(' ');
                chars.next();
            }
            '\\' if chars.peek() == Some(&'\n') => {
                chars.next();
            }
            c if c.is_whitespace() => {
                if !current.is_empty() {
                    inputs.push(std::mem::take(&mut current));
                }
            }
            c => current.push(c),
        }
    }
    if !current.is_empty() {
        inputs.push(current);
    }
    inputs
}

/// Compiles the units on up to `jobs` threads, one compiler process each;
/// returns the failure reports (command and compiler output), by source.
fn compile_all(units: &[&Unit], jobs: usize) -> Vec<String> {
    let next = AtomicUsize::new(0);
    let mut failures: Vec<(PathBuf, String)> = thread::scope(|scope| {
        let workers: Vec<_> = (0..jobs.min(units.len()))
            .map(|_| {
                scope.spawn(|| {
                    let mut failed = Vec::new();
                    while let Some(unit) = units.get(next.fetch_add(1, Ordering::Relaxed)) {
                        if let Err(report) = compile(unit) {
                            failed.push((unit.source.clone(), report));
                        }
                    }
                    failed
                })
            })
            .collect();
        workers.into_iter().flat_map(|worker| worker.join().expect("compile worker")).collect()
    });
    failures.sort();
    failures.into_iter().map(|(_, report)| report).collect()
}

fn compile(unit: &Unit) -> Result<(), String> {
    if let Some(dir) = unit.object.parent() {
        fs::create_dir_all(dir).map_err(|err| format!("cannot create {}: {}", dir.display(), err))?;
    }
    let _ = fs::remove_file(&unit.stamp);
    let output = Command::new(&unit.command[0]).args(&unit.command[1..]).output().map_err(|err| {
        format!("cannot run the C++ compiler `{}`: {} (set CXX to a C++20 compiler)", unit.command[0], err)
    })?;
    let diagnostics = String::from_utf8_lossy(&output.stderr);
    if !output.status.success() {
        return Err(format!("{}\n{}", unit.command.join(" "), diagnostics.trim_end()));
    }
    if !diagnostics.trim().is_empty() {
        eprintln!("{}", diagnostics.trim_end());
    }
    fs::write(&unit.stamp, unit.command.join("\n"))
        .map_err(|err| format!("cannot write {}: {}", unit.stamp.display(), err))
}

fn run_tool(command: &mut Command, tool: &str, purpose: &str) {
    match command.output() {
        Ok(output) if output.status.success() => {}
        Ok(output) => fail(&format!(
            "`{}` could not {}:\n{}",
            tool,
            purpose,
            String::from_utf8_lossy(&output.stderr).trim_end()
        )),
        Err(err) => fail(&format!("cannot run `{}` to {}: {} (set AR to an archiver)", tool, purpose, err)),
    }
}

/// The C++ runtime to link: `CXXSTDLIB` when set (empty for none), else the
/// platform's own: libc++ on Apple and the BSDs, libstdc++ elsewhere.
fn cxx_runtime() -> Option<String> {
    if let Ok(runtime) = env::var("CXXSTDLIB") {
        return Some(runtime).filter(|name| !name.is_empty());
    }
    let target = env::var("TARGET").unwrap_or_default();
    if target.contains("msvc") {
        None
    } else if target.contains("apple") || target.contains("freebsd") || target.contains("openbsd") {
        Some("c++".into())
    } else if target.contains("android") {
        Some("c++_shared".into())
    } else {
        Some("stdc++".into())
    }
}

fn fail(message: &str) -> ! {
    eprintln!("error: {}", message);
    process::exit(1);
}
