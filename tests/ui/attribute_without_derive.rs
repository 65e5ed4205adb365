// The `zorbel` attribute belongs to the derive: without it, rustc knows no
// such attribute.
#[zorbel(Debug)]
struct Point {
    x: i32,
}

fn main() {}
