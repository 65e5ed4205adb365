/// A point.
#[derive(Zorbel)]
#[zorbel(Debug, Clone(bound = "T: Clone"), PartialOrd, Ord = "feature_allow_slow_enum")]
#[repr(C, packed)]
pub struct Point<'a, T: Copy + 'a, const N: usize = 3> where T: ?Sized {
    #[zorbel(Debug(format_with = "fmt::hex"), Hash = "ignore")]
    pub x: &'a [T; N],
    r#type: Option<Box<dyn Fn(u8) -> u8 + Send>>,
}
