//! Types of every shape with derived PartialEq and Eq, for clippy to check
//! the generated code.

use std::marker::PhantomData;

use zorbel::Zorbel;

#[derive(Zorbel)]
#[zorbel(PartialEq, Eq)]
pub struct Named {
    text: String,
    count: u8,
}

#[derive(Zorbel)]
#[zorbel(PartialEq, Eq)]
pub struct Tuple(String, u64);

#[derive(Zorbel)]
#[zorbel(PartialEq, Eq)]
pub struct Unit;

#[derive(Zorbel)]
#[zorbel(PartialEq, Eq)]
pub struct EmptyBraces {}

#[derive(Zorbel)]
#[zorbel(PartialEq, Eq)]
pub struct Generic<'a, T, U = ()>
where
    T: 'a,
{
    slice: &'a [T],
    owned: Vec<T>,
    marker: PhantomData<U>,
}

#[derive(Zorbel)]
#[zorbel(PartialEq, Eq)]
pub struct Borrowed<'a, const N: usize> {
    text: &'a str,
    bytes: [u8; N],
}

#[derive(Zorbel)]
#[zorbel(PartialEq, Eq)]
#[repr(C, packed)]
pub struct Packed {
    byte: u8,
    word: u32,
}

#[derive(Zorbel)]
#[zorbel(PartialEq, Eq)]
#[repr(C, packed(2))]
pub struct PackedGeneric<T: Copy> {
    byte: u8,
    value: T,
}

#[derive(Zorbel)]
#[zorbel(PartialEq, Eq)]
#[repr(C, packed)]
pub struct PackedIgnoring {
    #[zorbel(PartialEq(ignore = "true"))]
    name: String,
    byte: u8,
}

#[derive(Zorbel)]
#[zorbel(PartialEq, Eq)]
pub enum Shape {
    Empty,
    Pair(String, u32),
    Named { text: String, count: u8 },
}

#[derive(Zorbel)]
#[zorbel(PartialEq, Eq)]
pub enum Single {
    Only(String),
}

#[derive(Zorbel)]
#[zorbel(PartialEq, Eq)]
pub enum Fieldless {
    A,
    B,
}

#[derive(Zorbel)]
#[zorbel(PartialEq, Eq)]
pub enum Never {}

fn same_len(a: &str, b: &str) -> bool {
    a.len() == b.len()
}

#[derive(Zorbel)]
#[zorbel(PartialEq)]
pub struct Options<T, U> {
    #[zorbel(PartialEq(compare_with = "same_len"))]
    text: String,
    #[zorbel(PartialEq(ignore = "true"))]
    cache: T,
    #[zorbel(PartialEq(bound = ""))]
    marker: PhantomData<U>,
}

#[derive(Zorbel)]
#[zorbel(PartialEq, Eq)]
pub enum Mixed {
    Value(u8, #[zorbel(PartialEq(ignore = "true"))] u64),
    Other {
        #[zorbel(PartialEq(ignore = "true"))]
        why: String,
    },
}

#[derive(Zorbel)]
#[zorbel(PartialEq(bound = ""), Eq(bound = ""))]
pub struct Bounded<T> {
    marker: PhantomData<T>,
}
