// An enum is ordered only when the trait allows it: each trait that does not
// is reported at the definition, and its impl is written all the same.
use std::cmp::Ordering;

#[derive(zorbel::Zorbel, PartialEq)]
#[zorbel(PartialOrd)]
enum Partial {
    A,
    B(u8),
}

#[derive(zorbel::Zorbel, PartialEq, Eq)]
#[zorbel(PartialOrd(feature_allow_slow_enum = "true"), Ord)]
pub enum Total {
    A,
}

fn main() {
    let _: Option<Ordering> = Partial::A.partial_cmp(&Partial::B(1));
    let _: Ordering = Total::A.cmp(&Total::A);
}
