//! Types whose tokens come from `macro_rules!`: every shape in which a macro
//! writes the definition, the derive or a part of them must compile as it
//! does without the macro, with all nine traits and every option that
//! generated code turns into names of its own (`self`, `other`, the field
//! bindings, `__state`, `__f`, the hasher parameter, the `format_with`
//! wrapper). Each shape is a crate of its own, checked by rustc with warnings
//! denied.

mod support;

use std::path::PathBuf;

/// What every crate shares: the user's functions that the options name, and
/// a `main` that asks for each trait and method of the three types.
const PRELUDE: &str = r#"
#![deny(warnings)]
#![allow(dead_code)]
use std::cmp::Ordering;
use std::fmt;
use std::hash::{Hash, Hasher};
use zorbel::Zorbel;

fn show<T: fmt::Debug>(value: &T, f: &mut fmt::Formatter) -> fmt::Result { write!(f, "<{:?}>", value) }
fn copied<T: Copy>(value: &T) -> T { *value }
fn hash_by<T: Hash, H: Hasher>(value: &T, state: &mut H) { value.hash(state) }
fn eq_by<T: PartialEq>(a: &T, b: &T) -> bool { a == b }
fn partial_cmp_by<T: PartialOrd>(a: &T, b: &T) -> Option<Ordering> { a.partial_cmp(b) }
fn cmp_by<T: Ord>(a: &T, b: &T) -> Ordering { a.cmp(b) }
fn all_traits<T: Clone + Copy + fmt::Debug + Default + Eq + Hash + Ord>() {}

fn main() {
    all_traits::<S<u8>>();
    all_traits::<N<u8>>();
    all_traits::<E<u8>>();
    let mut s = S::<u8>::new();
    s.clone_from(&S::default());
    let mut e = E::<u8>::default();
    e.clone_from(&E::B(1));
    let _ = format!("{:?} {:?} {:?}", s, N(1u8), e);
}
"#;

// The three definitions, written with placeholders that each shape fills:
// `@S_ATTRS` and its like stand for the type-level attributes, `@u8` for a
// field type, `@S`, `@a`, ... for the names of types, variants and fields,
// `@S_BODY` and its like for the fields in their delimiters.
const ITEMS: &str = r#"
@S_ATTRS struct @S<T> @S_BODY
@N_ATTRS struct @N<T> @N_BODY;
@E_ATTRS enum @E<T> {
    #[zorbel(Default)] @A,
    #[zorbel(Debug = "transparent")] @B(T),
    @C @C_BODY,
}
"#;

const S_ATTRS: &str = r#"#[derive(Zorbel)]
#[zorbel(Clone(clone_from = "true"), Copy, Debug, Default(new = "true"), Eq, Hash, PartialEq, PartialOrd, Ord)]"#;
const N_ATTRS: &str = r#"#[derive(Zorbel)]
#[zorbel(Clone, Copy, Debug = "transparent", Default, Eq, Hash, PartialEq, PartialOrd, Ord)]"#;
const E_ATTRS: &str = r#"#[derive(Zorbel)]
#[zorbel(Clone(clone_from = "true"), Copy, Debug, Default, Eq, Hash, PartialEq,
         PartialOrd = "feature_allow_slow_enum", Ord = "feature_allow_slow_enum")]"#;

/// A field that every option of a field names a function or value for.
const WITH_EVERY_OPTION: &str = r#"#[zorbel(Debug(format_with = "show"), Clone(clone_with = "copied"),
        Hash(hash_with = "hash_by"), PartialEq(compare_with = "eq_by"),
        PartialOrd(compare_with = "partial_cmp_by"), Ord(compare_with = "cmp_by"),
        Default(value = "7"))]"#;
const IGNORED: &str = r#"#[zorbel(Debug = "ignore", Hash = "ignore", PartialEq = "ignore",
        PartialOrd = "ignore", Ord = "ignore")]"#;

fn s_body() -> String {
    format!("{{ {} @a: @u8, {} @b: @u8, @t: T }}", WITH_EVERY_OPTION, IGNORED)
}

fn c_body() -> String {
    format!("{{ {} @x: @u8, @y: T }}", WITH_EVERY_OPTION)
}

