//! Types of every shape with derived Default (and `new`), for clippy to check
//! the generated code.

use std::marker::PhantomData;

use zorbel::Zorbel;

#[derive(Zorbel)]
#[zorbel(Default(new = "true"))]
pub struct Named {
    text: String,
    #[zorbel(Default(value = "8"))]
    count: u8,
}

#[derive(Zorbel)]
#[zorbel(Default(new = "true"))]
pub struct Tuple(String, #[zorbel(Default(value = "1.5"))] f64);

#[derive(Zorbel)]
#[zorbel(Default(new = "true"))]
pub struct Unit;

#[derive(Zorbel)]
#[zorbel(Default(new = "true"))]
pub struct EmptyBraces {}

#[derive(Zorbel)]
#[zorbel(Default(new = "true"))]
pub struct EmptyParens();

#[derive(Zorbel)]
#[zorbel(Default(new = "true"))]
pub struct Generic<'a, T, U = (), const N: usize = 2>
where
    T: 'a,
{
    slice: &'a [u8],
    owned: Vec<T>,
    marker: PhantomData<U>,
    #[zorbel(Default(value = "[0; N]"))]
    bytes: [u8; N],
}

#[derive(Zorbel)]
#[zorbel(Default(bound = ""))]
pub struct Unbounded<T> {
    items: Vec<T>,
}

#[derive(Zorbel)]
#[zorbel(Default(new = "true"))]
#[repr(C, packed)]
pub struct Packed {
    byte: u8,
    word: u32,
}

#[derive(Zorbel)]
#[zorbel(Default(new = "true"))]
pub enum Shape {
    Empty,
    #[zorbel(Default)]
    Pair(String, u32),
    Named { text: String, count: u8 },
}

#[derive(Zorbel)]
#[zorbel(Default)]
pub enum Single {
    #[zorbel(Default)]
    Only,
}

#[derive(Zorbel)]
#[zorbel(Default)]
pub enum Fields<T> {
    Value(T),
    #[zorbel(Default)]
    Named {
        value: T,
        #[zorbel(Default(value = "None"))]
        other: Option<T>,
    },
}
