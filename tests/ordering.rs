//! PartialOrd and Ord derived by `Zorbel`, compiled by rustc and exercised:
//! values compare field by field in declaration order and variants by their
//! position, ignored fields take no part, `compare_with` replaces a field's
//! comparison, `bound` options replace or extend the inferred bounds, and
//! packed types compare copies of their fields.

#![deny(unused_qualifications)]
#![deny(warnings)]

use std::cmp::Ordering::{self, Equal, Greater, Less};
use std::marker::PhantomData;

use zorbel::Zorbel;

fn assert_partial_ord<T: PartialOrd>() {}
fn assert_ord<T: Ord>() {}

/// Both comparisons of two values: the partial one and the total one.
fn both<T: Ord>(a: &T, b: &T) -> (Option<Ordering>, Ordering) {
    (a.partial_cmp(b), a.cmp(b))
}

#[derive(Zorbel, PartialEq, Eq, Debug)]
#[zorbel(PartialOrd, Ord)]
struct Named {
    major: u32,
    minor: u32,
    label: String,
}

#[derive(Zorbel, PartialEq, Eq, Debug)]
#[zorbel(PartialOrd, Ord)]
struct Tuple(i8, String);

#[derive(Zorbel, PartialEq, Eq, Debug)]
#[zorbel(PartialOrd, Ord)]
struct Unit;

#[derive(Zorbel, PartialEq, Eq, Debug)]
#[zorbel(PartialOrd, Ord)]
struct EmptyBraces {}

fn named(major: u32, minor: u32, label: &str) -> Named {
    Named { major, minor, label: label.into() }
}

#[test]
fn structs_compare_field_by_field_in_declaration_order() {
    let cases = [
        (named(1, 2, "b"), named(1, 2, "b"), Equal),
        (named(1, 2, "b"), named(2, 0, "a"), Less),
        (named(1, 3, "a"), named(1, 2, "z"), Greater),
        (named(1, 2, "a"), named(1, 2, "b"), Less),
    ];
    for (a, b, expected) in &cases {
        assert_eq!(both(a, b), (Some(*expected), *expected), "{:?} against {:?}", a, b);
    }
    assert_eq!(both(&Tuple(-1, "z".into()), &Tuple(0, "a".into())), (Some(Less), Less));
    assert_eq!(both(&Tuple(0, "b".into()), &Tuple(0, "a".into())), (Some(Greater), Greater));
    assert_eq!(both(&Unit, &Unit), (Some(Equal), Equal));
    assert_eq!(both(&EmptyBraces {}, &EmptyBraces {}), (Some(Equal), Equal));
    assert!(named(1, 0, "") < named(1, 1, ""));
    assert_eq!(std::cmp::max(named(3, 0, "x"), named(2, 9, "y")), named(3, 0, "x"));
}

#[test]
fn a_partial_field_decides_the_partial_order() {
    #[derive(Zorbel, PartialEq, Debug)]
    #[zorbel(PartialOrd)]
    struct Measure {
        value: f64,
        unit: u8,
    }
    let m = |value, unit| Measure { value, unit };
    assert_eq!(m(1.0, 1).partial_cmp(&m(1.0, 2)), Some(Less));
    assert_eq!(m(f64::NAN, 1).partial_cmp(&m(f64::NAN, 0)), None);
    assert_eq!(m(2.0, 0).partial_cmp(&m(1.0, 9)), Some(Greater));
}

#[derive(Zorbel, PartialEq, Eq, Debug)]
#[zorbel(PartialOrd(feature_allow_slow_enum = "true"), Ord = "feature_allow_slow_enum")]
enum Shape {
    Empty,
    Pair(u8, String),
    Named { text: String, count: u8 },
}

#[derive(Zorbel, PartialEq, Eq, Debug)]
#[zorbel(PartialOrd(feature_allow_slow_enum = "true"), Ord(feature_allow_slow_enum = "true"))]
enum Never {}

#[derive(Zorbel, PartialEq, Eq, Debug)]
#[zorbel(PartialOrd(feature_allow_slow_enum = "true"), Ord(feature_allow_slow_enum = "true"))]
enum Single {
    Only(u8),
}