/// The definitions with every placeholder filled: those that `keep` lists
/// by the macro's parameters given there, the others as the macro writes
/// them itself.
fn items(keep: &[(&str, &str)]) -> String {
    let s_body = s_body();
    let c_body = c_body();
    // Attributes and bodies first: they hold the other placeholders.
    let parts = [
        ("@S_ATTRS", S_ATTRS),
        ("@N_ATTRS", N_ATTRS),
        ("@E_ATTRS", E_ATTRS),
        ("@S_BODY", s_body.as_str()),
        ("@N_BODY", "(T)"),
        ("@C_BODY", c_body.as_str()),
        ("@u8", "u8"),
    ];
    let names = ["@S", "@N", "@E", "@A", "@B", "@C", "@a", "@b", "@t", "@x", "@y"];
    let mut text = ITEMS.to_string();
    let fills = parts.iter().copied().chain(names.iter().map(|name| (*name, &name[1..])));
    for (from, default) in fills {
        let to = keep.iter().find(|(name, _)| *name == from).map_or(default, |(_, to)| *to);
        text = text.replace(from, to);
    }
    text
}

/// The macro shapes: a name and the crate's text after the prelude.
fn shapes() -> Vec<(&'static str, String)> {
    let s_body = s_body().replace("@u8", "u8").replace('@', "");
    let c_body = c_body().replace("@u8", "u8").replace('@', "");
    vec![
        // The whole definition, derive included, written by the macro.
        ("derive_inside", format!("macro_rules! inside {{ () => {{ {} }} }}\ninside!();", items(&[]))),
        // The derive and the type's options passed in by the caller.
        (
            "derive_passed_in",
            format!(
                "macro_rules! wrap {{ ($(#[$s:meta])* ; $(#[$n:meta])* ; $(#[$e:meta])*) => {{ {} }} }}\n\
                 wrap! {{ {} ; {} ; {} }}",
                items(&[("@S_ATTRS", "$(#[$s])*"), ("@N_ATTRS", "$(#[$n])*"), ("@E_ATTRS", "$(#[$e])*")]),
                S_ATTRS,
                N_ATTRS,
                E_ATTRS
            ),
        ),
        // Whole items passed in, the derive added by the macro.
        (
            "item_passed_in",
            format!(
                "macro_rules! derived {{ ($($i:item)*) => {{ $(#[derive(Zorbel)] $i)* }} }}\nderived! {{ {} }}",
                items(&[]).replace("#[derive(Zorbel)]", "")
            ),
        ),
        // The fields' types passed in as `ty` fragments.
        (
            "types_passed_in",
            format!(
                "macro_rules! typed {{ ($t:ty) => {{ {} }} }}\ntyped!(u8);",
                items(&[("@u8", "$t")])
            ),
        ),
        // Every name of a type, variant or field passed in.
        (
            "names_passed_in",
            format!(
                "macro_rules! named {{ ($S:ident $N:ident $E:ident $A:ident $B:ident $C:ident \
                 $a:ident $b:ident $t:ident $x:ident $y:ident) => {{ {} }} }}\n\
                 named!(S N E A B C a b t x y);",
                items(&[
                    ("@S", "$S"),
                    ("@N", "$N"),
                    ("@E", "$E"),
                    ("@A", "$A"),
                    ("@B", "$B"),
                    ("@C", "$C"),
                    ("@a", "$a"),
                    ("@b", "$b"),
                    ("@t", "$t"),
                    ("@x", "$x"),
                    ("@y", "$y"),
                ])
            ),
        ),
        // The fields, with their options, passed in whole.
        (
            "fields_passed_in",
            format!(
                "macro_rules! bodies {{ ($s:tt $n:tt $c:tt) => {{ {} }} }}\nbodies! {{ {} (T) {} }}",
                items(&[("@S_BODY", "$s"), ("@N_BODY", "$n"), ("@C_BODY", "$c")]),
                s_body,
                c_body
            ),
        ),
    ]
}

#[test]
fn every_macro_shape_compiles_without_a_warning() {
    let dir = PathBuf::from(env!("CARGO_TARGET_TMPDIR")).join("macro-hygiene");
    std::fs::create_dir_all(&dir).expect("scratch dir");
    let shapes = shapes();
    let bins: Vec<(String, PathBuf)> = shapes
        .iter()
        .map(|(name, text)| {
            let path = dir.join(format!("{}.rs", name));
            let source = format!("{}\n{}\n", PRELUDE, text);
            if std::fs::read_to_string(&path).ok().as_deref() != Some(source.as_str()) {
                std::fs::write(&path, source).expect("scratch source");
            }
            (name.to_string(), path)
        })
        .collect();
    let outcomes = support::check_bins("zorbel-macro-hygiene", &bins);
    let failures: Vec<String> = bins
        .iter()
        .filter(|(name, _)| !outcomes[name].compiled || !outcomes[name].diagnostics.is_empty())
        .map(|(name, path)| {
            format!("{} ({}):\n{}", name, path.display(), outcomes[name].diagnostics.join("\n"))
        })
        .collect();
    assert!(failures.is_empty(), "{} shapes fail:\n{}", failures.len(), failures.join("\n"));
}
