// Literals whose content the compiler refuses reach the derive all the same:
// the compiler reports each, the derive never panics, and a `zorbel` value
// that needs a string says so at the literal.
#![allow(dead_code)]

#[derive(zorbel::Zorbel)]
#[doc = "\q"]
#[allow(unused, reason = 'ab')]
#[zorbel(Debug)]
struct Elsewhere
where
    [u8; 0b102]: Sized,
    [u8; "\q".len()]: Sized,
{
    bits: [u8; 0b102],
    exponent: [u8; 1.0e as usize],
    hex: [u8; 0x1.0 as usize],
    bytes: [u8; b"\u{e9}".len()],
    c: [u8; c"\0".count_bytes()],
    empty: [u8; '' as usize],
    byte: [u8; b'\q' as usize],
    char: [u8; "\u{110000}".len()],
}

#[derive(zorbel::Zorbel)]
#[zorbel(Debug(bound = "\q"), Clone = "\u{110000}")]
struct Undecodable;

#[derive(zorbel::Zorbel)]
#[zorbel(Debug(bound = 'ab'))]
struct CharValue;

#[derive(zorbel::Zorbel)]
#[zorbel(Debug = b"\u{e9}")]
struct ByteStringValue;

#[derive(zorbel::Zorbel)]
#[zorbel(Clone)]
struct FieldValues {
    #[zorbel(Clone(clone_with = c"\0"))]
    a: u8,
    #[zorbel(Default(value = 0b102))]
    b: u8,
}

fn main() {}
