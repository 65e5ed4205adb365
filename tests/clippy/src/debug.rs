//! Types of every shape with derived Debug, for clippy to check the generated
//! code: builder arms, ignored fields, format_with wrappers, transparent arms,
//! packed and generic types.

use std::fmt;
use std::marker::PhantomData;

use zorbel::Zorbel;

pub struct Opaque;

fn hex(value: &u32, f: &mut fmt::Formatter) -> fmt::Result {
    write!(f, "{value:#x}")
}

fn count<T>(items: &[T], f: &mut fmt::Formatter) -> fmt::Result {
    write!(f, "{} items", items.len())
}

fn quoted<T: fmt::Debug>(value: &T, f: &mut fmt::Formatter) -> fmt::Result {
    write!(f, "<{value:?}>")
}

#[derive(Zorbel)]
#[zorbel(Debug)]
pub struct Named {
    text: String,
    items: Vec<u32>,
    #[zorbel(Debug(ignore = "true"))]
    hidden: Opaque,
}

#[derive(Zorbel)]
#[zorbel(Debug)]
pub struct Tuple(String, #[zorbel(Debug = "ignore")] Opaque, u64);

#[derive(Zorbel)]
#[zorbel(Debug)]
pub struct Unit;

#[derive(Zorbel)]
#[zorbel(Debug)]
pub struct EmptyBraces {}

#[derive(Zorbel)]
#[zorbel(Debug)]
pub enum Never {}

#[derive(Zorbel)]
#[zorbel(Debug)]
pub enum Shape {
    Empty,
    Pair(u8, char),
    Labelled {
        label: &'static str,
        #[zorbel(Debug(ignore = "true"))]
        secret: Opaque,
    },
    #[zorbel(Debug(transparent = "true"))]
    Wrapped(Named),
    #[zorbel(Debug(transparent = "true"))]
    Second(#[zorbel(Debug(ignore = "true"))] Opaque, Tuple),
}

#[derive(Zorbel)]
#[zorbel(Debug(transparent = "true"))]
pub struct Transparent<T>(T);

#[derive(Zorbel, Clone, Copy)]
#[zorbel(Debug(transparent = "true"))]
#[repr(C, packed)]
pub struct TransparentPacked(u32);

#[derive(Zorbel, Clone, Copy)]
#[zorbel(Debug)]
#[repr(C, packed)]
pub struct Packed {
    a: u8,
    b: u32,
    #[zorbel(Debug(format_with = "hex"))]
    c: u32,
}

#[derive(Zorbel)]
#[zorbel(Debug)]
pub struct Formatted<'a, T> {
    #[zorbel(Debug(format_with = "hex"))]
    code: u32,
    #[zorbel(Debug(format_with = "count", bound = ""))]
    items: Vec<T>,
    #[zorbel(Debug(format_with = "hex"))]
    other: u32,
    borrowed: &'a str,
}

#[derive(Zorbel)]
#[zorbel(Debug(bound = "T: std::fmt::Debug"))]
pub struct FormattedGeneric<T, const N: usize>
where
    T: Clone,
{
    #[zorbel(Debug(format_with = "quoted"))]
    value: T,
    #[zorbel(Debug(format_with = "quoted"))]
    array: [u8; N],
}

#[derive(Zorbel)]
#[zorbel(Debug)]
pub enum Generic<'a, T, U = u8> {
    Borrowed(&'a T),
    Owned { value: Option<U>, marker: PhantomData<Opaque> },
}

#[derive(Zorbel)]
#[zorbel(Debug)]
pub struct FieldBound<T, U> {
    #[zorbel(Debug(bound = "T: std::fmt::Debug"))]
    first: Vec<T>,
    second: U,
}
