// A trait is named by an identifier, not a string.
#[derive(zorbel::Zorbel)]
#[zorbel("Debug")]
struct Point {
    x: i32,
}

fn main() {}
