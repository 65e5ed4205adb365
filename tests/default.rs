//! Default derived by `Zorbel`, compiled by rustc and exercised: structs of
//! every shape and the marked variant of an enum default field by field,
//! `value` options replace a field's default, `new` returns the default
//! value, and `bound` options replace or extend the inferred bounds.

#![deny(unused_qualifications)]
#![deny(warnings)]

use std::marker::PhantomData;

use zorbel::Zorbel;

fn assert_default<T: Default>() {}

/// Has no Default of its own.
#[derive(Debug, PartialEq)]
struct Opaque(u8);

/// Has no Default either, but Clone.
#[derive(Debug, PartialEq, Clone)]
struct Opaque2;

const START: u32 = 40;

fn greeting() -> String {
    "hello".to_owned()
}

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Default)]
struct Named {
    count: u32,
    #[zorbel(Default(value = "7"))]
    seven: u32,
    #[zorbel(Default(value = "START + 2"))]
    answer: u32,
    #[zorbel(Default(value = "greeting()"))]
    text: String,
    #[zorbel(Default(value = "vec![1, 2, 3]"))]
    items: Vec<u8>,
    #[zorbel(Default(value = "Opaque(9)"))]
    opaque: Opaque,
    plain: Vec<String>,
}

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Default)]
struct Tuple(bool, String, #[zorbel(Default(value = "'x'"))] char);

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Default = "new")]
struct Unit;

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Default(new = "true"))]
struct EmptyBraces {}

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Default)]
struct EmptyParens();

#[test]
fn structs_default_field_by_field() {
    assert_eq!(
        Named::default(),
        Named {
            count: 0,
            seven: 7,
            answer: 42,
            text: "hello".into(),
            items: vec![1, 2, 3],
            opaque: Opaque(9),
            plain: Vec::new(),
        }
    );
    assert_eq!(Tuple::default(), Tuple(false, String::new(), 'x'));
    assert_eq!(Unit::default(), Unit);
    assert_eq!(EmptyBraces::default(), EmptyBraces {});
    assert_eq!(EmptyParens::default(), EmptyParens());
}

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Default(new = "true"))]
struct Counter {
    #[zorbel(Default(value = "1"))]
    step: i64,
    total: i64,
}

#[test]
fn new_returns_the_default_value() {
    assert_eq!(Counter::new(), Counter { step: 1, total: 0 });
    assert_eq!(Counter::new(), Counter::default());
    assert_eq!(Unit::new(), Unit);
    assert_eq!(EmptyBraces::new(), EmptyBraces {});
    assert_eq!(Generic::<String, 2>::new(), Generic::default());
}

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Default)]
enum Level {
    Low,
    #[zorbel(Default)]
    Middle,
    High,
}

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Default)]
enum Shape {
    Empty,
    #[zorbel(Default)]
    Pair(u8, #[zorbel(Default(value = "\"pair\""))] &'static str),
    Named { width: u32 },
}

// A variant's own `new` and `bound` do nothing: no constructor, and the
// type's inferred bound stands.
#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Default)]
enum Choice<T> {
    First(T),
    #[zorbel(Default(new = "true", bound = ""))]
    Second { value: u16, #[zorbel(Default(value = "3"))] other: u16 },
}

#[test]
fn enums_default_to_the_marked_variant() {
    assert_eq!(Level::default(), Level::Middle);
    assert_eq!(Shape::default(), Shape::Pair(0, "pair"));
    assert_eq!(Choice::<u8>::default(), Choice::Second { value: 0, other: 3 });
    // Every variant is used, so nothing is dead code.
    let _ = (Level::Low, Level::High, Shape::Empty, Shape::Named { width: 1 }, Choice::First(1));
}

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Default(new = "true"))]
struct Generic<'a, T, const N: usize>
where
    T: 'a,
{
    borrowed: &'a [u8],
    owned: Vec<T>,
    value: T,
    #[zorbel(Default(value = "[7; N]"))]
    array: [u8; N],
}

#[test]
fn generic_types_default_with_inferred_bounds() {
    let value: Generic<'_, String, 3> = Generic::default();
    assert_eq!(
        value,
        Generic { borrowed: &[], owned: vec![], value: String::new(), array: [7; 3] }
    );
}

// The empty type-level bound asks nothing of `T`.
#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Default(bound = ""))]
struct Unbounded<T> {
    items: Vec<T>,
    option: Option<T>,
}

// A PhantomData field asks nothing of `T` either.
#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Default)]
struct Marker<T> {
    marker: PhantomData<T>,
}

// A field-level bound replaces that field's inferred one: `U` needs Clone
// here, not Default; `T` is still inferred from the other field.
#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Default)]
struct FieldBound<T, U> {
    value: T,
    #[zorbel(Default(bound = "U: Clone"))]
    list: Vec<U>,
}

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Default(bound = "T: Into<u64>"))]
struct Given<T> {
    #[zorbel(Default(value = "None"))]
    value: Option<T>,
}

#[test]
fn bounds_follow_the_options() {
    assert_eq!(Unbounded::<Opaque>::default(), Unbounded { items: vec![], option: None });
    assert_eq!(Marker::<Opaque>::default(), Marker { marker: PhantomData });
    assert_eq!(FieldBound::<u8, Opaque2>::default(), FieldBound { value: 0, list: vec![] });
    assert_eq!(Given::<u8>::default(), Given { value: None });
    assert_default::<Unbounded<Opaque>>();
}

#[derive(Zorbel, Debug, Clone, Copy)]
#[zorbel(Default(new = "true"))]
#[repr(C, packed)]
struct Packed {
    byte: u8,
    #[zorbel(Default(value = "0x1234_5678"))]
    word: u32,
}

#[test]
fn packed_structs_default_too() {
    let packed = Packed::new();
    let (byte, word) = (packed.byte, packed.word);
    assert_eq!((byte, word), (0, 0x1234_5678));
    let other = Packed::default();
    assert_eq!(other.byte, 0);
}
