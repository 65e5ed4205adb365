//! Debug derived by `Zorbel`, compiled by rustc and exercised: values of every
//! shape print as the standard derive prints them, `ignore` leaves a field
//! out, `format_with` prints a field through the user's function,
//! `transparent` prints a struct or variant as its one printed field, and
//! `bound` options replace or extend the inferred bounds.

#![deny(unused_qualifications)]
#![deny(warnings)]
// Fields that Debug ignores are never read, nor are those of the types
// that the standard derive prints for comparison.
#![allow(dead_code)]

use std::fmt;
use std::marker::PhantomData;

use zorbel::Zorbel;

/// Not Debug.
struct Opaque;

fn assert_debug<T: fmt::Debug>() {}

/// Both the compact and the pretty form of `value`.
fn both<T: fmt::Debug>(value: &T) -> (String, String) {
    (format!("{:?}", value), format!("{:#?}", value))
}

#[derive(Zorbel)]
#[zorbel(Debug)]
struct Named {
    name: &'static str,
    items: Vec<u32>,
}

#[derive(Zorbel)]
#[zorbel(Debug)]
struct Tuple(u8, &'static str);

#[derive(Zorbel)]
#[zorbel(Debug)]
struct Unit;

#[derive(Zorbel)]
#[zorbel(Debug)]
struct EmptyBraces {}

#[derive(Zorbel)]
#[zorbel(Debug)]
struct EmptyParens();

// The same shapes by the standard derive, to compare with.
mod standard {
    #[derive(Debug)]
    pub struct Named {
        pub name: &'static str,
        pub items: Vec<u32>,
    }

    #[derive(Debug)]
    pub struct Tuple(pub u8, pub &'static str);
}

#[test]
fn structs_print_like_the_standard_derive() {
    assert_eq!(
        both(&Named { name: "n", items: vec![1, 2] }),
        both(&standard::Named { name: "n", items: vec![1, 2] })
    );
    assert_eq!(both(&Tuple(7, "t")), both(&standard::Tuple(7, "t")));
    assert_eq!(format!("{:?}", Unit), "Unit");
    assert_eq!(format!("{:#?}", Unit), "Unit");
    assert_eq!(format!("{:?}", EmptyBraces {}), "EmptyBraces");
    assert_eq!(format!("{:?}", EmptyParens()), "EmptyParens");
}

#[derive(Zorbel)]
#[zorbel(Debug)]
enum Shape {
    Empty,
    Pair(u8, char),
    Labelled {
        label: &'static str,
        #[zorbel(Debug(ignore = "true"))]
        secret: Opaque,
    },
    #[zorbel(Debug(transparent = "true"))]
    Wrapped(Named),
}

#[derive(Zorbel)]
#[zorbel(Debug)]
enum Never {}

#[test]
fn enum_variants_print_under_their_bare_names() {
    assert_eq!(format!("{:?}", Shape::Empty), "Empty");
    assert_eq!(format!("{:?}", Shape::Pair(1, 'x')), "Pair(1, 'x')");
    assert_eq!(format!("{:?}", Shape::Labelled { label: "l", secret: Opaque }), "Labelled { label: \"l\" }");
    assert_eq!(
        format!("{:?}", Shape::Wrapped(Named { name: "w", items: vec![3] })),
        "Named { name: \"w\", items: [3] }"
    );
    assert_debug::<Never>();
}

#[derive(Zorbel)]
#[zorbel(Debug)]
struct WithIgnored<T> {
    shown: u8,
    #[zorbel(Debug = "ignore")]
    hidden: T,
}

#[test]
fn ignored_fields_are_left_out_and_need_no_bound() {
    let value = WithIgnored { shown: 1, hidden: Opaque };
    assert_eq!(format!("{:?}", value), "WithIgnored { shown: 1 }");
    assert_eq!(format!("{:#?}", value), "WithIgnored {\n    shown: 1,\n}");
    let _ = value.hidden;
}

fn hex(value: &u32, f: &mut fmt::Formatter) -> fmt::Result {
    write!(f, "{:#x}", value)
}

fn count<T>(items: &[T], f: &mut fmt::Formatter) -> fmt::Result {
    write!(f, "{} items", items.len())
}

fn quoted<T: fmt::Debug>(value: &T, f: &mut fmt::Formatter) -> fmt::Result {
    write!(f, "<{:?}>", value)
}

mod fmts {
    pub fn upper(text: &&str, f: &mut std::fmt::Formatter) -> std::fmt::Result {
        f.write_str(&text.to_uppercase())
    }
}

#[derive(Zorbel)]
#[zorbel(Debug)]
struct Formatted<'a, T> {
    #[zorbel(Debug(format_with = "hex"))]
    code: u32,
    // The function takes the slice; the wrapper lends the Vec, which derefs.
    #[zorbel(Debug(format_with = "count", bound = ""))]
    items: Vec<T>,
    #[zorbel(Debug(format_with = "fmts::upper"))]
    name: &'a str,
    plain: u8,
}

#[derive(Zorbel)]
#[zorbel(Debug)]
struct FormattedTuple(#[zorbel(Debug(format_with = "hex"))] u32, #[zorbel(Debug(format_with = "hex"))] u32);

// The type-level bound reaches the wrapper, which the generic function needs.
#[derive(Zorbel)]
#[zorbel(Debug(bound = "T: std::fmt::Debug"))]
struct FormattedGeneric<T, const N: usize> {
    #[zorbel(Debug(format_with = "quoted"))]
    value: T,
    #[zorbel(Debug(format_with = "quoted"))]
    array: [u8; N],
}

// The wrapped field does not name the lifetime that the type holds.
#[derive(Zorbel)]
#[zorbel(Debug)]
struct FormattedBesideBorrow<'a> {
    #[zorbel(Debug(format_with = "hex"))]
    code: u32,
    text: &'a str,
}

fn depth<T>(next: &Option<Box<T>>, f: &mut fmt::Formatter) -> fmt::Result {
    f.write_str(if next.is_some() { "more" } else { "end" })
}

// `Self` in a wrapped field's type means the type itself, not the wrapper.
#[derive(Zorbel)]
#[zorbel(Debug)]
struct Chain<T> {
    value: T,
    #[zorbel(Debug(format_with = "depth"))]
    next: Option<Box<Self>>,
}

#[test]
fn format_with_prints_through_the_function() {
    let value = Formatted { code: 255, items: vec![Opaque, Opaque], name: "ab", plain: 2 };
    assert_eq!(format!("{:?}", value), "Formatted { code: 0xff, items: 2 items, name: AB, plain: 2 }");
    assert_eq!(format!("{:?}", FormattedTuple(16, 17)), "FormattedTuple(0x10, 0x11)");
    assert_eq!(
        format!("{:?}", FormattedGeneric::<_, 2> { value: 'c', array: [1, 2] }),
        "FormattedGeneric { value: <'c'>, array: <[1, 2]> }"
    );
    assert_eq!(
        format!("{:?}", FormattedBesideBorrow { code: 10, text: "t" }),
        "FormattedBesideBorrow { code: 0xa, text: \"t\" }"
    );
    let chain = Chain { value: 1, next: Some(Box::new(Chain { value: 2, next: None })) };
    assert_eq!(format!("{:?}", chain), "Chain { value: 1, next: more }");
}

#[derive(Zorbel)]
#[zorbel(Debug(transparent = "true"))]
struct Transparent(Named);

#[derive(Zorbel)]
#[zorbel(Debug = "transparent")]
struct TransparentNamed<T> {
    #[zorbel(Debug(ignore = "true"))]
    tag: Opaque,
    // format_with has no effect on a transparent arm.
    #[zorbel(Debug(format_with = "hex"))]
    inner: T,
}

#[derive(Zorbel, Clone, Copy)]
#[zorbel(Debug(transparent = "true"))]
#[repr(packed)]
struct TransparentPacked(u32);

#[derive(Zorbel)]
#[zorbel(Debug)]
enum MaybeTransparent {
    #[zorbel(Debug(transparent = "true"))]
    Through {
        #[zorbel(Debug(ignore = "true"))]
        first: Opaque,
        second: Tuple,
    },
    Around(u8),
}

#[test]
fn transparent_arms_print_their_one_field() {
    let named = Named { name: "x", items: vec![] };
    assert_eq!(format!("{:#?}", Transparent(named)), "Named {\n    name: \"x\",\n    items: [],\n}");
    assert_eq!(format!("{:?}", TransparentNamed { tag: Opaque, inner: 5u32 }), "5");
    // The formatter's options reach the field.
    assert_eq!(format!("{:>4?}", TransparentPacked(7)), "   7");
    assert_eq!(
        format!("{:?}", MaybeTransparent::Through { first: Opaque, second: Tuple(1, "s") }),
        "Tuple(1, \"s\")"
    );
    assert_eq!(format!("{:?}", MaybeTransparent::Around(3)), "Around(3)");
}

#[derive(Zorbel, Clone, Copy)]
#[zorbel(Debug)]
#[repr(C, packed)]
struct Packed {
    a: u8,
    b: u32,
    #[zorbel(Debug(format_with = "hex"))]
    c: u32,
}

#[test]
fn packed_types_print_their_fields_by_value() {
    assert_eq!(format!("{:?}", Packed { a: 1, b: 2, c: 255 }), "Packed { a: 1, b: 2, c: 0xff }");
}

#[derive(Zorbel)]
#[zorbel(Debug)]
struct Generic<'a, T, U = u8> {
    borrowed: &'a T,
    owned: Option<U>,
    marker: PhantomData<Opaque>,
}

