//! Builds the C++ core for the compiler interface. The sources under `src/`
//! are cut, in path order, into one unity chunk per cargo job, balanced by
//! estimated cost; each chunk is a file in `OUT_DIR` that includes its sources. The
//! chunks are compiled by the system C++ compiler (`CXX`, else `c++`, or `cl`
//! for an MSVC target), as many at once as cargo's jobserver grants tokens,
//! then archived (`AR`, else `ar` or `lib`) and linked with the C++ runtime.
//!
//! A chunk's object is reused when it is newer than every file its `-MMD`
//! depfile names and was made by the same command, so an edit recompiles
//! only the chunks that read it (MSVC-style compilers write no depfile and
//! always recompile).

use std::env;
use std::fs::{self, File};
use std::io::{Read, Write};
use std::path::{Path, PathBuf};
use std::process::{exit, Command};
use std::sync::atomic::{AtomicUsize, Ordering};
use std::thread;

fn main() {
    // First, before this process opens a file that could take their numbers.
    let jobserver = jobserver();
    let root = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").unwrap());
    let out = PathBuf::from(env::var_os("OUT_DIR").unwrap());
    let target = env::var("TARGET").unwrap_or_default();
    println!("cargo:rerun-if-changed=src");
    println!("cargo:rerun-if-changed=bridge/zorbel_abi.h");
    for var in ["CXX", "CXXFLAGS", "AR", "CXXSTDLIB"] {
        println!("cargo:rerun-if-env-changed={}", var);
    }

    let msvc_target = target.contains("msvc");
    let cxx = var_or("CXX", if msvc_target { "cl" } else { "c++" });
    let (family, msvc_style) = detect(&cxx);
    let about = format!("C++ compiler `{}` ({})", cxx, family);
    eprintln!("zorbel: {}", about);

    let src = root.join("src");
    let mut sources = Vec::new();
    collect(&src, &mut sources);
    sources.sort_unstable();
    let jobs = env::var("NUM_JOBS").ok().and_then(|n| n.parse::<u32>().ok()).unwrap_or(1) as usize;
    let chunks = split(&sources, jobs.max(1));

    let (base, include) = if msvc_style { ("/nologo /std:c++20 /O1 /EHsc", "/I") } else { ("-std=c++20 -O1 -fPIC", "-I") };
    let mut flags: Vec<String> = base.split(' ').map(String::from).collect();
    if family.starts_with("g++") && gcc_major(&family) >= 11 {
        // GCC's interprocedural mod/ref analysis takes a seventh of the
        // core's compile at -O1 and the derive runs no slower without it.
        flags.push("-fno-ipa-modref".into());
    }
    flags.push(format!("{}{}", include, src.display()));
    flags.push(format!("{}{}", include, root.join("bridge").display()));
    flags.extend(env::var("CXXFLAGS").unwrap_or_default().split_whitespace().map(String::from));

    let obj_dir = out.join("obj");
    fs::create_dir_all(&obj_dir).unwrap_or_else(|e| fail(&format!("cannot create {}: {}", obj_dir.display(), e)));
    let mut objects = Vec::new();
    let mut stale = Vec::new();
    for (i, chunk) in chunks.iter().enumerate() {
        let unit = obj_dir.join(format!("chunk{}.cpp", i));
        let object = unit.with_extension(if msvc_style { "obj" } else { "o" });
        let depfile = unit.with_extension("d");
        let text: String = chunk.iter().map(|s| format!("#include \"{}\"\n", s.display())).collect();
        if fs::read_to_string(&unit).ok().as_deref() != Some(text.as_str()) {
            fs::write(&unit, text).unwrap_or_else(|e| fail(&format!("cannot write {}: {}", unit.display(), e)));
        }
        let mut command = vec![cxx.clone()];
        command.extend(flags.iter().cloned());
        if msvc_style {
            command.extend(["/c".into(), arg(&unit), format!("/Fo{}", object.display())]);
        } else {
            command.extend(["-MMD".into(), "-MF".into(), arg(&depfile)]);
            command.extend(["-c".into(), arg(&unit), "-o".into(), arg(&object)]);
        }
        let stamp = unit.with_extension("cmd");
        let line = command.join(" ");
        if msvc_style || !up_to_date(&object, &depfile, &stamp, &line) {
            let _ = fs::remove_file(&stamp);
            stale.push(Compile { command, line, stamp });
        }
        objects.push(object);
    }

    let failures = compile_all(stale, jobserver);
    if !failures.is_empty() {
        for failure in &failures {
            eprintln!("{}", failure);
        }
        fail(&format!("{} of {} unity chunk(s) of the C++ core failed to compile with the {}", failures.len(), chunks.len(), about));
    }

    let lib = if msvc_style { "zorbel_core.lib" } else { "libzorbel_core.a" };
    let archive = out.join(lib);
    let _ = fs::remove_file(&archive);
    let ar = var_or("AR", if msvc_style { "lib" } else { "ar" });
    let mut archiver = Command::new(&ar);
    if msvc_style {
        archiver.arg("/nologo").arg(format!("/OUT:{}", archive.display()));
    } else {
        archiver.arg("crs").arg(&archive);
    }
    match archiver.args(&objects).output() {
        Ok(o) if o.status.success() => {}
        Ok(o) => fail(&format!("`{}` could not archive the C++ core:\n{}", ar, String::from_utf8_lossy(&o.stderr).trim_end())),
        Err(e) => fail(&format!("cannot run the archiver `{}`: {} (set AR to one)", ar, e)),
    }

    println!("cargo:rustc-link-search=native={}", out.display());
    println!("cargo:rustc-link-lib=static=zorbel_core");
    let runtime = match env::var("CXXSTDLIB") {
        Ok(name) => name,
        Err(_) if msvc_target => String::new(),
        Err(_) if target.contains("apple") || target.contains("freebsd") || target.contains("openbsd") => "c++".into(),
        Err(_) if target.contains("android") => "c++_shared".into(),
        Err(_) => "stdc++".into(),
    };
    if !runtime.is_empty() {
        println!("cargo:rustc-link-lib=dylib={}", runtime);
    }
}

