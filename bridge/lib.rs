//! `#[derive(Zorbel)]`: implements the standard traits (`Clone`, `Copy`,
//! `Debug`, `Default`, `Eq`, `Hash`, `PartialEq`, `PartialOrd`, `Ord`) that a
//! type's `#[zorbel(...)]` attribute names, with options per type, variant
//! and field.
//!
//! This file is only the compiler interface. The derive itself is C++: the
//! input tokens are flattened into the token buffer of `bridge/zorbel_abi.h`,
//! handed to the core, and the buffer it returns is rebuilt into tokens, each
//! with the compiler span it names. A fault that the core reports becomes a
//! panic carrying its message, which the compiler shows as a failed derive.

extern crate proc_macro;

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

#[cfg(feature = "lexer-hook")]
mod lexer_hook;

#[proc_macro_derive(Zorbel, attributes(zorbel))]
pub fn derive_zorbel(input: TokenStream) -> TokenStream {
    let mut spans = vec![Span::call_site()];
    let buffer = encode(input, &mut spans);
    let output = abi::Output::derive(&buffer);
    match output.status() {
        abi::STATUS_TOKENS => match decode(output.data(), &spans) {
            Ok(tokens) => tokens,
            Err(problem) => panic!("zorbel: the C++ core returned a malformed token buffer: {}", problem),
        },
        abi::STATUS_FAULT if output.data().is_empty() => {
            panic!("zorbel: the C++ core failed without a message")
        }
        abi::STATUS_FAULT => panic!("{}", String::from_utf8_lossy(output.data())),
        status => panic!("zorbel: the C++ core returned the unknown status {}", status),
    }
}

/// Test-only: the first difference between our lexer and the compiler's
/// tokenizer over a string literal's text, as a string literal (empty when
/// they agree).
#[cfg(feature = "lexer-hook")]
#[doc(hidden)]
#[proc_macro]
pub fn __lex_diff(input: TokenStream) -> TokenStream {
    lexer_hook::diff(input)
}

/// Test-only: our lexer's refusal of a string literal's text, as a string
/// literal (empty when it accepts the text).
#[cfg(feature = "lexer-hook")]
#[doc(hidden)]
#[proc_macro]
pub fn __lex_refusal(input: TokenStream) -> TokenStream {
    lexer_hook::refusal(input)
}

/// The C side, as `bridge/zorbel_abi.h` declares it.
mod abi {
    pub const TAG_IDENT: u8 = 1;
    pub const TAG_PUNCT: u8 = 2;
    pub const TAG_LITERAL: u8 = 3;
    pub const TAG_OPEN: u8 = 4;
    pub const TAG_CLOSE: u8 = 5;

    pub const STATUS_TOKENS: u32 = 0;
    pub const STATUS_FAULT: u32 = 1;
    #[cfg_attr(not(feature = "lexer-hook"), allow(dead_code))]
    pub const STATUS_REFUSED: u32 = 2;

    #[repr(C)]
    struct RawOutput {
        status: u32,
        data: *mut u8,
        len: usize,
    }

    extern "C" {
        fn zorbel_derive(input: *const u8, len: usize, out: *mut RawOutput);
        #[cfg_attr(not(feature = "lexer-hook"), allow(dead_code))]
        fn zorbel_lex(text: *const u8, len: usize, out: *mut RawOutput);
        fn zorbel_output_free(out: *mut RawOutput);
    }

    /// What the core returned: its memory, handed back to it on drop.
    pub struct Output(RawOutput);

    impl Output {
        pub fn derive(buffer: &[u8]) -> Output {
            Output::call(zorbel_derive, buffer)
        }

        #[cfg_attr(not(feature = "lexer-hook"), allow(dead_code))]
        pub fn lex(text: &str) -> Output {
            Output::call(zorbel_lex, text.as_bytes())
        }

