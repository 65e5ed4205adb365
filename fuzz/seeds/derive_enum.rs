#[derive(Zorbel)]
#[zorbel(Default(new = "true"), PartialEq, Eq, Hash)]
enum Shape<T> where T: Default {
    #[zorbel(Default)]
    Empty,
    Circle { center: (T, T), #[zorbel(Default = "1.0")] radius: f64 },
    Polygon(Vec<T>, [u8; 4]),
    Tagged = 0x1f,
}