/// The major version that ends g++'s first `--version` line, 0 if none.
fn gcc_major(family: &str) -> u32 {
    let last = family.split_whitespace().last().unwrap_or("");
    last.split('.').next().and_then(|n| n.parse().ok()).unwrap_or(0)
}

fn var_or(name: &str, default: &str) -> String {
    env::var(name).ok().filter(|v| !v.trim().is_empty()).unwrap_or_else(|| default.into())
}

fn arg(path: &Path) -> String {
    path.display().to_string()
}

fn fail(message: &str) -> ! {
    eprintln!("error: {}", message);
    exit(1)
}

/// The compiler's family, and whether it takes MSVC's options: `cl` and
/// `clang-cl` by name, g++ and clang by what `--version` prints. A compiler
/// that cannot be run stops the build here, with what to do about it.
fn detect(cxx: &str) -> (String, bool) {
    let name = Path::new(cxx).file_stem().map_or(String::new(), |s| s.to_string_lossy().to_lowercase());
    if name == "cl" || name.ends_with("clang-cl") {
        return (if name == "cl" { "MSVC" } else { "clang-cl" }.into(), true);
    }
    match Command::new(cxx).arg("--version").output() {
        Ok(o) => {
            let text = String::from_utf8_lossy(&o.stdout);
            let first = text.lines().next().unwrap_or("").trim().to_string();
            if text.contains("clang") {
                (format!("clang: {}", first), false)
            } else if text.contains("Free Software Foundation") || name.contains("g++") || name.contains("gcc") {
                (format!("g++: {}", first), false)
            } else if String::from_utf8_lossy(&o.stderr).contains("Microsoft") {
                ("MSVC".into(), true)
            } else {
                (format!("unknown family, given g++'s options: {}", first), false)
            }
        }
        Err(e) => fail(&format!(
            "no C++ compiler: running `{} --version` failed ({}). Zorbel's derive is written in C++20 and this \
             build script compiles it with the system C++ compiler, named by the CXX environment variable (default \
             `c++`, or `cl` for MSVC targets). Install g++ or clang (tested: g++ 12, clang 14) or MSVC, or set CXX \
             to a C++20 compiler, e.g. `CXX=clang++ cargo build`.",
            cxx, e
        )),
    }
}

