// Only one variant can be the default: each later mark is an error at its
// variant, and the first marked variant still gives the value.
#[derive(zorbel::Zorbel)]
#[zorbel(Default)]
enum Level {
    #[zorbel(Default)]
    Low,
    #[zorbel(Default)]
    Middle(u8),
    High,
    #[zorbel(Default)]
    Top { x: u8 },
}

fn main() {
    let _ = (Level::default(), Level::Middle(1), Level::High, Level::Top { x: 1 });
}
