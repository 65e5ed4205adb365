//! Test-only (feature `lexer-hook`): runs the core's lexer over the text of a
//! string literal and compares its tokens with the compiler's own tokenizer,
//! record by record in the buffer form. Never part of the shipped derive.

use proc_macro::{Delimiter, Literal, Spacing, TokenStream, TokenTree};

use crate::{abi, encode};

/// The first difference between the two tokenizers, or an empty string.
///
/// Text that both refuse gives an empty string too, or makes the compile
/// fail with the compiler's own error where its tokenizer reports the
/// refusal as an error rather than as a value.
pub fn diff(input: TokenStream) -> TokenStream {
    let report = match literal_text(input) {
        Ok(text) => compare(&text),
        Err(problem) => problem,
    };
    TokenTree::Literal(Literal::string(&report)).into()
}

/// Our lexer's refusal message, or an empty string when it accepts the text.
pub fn refusal(input: TokenStream) -> TokenStream {
    let report = match literal_text(input) {
        Ok(text) => {
            let ours = abi::Output::lex(&text);
            match ours.status() {
                abi::STATUS_TOKENS => String::new(),
                abi::STATUS_REFUSED => String::from_utf8_lossy(ours.data()).into_owned(),
                _ => panic!("our lexer faults: {}", String::from_utf8_lossy(ours.data())),
            }
        }
        Err(problem) => problem,
    };
    TokenTree::Literal(Literal::string(&report)).into()
}

fn compare(text: &str) -> String {
    let ours = abi::Output::lex(text);
    match ours.status() {
        abi::STATUS_TOKENS => {}
        abi::STATUS_REFUSED => {
            // The compiler reports most refusals as errors of this call, which
            // fail the compile; a few, such as an unbalanced delimiter, as a
            // value. Either way both refuse, and that is agreement.
            return match text.parse::<TokenStream>() {
                Ok(_) => format!(
                    "our lexer refuses what the compiler accepts: {}",
                    String::from_utf8_lossy(ours.data())
                ),
                Err(_) => String::new(),
            };
        }
        _ => panic!("our lexer faults: {}", String::from_utf8_lossy(ours.data())),
    }
    let theirs = match text.parse::<TokenStream>() {
        Ok(tokens) => tokens,
        Err(err) => return format!("the compiler refuses what our lexer accepts: {}", err),
    };
    let theirs = encode(theirs, &mut Vec::new());
    first_difference(&theirs, ours.data())
}

fn first_difference(theirs: &[u8], ours: &[u8]) -> String {
    let mut theirs = Records::new(theirs);
    let mut ours = Records::new(ours);
    for index in 1.. {
        let expected = theirs.next_record().expect("a buffer we wrote ourselves").map(|r| describe(&r));
        let actual = match ours.next_record() {
            Ok(record) => record.map(|r| describe(&r)),
            Err(problem) => return format!("our lexer wrote a malformed buffer: {}", problem),
        };
        if expected != actual {
            let show = |side: Option<String>| side.unwrap_or_else(|| "nothing more".into());
            return format!(
                "token {}: the compiler has {}, our lexer has {}",
                index,
                show(expected),
                show(actual)
            );
        }
        if expected.is_none() {
            break;
        }
    }
    String::new()
}

/// A record as the comparison sees it: everything but the span.
fn describe(record: &Record) -> String {
    match *record {
        Record::Ident { raw, text, .. } => format!("identifier `{}{}`", if raw { "r#" } else { "" }, text),
        Record::Punct { ch, spacing, .. } => {
            format!("`{}` {}", ch, if spacing == Spacing::Joint { "joint" } else { "alone" })
        }
        Record::Literal { text, .. } => format!("literal `{}`", text),
        Record::Open { delimiter, .. } => match delimiter {
            Delimiter::Parenthesis => "`(`".into(),
            Delimiter::Brace => "`{`".into(),
            Delimiter::Bracket => "`[`".into(),
            Delimiter::None => "an invisible group".into(),
        },
        Record::Close => "the end of a group".into(),
    }
}

/// The value of the one string literal in `input` (an invisible group around
/// it, as `macro_rules!` may add, is looked through).
fn literal_text(input: TokenStream) -> Result<String, String> {
    let mut trees: Vec<TokenTree> = input.into_iter().collect();
    loop {
        match trees.as_slice() {
            [TokenTree::Group(group)] if group.delimiter() == Delimiter::None => {
                trees = group.stream().into_iter().collect();
            }
            [TokenTree::Literal(literal)] => {
                let text = literal.to_string();
                return unquote(&text)
                    .ok_or_else(|| format!("the hook takes a string literal, not `{}`", text));
            }
            _ => return Err("the hook takes one string literal".into()),
        }
    }
}

/// The value of a plain or raw string literal's text.
fn unquote(literal: &str) -> Option<String> {
    if let Some(raw) = literal.strip_prefix('r') {
        let hashes = &raw[..raw.len() - raw.trim_start_matches('#').len()];
        let body = raw[hashes.len()..].strip_prefix('"')?;
        return body.strip_suffix(&*format!("\"{}", hashes)).map(String::from);
    }
    let body = literal.strip_prefix('"')?.strip_suffix('"')?;
    let mut value = String::new();
    let mut chars = body.chars();
    while let Some(c) = chars.next() {
        if c != '\\' {
            value.push(c);
            continue;
        }
        let escaped = match chars.next()? {
            'n' => '\n',
            'r' => '\r',
            't' => '\t',
            '0' => '\0',
            c @ ('\\' | '\'' | '"') => c,
            'x' => {
                let digits: String = chars.by_ref().take(2).collect();
                char::from(u8::from_str_radix(&digits, 16).ok()?)
            }
            'u' => {
                let rest = chars.as_str().strip_prefix('{')?;
                let close = rest.find('}')?;
                let code = u32::from_str_radix(&rest[..close].replace('_', ""), 16).ok()?;
                chars = rest[close + 1..].chars();
                char::from_u32(code)?
            }
            '\n' => {
                chars = chars.as_str().trim_start_matches(&[' ', '\t', '\n', '\r'][..]).chars();
                continue;
            }
            _ => return None,
        };
        value.push(escaped);
    }
    Some(value)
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

/// Reads the records of a buffer in order, checking each; a malformed one
/// ends the reading with an error. The derive's own decoding trusts the core
/// instead: this reader is for comparing buffers, where our lexer's output is
/// what is under test.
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

#[cfg(test)]
mod tests {
    use super::*;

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