fn collect(dir: &Path, sources: &mut Vec<PathBuf>) {
    let entries = fs::read_dir(dir).unwrap_or_else(|e| fail(&format!("cannot read {}: {}", dir.display(), e)));
    for path in entries.flatten().map(|entry| entry.path()) {
        if path.is_dir() {
            collect(&path, sources);
        } else if path.extension().map_or(false, |ext| ext == "cpp") {
            sources.push(path);
        }
    }
}

/// What a source adds to its chunk's compile, in bytes of ordinary source:
/// its size, times a factor for the two whose code costs far more than its
/// text. The tree's file expands, through macros, into the copies, moves and
/// destructors of every node; the quoter reads the thread and hash-map
/// headers that no other source needs.
fn weight(source: &Path) -> u64 {
    let size = fs::metadata(source).map_or(1, |m| m.len().max(1));
    let factor = if source.ends_with("syntax/tree.cpp") {
        14
    } else if source.ends_with("syntax/quote.cpp") {
        2
    } else {
        1
    };
    size * factor
}

/// Cuts the sources, kept in order, into at most `count` runs whose largest
/// total weight is as small as it can be: the least capacity that a greedy
/// filling fits into `count` runs, found by bisection.
fn split(sources: &[PathBuf], count: usize) -> Vec<Vec<PathBuf>> {
    let sizes: Vec<u64> = sources.iter().map(|s| weight(s)).collect();
    let fill = |capacity: u64| {
        let mut runs: Vec<Vec<PathBuf>> = Vec::new();
        let mut used = capacity;
        for (source, &size) in sources.iter().zip(&sizes) {
            if used + size > capacity {
                runs.push(Vec::new());
                used = 0;
            }
            used += size;
            runs.last_mut().unwrap().push(source.clone());
        }
        runs
    };
    let (mut low, mut high) = (sizes.iter().copied().max().unwrap_or(1), sizes.iter().sum::<u64>().max(1));
    while low < high {
        let middle = (low + high) / 2;
        if fill(middle).len() <= count {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    fill(high)
}

/// True when the object is newer than every input its depfile names and was
/// made by the same command.
fn up_to_date(object: &Path, depfile: &Path, stamp: &Path, line: &str) -> bool {
    let modified = |path: &Path| fs::metadata(path).and_then(|m| m.modified()).ok();
    let (built, depfile) = match (modified(object), fs::read_to_string(depfile)) {
        (Some(built), Ok(depfile)) => (built, depfile),
        _ => return false,
    };
    if fs::read_to_string(stamp).ok().as_deref() != Some(line) {
        return false;
    }
    // `obj: a.cpp b.h \` with `\ ` for a blank inside a name, `\` and a
    // newline to go on.
    let bytes = depfile.as_bytes();
    let (mut i, mut name) = match depfile.find(": ") {
        Some(colon) => (colon + 2, Vec::new()),
        None => return false,
    };
    while i <= bytes.len() {
        let byte = bytes.get(i).copied().unwrap_or(b' ');
        let next = bytes.get(i + 1).copied();
        i += 1;
        if byte == b'\\' && (next == Some(b' ') || next == Some(b'\n')) {
            i += 1;
            if next == Some(b' ') {
                name.push(b' ');
                continue;
            }
        } else if !byte.is_ascii_whitespace() {
            name.push(byte);
            continue;
        }
        if !name.is_empty() {
            let path = String::from_utf8_lossy(&name).into_owned();
            if modified(Path::new(&path)).map_or(true, |time| time > built) {
                return false;
            }
            name.clear();
        }
    }
    true
}

/// One compile: the command, the same as one line, and the file that keeps
/// that line once the object is made.
struct Compile {
    command: Vec<String>,
    line: String,
    stamp: PathBuf,
}

/// Cargo's jobserver: a pipe (or a named fifo) holding one byte per job that
/// may run beside those already running, for `--jobserver-auth=R,W` or
/// `--jobserver-auth=fifo:PATH` in `CARGO_MAKEFLAGS`. Descriptors that were
/// not passed on may be closed or reused, so only pipes count.
type Jobserver = Option<(File, File)>;

#[cfg(unix)]
fn jobserver() -> Jobserver {
    use std::os::unix::fs::FileTypeExt;
    use std::os::unix::io::FromRawFd;
    let flags = env::var("CARGO_MAKEFLAGS").ok()?;
    let auth = flags.split_whitespace().filter_map(|f| f.strip_prefix("--jobserver-auth=")).next_back()?;
    if let Some(path) = auth.strip_prefix("fifo:") {
        let fifo = fs::OpenOptions::new().read(true).write(true).open(path).ok()?;
        return Some((fifo.try_clone().ok()?, fifo));
    }
    let (read, write) = auth.split_once(',')?;
    let (read, write) = (read.parse::<u32>().ok()? as i32, write.parse::<u32>().ok()? as i32);
    let is_pipe = |fd| {
        let file = std::mem::ManuallyDrop::new(unsafe { File::from_raw_fd(fd) });
        file.metadata().map_or(false, |m| m.file_type().is_fifo())
    };
    if read < 0 || write < 0 || !is_pipe(read) || !is_pipe(write) {
        return None;
    }
    Some(unsafe { (File::from_raw_fd(read), File::from_raw_fd(write)) })
}

#[cfg(not(unix))]
fn jobserver() -> Jobserver {
    None
}

/// Takes a token: one byte, waited for.
fn acquire(mut pipe: &File) -> Option<u8> {
    let mut byte = [0u8];
    loop {
        match pipe.read(&mut byte) {
            Ok(1) => return Some(byte[0]),
            Err(e) if e.kind() == std::io::ErrorKind::Interrupted => {}
            Err(e) if e.kind() == std::io::ErrorKind::WouldBlock => thread::sleep(std::time::Duration::from_millis(5)),
            _ => return None,
        }
    }
}

static NEXT: AtomicUsize = AtomicUsize::new(0);

/// Runs the compiles, one compiler per thread. Without a jobserver, as many
/// threads as compiles (there are at most `NUM_JOBS`); with one, the first
/// thread runs on the build script's own token and every other one takes a
/// token before each compile and gives it back after. Returns the failure
/// reports.
fn compile_all(compiles: Vec<Compile>, jobserver: Jobserver) -> Vec<String> {
    let compiles: &'static [Compile] = Box::leak(compiles.into_boxed_slice());
    let jobserver: &'static Jobserver = Box::leak(Box::new(jobserver));
    let workers: Vec<_> = (0..compiles.len())
        .map(|worker| {
            thread::spawn(move || {
                let mut failed = Vec::new();
                while NEXT.load(Ordering::SeqCst) < compiles.len() {
                    let mut token = None;
                    if let (true, Some((read, _))) = (worker > 0, jobserver) {
                        token = acquire(read);
                        if token.is_none() {
                            break;
                        }
                    }
                    if let Some(compile) = compiles.get(NEXT.fetch_add(1, Ordering::SeqCst)) {
                        if let Err(report) = run(compile) {
                            failed.push(report);
                        }
                    }
                    if let (Some(token), Some((_, write))) = (token, jobserver) {
                        let _ = (&*write).write_all(&[token]);
                    }
                }
                failed
            })
        })
        .collect();
    let mut failures = Vec::new();
    for worker in workers {
        failures.extend(worker.join().unwrap());
    }
    failures
}

fn run(compile: &Compile) -> Result<(), String> {
    let command = &compile.command;
    let output = Command::new(&command[0]).args(&command[1..]).output();
    let output = output.map_err(|e| format!("cannot run `{}`: {}", command[0], e))?;
    let mut diagnostics = String::from_utf8_lossy(&output.stderr).into_owned();
    // MSVC's cl names the file on stdout and puts its diagnostics there too.
    diagnostics.push_str(&String::from_utf8_lossy(&output.stdout));
    let diagnostics = diagnostics.trim();
    if !output.status.success() {
        return Err(format!("{}\n{}", compile.line, diagnostics));
    }
    if !diagnostics.is_empty() && !diagnostics.starts_with("chunk") {
        eprintln!("{}", diagnostics);
    }
    let stamp = &compile.stamp;
    fs::write(stamp, &compile.line).map_err(|e| format!("cannot write {}: {}", stamp.display(), e))
}
