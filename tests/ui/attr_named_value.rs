// Inside a trait's list every option is `key = "value"`; the options are
// looked at before the trait's own path.
#[derive(zorbel::Zorbel)]
#[zorbel(Debug(transparent))]
struct Bare;

#[derive(zorbel::Zorbel)]
#[zorbel(a::Debug(x))]
struct ValuesFirst;

fn main() {}
