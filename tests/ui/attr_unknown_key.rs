// An option key that the trait does not know, written out or in the short
// form; a field knows other keys than the type.
#[derive(zorbel::Zorbel)]
#[zorbel(Debug(new = "true"), Default = "transparent")]
struct Point {
    #[zorbel(Copy(ignore = "true"))]
    x: i32,
}

fn main() {}