        fn call(entry: unsafe extern "C" fn(*const u8, usize, *mut RawOutput), input: &[u8]) -> Output {
            let mut out = RawOutput { status: STATUS_FAULT, data: std::ptr::null_mut(), len: 0 };
            // SAFETY: `input` is valid for reads of its length during the call,
            // and the core fills `out` with memory that it owns.
            unsafe { entry(input.as_ptr(), input.len(), &mut out) };
            Output(out)
        }

        pub fn status(&self) -> u32 {
            self.0.status
        }

        pub fn data(&self) -> &[u8] {
            if self.0.data.is_null() {
                return &[];
            }
            // SAFETY: the core hands out `len` initialised bytes at `data`,
            // which live until `zorbel_output_free`.
            unsafe { std::slice::from_raw_parts(self.0.data, self.0.len) }
        }
    }

    impl Drop for Output {
        fn drop(&mut self) {
            // SAFETY: the core made this output, and it is freed exactly once.
            unsafe { zorbel_output_free(&mut self.0) };
        }
    }
}

/// Flattens a stream into buffer records. Every token's span is pushed onto
/// `spans` and its index written as the record's span id.
fn encode(input: TokenStream, spans: &mut Vec<Span>) -> Vec<u8> {
    let mut buffer = Vec::new();
    // Open groups as iterators over their trees, so deep nesting costs heap,
    // not stack.
    let mut open = vec![input.into_iter()];
    while let Some(trees) = open.last_mut() {
        let tree = match trees.next() {
            Some(tree) => tree,
            None => {
                open.pop();
                if !open.is_empty() {
                    buffer.push(abi::TAG_CLOSE);
                }
                continue;
            }
        };
        let span = u32::try_from(spans.len()).unwrap_or(0);
        spans.push(tree.span());
        match tree {
            TokenTree::Ident(ident) => {
                let text = ident.to_string();
                let (raw, text) = match text.strip_prefix("r#") {
                    Some(name) => (1, name),
                    None => (0, text.as_str()),
                };
                buffer.push(abi::TAG_IDENT);
                put_u32(&mut buffer, span);
                buffer.push(raw);
                put_text(&mut buffer, text);
            }
            TokenTree::Punct(punct) => {
                buffer.push(abi::TAG_PUNCT);
                put_u32(&mut buffer, span);
                buffer.push(punct.as_char() as u8);
                buffer.push(match punct.spacing() {
                    Spacing::Alone => 0,
                    Spacing::Joint => 1,
                });
            }
            TokenTree::Literal(literal) => {
                buffer.push(abi::TAG_LITERAL);
                put_u32(&mut buffer, span);
                put_text(&mut buffer, &literal.to_string());
            }
            TokenTree::Group(group) => {
                buffer.push(abi::TAG_OPEN);
                put_u32(&mut buffer, span);
                buffer.push(match group.delimiter() {
                    Delimiter::Parenthesis => 0,
                    Delimiter::Brace => 1,
                    Delimiter::Bracket => 2,
                    Delimiter::None => 3,
                });
                open.push(group.stream().into_iter());
            }
        }
    }
    buffer
}

fn put_u32(buffer: &mut Vec<u8>, value: u32) {
    buffer.extend_from_slice(&value.to_ne_bytes());
}

fn put_text(buffer: &mut Vec<u8>, text: &str) {
    // A token's text is far below 4 GiB: the compiler read it from a file.
    put_u32(buffer, u32::try_from(text.len()).unwrap_or(u32::MAX));
    buffer.extend_from_slice(text.as_bytes());
}

/// One record of a token buffer.
#[derive(Debug, PartialEq)]
enum Record<'a> {
    Ident { span: u32, raw: bool, text: &'a str },
    Punct { span: u32, ch: char, spacing: Spacing },
    Literal { span: u32, text: &'a str },
    Open { span: u32, delimiter: Delimiter },
    Close,
}

/// Reads the records of a buffer in order; a malformed one ends the reading
/// with an error.
struct Records<'a> {
    rest: &'a [u8],
}

impl<'a> Records<'a> {
    fn new(buffer: &'a [u8]) -> Self {
        Records { rest: buffer }
    }

