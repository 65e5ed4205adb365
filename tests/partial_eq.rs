//! PartialEq and Eq derived by `Zorbel`, compiled by rustc and exercised:
//! values are equal when they are the same struct or variant with equal
//! fields, ignored fields take no part, `compare_with` replaces a field's
//! comparison, `bound` options replace or extend the inferred bounds, and
//! packed types compare copies of their fields.

#![deny(unused_qualifications)]
#![deny(warnings)]

use std::marker::PhantomData;

use zorbel::Zorbel;

fn assert_partial_eq<T: PartialEq>() {}
fn assert_eq<T: Eq>() {}

/// Equal as `==` and as `!=` say, both ways round.
fn same<T: PartialEq>(a: &T, b: &T) -> bool {
    let equal = a == b;
    assert_eq!(equal, b == a);
    assert_eq!(equal, !(a != b));
    equal
}

/// Neither PartialEq nor Eq.
#[derive(Debug, Clone, Copy)]
struct Opaque;

#[derive(Zorbel, Debug)]
#[zorbel(PartialEq, Eq)]
struct Named {
    major: u32,
    label: String,
}

#[derive(Zorbel, Debug)]
#[zorbel(PartialEq, Eq)]
struct Tuple(i8, String);

#[derive(Zorbel, Debug)]
#[zorbel(PartialEq, Eq)]
struct Unit;

#[derive(Zorbel, Debug)]
#[zorbel(PartialEq, Eq)]
struct EmptyBraces {}

#[derive(Zorbel, Debug)]
#[zorbel(PartialEq, Eq)]
struct EmptyParens();

#[test]
fn structs_compare_field_by_field() {
    let named = |major, label: &str| Named { major, label: label.into() };
    assert!(same(&named(1, "a"), &named(1, "a")));
    assert!(!same(&named(1, "a"), &named(2, "a")));
    assert!(!same(&named(1, "a"), &named(1, "b")));

    assert!(same(&Tuple(-1, "t".into()), &Tuple(-1, "t".into())));
    assert!(!same(&Tuple(-1, "t".into()), &Tuple(1, "t".into())));
    assert!(!same(&Tuple(-1, "t".into()), &Tuple(-1, "u".into())));

    assert!(same(&Unit, &Unit));
    assert!(same(&EmptyBraces {}, &EmptyBraces {}));
    assert!(same(&EmptyParens(), &EmptyParens()));

    assert_eq::<Named>();
    assert_eq::<Tuple>();
    assert_eq::<Unit>();
    assert_eq::<EmptyBraces>();
    assert_eq::<EmptyParens>();
}

#[derive(Zorbel, Debug)]
#[zorbel(PartialEq, Eq)]
enum Shape {
    Empty,
    Pair(String, u32),
    Named { text: String, count: u8 },
    Unit(),
}

