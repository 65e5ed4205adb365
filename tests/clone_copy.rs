//! Clone and Copy derived by `Zorbel`, compiled by rustc and exercised: values
//! of every shape clone into equal values, `clone_from` makes its target equal
//! to its source (reusing the fields in place when both are the same struct
//! or variant), `clone_with` replaces a field's cloning, and `bound` options
//! replace or extend the inferred bounds.

#![deny(unused_qualifications)]
#![deny(warnings)]

use std::marker::PhantomData;
use std::rc::Rc;

use zorbel::Zorbel;

/// A field that tells how it was last written: by `clone`, by `clone_from`,
/// or by neither (made directly).
#[derive(Debug, PartialEq, Eq)]
struct Tracked {
    value: u32,
    how: &'static str,
}

impl Tracked {
    fn new(value: u32) -> Self {
        Tracked { value, how: "made" }
    }
}

impl Clone for Tracked {
    fn clone(&self) -> Self {
        Tracked { value: self.value, how: "clone" }
    }

    fn clone_from(&mut self, other: &Self) {
        self.value = other.value;
        self.how = "clone_from";
    }
}

fn assert_clone<T: Clone>() {}
fn assert_copy<T: Copy>() {}

/// Neither Clone nor Copy.
#[derive(Debug, PartialEq)]
struct Opaque;

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Clone(clone_from = "true"))]
struct Named {
    name: String,
    items: Vec<u32>,
    tracked: Tracked,
}

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Clone = "clone_from")]
struct Tuple(String, Tracked);

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Clone(clone_from = "true"), Copy)]
struct Unit;

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Clone)]
struct EmptyBraces {}

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Clone)]
struct EmptyParens();

#[test]
fn structs_clone_field_by_field() {
    let named = Named { name: "n".into(), items: vec![1, 2], tracked: Tracked::new(3) };
    let copy = named.clone();
    assert_eq!(copy.name, "n");
    assert_eq!(copy.items, vec![1, 2]);
    assert_eq!(copy.tracked, Tracked { value: 3, how: "clone" });

    let tuple = Tuple("t".into(), Tracked::new(4)).clone();
    assert_eq!(tuple, Tuple("t".into(), Tracked { value: 4, how: "clone" }));

    let unit = Unit;
    let copied = unit;
    assert_eq!(unit.clone(), copied);
    assert_eq!(EmptyBraces {}.clone(), EmptyBraces {});
    assert_eq!(EmptyParens().clone(), EmptyParens());
}

#[test]
fn struct_clone_from_writes_each_field_in_place() {
    let source = Named { name: "source".into(), items: vec![9], tracked: Tracked::new(7) };
    let mut target = Named { name: "target".into(), items: vec![], tracked: Tracked::new(0) };
    target.clone_from(&source);
    assert_eq!(target.name, source.name);
    assert_eq!(target.items, source.items);
    assert_eq!(target.tracked, Tracked { value: 7, how: "clone_from" });

    let mut tuple = Tuple("a".into(), Tracked::new(1));
    tuple.clone_from(&Tuple("b".into(), Tracked::new(2)));
    assert_eq!(tuple, Tuple("b".into(), Tracked { value: 2, how: "clone_from" }));

    let mut unit = Unit;
    unit.clone_from(&Unit);
    assert_eq!(unit, Unit);
}

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Clone(clone_from = "true"))]
enum Shape {
    Empty,
    Pair(Tracked, String),
    Named { tracked: Tracked, label: &'static str },
}

#[derive(Zorbel)]
#[zorbel(Clone(clone_from = "true"))]
enum Never {}

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Clone(clone_from = "true"))]
enum Single {
    Only(Tracked),
}

#[test]
fn enums_clone_every_variant() {
    assert_eq!(Shape::Empty.clone(), Shape::Empty);
    assert_eq!(
        Shape::Pair(Tracked::new(1), "p".into()).clone(),
        Shape::Pair(Tracked { value: 1, how: "clone" }, "p".into())
    );
    assert_eq!(
        Shape::Named { tracked: Tracked::new(2), label: "l" }.clone(),
        Shape::Named { tracked: Tracked { value: 2, how: "clone" }, label: "l" }
    );
    assert_clone::<Never>();
}

