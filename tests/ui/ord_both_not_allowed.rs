// Both orderings requested on an enum and neither allowed: both impls, then
// the PartialOrd message, then the Ord message.
#[derive(zorbel::Zorbel, PartialEq, Eq)]
#[zorbel(Ord, PartialOrd)]
enum Both {
    A,
}

fn main() {}
