//! Types of every shape derive `Zorbel` and compile through rustc: the road
//! from the compiler through the C++ core and back holds for each of them.
//! The input is chosen to carry every kind of token the compiler can hand in.

#![allow(dead_code)]

use zorbel::Zorbel;

#[derive(Zorbel)]
struct Unit;

#[derive(Zorbel)]
struct Tuple(u8, pub(crate) String);

/// Doc comments reach the derive as `#[doc = "..."]` attributes: "quoted" \ text.
#[derive(Zorbel)]
#[zorbel(Debug, Clone)]
struct Named {
    #[zorbel(Debug(format_with = "fmt_hex"))]
    id: u32,
    r#type: &'static str,
    größe: f64,
}

fn fmt_hex(value: &u32, f: &mut std::fmt::Formatter) -> std::fmt::Result {
    write!(f, "{:#x}", value)
}

#[derive(Zorbel)]
#[zorbel(PartialEq(bound = "T: PartialEq, U: ::std::cmp::PartialEq"))]
struct Generic<'a, T: Clone + 'a, U = (), const N: usize = 3>
where
    T: Copy,
{
    borrowed: &'a [T; N],
    other: Option<U>,
}

#[derive(Zorbel)]
#[repr(u8)]
enum Discriminants {
    #[zorbel(Default)]
    Zero = 0,
    Hex = 0x1f,
    Bits = 0b10 | 4,
    Char = b'x',
}

#[derive(Zorbel)]
enum Shapes<T> {
    Unit,
    Tuple(T, [u8; 4]),
    Named { raw: r#struct::Inner, text: &'static str },
}

mod r#struct {
    pub struct Inner;
}

const LITERALS: usize = 0;

#[derive(Zorbel)]
struct Literals {
    strings: [&'static str; 4 + LITERALS * (1_000u32 as usize)],
    bytes: [u8; b"raw"[0] as usize / 100],
    float: [(); 1.5e1f64 as usize],
    nested: Vec<Vec<Option<(i8, char)>>>,
}

// Fragments from `macro_rules!` reach the derive as invisible groups, and
// `$crate` as an identifier of its own.
macro_rules! declare {
    ($name:ident, $ty:ty) => {
        #[derive(Zorbel)]
        struct $name {
            field: $ty,
            local: $crate::Local,
        }
    };
}

struct Local;

declare!(FromMacro, Vec<&'static str>);

// Attributes forwarded through `$m:meta` arrive in invisible groups, the
// derive's own options among them.
macro_rules! forward {
    ($(#[$m:meta])* $name:ident) => {
        $(#[$m])*
        struct $name {
            field: u8,
        }
    };
}

// A `$p:path` fragment in a bound arrives in an invisible group too.
macro_rules! bounded {
    ($p:path) => {
        #[derive(Zorbel)]
        #[zorbel(Clone)]
        struct Bounded<T: $p>
        where
            T: $p + Clone,
        {
            value: T,
            make: fn() -> Box<dyn $p>,
        }
    };
}

bounded!(std::fmt::Debug);

// And so does a `$l:lifetime` fragment, in parameters, bounds and types.
macro_rules! borrowing {
    ($l:lifetime) => {
        #[derive(Zorbel)]
        #[zorbel(Debug, PartialEq)]
        struct Borrowing<$l, T: $l>
        where
            T: $l,
        {
            text: &$l str,
            other: &$l T,
        }
    };
}

borrowing!('a);

// Expression and type fragments in generic arguments: `Fixed<$e>` is a
// const argument, `Item = $t` a type.
#[derive(Clone, Debug)]
struct Fixed<const N: usize>([u8; N]);

macro_rules! sized {
    ($e:expr, $t:ty) => {
        #[derive(Zorbel)]
        #[zorbel(Clone, Debug)]
        struct Sized3 {
            fixed: Fixed<$e>,
            each: std::marker::PhantomData<dyn Iterator<Item = $t>>,
        }
    };
}

sized!(3, Vec<u8>);

forward! {
    #[derive(Zorbel)]
    #[zorbel(Clone, Copy)]
    #[allow(dead_code)]
    Forwarded
}

#[test]
fn deriving_types_stay_usable() {
    let _ = (Unit, Tuple(1, String::new()));
    let named = Named { id: 7, r#type: "t", größe: 1.5 };
    assert_eq!(named.r#type, "t");
    let generic = Generic::<u8, (), 1> { borrowed: &[1], other: None };
    assert_eq!(generic.borrowed.len(), 1);
    assert_eq!(Discriminants::Char as u8, b'x');
    let _ = Shapes::<u8>::Named { raw: r#struct::Inner, text: "" };
    let _ = FromMacro { field: vec![], local: Local };
    let forwarded = Forwarded { field: 3 };
    let copy = forwarded;
    assert_eq!(forwarded.clone().field + copy.field, 6);
    fn make() -> Box<dyn std::fmt::Debug> {
        Box::new(2u8)
    }
    let bounded = Bounded { value: 1u8, make }.clone();
    assert_eq!(format!("{:?} {:?}", bounded.value, (bounded.make)()), "1 2");
    let borrowing = Borrowing { text: "t", other: &1u8 };
    assert_eq!(format!("{:?}", borrowing), "Borrowing { text: \"t\", other: 1 }");
    assert!(borrowing == Borrowing { text: "t", other: &1 });
    let sized = Sized3 { fixed: Fixed([1, 2, 3]), each: std::marker::PhantomData }.clone();
    assert_eq!(format!("{:?}", sized.fixed), "Fixed([1, 2, 3])");
}
