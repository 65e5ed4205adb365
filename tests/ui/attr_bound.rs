// A bound whose text is no where-clause predicate: the parser's complaint,
// then the bound's own message, both at the literal.
#[derive(zorbel::Zorbel)]
#[zorbel(Debug(bound = "T"))]
struct Point<T> {
    x: T,
}

fn main() {}
