//! The forms in which the compiler can hand over a `zorbel` attribute and the
//! literals around it: macro fragments in invisible groups, raw spellings of
//! the attribute names, and string continuations over CR CR LF.

#![allow(dead_code)]

mod support;

use zorbel::Zorbel;

// `$l:literal`, `$e:expr`, `$p:path` and `$m:meta` fragments, each where a
// caller would pass it: a value, a short form, a trait, a whole item.
macro_rules! fragments {
    ($l:literal, $e:expr, $p:path, $m:meta, $v:literal) => {
        #[derive(Zorbel)]
        #[zorbel(Debug(bound = $l), $p, $p(bound = "T: Clone"), PartialEq = $e)]
        #[zorbel($m)]
        struct Fragments<T> {
            value: T,
            #[zorbel(Default(value = $v))]
            count: u8,
        }
    };
}

fragments!("T: std::fmt::Debug", "feature_allow_slow_enum", Clone, Default(new = "true"), "7");

macro_rules! transparent {
    ($e:expr) => {
        #[derive(Zorbel)]
        #[zorbel(Debug = $e)]
        struct Transparent(u8);
    };
}

transparent!("transparent");

// The compiler takes `r#zorbel` for the derive's attribute and `r#repr` for
// `repr`: a packed type must bind its fields by value.
#[derive(Zorbel)]
#[r#zorbel(Debug, PartialEq, Hash)]
#[r#repr(packed)]
struct RawNames {
    a: u8,
    b: u32,
}

// A value whose string holds a continuation over CR CR LF: the literal that
// the value's tokens hold must read back as the compiler reads it.
#[derive(Zorbel)]
#[zorbel(Default)]
struct Continued {
    #[zorbel(Default(value = "String::from(\"a\\\n\r\r\n  b\")"))]
    text: String,
}

#[test]
fn fragments_are_read_through() {
    let made = Fragments::<u8>::new();
    assert_eq!(made.count, 7);
    let cloned = Fragments { value: 1u8, count: 2 }.clone();
    assert_eq!(format!("{:?}", cloned), "Fragments { value: 1, count: 2 }");
    assert!(cloned == Fragments { value: 1, count: 2 });
    assert_eq!(format!("{:?}", Transparent(3)), "3");
}

#[test]
fn raw_attribute_names_are_the_plain_ones() {
    use std::hash::Hash;
    let value = RawNames { a: 1, b: 2 };
    assert_eq!(format!("{:?}", value), "RawNames { a: 1, b: 2 }");
    assert!(value == RawNames { a: 1, b: 2 });
    let mut hasher = std::collections::hash_map::DefaultHasher::new();
    value.hash(&mut hasher);
}

#[test]
fn continuations_over_cr_cr_lf_read_back() {
    assert_eq!(Continued::default().text, "ab");

    // The compiler hands over such a literal with CR LF in its text; in a
    // bound and in an array length of the where clause alike it must reach
    // the derive and come back out. (Written out here: a source file of this crate keeps no
    // CR.)
    let dir = std::path::PathBuf::from(env!("CARGO_TARGET_TMPDIR")).join("attr-forms");
    std::fs::create_dir_all(&dir).expect("scratch dir");
    let path = dir.join("crlf.rs");
    let source = "#[derive(zorbel::Zorbel)]\n\
        #[zorbel(Debug(bound = \"T: \\\n\r\r\n std::fmt::Debug\"), Default)]\n\
        struct S<T> where [u8; \"a\\\n\r\r\nb\".len()]: Sized {\n\
            n: usize,\n\
            t: T,\n\
        }\n\
        fn main() { assert_eq!(S::<u8>::default().n, 0); println!(\"{:?}\", S { n: 1, t: 2u8 }); }\n";
    std::fs::write(&path, source).expect("scratch source");
    let outcomes = support::check_bins("zorbel-attr-forms", &[("crlf".to_string(), path)]);
    let outcome = &outcomes["crlf"];
    assert!(outcome.compiled, "{}", outcome.diagnostics.concat());
}
