// An attribute that does not read as a meta item is reported at the place
// the reading stopped, and skipped; the next attribute is still read.
#[derive(zorbel::Zorbel)]
#[zorbel(Debug +)]
#[zorbel(Display)]
struct Point {
    x: i32,
}

fn main() {}