#[test]
fn enum_clone_from_reuses_the_same_variant_and_replaces_another() {
    let mut same = Shape::Pair(Tracked::new(0), "old".into());
    same.clone_from(&Shape::Pair(Tracked::new(5), "new".into()));
    assert_eq!(same, Shape::Pair(Tracked { value: 5, how: "clone_from" }, "new".into()));

    let mut other = Shape::Empty;
    let source = Shape::Named { tracked: Tracked::new(6), label: "n" };
    other.clone_from(&source);
    assert_eq!(other, Shape::Named { tracked: Tracked { value: 6, how: "clone" }, label: "n" });

    let mut back = Shape::Pair(Tracked::new(1), "x".into());
    back.clone_from(&Shape::Empty);
    assert_eq!(back, Shape::Empty);

    let mut empty = Shape::Empty;
    empty.clone_from(&Shape::Empty);
    assert_eq!(empty, Shape::Empty);

    let mut single = Single::Only(Tracked::new(0));
    single.clone_from(&Single::Only(Tracked::new(8)));
    assert_eq!(single, Single::Only(Tracked { value: 8, how: "clone_from" }));
}

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Clone(clone_from = "true"))]
struct Generic<'a, T, U: Default, const N: usize>
where
    T: 'a,
{
    borrowed: &'a [u8],
    owned: Vec<T>,
    boxed: Option<Box<U>>,
    array: [u8; N],
}

/// A reference field out of the inference: the impl asks nothing of `T`.
#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Clone)]
struct Referring<'a, T> {
    #[zorbel(Clone(bound = ""))]
    referent: &'a T,
    count: u8,
}

/// Reference fields clone as references, also when their referent is Clone
/// (`String`, the inferred `T: Clone`, a bounded `F`): `clone` and
/// `clone_from` copy the pointer and never clone what it points to.
#[derive(Zorbel)]
#[zorbel(Clone(clone_from = "true"))]
struct Views<'a, T, F: Clone> {
    name: &'a String,
    referent: &'a T,
    pair: (&'a F, u8),
    nested: &'a &'a String,
}

#[derive(Zorbel)]
#[zorbel(Clone(clone_from = "true"))]
enum ViewEnum<'a, T> {
    Named { name: &'a String },
    Referent(&'a T),
}

#[derive(Zorbel)]
#[zorbel(Clone(clone_from = "true"))]
#[repr(packed)]
struct PackedView<'a> {
    byte: u8,
    name: &'a String,
}

#[test]
fn reference_fields_clone_as_references() {
    let (a, b) = (String::from("a"), String::from("b"));
    let (ra, rb) = (&a, &b);
    let view = Views { name: &a, referent: &a, pair: (&a, 1), nested: &ra };
    let copy = view.clone();
    assert!(std::ptr::eq(copy.name, &a) && std::ptr::eq(copy.referent, &a));
    assert!(std::ptr::eq(copy.pair.0, &a) && std::ptr::eq(*copy.nested, &a));

    let mut target = Views { name: &b, referent: &b, pair: (&b, 2), nested: &rb };
    target.clone_from(&view);
    assert!(std::ptr::eq(target.name, &a) && std::ptr::eq(target.referent, &a));
    assert!(std::ptr::eq(target.pair.0, &a) && std::ptr::eq(*target.nested, &a));
    assert_eq!(target.pair.1, 1);

    let mut e: ViewEnum<'_, String> = ViewEnum::Named { name: &b };
    e.clone_from(&ViewEnum::Named { name: &a });
    assert!(matches!(e, ViewEnum::Named { name } if std::ptr::eq(name, &a)));
    e.clone_from(&ViewEnum::Referent(&b));
    assert!(matches!(e.clone(), ViewEnum::Referent(r) if std::ptr::eq(r, &b)));

    let packed = PackedView { byte: 3, name: &a };
    let name = packed.clone().name;
    assert!(std::ptr::eq(name, &a));
    let mut target = PackedView { byte: 0, name: &b };
    target.clone_from(&packed);
    let name = target.name;
    assert!(std::ptr::eq(name, &a));
}

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Clone, Copy)]
struct LifetimesOnly<'a, const N: usize> {
    text: &'a str,
    array: [u8; N],
}

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Clone(clone_from = "true"), Copy)]
struct CopyGeneric<T> {
    value: T,
    count: u8,
}

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Clone(clone_from = "true"), Copy)]
enum CopyEnum<T> {
    Value(T),
    Nothing,
}

