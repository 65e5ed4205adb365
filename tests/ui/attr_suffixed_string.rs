// A suffixed string literal is neither a plain nor a raw string.
#[derive(zorbel::Zorbel)]
#[zorbel(Debug(bound = "T: Clone"suf))]
struct Key<T>(T);

#[derive(zorbel::Zorbel)]
#[zorbel(Debug = r"transparent"x)]
struct Short(u8);

fn main() {}
