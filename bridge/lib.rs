// `#[derive(Zorbel)]`: implements the standard traits (`Clone`, `Copy`,
// `Debug`, `Default`, `Eq`, `Hash`, `PartialEq`, `PartialOrd`, `Ord`) that a
// type's `#[zorbel(...)]` attribute names, with options per type, variant
// and field.
//
// This file is only the compiler interface. The derive itself is C++: the
// input tokens are flattened into the token buffer of `bridge/zorbel_abi.h`,
// handed to the core, and the buffer it returns is rebuilt into tokens, each
// with the compiler span it names. A fault that the core reports becomes a
// panic carrying its message, which the compiler shows as a failed derive.
//
// The crate's documentation is the README, whose examples run as doctests.

#![doc = include_str!("../README.md")]

extern crate proc_macro;

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

#[cfg(feature = "lexer-hook")]
mod lexer_hook;

/// Implements the traits that the type's `#[zorbel(...)]` attributes name:
/// see [the crate documentation](crate) for the attribute language.
#[proc_macro_derive(Zorbel, attributes(zorbel))]
pub fn derive_zorbel(input: TokenStream) -> TokenStream {
    let mut spans = vec![Span::call_site()];
    let buffer = encode(input, &mut spans);
    let output = abi::Output::derive(&buffer);
    match output.status() {
        abi::STATUS_TOKENS => decode(output.data(), &spans),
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

/// Rebuilds the tokens of a buffer in one pass, each with the span its id
/// names in `spans` (the call site for an id out of range).
///
/// The core checked every token before writing it, so nothing is checked
/// again here: the compiler's constructors still refuse a bad token, with a
/// panic that fails the derive. This runs at opt-level 0 wherever cargo's
/// default profile builds the derive, so the loop stays plain: indexing,
/// no per-record `Result`, one flat vector of trees for every open group.
fn decode(buffer: &[u8], spans: &[Span]) -> TokenStream {
    let call_site = spans[0];
    // The trees read so far; a group's own trees are the tail that starts at
    // the index its entry on `open` holds.
    let mut trees: Vec<TokenTree> = Vec::with_capacity(buffer.len() / 8);
    let mut open: Vec<(Delimiter, Span, usize)> = Vec::new();
    let mut at = 0;
    while at < buffer.len() {
        let tag = buffer[at];
        if tag == abi::TAG_CLOSE {
            at += 1;
            let (delimiter, span, start) = match open.pop() {
                Some(group) => group,
                None => panic!("zorbel: the C++ core closed a group that it never opened"),
            };
            let mut group = Group::new(delimiter, trees.drain(start..).collect());
            group.set_span(span);
            trees.push(TokenTree::Group(group));
            continue;
        }
        let id =
            u32::from_ne_bytes([buffer[at + 1], buffer[at + 2], buffer[at + 3], buffer[at + 4]]) as usize;
        let span = if id < spans.len() { spans[id] } else { call_site };
        at += 5;
        if tag == abi::TAG_IDENT {
            let raw = buffer[at] != 0;
            let (text, next) = text_at(buffer, at + 1);
            at = next;
            let ident = if raw { Ident::new_raw(text, span) } else { Ident::new(text, span) };
            trees.push(TokenTree::Ident(ident));
        } else if tag == abi::TAG_PUNCT {
            let spacing = if buffer[at + 1] == 0 { Spacing::Alone } else { Spacing::Joint };
            let mut punct = Punct::new(buffer[at] as char, spacing);
            at += 2;
            punct.set_span(span);
            trees.push(TokenTree::Punct(punct));
        } else if tag == abi::TAG_LITERAL {
            let (text, next) = text_at(buffer, at);
            at = next;
            let mut literal: Literal = match text.parse() {
                Ok(literal) => literal,
                Err(_) => panic!("zorbel: the C++ core wrote `{}`, which is no literal", text),
            };
            literal.set_span(span);
            trees.push(TokenTree::Literal(literal));
        } else if tag == abi::TAG_OPEN {
            let delimiter = match buffer[at] {
                0 => Delimiter::Parenthesis,
                1 => Delimiter::Brace,
                2 => Delimiter::Bracket,
                3 => Delimiter::None,
                other => panic!("zorbel: the C++ core wrote the unknown delimiter {}", other),
            };
            at += 1;
            open.push((delimiter, span, trees.len()));
        } else {
            panic!("zorbel: the C++ core wrote the unknown record tag {}", tag);
        }
    }
    if !open.is_empty() {
        panic!("zorbel: the C++ core left a group open");
    }
    trees.into_iter().collect()
}

/// The text of the length-prefixed field at `at`, and the index past it.
fn text_at(buffer: &[u8], at: usize) -> (&str, usize) {
    let len = u32::from_ne_bytes([buffer[at], buffer[at + 1], buffer[at + 2], buffer[at + 3]]) as usize;
    let end = at + 4 + len;
    // UTF-8 is the one property checked here, since `str` needs it and the
    // check (the standard library's, optimised) is cheap beside the
    // compiler's constructors.
    match std::str::from_utf8(&buffer[at + 4..end]) {
        Ok(text) => (text, end),
        Err(_) => panic!("zorbel: the C++ core wrote a token text that is not UTF-8"),
    }
}