#[test]
fn variants_order_by_position_then_by_fields() {
    let pair = |n, s: &str| Shape::Pair(n, s.into());
    let text = |s: &str, count| Shape::Named { text: s.into(), count };
    let cases = [
        (Shape::Empty, Shape::Empty, Equal),
        (Shape::Empty, pair(0, ""), Less),
        (text("", 0), pair(9, "z"), Greater),
        (pair(1, "b"), pair(1, "b"), Equal),
        (pair(1, "b"), pair(2, "a"), Less),
        (pair(1, "b"), pair(1, "a"), Greater),
        (text("a", 9), text("b", 0), Less),
        (text("a", 9), text("a", 3), Greater),
    ];
    for (a, b, expected) in &cases {
        assert_eq!(both(a, b), (Some(*expected), *expected), "{:?} against {:?}", a, b);
    }
    assert_eq!(both(&Single::Only(1), &Single::Only(2)), (Some(Less), Less));

    let mut shapes = vec![text("b", 1), pair(2, "x"), Shape::Empty, text("a", 5), pair(1, "y")];
    shapes.sort();
    assert_eq!(shapes, vec![Shape::Empty, pair(1, "y"), pair(2, "x"), text("a", 5), text("b", 1)]);
    assert_ord::<Never>();
}

fn reversed(a: &u32, b: &u32) -> Option<Ordering> {
    b.partial_cmp(a)
}

fn by_length(a: &str, b: &str) -> Ordering {
    a.len().cmp(&b.len())
}

/// PartialOrd skips `note`, Ord skips `rank`; `rank` is reversed for
/// PartialOrd, `name` compared by length for Ord.
#[derive(Zorbel, PartialEq, Eq, Debug)]
#[zorbel(PartialOrd, Ord)]
struct Options {
    #[zorbel(PartialOrd(compare_with = "reversed"), Ord(ignore = "true"))]
    rank: u32,
    #[zorbel(Ord(compare_with = "by_length"))]
    name: String,
    #[zorbel(PartialOrd = "ignore")]
    note: u8,
}

#[test]
fn ignore_and_compare_with_belong_to_their_trait() {
    let o = |rank, name: &str, note| Options { rank, name: name.into(), note };
    let cases = [
        // rank reversed for partial_cmp, not looked at by cmp
        (o(2, "a", 0), o(1, "a", 0), Some(Less), Equal),
        // names: by text for partial_cmp, by length for cmp
        (o(1, "b", 0), o(1, "aa", 0), Some(Greater), Less),
        // note: only cmp looks at it
        (o(1, "a", 1), o(1, "a", 2), Some(Equal), Less),
        (o(1, "ab", 7), o(1, "ab", 7), Some(Equal), Equal),
    ];
    for (a, b, partial, total) in &cases {
        assert_eq!(a.partial_cmp(b), *partial, "{:?} against {:?}", a, b);
        assert_eq!(a.cmp(b), *total, "{:?} against {:?}", a, b);
    }
}