#[test]
fn generics_with_lifetimes_type_and_const_parameters() {
    let text = String::from("borrowed");
    let generic: Generic<'_, String, u8, 2> = Generic {
        borrowed: text.as_bytes(),
        owned: vec!["x".into()],
        boxed: Some(Box::new(1)),
        array: [3, 4],
    };
    let copy = generic.clone();
    assert_eq!(copy, generic);
    let mut target: Generic<'_, String, u8, 2> =
        Generic { borrowed: &[], owned: vec![], boxed: None, array: [0, 0] };
    target.clone_from(&generic);
    assert_eq!(target, generic);

    let opaque = Opaque;
    let referring = Referring { referent: &opaque, count: 1 };
    let copy = referring.clone();
    assert!(std::ptr::eq(copy.referent, &opaque));
    assert_eq!(copy.count, 1);

    let lifetimes = LifetimesOnly { text: &text, array: [1, 2, 3] };
    let copied = lifetimes;
    assert_eq!(lifetimes.clone(), copied);
    assert_copy::<LifetimesOnly<'static, 4>>();

    let value = CopyGeneric { value: 1.5f32, count: 2 };
    let mut target = CopyGeneric { value: 0.0, count: 0 };
    target.clone_from(&value);
    assert_eq!(target, value);
    assert_copy::<CopyGeneric<u8>>();

    let mut e = CopyEnum::Nothing;
    e.clone_from(&CopyEnum::Value('x'));
    assert_eq!(e, CopyEnum::Value('x'));
    assert_copy::<CopyEnum<u8>>();
}

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Clone(clone_from = "true"))]
#[repr(packed)]
struct Packed {
    byte: u8,
    word: u32,
}

#[derive(Zorbel, Debug)]
#[zorbel(Clone(clone_from = "true"), Copy)]
#[repr(C, packed(2))]
struct PackedGeneric<T: Copy> {
    byte: u8,
    value: T,
}

#[derive(Zorbel, Debug)]
#[zorbel(Clone(clone_from = "true"), Copy)]
#[repr(packed)]
struct PackedTuple(u8, u64);

#[test]
fn packed_structs_clone_by_value() {
    let packed = Packed { byte: 1, word: 0x0102_0304 };
    let copy = packed.clone();
    assert_eq!({ copy.byte }, 1);
    assert_eq!({ copy.word }, 0x0102_0304);

    let mut target = Packed { byte: 0, word: 0 };
    target.clone_from(&packed);
    assert_eq!({ target.byte }, 1);
    assert_eq!({ target.word }, 0x0102_0304);

    let generic = PackedGeneric { byte: 2, value: 7u64 };
    let mut target = PackedGeneric { byte: 0, value: 0u64 };
    target.clone_from(&generic);
    assert_eq!(({ target.byte }, { target.value }), (2, 7));
    let cloned = generic.clone();
    assert_eq!(({ cloned.byte }, { cloned.value }), (2, 7));

    let mut tuple = PackedTuple(0, 0);
    tuple.clone_from(&PackedTuple(3, 9));
    assert_eq!(({ tuple.0 }, { tuple.1 }), (3, 9));
}

fn clone_halved(value: &u32) -> u32 {
    *value / 2
}