// The type-level bound replaces the inferred ones.
#[derive(Zorbel)]
#[zorbel(Debug(bound = ""))]
struct Unbounded<T> {
    marker: PhantomData<T>,
    count: usize,
}

// A field-level bound adds its predicate and keeps the field out of inference.
#[derive(Zorbel)]
#[zorbel(Debug)]
struct FieldBound<T, U> {
    #[zorbel(Debug(bound = "T: std::fmt::Debug"))]
    first: Vec<T>,
    second: U,
}

#[test]
fn generic_types_with_inferred_and_given_bounds() {
    let generic: Generic<'_, i32> = Generic { borrowed: &4, owned: Some(5), marker: PhantomData };
    assert_eq!(
        format!("{:?}", generic),
        "Generic { borrowed: 4, owned: Some(5), marker: PhantomData<debug::Opaque> }"
    );
    assert_eq!(
        format!("{:?}", Unbounded::<Opaque> { marker: PhantomData, count: 2 }),
        "Unbounded { marker: PhantomData<debug::Opaque>, count: 2 }"
    );
    assert_eq!(
        format!("{:?}", FieldBound { first: vec!['a'], second: 1.5 }),
        "FieldBound { first: ['a'], second: 1.5 }"
    );
}

#[allow(non_camel_case_types)]
#[derive(Zorbel)]
#[zorbel(Debug)]
struct r#type {
    r#fn: u8,
}

#[test]
fn raw_identifiers_keep_their_prefix() {
    assert_eq!(format!("{:?}", r#type { r#fn: 1 }), "r#type { r#fn: 1 }");
}

// A tuple struct of 1,024 fields, the list doubled once per `double`: each
// field writes a statement of its own, so the method's body grows in length
// but not in depth, as the compiler needs for wide types.
macro_rules! doubled_tuple {
    ($(#[$m:meta])* $name:ident [$($fields:tt)*]) => {
        $(#[$m])* struct $name($($fields)*);
    };
    ($(#[$m:meta])* $name:ident [$($fields:tt)*] double $($rest:tt)*) => {
        doubled_tuple!($(#[$m])* $name [$($fields)* $($fields)*] $($rest)*);
    };
}

doubled_tuple!(
    #[derive(Zorbel)]
    #[zorbel(Debug, Default)]
    Wide [u8, #[zorbel(Debug(format_with = "hex"))] u32,]
    double double double double double double double double double
);

#[test]
fn a_thousand_fields_print() {
    let expected = format!("Wide({})", vec!["0, 0x0"; 512].join(", "));
    assert_eq!(format!("{:?}", Wide::default()), expected);
}
