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
#[zorbel(Debug, Default, PartialEq, PartialOrd)]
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
}