/// Compared by text length; neither PartialOrd nor Ord.
#[derive(PartialEq, Eq, Debug)]
struct Label(&'static str);

impl AsRef<str> for Label {
    fn as_ref(&self) -> &str {
        self.0
    }
}

fn by_text<T: AsRef<str>>(a: &T, b: &T) -> Option<Ordering> {
    a.as_ref().partial_cmp(b.as_ref())
}

fn by_text_total<T: AsRef<str>>(a: &T, b: &T) -> Ordering {
    a.as_ref().cmp(b.as_ref())
}

#[derive(Zorbel, PartialEq, Eq, Debug)]
#[zorbel(PartialOrd, Ord)]
struct Borrowed<'a, T, U: 'a> {
    text: &'a str,
    value: T,
    slice: &'a [U],
}

/// The type's bound replaces the inferred `T: PartialOrd`; a field's bound
/// takes the field out of the inference of `Ord`. (The supertraits want
/// `T: PartialEq` and `T: Eq` of the derived equality.)
#[derive(Zorbel, PartialEq, Eq, Debug)]
#[zorbel(PartialOrd(bound = "T: AsRef<str> + PartialEq"), Ord)]
struct Bounded<T> {
    #[zorbel(PartialOrd(compare_with = "by_text"))]
    #[zorbel(Ord(bound = "T: AsRef<str> + Eq", compare_with = "by_text_total"))]
    value: T,
}

/// An ignored field is not scanned for type parameters, nor is a
/// PhantomData; its equality, written by hand, looks at `key` alone too.
#[derive(Zorbel, Debug)]
#[zorbel(PartialOrd, Ord)]
struct Keyed<T, M> {
    key: u32,
    #[zorbel(PartialOrd(ignore = "true"), Ord(ignore = "true"))]
    extra: T,
    marker: PhantomData<M>,
}

impl<T, M> PartialEq for Keyed<T, M> {
    fn eq(&self, other: &Self) -> bool {
        self.key == other.key
    }
}

impl<T, M> Eq for Keyed<T, M> {}

#[test]
fn generic_types_get_the_bounds_they_need() {
    let (one, two) = ([1u8], [2u8]);
    let a = Borrowed { text: "x", value: 5i64, slice: &one[..] };
    let b = Borrowed { text: "x", value: 5i64, slice: &two[..] };
    assert_eq!(both(&a, &b), (Some(Less), Less));

    assert_partial_ord::<Bounded<Label>>();
    assert_ord::<Bounded<Label>>();
    let (x, y) = (Bounded { value: Label("ab") }, Bounded { value: Label("b") });
    assert_eq!(both(&x, &y), (Some(Less), Less));

    assert_ord::<Keyed<Label, Label>>();
    let k = |key, extra| Keyed { key, extra: Label(extra), marker: PhantomData::<Label> };
    assert_eq!(both(&k(1, "z"), &k(2, "a")), (Some(Less), Less));
    let (z, a) = (k(1, "z"), k(1, "a"));
    assert_eq!(both(&z, &a), (Some(Equal), Equal));
    assert_ne!(z.extra, a.extra);
}

#[derive(Zorbel, Clone, Copy, PartialEq, Eq, Debug)]
#[zorbel(PartialOrd, Ord)]
#[repr(C, packed)]
struct Packed {
    byte: u8,
    #[zorbel(Ord(ignore = "true"))]
    word: u32,
}

#[derive(Zorbel, Clone, Copy, PartialEq, Eq, Debug)]
#[zorbel(PartialOrd, Ord)]
#[repr(packed(2))]
struct PackedGeneric<T: Copy>(u8, T);

#[test]
fn packed_types_compare_copies_of_their_fields() {
    let p = |byte, word| Packed { byte, word };
    assert_eq!(both(&p(1, 9), &p(2, 0)), (Some(Less), Less));
    assert_eq!(p(1, 9).partial_cmp(&p(1, 0)), Some(Greater));
    assert_eq!(p(1, 9).cmp(&p(1, 0)), Equal);
    assert_eq!(both(&PackedGeneric(1, 7u64), &PackedGeneric(1, 8u64)), (Some(Less), Less));
}

// The same variants twice: ordered by Zorbel, and by the compiler to compare
// with, over every pair of values.
macro_rules! twin_enums {
    ($ours:ident, $theirs:ident, [$($zorbel:ident),*], [$($std:ident),*], { $($body:tt)* }) => {
        #[derive(Zorbel, Debug, Clone)]
        #[zorbel($($zorbel(feature_allow_slow_enum = "true")),*)]
        enum $ours { $($body)* }

        #[derive(Debug, Clone, $($std),*)]
        enum $theirs { $($body)* }
    };
}

twin_enums!(Floats, StdFloats, [PartialOrd], [PartialEq, PartialOrd], {
    A,
    B(f64),
    C { x: f64, y: u8 },
    D(f64, f64),
    E,
});

twin_enums!(Ints, StdInts, [PartialOrd, Ord], [PartialEq, Eq, PartialOrd, Ord], {
    A(i8),
    B,
    C { x: u8, y: i8 },
});

impl PartialEq for Floats {
    fn eq(&self, other: &Self) -> bool {
        self.partial_cmp(other) == Some(Equal)
    }
}

impl PartialEq for Ints {
    fn eq(&self, other: &Self) -> bool {
        self.cmp(other) == Equal
    }
}

impl Eq for Ints {}

/// The values of an enum and of its twin, in the same order.
macro_rules! values {
    ($ours:ident, $theirs:ident, [$($value:expr),* $(,)?]) => {{
        #[allow(unused_imports)]
        let ours = { use $ours::*; vec![$($value),*] };
        #[allow(unused_imports)]
        let theirs = { use $theirs::*; vec![$($value),*] };
        (ours, theirs)
    }};
}

#[test]
fn enums_order_as_the_built_ins_for_every_pair() {
    let nan = f64::NAN;
    let (ours, theirs) = values!(Floats, StdFloats, [
        A, B(1.0), B(nan), B(-0.0), B(0.0), C { x: nan, y: 1 }, C { x: 1.0, y: 1 },
        C { x: 1.0, y: 2 }, D(nan, 1.0), D(1.0, nan), D(1.0, 2.0), E,
    ]);
    for (a, std_a) in ours.iter().zip(&theirs) {
        for (b, std_b) in ours.iter().zip(&theirs) {
            assert_eq!(a.partial_cmp(b), std_a.partial_cmp(std_b), "{:?} against {:?}", a, b);
        }
    }

    let (ours, theirs) = values!(Ints, StdInts, [
        A(-1), A(0), A(1), B, C { x: 0, y: 5 }, C { x: 1, y: -5 }, C { x: 1, y: 5 },
    ]);
    for (a, std_a) in ours.iter().zip(&theirs) {
        for (b, std_b) in ours.iter().zip(&theirs) {
            let expected = (std_a.partial_cmp(std_b), std_a.cmp(std_b));
            assert_eq!(both(a, b), expected, "{:?} against {:?}", a, b);
        }
    }
}

/// Equal to itself only; no order.
#[derive(PartialEq, Eq, Debug, Clone, Copy)]
struct OnlyEq(u8);

/// Ordered partially, with a total equality but no total order.
#[derive(PartialEq, Eq, PartialOrd, Debug, Clone, Copy)]
struct NotOrd(u8);

/// Ordered partially, with no total equality.
#[derive(PartialEq, PartialOrd, Debug, Clone, Copy)]
struct OnlyPartialOrd(u8);

// A field that the ordering ignores while the derived equality (or, for Ord,
// the derived PartialOrd) still compares it: the ordering impl asks of its
// type parameters what that impl asks, no more.
#[derive(Zorbel, Debug)]
#[zorbel(PartialEq, PartialOrd)]
struct IgnoredByPartialOrd<X> {
    #[zorbel(PartialOrd(ignore = "true"))]
    x: X,
    n: u8,
}

#[derive(Zorbel, Debug)]
#[zorbel(PartialEq, Eq, PartialOrd, Ord)]
struct IgnoredByOrd<X, Y> {
    #[zorbel(Ord(ignore = "true"))]
    x: X,
    #[zorbel(Ord(ignore = "true"), PartialOrd(ignore = "true"))]
    y: Y,
    n: u8,
}

#[derive(Zorbel, Debug)]
#[zorbel(PartialEq, PartialOrd, Ord)]
struct IgnoredByBothOrderings<X> {
    #[zorbel(PartialOrd(ignore = "true"), Ord(ignore = "true"))]
    x: X,
    n: u8,
}

impl<X: PartialEq> Eq for IgnoredByBothOrderings<X> {}

#[derive(Zorbel, Debug, Clone, Copy)]
#[zorbel(PartialEq, PartialOrd)]
#[repr(packed)]
struct PackedIgnored<X: Copy> {
    #[zorbel(PartialOrd(ignore = "true"))]
    x: X,
    n: u8,
}

#[test]
fn ignored_fields_keep_the_supertraits_bounds() {
    assert_partial_ord::<IgnoredByPartialOrd<OnlyEq>>();
    assert_ord::<IgnoredByOrd<NotOrd, OnlyEq>>();
    assert_ord::<IgnoredByBothOrderings<OnlyPartialOrd>>();
    assert_partial_ord::<PackedIgnored<OnlyEq>>();

    let s = |x, n| IgnoredByPartialOrd { x: OnlyEq(x), n };
    assert_eq!(s(1, 2).partial_cmp(&s(9, 2)), Some(Equal));
    assert_eq!(s(1, 2).partial_cmp(&s(0, 3)), Some(Less));
    assert!(s(1, 2) != s(9, 2));

    let t = |x, y, n| IgnoredByOrd { x: NotOrd(x), y: OnlyEq(y), n };
    assert_eq!(t(1, 1, 2).cmp(&t(0, 0, 2)), Equal);
    assert_eq!(t(1, 1, 2).cmp(&t(0, 0, 3)), Less);

    let u = |x, n| IgnoredByBothOrderings { x: OnlyPartialOrd(x), n };
    assert_eq!(both(&u(1, 2), &u(0, 2)), (Some(Equal), Equal));
    let p = |x, n| PackedIgnored { x: OnlyEq(x), n };
    assert_eq!(p(1, 2).partial_cmp(&p(9, 1)), Some(Greater));
}
