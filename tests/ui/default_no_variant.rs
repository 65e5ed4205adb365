// An enum's Default needs one variant marked as the default; without one the
// error points at the enum's name.
#[derive(zorbel::Zorbel)]
#[zorbel(Default)]
enum Level {
    Low,
    High,
}

#[derive(zorbel::Zorbel)]
#[zorbel(Default(new = "true"))]
enum Never {}

fn main() {
    let _ = (Level::default(), Level::Low, Level::High);
    let _ = Never::new;
}
