// Option values, also in the short form, are string literals.
#[derive(zorbel::Zorbel)]
#[zorbel(Debug(bound = 1))]
struct Key;

#[derive(zorbel::Zorbel)]
#[zorbel(Debug = true)]
struct Short;

fn main() {}
