//! Test-only (feature `lexer-hook`): runs the core's lexer over the text of a
//! string literal and compares its tokens with the compiler's own tokenizer,
//! record by record in the buffer form. Never part of the shipped derive.

use proc_macro::{Delimiter, Literal, Spacing, TokenStream, TokenTree};

use crate::{abi, encode, Record, Records};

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
