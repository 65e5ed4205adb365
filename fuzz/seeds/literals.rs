//! inner doc
/* block /* nested */ */
x.0.1 1u8 0x1F_u32 1e-5f64 'a' '\u{1F600}' b'\x7f' "a\"b\n" r#"raw "quoted""#
br"bytes" c"cstr" cr##"x"## 'label: loop { break 'label; } ::std::fmt::Debug => -> ..= $x
größe r#fn 'static '_ &&a || !b #![allow(x)]
