use zorbel::Zorbel;

// Transparent prints through exactly one field; these have two and none.
#[derive(Zorbel)]
#[zorbel(Debug(transparent = "true"))]
struct Pair(u8, u16);

#[derive(Zorbel)]
#[zorbel(Debug)]
enum E {
    #[zorbel(Debug(transparent = "true"))]
    Empty,
    #[zorbel(Debug(transparent = "true"))]
    Hidden(#[zorbel(Debug(ignore = "true"))] u8),
    Fine(#[zorbel(Debug(ignore = "true"))] u8),
}

fn main() {}