    fn next_record(&mut self) -> Result<Option<Record<'a>>, String> {
        let tag = match self.rest.split_first() {
            Some((&tag, rest)) => {
                self.rest = rest;
                tag
            }
            None => return Ok(None),
        };
        let record = match tag {
            abi::TAG_IDENT => {
                let span = self.u32()?;
                let raw = self.flag("raw flag")?;
                let text = self.text()?;
                Record::Ident { span, raw, text }
            }
            abi::TAG_PUNCT => {
                let span = self.u32()?;
                let ch = char::from(self.u8()?);
                let spacing = if self.flag("spacing")? { Spacing::Joint } else { Spacing::Alone };
                Record::Punct { span, ch, spacing }
            }
            abi::TAG_LITERAL => {
                let span = self.u32()?;
                let text = self.text()?;
                Record::Literal { span, text }
            }
            abi::TAG_OPEN => {
                let span = self.u32()?;
                let delimiter = match self.u8()? {
                    0 => Delimiter::Parenthesis,
                    1 => Delimiter::Brace,
                    2 => Delimiter::Bracket,
                    3 => Delimiter::None,
                    other => return Err(format!("unknown delimiter {}", other)),
                };
                Record::Open { span, delimiter }
            }
            abi::TAG_CLOSE => Record::Close,
            other => return Err(format!("unknown record tag {}", other)),
        };
        Ok(Some(record))
    }

    fn bytes(&mut self, len: usize) -> Result<&'a [u8], String> {
        if self.rest.len() < len {
            return Err("the buffer ends inside a record".into());
        }
        let (bytes, rest) = self.rest.split_at(len);
        self.rest = rest;
        Ok(bytes)
    }

    fn u8(&mut self) -> Result<u8, String> {
        Ok(self.bytes(1)?[0])
    }

    fn u32(&mut self) -> Result<u32, String> {
        let mut value = [0; 4];
        value.copy_from_slice(self.bytes(4)?);
        Ok(u32::from_ne_bytes(value))
    }

    fn flag(&mut self, what: &str) -> Result<bool, String> {
        match self.u8()? {
            0 => Ok(false),
            1 => Ok(true),
            other => Err(format!("{} {} is neither 0 nor 1", what, other)),
        }
    }

    fn text(&mut self) -> Result<&'a str, String> {
        let len = self.u32()? as usize;
        std::str::from_utf8(self.bytes(len)?).map_err(|_| "a token's text is not UTF-8".to_string())
    }
}

/// Rebuilds the tokens of a buffer, each with the span its id names in
/// `spans` (the call site for an id out of range). Every text is checked
/// before the compiler's constructors see it, since those panic.
fn decode(buffer: &[u8], spans: &[Span]) -> Result<TokenStream, String> {
    let span_of = |id: u32| spans.get(id as usize).copied().unwrap_or_else(Span::call_site);
    let mut records = Records::new(buffer);
    let mut open: Vec<(Delimiter, Span, Vec<TokenTree>)> = Vec::new();
    let mut trees: Vec<TokenTree> = Vec::new();
    while let Some(record) = records.next_record()? {
        let tree = match record {
            Record::Ident { span, raw, text } => {
                check_ident(text, raw)?;
                let ident =
                    if raw { Ident::new_raw(text, span_of(span)) } else { Ident::new(text, span_of(span)) };
                TokenTree::Ident(ident)
            }
            Record::Punct { span, ch, spacing } => {
                if !is_punct_char(ch) {
                    return Err(format!("`{}` is no punctuation character", ch.escape_default()));
                }
                let mut punct = Punct::new(ch, spacing);
                punct.set_span(span_of(span));
                TokenTree::Punct(punct)
            }
            Record::Literal { span, text } => {
                let mut literal: Literal = text.parse().map_err(|_| format!("`{}` is no literal", text))?;
                literal.set_span(span_of(span));
                TokenTree::Literal(literal)
            }
            Record::Open { span, delimiter } => {
                open.push((delimiter, span_of(span), std::mem::take(&mut trees)));
                continue;
            }
            Record::Close => {
                let (delimiter, span, outer) = open.pop().ok_or("a group closes that was never opened")?;
                let inner = std::mem::replace(&mut trees, outer);
                let mut group = Group::new(delimiter, inner.into_iter().collect());
                group.set_span(span);
                TokenTree::Group(group)
            }
        };
        trees.push(tree);
    }
    if !open.is_empty() {
        return Err("a group is never closed".into());
    }
    Ok(trees.into_iter().collect())
}