#[derive(Zorbel, Debug)]
#[zorbel(PartialEq, Eq)]
enum Single {
    Only { value: u32, text: &'static str },
}

#[derive(Zorbel, Debug, Clone, Copy)]
#[zorbel(PartialEq, Eq)]
enum Fieldless {
    A,
    B,
    C,
}

#[derive(Zorbel, Debug)]
#[zorbel(PartialEq, Eq)]
enum Never {}

#[test]
fn enums_compare_variant_then_fields() {
    let shapes = || {
        vec![
            Shape::Empty,
            Shape::Pair("p".into(), 1),
            Shape::Pair("p".into(), 2),
            Shape::Pair("q".into(), 1),
            Shape::Named { text: "p".into(), count: 1 },
            Shape::Named { text: "p".into(), count: 2 },
            Shape::Unit(),
        ]
    };
    // Each value equals itself and no other.
    for (i, a) in shapes().iter().enumerate() {
        for (j, b) in shapes().iter().enumerate() {
            assert_eq!(same(a, b), i == j, "{:?} and {:?}", a, b);
        }
    }

    let single = |value, text| Single::Only { value, text };
    assert!(same(&single(1, "a"), &single(1, "a")));
    assert!(!same(&single(1, "a"), &single(2, "a")));
    assert!(!same(&single(1, "a"), &single(1, "b")));

    for a in [Fieldless::A, Fieldless::B, Fieldless::C] {
        for b in [Fieldless::A, Fieldless::B, Fieldless::C] {
            assert_eq!(same(&a, &b), a as u8 == b as u8);
        }
    }

    assert_eq::<Shape>();
    assert_eq::<Single>();
    assert_eq::<Fieldless>();
    assert_eq::<Never>();
}

#[derive(Zorbel, Debug)]
#[zorbel(PartialEq, Eq)]
struct Ignoring<T> {
    id: u32,
    #[zorbel(PartialEq(ignore = "true"))]
    cache: T,
    #[zorbel(PartialEq(ignore = "true"))]
    hits: u64,
}

#[derive(Zorbel, Debug)]
#[zorbel(PartialEq)]
enum IgnoringEnum {
    Value(u8, #[zorbel(PartialEq(ignore = "true"))] f64),
    Nothing {
        #[zorbel(PartialEq(ignore = "true"))]
        why: Opaque,
    },
}

#[test]
fn ignored_fields_take_no_part() {
    let a = Ignoring { id: 1, cache: Opaque, hits: 3 };
    assert!(same(&a, &Ignoring { id: 1, cache: Opaque, hits: 4 }));
    assert!(!same(&a, &Ignoring { id: 2, cache: Opaque, hits: 3 }));
    // No bound for a type parameter only an ignored field uses: neither for
    // PartialEq nor for Eq.
    assert_eq::<Ignoring<Opaque>>();
    let Ignoring { cache: Opaque, hits, .. } = a;
    assert_eq!(hits, 3);

    assert!(same(&IgnoringEnum::Value(1, 0.5), &IgnoringEnum::Value(1, f64::NAN)));
    assert!(!same(&IgnoringEnum::Value(1, 0.5), &IgnoringEnum::Value(2, 0.5)));
    assert!(same(&IgnoringEnum::Nothing { why: Opaque }, &IgnoringEnum::Nothing { why: Opaque }));
    assert!(!same(&IgnoringEnum::Value(1, 0.5), &IgnoringEnum::Nothing { why: Opaque }));
    for value in [IgnoringEnum::Value(1, 0.5), IgnoringEnum::Nothing { why: Opaque }] {
        match value {
            IgnoringEnum::Value(_, ratio) => assert_eq!(ratio, 0.5),
            IgnoringEnum::Nothing { why: Opaque } => {}
        }
    }
}

fn same_ignoring_case(a: &str, b: &str) -> bool {
    a.eq_ignore_ascii_case(b)
}

fn close(a: &f64, b: &f64) -> bool {
    (a - b).abs() < 0.01
}

mod compare {
    pub fn by_len<T>(a: &Vec<T>, b: &Vec<T>) -> bool {
        a.len() == b.len()
    }
}

#[derive(Zorbel, Debug)]
#[zorbel(PartialEq)]
struct Compared<T> {
    #[zorbel(PartialEq(compare_with = "same_ignoring_case"))]
    name: &'static str,
    #[zorbel(PartialEq(compare_with = "close"))]
    ratio: f64,
    #[zorbel(PartialEq(compare_with = "compare::by_len"))]
    items: Vec<T>,
}

#[test]
fn compare_with_replaces_a_fields_comparison() {
    let a = Compared { name: "Name", ratio: 1.0, items: vec![1, 2] };
    assert!(same(&a, &Compared { name: "nAME", ratio: 1.001, items: vec![3, 4] }));
    assert!(!same(&a, &Compared { name: "other", ratio: 1.0, items: vec![1, 2] }));
    assert!(!same(&a, &Compared { name: "Name", ratio: 1.1, items: vec![1, 2] }));
    assert!(!same(&a, &Compared { name: "Name", ratio: 1.0, items: vec![1] }));
    // The field is still scanned for the inferred bound.
    assert_partial_eq::<Compared<u8>>();
}

#[derive(Zorbel, Debug)]
#[zorbel(PartialEq, Eq)]
struct Borrowed<'a, T: 'a, const N: usize> {
    slice: &'a [T],
    bytes: [u8; N],
}

#[derive(Zorbel, Debug)]
#[zorbel(PartialEq, Eq)]
enum Either<'a, L, R = ()>
where
    L: 'a,
{
    Left(&'a L),
    Right { value: R },
}

#[test]
fn generic_types_compare_through_their_parameters() {
    let (one, two) = ([1u8, 2], [1u8, 3]);
    let a = Borrowed { slice: &one[..], bytes: [0; 2] };
    assert!(same(&a, &Borrowed { slice: &one[..], bytes: [0; 2] }));
    assert!(!same(&a, &Borrowed { slice: &two[..], bytes: [0; 2] }));
    assert!(!same(&a, &Borrowed { slice: &one[..], bytes: [1, 0] }));
    assert_eq::<Borrowed<'static, String, 3>>();

    let left: Either<'_, u8, String> = Either::Left(&one[0]);
    assert!(same(&left, &Either::Left(&1)));
    assert!(!same(&left, &Either::Left(&2)));
    assert!(!same(&left, &Either::Right { value: "r".into() }));
    assert_eq::<Either<'static, u8>>();
}

#[derive(Zorbel, Debug)]
#[zorbel(PartialEq(bound = ""), Eq(bound = ""))]
struct Marker<T> {
    marker: PhantomData<T>,
}

#[derive(Zorbel, Debug)]
#[zorbel(PartialEq, Eq)]
struct FieldBound<T, U> {
    value: T,
    #[zorbel(PartialEq(bound = ""), Eq(bound = ""))]
    marker: PhantomData<U>,
}

fn always<U>(_: &U, _: &U) -> bool {
    true
}

#[derive(Zorbel, Debug)]
#[zorbel(PartialEq(bound = "T: PartialEq"))]
struct Given<T, U> {
    first: T,
    #[zorbel(PartialEq(compare_with = "always"))]
    second: U,
}

#[test]
fn bounds_replace_or_extend_the_inferred_ones() {
    assert!(same(&Marker::<Opaque> { marker: PhantomData }, &Marker { marker: PhantomData }));
    assert_eq::<Marker<Opaque>>();

    let a = FieldBound::<u8, Opaque> { value: 1, marker: PhantomData };
    assert!(same(&a, &FieldBound { value: 1, marker: PhantomData }));
    assert!(!same(&a, &FieldBound { value: 2, marker: PhantomData }));
    assert_eq::<FieldBound<u8, Opaque>>();

    // The type's bound replaces the inferred `U: PartialEq`.
    assert!(same(&Given { first: 1, second: Opaque }, &Given { first: 1, second: Opaque }));
    assert!(!same(&Given { first: 1, second: Opaque }, &Given { first: 2, second: Opaque }));
}

#[derive(Zorbel, Debug, Clone, Copy)]
#[zorbel(PartialEq, Eq)]
#[repr(C, packed)]
struct Packed {
    byte: u8,
    word: u32,
}

#[derive(Zorbel, Debug, Clone, Copy)]
#[zorbel(PartialEq, Eq)]
#[repr(packed(2))]
struct PackedGeneric<T: Copy> {
    byte: u8,
    value: T,
}

fn close_u32(a: &u32, b: &u32) -> bool {
    a.abs_diff(*b) <= 1
}

#[derive(Zorbel)]
#[zorbel(PartialEq, Eq)]
#[repr(packed)]
struct PackedMixed {
    #[zorbel(PartialEq(ignore = "true"))]
    name: String,
    #[zorbel(PartialEq(compare_with = "close_u32"))]
    word: u32,
    byte: u8,
}

#[derive(Zorbel, Debug)]
#[zorbel(PartialEq, Eq)]
#[repr(packed)]
struct PackedUnit;

#[test]
fn packed_types_compare_copies_of_their_fields() {
    let a = Packed { byte: 1, word: 2 };
    assert!(same(&a, &Packed { byte: 1, word: 2 }));
    assert!(!same(&a, &Packed { byte: 0, word: 2 }));
    assert!(!same(&a, &Packed { byte: 1, word: 3 }));

    let g = PackedGeneric { byte: 1, value: 7u64 };
    assert!(same(&g, &PackedGeneric { byte: 1, value: 7 }));
    assert!(!same(&g, &PackedGeneric { byte: 1, value: 8 }));
    assert_eq::<PackedGeneric<i64>>();

    // A non-Copy field can stay in a packed type when it is ignored.
    let m = PackedMixed { name: "a".into(), word: 10, byte: 1 };
    assert!(same(&m, &PackedMixed { name: "b".into(), word: 11, byte: 1 }));
    assert!(!same(&m, &PackedMixed { name: "a".into(), word: 12, byte: 1 }));
    assert!(!same(&m, &PackedMixed { name: "a".into(), word: 10, byte: 2 }));
    let PackedMixed { name, .. } = m;
    assert_eq!(name, "a");

    assert!(same(&PackedUnit, &PackedUnit));
}
