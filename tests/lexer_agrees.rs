//! Our lexer against the compiler's own tokenizer (`str::parse::<TokenStream>`),
//! through the hidden macros of the `lexer-hook` feature. Every accepted text
//! must give the same trees: kinds, texts, raw flags, spacing, delimiters and
//! nesting. Every refused text must be refused by both.

mod support;

use std::path::PathBuf;

/// Pairs each text with the hook's report on it, made while this file compiles.
macro_rules! diffs {
    ($($text:literal,)*) => { &[$(($text, zorbel::__lex_diff!($text)),)*] };
}

macro_rules! refusals {
    ($($text:literal,)*) => { &[$(($text, zorbel::__lex_refusal!($text)),)*] };
}

const ACCEPTED: &[(&str, &str)] = diffs![
    // identifiers, raw and Unicode ones, keywords
    "",
    "abc _ _abc a1 A_B __x x_",
    "r#fn r#type r#abc r#_x r#async",
    "größe été 日本語 ñ Δx ǅ",
    "self Self super crate fn async await dyn try union macro_rules",
    // lifetimes and labels
    "'a 'static '_ 'abc: loop { break 'abc; }",
    "&'a T <'a, 'b: 'a> 'a' '\\''",
    "T: 'a + ?Sized",
    "'r#a &'r#a T 'a'b",
    // punctuation and its spacing
    "a+=b a + = b a+ =b",
    "::std::fmt x->y => == != <= >= && || << >>= ..= ... ..",
    "^ ~ @ $ # ? ; , . : ! % * / & | - + < > =",
    "#![inner] #[outer] a:: <b> - -1 &&&x !x",
    "a.b.0 x.0.1 x.0 .1 1.foo 1..2 1.0..2.0 1. ",
    "1.e5 1.0.0 0xe+1 ## #\"a\" r#a#",
    "+'a ?'x' -'b",
    // numbers
    "0 123 1_000 0x1F 0o17 0b1010 0xffu8 1i128 1usize 1_u32 0x_1 123abc",
    "1e10 1E-5 1.5e+3 2.5f32 1f64 0.1 1_000.000_1 1e5_f32 0x1e5 1.0E2_",
    // characters and bytes
    "'a' '\\n' '\\'' '\\\\' '\\x7f' '\\u{1F600}' '日' '\"' '\\0' '\\t' '\\r'",
    "b'a' b'\\n' b'\\x80' b'\\'' b'\"'",
    // strings
    "\"\" \"abc\" \"a\\\"b\" \"multi\nline\" \"\\u{10FFFF}\" \"tab\\t\" \"a'b\"",
    "\"continued \\\n    line\" \"a\"suffix \"\\x7f\\0\"",
    "r\"a\\b\" r#\"a\"b\"# r##\"#\"##\" r###\"x\"## y\"###",
    "b\"abc\\x80\" br\"x\\\" br#\"y\"# b\"\"",
    "c\"abc\" c\"\\u{48}\\x7f\" cr\"x\" cr#\"y\"# c\"é\"",
    // comments and doc comments
    "/// outer doc\nx",
    "//! inner doc\nx",
    "/** block doc */ /*! inner block doc */",
    "/// with \"quotes\", a \\ backslash, a\ttab and é",
    "//// four slashes is a plain comment\n/*** three stars too */ /**/ x",
    "// plain\nx /* block /* nested */ */ y",
    "#!/bin/sh\nx",
    "/**\n * multi-line\n */ x",
    // groups
    "() [] {} (a [b {c}] d) ((((x))))",
    "f(a, b)[0]{ c }",
    "#[derive(Clone)] struct S<T> where T: Copy { x: [T; 3] }",
    // whitespace
    " \t\n\r\n a \u{200E} b \u{2028} c",
    "\"a\r\nb\" r#\"a\r\nb\"# /// doc\r\nx",
];

/// Refused by both; the compiler refuses with an error, so each text is
/// checked in a crate of its own as well.
const REFUSED: &[(&str, &str)] = refusals![
    "\"open",
    "'",
    "'ab'",
    "''",
    "r#\"open\"",
    "r##\"x\"#",
    "b'ab'",
    "b'é'",
    "b\"é\"",
    "/* open",
    "/* /* */",
    "(",
    ")",
    "(]",
    "{ [ }",
    "a \\ b",
    "€",
    "\u{1F600}",
    "\"\\q\"",
    "'\\u{110000}'",
    "'\\u{D800}'",
    "b\"\\u{41}\"",
    "\"\\x80\"",
    "c\"\\0\"",
    "\"a\rb\"",
    "r#self",
    "r#_",
    "1e",
    "0b2",
    "0x",
    "foo\"bar\"",
    "x\u{0}",
    "x\u{FEFF}y",
];

#[test]
fn accepted_text_lexes_as_the_compiler_lexes_it() {
    let failures: Vec<String> = ACCEPTED
        .iter()
        .filter(|(_, difference)| !difference.is_empty())
        .map(|(text, difference)| format!("{:?}\n    {}", text, difference))
        .collect();
    assert!(
        failures.is_empty(),
        "{} of {} texts lex otherwise than the compiler lexes them:\n{}",
        failures.len(),
        ACCEPTED.len(),
        failures.join("\n")
    );
}

#[test]
fn refused_text_is_refused_by_both() {
    let mut failures: Vec<String> = REFUSED
        .iter()
        .filter(|(_, refusal)| refusal.is_empty())
        .map(|(text, _)| format!("{:?}\n    our lexer accepts it", text))
        .collect();

    // The compiler's refusals: each text goes through the hook in a crate
    // of its own, since the compiler reports most of them as errors of the
    // hook's call. A crate that compiles had both refuse the text by value;
    // a failed assertion alone means that the compiler accepts it.
    let dir = PathBuf::from(env!("CARGO_TARGET_TMPDIR")).join("refused-texts");
    std::fs::create_dir_all(&dir).expect("scratch dir");
    let bins: Vec<(String, PathBuf)> = REFUSED
        .iter()
        .enumerate()
        .map(|(index, (text, _))| {
            let path = dir.join(format!("refused_{}.rs", index));
            let source = format!(
                "const _: () = assert!(zorbel::__lex_diff!({:?}).is_empty());\nfn main() {{}}\n",
                text
            );
            if std::fs::read_to_string(&path).ok().as_deref() != Some(source.as_str()) {
                std::fs::write(&path, source).expect("scratch source");
            }
            (format!("refused_{}", index), path)
        })
        .collect();
    let outcomes = support::check_bins("zorbel-refused", &bins);
    for ((text, _), (name, _)) in REFUSED.iter().zip(&bins) {
        let outcome = &outcomes[name];
        let tokenizer_errors = outcome.diagnostics.iter().filter(|d| !d.contains("assertion failed")).count();
        if outcome.diagnostics.iter().any(|d| d.contains("our lexer faults")) {
            failures.push(format!(
                "{:?}\n    our lexer faults on it:\n{}",
                text,
                outcome.diagnostics.concat()
            ));
        } else if !outcome.compiled && tokenizer_errors == 0 {
            failures.push(format!("{:?}\n    the compiler accepts it", text));
        }
    }
    assert!(
        failures.is_empty(),
        "{} texts are not refused by both:\n{}",
        failures.len(),
        failures.join("\n")
    );
}
