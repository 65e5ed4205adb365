// A path or a token sequence that does not parse, or whose text does not
// lex, is reported at its literal.
#[derive(zorbel::Zorbel)]
struct Point {
    #[zorbel(Hash(hash_with = "1 +"))]
    x: i32,
    #[zorbel(Debug(format_with = "a b"))]
    y: i32,
    #[zorbel(Default(value = "'"))]
    z: i32,
}

fn main() {}
