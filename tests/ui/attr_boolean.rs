// A switch takes "true", "false" or its own name; anything else is
// reported (and counts as true).
#[derive(zorbel::Zorbel)]
#[zorbel(Debug(transparent = "yes"))]
struct Point {
    #[zorbel(Hash(ignore = "1"))]
    x: i32,
}

fn main() {}
