//! Hash derived by `Zorbel`, compiled by rustc and exercised through a hasher
//! that records what it is fed: an enum feeds its discriminant first, then
//! every field that is not ignored goes in declaration order, through its own
//! Hash impl or through its `hash_with` function, and `bound` options replace
//! or extend the inferred bounds.

#![deny(unused_qualifications)]
#![deny(warnings)]

use std::collections::HashSet;
use std::hash::{Hash, Hasher};
use std::marker::PhantomData;
use std::mem;

use zorbel::Zorbel;

/// Keeps every byte it is fed, in order.
#[derive(Default)]
struct Recorder(Vec<u8>);

impl Hasher for Recorder {
    fn finish(&self) -> u64 {
        0
    }

    fn write(&mut self, bytes: &[u8]) {
        self.0.extend_from_slice(bytes);
    }
}

fn recorded<T: Hash + ?Sized>(value: &T) -> Vec<u8> {
    let mut recorder = Recorder::default();
    value.hash(&mut recorder);
    recorder.0
}

/// What a sequence of hashing steps feeds a hasher.
fn fed(steps: impl FnOnce(&mut Recorder)) -> Vec<u8> {
    let mut recorder = Recorder::default();
    steps(&mut recorder);
    recorder.0
}

fn assert_hash<T: Hash>() {}

/// Not Hash.
struct Opaque;

#[derive(Zorbel)]
#[zorbel(Hash)]
struct Named {
    id: u32,
    name: String,
    tags: Vec<&'static str>,
}

#[derive(Zorbel)]
#[zorbel(Hash)]
struct Tuple(u8, String);

#[derive(Zorbel)]
#[zorbel(Hash)]
struct Unit;

#[derive(Zorbel)]
#[zorbel(Hash)]
struct EmptyBraces {}

#[test]
fn structs_hash_each_field_in_order() {
    let named = Named { id: 7, name: "seven".into(), tags: vec!["a", "b"] };
    assert_eq!(
        recorded(&named),
        fed(|h| {
            7u32.hash(h);
            "seven".hash(h);
            vec!["a", "b"].hash(h);
        })
    );
    assert_eq!(recorded(&Tuple(3, "x".into())), fed(|h| (3u8, "x").hash(h)));
    assert!(recorded(&Unit).is_empty());
    assert!(recorded(&EmptyBraces {}).is_empty());
}

#[derive(Zorbel, PartialEq, Eq)]
#[zorbel(Hash)]
enum Shape {
    Empty,
    Pair(u16, u16),
    Named { text: String },
    Other,
}

#[derive(Zorbel)]
#[zorbel(Hash)]
enum Never {}

#[test]
fn enums_hash_their_discriminant_then_the_fields() {
    let discriminant = |shape: &Shape| recorded(&mem::discriminant(shape));
    let pair = Shape::Pair(1, 2);
    assert_eq!(
        recorded(&pair),
        fed(|h| {
            mem::discriminant(&pair).hash(h);
            1u16.hash(h);
            2u16.hash(h);
        })
    );
    let named = Shape::Named { text: "t".into() };
    assert_eq!(
        recorded(&named),
        fed(|h| {
            mem::discriminant(&named).hash(h);
            "t".hash(h);
        })
    );
    // Unit variants feed their discriminant alone, and each its own.
    assert_eq!(recorded(&Shape::Empty), discriminant(&Shape::Empty));
    assert_ne!(recorded(&Shape::Empty), recorded(&Shape::Other));
    assert_hash::<Never>();

    let set: HashSet<Shape> =
        [Shape::Empty, Shape::Pair(1, 2), Shape::Pair(1, 2), Shape::Other].into_iter().collect();
    assert_eq!(set.len(), 3);
}

fn hash_lowercase<H: Hasher>(text: &String, state: &mut H) {
    text.to_lowercase().hash(state);
}

mod by_length {
    pub fn hash<T, H: std::hash::Hasher>(items: &[T], state: &mut H) {
        state.write_usize(items.len());
    }
}

#[derive(Zorbel)]
#[zorbel(Hash)]
struct Options {
    #[zorbel(Hash(hash_with = "hash_lowercase"))]
    name: String,
    #[zorbel(Hash(ignore = "true"))]
    cache: Opaque,
    #[zorbel(Hash = "ignore")]
    counter: u64,
    #[zorbel(Hash(hash_with = "by_length::hash"))]
    items: Vec<Opaque>,
    // Ignored wins over hash_with.
    #[zorbel(Hash(ignore = "true", hash_with = "hash_lowercase"))]
    note: String,
}

