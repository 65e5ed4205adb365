// The derive is named by its path or imported first.
#[derive(Zorbel)]
struct Point {
    x: i32,
}

fn main() {}