/// The identifier rules that `Ident::new` and `Ident::new_raw` enforce, for
/// the ASCII characters: the core checks the others against the Unicode
/// tables before it writes a record. `$crate` comes from `macro_rules!`
/// expansions and goes back as it came.
fn check_ident(text: &str, raw: bool) -> Result<(), String> {
    let ascii_ok = |c: char, first: bool| {
        !c.is_ascii() || c == '_' || c.is_ascii_alphabetic() || (!first && c.is_ascii_digit())
    };
    let mut chars = text.chars();
    let well_formed = match chars.next() {
        Some(first) => ascii_ok(first, true) && chars.all(|c| ascii_ok(c, false)),
        None => false,
    };
    if !(well_formed || (text == "$crate" && !raw)) {
        return Err(format!("`{}` is no identifier", text.escape_default()));
    }
    if raw && matches!(text, "_" | "self" | "super" | "Self" | "crate") {
        return Err(format!("`{}` cannot be a raw identifier", text));
    }
    Ok(())
}

fn is_punct_char(ch: char) -> bool {
    "=<>!~+-*/%^&|@.,;:#$?'".contains(ch)
}

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn identifiers_are_checked_before_the_compiler_sees_them() {
        let cases = [
            ("a", false, true),
            ("_", false, true),
            ("größe", false, true),
            ("fn", true, true),
            ("$crate", false, true),
            ("", false, false),
            ("a b", false, false),
            ("1a", false, false),
            ("r#a", false, false),
            ("$crate", true, false),
            ("self", true, false),
            ("_", true, false),
        ];
        for (text, raw, valid) in cases {
            assert_eq!(check_ident(text, raw).is_ok(), valid, "{:?} raw: {}", text, raw);
        }
        assert!("=<>!~+-*/%^&|@.,;:#$?'".chars().all(is_punct_char));
        assert!(!"()[]{}a_\\\"`".chars().any(is_punct_char));
    }

    #[test]
    fn malformed_records_are_errors() {
        let ident = [abi::TAG_IDENT, 0, 0, 0, 0, 0, 1, 0, 0, 0, b'x'];
        let cases: [(&[u8], &str); 6] = [
            (&[9], "unknown record tag 9"),
            (&ident[..8], "ends inside a record"),
            (&[abi::TAG_IDENT, 0, 0, 0, 0, 2, 0, 0, 0, 0], "raw flag 2"),
            (&[abi::TAG_PUNCT, 0, 0, 0, 0, b'+', 5], "spacing 5"),
            (&[abi::TAG_OPEN, 0, 0, 0, 0, 4], "unknown delimiter 4"),
            (&[abi::TAG_LITERAL, 0, 0, 0, 0, 1, 0, 0, 0, 0xff], "not UTF-8"),
        ];
        for (buffer, message) in cases {
            let mut records = Records::new(buffer);
            let error = loop {
                match records.next_record() {
                    Ok(Some(_)) => continue,
                    Ok(None) => panic!("{:?} reads without an error", buffer),
                    Err(error) => break error,
                }
            };
            assert!(error.contains(message), "{:?}: {}", buffer, error);
        }
        let mut records = Records::new(&ident);
        assert_eq!(records.next_record(), Ok(Some(Record::Ident { span: 0, raw: false, text: "x" })));
        assert_eq!(records.next_record(), Ok(None));
    }
}