mod cloning {
    pub fn shout(text: &str) -> String {
        text.to_uppercase()
    }
}

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Clone(clone_from = "true"))]
struct WithClone {
    #[zorbel(Clone(clone_with = "clone_halved"))]
    halved: u32,
    #[zorbel(Clone(clone_with = "cloning::shout"))]
    shouted: String,
    #[zorbel(Clone(clone_with = "Tracked::clone"))]
    tracked: Tracked,
}

#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Clone)]
enum WithCloneEnum {
    Value(#[zorbel(Clone(clone_with = "clone_halved"))] u32),
}

/// A field whose type is not Clone, cloned by its function in `clone` and
/// in `clone_from` alike.
#[derive(Zorbel, Debug, PartialEq)]
#[zorbel(Clone(clone_from = "true"))]
enum WithOpaque {
    Made(#[zorbel(Clone(clone_with = "remake"))] Opaque, u8),
    Other,
}

fn remake(_: &Opaque) -> Opaque {
    Opaque
}

#[test]
fn clone_with_replaces_the_fields_cloning() {
    let value = WithClone { halved: 10, shouted: "hi".into(), tracked: Tracked::new(1) };
    let cloned =
        WithClone { halved: 5, shouted: "HI".into(), tracked: Tracked { value: 1, how: "clone" } };
    assert_eq!(value.clone(), cloned);
    // clone_from assigns the function's result: the same as clone.
    let mut target = WithClone { halved: 0, shouted: String::new(), tracked: Tracked::new(0) };
    target.clone_from(&value);
    assert_eq!(target, cloned);
    assert_eq!(WithCloneEnum::Value(8).clone(), WithCloneEnum::Value(4));

    let mut opaque = WithOpaque::Made(Opaque, 0);
    opaque.clone_from(&WithOpaque::Made(Opaque, 2));
    assert_eq!(opaque, WithOpaque::Made(Opaque, 2));
    opaque.clone_from(&WithOpaque::Other);
    assert_eq!(opaque.clone(), WithOpaque::Other);
}

/// `Rc<T>` clones for any `T`: an empty type-level bound drops `T: Clone`.
#[derive(Zorbel)]
#[zorbel(Clone(bound = ""))]
struct Shared<T> {
    rc: Rc<T>,
}

/// A type-level bound replaces inference: `U` is not required to be Clone,
/// `T` must be Clone and Default.
#[derive(Zorbel)]
#[zorbel(Clone(bound = "T: Clone + Default"))]
struct Replaced<T, U> {
    value: T,
    marker: PhantomData<U>,
    rc: Rc<U>,
}

/// A field with its own bound leaves inference: only `T: Clone` is inferred.
#[derive(Zorbel)]
#[zorbel(Clone, Copy)]
struct FieldBound<T, U> {
    value: T,
    #[zorbel(Clone(bound = ""), Copy(bound = "U: Copy"))]
    other: Handle<U>,
}

/// Clone and Copy for every `U`.
struct Handle<U>(PhantomData<U>);

impl<U> Clone for Handle<U> {
    fn clone(&self) -> Self {
        *self
    }
}

impl<U> Copy for Handle<U> {}

/// A type-level Copy bound replaces the inferred one.
#[derive(Zorbel)]
#[zorbel(Clone(bound = ""), Copy(bound = ""))]
struct CopyAlways<T> {
    handle: Handle<T>,
}

#[test]
fn bounds_replace_or_extend_inference() {
    let shared = Shared { rc: Rc::new(Opaque) };
    let copy = shared.clone();
    assert!(Rc::ptr_eq(&shared.rc, &copy.rc));
    assert_clone::<Shared<Opaque>>();

    let replaced = Replaced { value: 3u8, marker: PhantomData::<Opaque>, rc: Rc::new(Opaque) };
    assert_eq!(replaced.clone().value, 3);

    assert_clone::<FieldBound<u8, Opaque>>();
    assert_copy::<FieldBound<u8, u16>>();
    let handle = FieldBound { value: 1u8, other: Handle::<u16>(PhantomData) };
    assert_eq!(handle.clone().value, 1);

    assert_copy::<CopyAlways<Opaque>>();
}
