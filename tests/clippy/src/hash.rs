//! Types of every shape with derived Hash, for clippy to check the generated
//! code.

use std::hash::Hasher;
use std::marker::PhantomData;

use zorbel::Zorbel;

fn hash_len<H: Hasher>(text: &str, state: &mut H) {
    state.write_usize(text.len());
}

#[derive(Zorbel)]
#[zorbel(Hash)]
pub struct Named {
    text: String,
    #[zorbel(Hash(ignore = "true"))]
    cache: u64,
    #[zorbel(Hash(hash_with = "hash_len"))]
    label: &'static str,
}

#[derive(Zorbel)]
#[zorbel(Hash)]
pub struct Tuple(String, u64);

#[derive(Zorbel)]
#[zorbel(Hash)]
pub struct Unit;

#[derive(Zorbel)]
#[zorbel(Hash)]
pub struct EmptyBraces {}

#[derive(Zorbel)]
#[zorbel(Hash)]
pub struct AllIgnored {
    #[zorbel(Hash(ignore = "true"))]
    a: u8,
}

#[derive(Zorbel)]
#[zorbel(Hash)]
pub struct Generic<'a, T, U = (), const N: usize = 1>
where
    T: 'a,
{
    slice: &'a [T],
    marker: PhantomData<U>,
    bytes: [u8; N],
}

#[derive(Zorbel, Clone, Copy)]
#[zorbel(Hash)]
#[repr(C, packed)]
pub struct Packed {
    byte: u8,
    word: u32,
}

#[derive(Zorbel)]
#[zorbel(Hash)]
pub enum Shape {
    Empty,
    Pair(String, #[zorbel(Hash(ignore = "true"))] u32),
    Named { text: String, count: u8 },
}

#[derive(Zorbel)]
#[zorbel(Hash)]
pub enum Single {
    Only(String),
}

#[derive(Zorbel)]
#[zorbel(Hash)]
pub enum Never {}

#[derive(Zorbel)]
#[zorbel(Hash(bound = ""))]
pub struct Unbounded<T> {
    marker: PhantomData<T>,
}
