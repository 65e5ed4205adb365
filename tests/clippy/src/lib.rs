//! Types of every shape with derived Clone and Copy, for clippy to check the
//! generated code: the lint allowances on the impls are the only exemptions.

#![deny(unused_qualifications)]
#![allow(dead_code)]

mod debug;
mod default;
mod hash;
mod ordering;
mod partial_eq;
use std::marker::PhantomData;
use std::rc::Rc;

use zorbel::Zorbel;

#[derive(Zorbel)]
#[zorbel(Clone(clone_from = "true"))]
pub struct Named {
    text: String,
    items: Vec<u32>,
    count: u8,
}

#[derive(Zorbel)]
#[zorbel(Clone(clone_from = "true"))]
pub struct Tuple(String, u64);

#[derive(Zorbel)]
#[zorbel(Clone(clone_from = "true"), Copy)]
pub struct Unit;

#[derive(Zorbel)]
#[zorbel(Clone(clone_from = "true"))]
pub struct UnitWithoutCopy;

#[derive(Zorbel)]
#[zorbel(Clone(clone_from = "true"))]
pub struct EmptyBraces {}

#[derive(Zorbel)]
#[zorbel(Clone(clone_from = "true"), Copy)]
pub struct CopyGeneric<T> {
    value: T,
    flag: bool,
}

#[derive(Zorbel)]
#[zorbel(Clone(clone_from = "true"), Copy)]
pub struct Borrowed<'a, const N: usize> {
    text: &'a str,
    bytes: [u8; N],
}

#[derive(Zorbel)]
#[zorbel(Clone(clone_from = "true"))]
pub struct Generic<'a, T, U = ()>
where
    T: 'a,
{
    slice: &'a [u8],
    owned: Vec<T>,
    marker: PhantomData<U>,
}

#[derive(Zorbel)]
#[zorbel(Clone(clone_from = "true"))]
#[repr(C, packed)]
pub struct Packed {
    byte: u8,
    word: u32,
}

#[derive(Zorbel)]
#[zorbel(Clone(clone_from = "true"), Copy)]
#[repr(C, packed(2))]
pub struct PackedGeneric<T: Copy> {
    byte: u8,
    value: T,
}

#[derive(Zorbel)]
#[zorbel(Clone(clone_from = "true"))]
pub enum Shape {
    Empty,
    Pair(String, u32),
    Named { text: String, count: u8 },
}

#[derive(Zorbel)]
#[zorbel(Clone(clone_from = "true"))]
pub enum Single {
    Only(String),
}

#[derive(Zorbel)]
#[zorbel(Clone(clone_from = "true"))]
pub enum Never {}

#[derive(Zorbel)]
#[zorbel(Clone(clone_from = "true"), Copy)]
pub enum CopyEnum<T> {
    Value(T),
    Nothing,
}

fn halve(value: &u32) -> u32 {
    *value / 2
}

#[derive(Zorbel)]
#[zorbel(Clone(clone_from = "true"))]
pub struct WithClone {
    #[zorbel(Clone(clone_with = "halve"))]
    halved: u32,
    text: String,
}

#[derive(Zorbel)]
#[zorbel(Clone(bound = ""), Copy(bound = ""))]
pub struct Bounded<T> {
    marker: PhantomData<T>,
}

#[derive(Zorbel)]
#[zorbel(Clone)]
pub struct FieldBound<T, U> {
    value: T,
    #[zorbel(Clone(bound = ""))]
    shared: Rc<U>,
}
