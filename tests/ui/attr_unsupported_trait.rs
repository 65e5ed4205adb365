// An unknown trait name is reported and skipped, names being case-sensitive;
// the other items are still read.
#[derive(zorbel::Zorbel)]
#[zorbel(Display, debug)]
struct Point {
    x: i32,
}

fn main() {}
