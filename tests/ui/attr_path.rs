// Trait names and option keys are single identifiers: a longer path is
// refused as the item, the list, the key and the short form.
#[derive(zorbel::Zorbel)]
#[zorbel(a::Debug)]
struct Item;

#[derive(zorbel::Zorbel)]
#[zorbel(a::Debug(bound = "T: X"))]
struct List;

#[derive(zorbel::Zorbel)]
#[zorbel(Debug(a::bound = "T: X"))]
struct Key;

#[derive(zorbel::Zorbel)]
#[zorbel(a::Debug = "transparent")]
struct Short;

fn main() {}