#[derive(Zorbel)]
#[zorbel(Hash)]
enum Tagged {
    Ignored(#[zorbel(Hash(ignore = "true"))] u8),
    Kept(#[zorbel(Hash(hash_with = "hash_lowercase"))] String, u8),
}

#[test]
fn field_options_replace_or_skip_a_field() {
    let options = Options {
        name: "MiXeD".into(),
        cache: Opaque,
        counter: 99,
        items: vec![Opaque, Opaque],
        note: "n".into(),
    };
    assert_eq!(
        recorded(&options),
        fed(|h| {
            "mixed".hash(h);
            h.write_usize(2);
        })
    );

    let ignored = Tagged::Ignored(5);
    assert_eq!(recorded(&ignored), recorded(&mem::discriminant(&ignored)));
    assert_eq!(recorded(&Tagged::Ignored(5)), recorded(&Tagged::Ignored(6)));
    let kept = Tagged::Kept("AB".into(), 1);
    assert_eq!(
        recorded(&kept),
        fed(|h| {
            mem::discriminant(&kept).hash(h);
            "ab".hash(h);
            1u8.hash(h);
        })
    );
}

#[derive(Zorbel)]
#[zorbel(Hash)]
struct Generic<'a, T, U, const N: usize>
where
    T: 'a,
{
    borrowed: &'a [T],
    array: [u8; N],
    marker: PhantomData<U>,
    #[zorbel(Hash(ignore = "true"))]
    skipped: Option<U>,
}

#[derive(Zorbel)]
#[zorbel(Hash)]
enum Either<L, R> {
    Left(L),
    Right(R),
}

// No bound on `T` at all: only the length is hashed.
#[derive(Zorbel)]
#[zorbel(Hash(bound = ""))]
struct Lengths<T> {
    #[zorbel(Hash(hash_with = "by_length::hash"))]
    items: Vec<T>,
}

// A field-level bound takes the place of that field's inferred one.
#[derive(Zorbel)]
#[zorbel(Hash)]
struct FieldBound<T, U> {
    value: T,
    #[zorbel(Hash(bound = "U: AsRef<str>", hash_with = "hash_as_str"))]
    text: U,
}

fn hash_as_str<U: AsRef<str>, H: Hasher>(text: &U, state: &mut H) {
    text.as_ref().hash(state);
}

// A type-level bound replaces the inferred ones.
#[derive(Zorbel)]
#[zorbel(Hash(bound = "T: Hash + Copy"))]
struct Given<T> {
    value: T,
}

// A raw type parameter, and one named like the hasher's base: the hasher's
// parameter is still one plain name, unlike either. (The lint allowance is
// the module's, since the impls repeat the parameters outside the struct.)
#[allow(non_camel_case_types)]
mod raw {
    use zorbel::Zorbel;

    #[derive(Zorbel)]
    #[zorbel(Hash)]
    pub struct Raw<r#type, __H> {
        pub value: r#type,
        pub other: __H,
    }

    // Const parameters share the namespace: one named like the hasher's
    // parameter, alone or after a type parameter.
    #[derive(Zorbel)]
    #[zorbel(Hash)]
    pub struct Bytes<const __H: usize>(pub [u8; __H]);

    #[derive(Zorbel)]
    #[zorbel(Hash)]
    pub struct Typed<T, const __HT: usize>(pub [T; __HT]);
}
use raw::{Bytes, Raw, Typed};

#[test]
fn generic_types_hash_with_their_bounds() {
    let slice = [1u32, 2];
    let generic: Generic<'_, u32, Opaque, 2> =
        Generic { borrowed: &slice, array: [9, 8], marker: PhantomData, skipped: None };
    assert_eq!(
        recorded(&generic),
        fed(|h| {
            slice[..].hash(h);
            [9u8, 8].hash(h);
            PhantomData::<Opaque>.hash(h);
        })
    );

    let left: Either<u8, String> = Either::Left(4);
    assert_eq!(
        recorded(&left),
        fed(|h| {
            mem::discriminant(&left).hash(h);
            4u8.hash(h);
        })
    );
    assert_ne!(recorded(&left), recorded(&Either::<u8, String>::Right("4".into())));

    assert_eq!(recorded(&Lengths { items: vec![Opaque] }), fed(|h| h.write_usize(1)));
    assert_eq!(
        recorded(&FieldBound { value: 1u8, text: String::from("s") }),
        fed(|h| (1u8, "s").hash(h))
    );
    assert_eq!(recorded(&Given { value: 2i64 }), fed(|h| 2i64.hash(h)));
    assert_eq!(recorded(&Raw { value: 'r', other: 0u8 }), fed(|h| ('r', 0u8).hash(h)));
    assert_eq!(recorded(&Bytes([1, 2])), fed(|h| [1u8, 2].hash(h)));
    assert_eq!(recorded(&Typed(['t'])), fed(|h| ['t'].hash(h)));
}

#[derive(Zorbel, Clone, Copy)]
#[zorbel(Hash)]
#[repr(C, packed)]
struct Packed {
    byte: u8,
    #[zorbel(Hash(hash_with = "hash_doubled"))]
    word: u32,
}

fn hash_doubled<H: Hasher>(word: &u32, state: &mut H) {
    (word * 2).hash(state);
}

#[derive(Zorbel, Clone, Copy)]
#[zorbel(Hash)]
#[repr(packed(2))]
struct PackedGeneric<T: Copy> {
    byte: u8,
    value: T,
}

#[test]
fn packed_structs_hash_copies_of_their_fields() {
    assert_eq!(recorded(&Packed { byte: 1, word: 5 }), fed(|h| (1u8, 10u32).hash(h)));
    assert_eq!(recorded(&PackedGeneric { byte: 2, value: 3u64 }), fed(|h| (2u8, 3u64).hash(h)));
}
