//! Types of every shape with derived PartialOrd and Ord, for clippy to check
//! the generated code.

use std::cmp::Ordering;
use std::marker::PhantomData;

use zorbel::Zorbel;

#[derive(Zorbel, PartialEq, Eq)]
#[zorbel(PartialOrd, Ord)]
pub struct Named {
    text: String,
    count: u8,
}

#[derive(Zorbel, PartialEq, Eq)]
#[zorbel(PartialOrd, Ord)]
pub struct Tuple(String, u64);

#[derive(Zorbel, PartialEq, Eq)]
#[zorbel(PartialOrd, Ord)]
pub struct Unit;

#[derive(Zorbel, PartialEq, Eq)]
#[zorbel(PartialOrd, Ord)]
pub struct EmptyBraces {}

#[derive(Zorbel)]
#[zorbel(PartialOrd, Ord)]
pub struct Generic<'a, T, U = ()>
where
    T: 'a,
{
    slice: &'a [u8],
    owned: Vec<T>,
    marker: PhantomData<U>,
}

// By hand: a derived equality would want `U: Eq`, which the orderings do not.
impl<T: PartialEq, U> PartialEq for Generic<'_, T, U> {
    fn eq(&self, other: &Self) -> bool {
        self.slice == other.slice && self.owned == other.owned
    }
}

impl<T: Eq, U> Eq for Generic<'_, T, U> {}

#[derive(Zorbel, Clone, Copy, PartialEq, Eq)]
#[zorbel(PartialOrd, Ord)]
#[repr(C, packed)]
pub struct Packed {
    byte: u8,
    #[zorbel(Ord(ignore = "true"))]
    word: u32,
}

#[derive(Zorbel, Clone, Copy, PartialEq, Eq)]
#[zorbel(PartialOrd, Ord)]
#[repr(C, packed(2))]
pub struct PackedGeneric<T: Copy> {
    byte: u8,
    value: T,
}

#[derive(Zorbel, PartialEq, Eq)]
#[zorbel(PartialOrd(feature_allow_slow_enum = "true"), Ord(feature_allow_slow_enum = "true"))]
pub enum Shape {
    Empty,
    Pair(String, u32),
    Named { text: String, count: u8 },
}

#[derive(Zorbel, PartialEq, Eq)]
#[zorbel(PartialOrd(feature_allow_slow_enum = "true"), Ord(feature_allow_slow_enum = "true"))]
pub enum Single {
    Only(String),
}

#[derive(Zorbel, PartialEq, Eq)]
#[zorbel(PartialOrd = "feature_allow_slow_enum", Ord = "feature_allow_slow_enum")]
pub enum Never {}

fn reversed(a: &u32, b: &u32) -> Option<Ordering> {
    b.partial_cmp(a)
}

fn by_length(a: &str, b: &str) -> Ordering {
    a.len().cmp(&b.len())
}

#[derive(Zorbel, PartialEq, Eq)]
#[zorbel(PartialOrd, Ord)]
pub struct WithOptions {
    #[zorbel(PartialOrd(compare_with = "reversed"), Ord(ignore = "true"))]
    rank: u32,
    #[zorbel(Ord(compare_with = "by_length"))]
    name: String,
    #[zorbel(PartialOrd(ignore = "true"))]
    note: u8,
}

#[derive(Zorbel, PartialEq, Eq)]
#[zorbel(PartialOrd(bound = "T: PartialOrd"), Ord)]
pub struct Bounded<T> {
    #[zorbel(Ord(bound = "T: Ord"))]
    value: T,
}
