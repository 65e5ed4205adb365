//! A tour of Zorbel: types that derive `Zorbel` and ask for traits through
//! `#[zorbel(...)]`, compiled by rustc through the derive, and a table of the
//! standard traits that each type implements as the derive left it.
//!
//!     cargo run --example tour

#![allow(dead_code)]

use zorbel::Zorbel;

#[derive(Zorbel)]
#[zorbel(Debug, Clone, Copy, PartialEq, Eq, Hash)]
struct Point {
    x: i32,
    y: i32,
}

#[derive(Zorbel)]
#[zorbel(Debug, Default, PartialEq, PartialOrd(feature_allow_slow_enum = "true"))]
enum Shape<T> {
    #[zorbel(Default)]
    Empty,
    Circle {
        center: T,
        radius: f64,
    },
    Polygon(Vec<T>),
}

#[derive(Zorbel)]
#[zorbel(Clone, Debug)]
struct Account {
    name: String,
    #[zorbel(Debug = "ignore")]
    password: String,
}

/// True when the type implements the trait. The inherent method of `Probe`
/// exists only under the trait bound and wins over the blanket fallback.
macro_rules! implements {
    ($ty:ty: $($bound:tt)+) => {{
        struct Probe<T: ?Sized>(std::marker::PhantomData<T>);
        trait Fallback {
            fn implemented(&self) -> bool {
                false
            }
        }
        impl<T: ?Sized> Fallback for Probe<T> {}
        impl<T: ?Sized + $($bound)+> Probe<T> {
            fn implemented(&self) -> bool {
                true
            }
        }
        Probe::<$ty>(std::marker::PhantomData).implemented()
    }};
}

/// A buffer that `clone_with` clones into a fresh allocation, in `clone` and
/// in `clone_from` alike.
#[derive(Zorbel)]
#[zorbel(Clone(clone_from = "true"))]
struct Page<T> {
    #[zorbel(Clone(clone_with = "fresh_copy"))]
    lines: Vec<T>,
    number: u32,
}

fn fresh_copy<T: Clone>(lines: &Vec<T>) -> Vec<T> {
    let mut copy = Vec::with_capacity(lines.len() * 2);
    copy.extend(lines.iter().cloned());
    copy
}

/// Copy on a packed tuple struct: the derive binds packed fields by value.
#[derive(Zorbel)]
#[zorbel(Clone, Copy)]
#[repr(packed)]
struct Rgb(u8, u8, u8);

macro_rules! row {
    ($name:literal, $ty:ty, $asked:literal) => {{
        let traits = [
            ("Clone", implements!($ty: Clone)),
            ("Copy", implements!($ty: Copy)),
            ("Debug", implements!($ty: std::fmt::Debug)),
            ("Default", implements!($ty: Default)),
            ("Eq", implements!($ty: Eq)),
            ("Hash", implements!($ty: std::hash::Hash)),
            ("PartialEq", implements!($ty: PartialEq)),
            ("PartialOrd", implements!($ty: PartialOrd)),
            ("Ord", implements!($ty: Ord)),
        ];
        let got: Vec<&str> = traits.iter().filter(|(_, yes)| *yes).map(|(name, _)| *name).collect();
        println!("{:<14} asks for {:<42} implements {}", $name, $asked, if got.is_empty() { "none yet".to_string() } else { got.join(", ") });
    }};
}

fn main() {
    println!("Each type below derives Zorbel; rustc ran the derive while compiling this example.\n");
    row!("Point", Point, "Debug, Clone, Copy, PartialEq, Eq, Hash");
    row!("Shape<f64>", Shape<f64>, "Debug, Default, PartialEq, PartialOrd");
    row!("Account", Account, "Clone, Debug (password left out)");
    row!("Page<char>", Page<char>, "Clone with clone_from and clone_with");
    row!("Rgb", Rgb, "Clone, Copy, on a packed type");

    println!("\nClone and Copy at work:");
    let first = Page { lines: vec!['a', 'b'], number: 1 };
    let copy = first.clone();
    println!(
        "  clone of page {} holds {:?}, its buffer made by fresh_copy (capacity {})",
        copy.number,
        copy.lines,
        copy.lines.capacity()
    );
    let mut reused = Page { lines: Vec::with_capacity(64), number: 0 };
    reused.clone_from(&first);
    println!(
        "  clone_from took page {} from fresh_copy too: {:?}, capacity {}",
        reused.number,
        reused.lines,
        reused.lines.capacity()
    );
    let red = Rgb(255, 0, 0);
    let also_red = red;
    let Rgb(r, g, b) = also_red;
    let Rgb(r0, ..) = red;
    println!("  Rgb({}, {}, {}) copied, and the original still reads {}", r, g, b, r0);

    println!("\nThe other traits at work:");
    let account = Account { name: "ada".into(), password: "hunter2".into() };
    println!("  Debug leaves the password out: {:?}", account);
    let empty: Shape<f64> = Shape::default();
    println!("  Default builds the marked variant: {:?}", empty);
    let circle = Shape::Circle { center: 1.0, radius: 2.0 };
    println!("  {:?} > {:?}: {} (variants order by position)", circle, empty, circle > empty);
    let mut set = std::collections::HashSet::new();
    set.insert(Point { x: 1, y: 2 });
    set.insert(Point { x: 1, y: 2 });
    println!("  Hash and Eq: two equal points make a set of {}", set.len());
}
