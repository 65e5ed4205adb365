// A union is refused over its whole definition, after the diagnostics of
// its attributes.
#[derive(zorbel::Zorbel)]
#[zorbel(Display, Debug)]
union Bits {
    int: u32,
    float: f32,
}

fn main() {}
