// The lexer against the compiler's tokenizer: accepted texts as canonical
// token text (which shows spacing: no blank after a joint character), and
// refused texts with rustc's message and the offset of the fault.
#include <string>

#include <gtest/gtest.h>

#include "syntax/lexer.h"

namespace zorbel::syntax {
namespace {

// Folds both outcomes into one string. When a text that should be accepted is refused, the
// comparison then fails showing the lexer's message instead of dereferencing missing tokens.
std::string lexed(std::string_view text, LexMode mode = LexMode::Source) {
  LexResult result = lex(text, Span::call_site(), mode);
  if (const LexError* e = result.error()) return "error: " + e->message;
  return to_string(*result.tokens());
}

// One row: the input and its canonical token text, in which a blank separates tokens unless the
// first is joint.
struct Case {
  const char* text;
  const char* tokens;
};

// Many rows pair near misses. `+=` stays together, but a blank or a comment between the two
// characters makes them `+ =`. In `1.0.0` the first dot joins the float and the second does not,
// giving `1.0 . 0`. `0xe+1` is three tokens, because `e` is a hex digit there and starts no
// exponent. `r###"a"####` closes after three hashes and leaves the fourth as a token of its own.
TEST(Lexer, AcceptsAsTheCompilerSplits) {
  const Case cases[] = {
      {"a + b", "a + b"},
      {"r#type r#_x _ __ Δx a\u00b7b", "r#type r#_x _ __ Δx a\u00b7b"},
      // Spacing: joint only before another punctuation character.
      {"-> a::b ..= <<= +=", "-> a :: b ..= <<= +="},
      {"+ = +/**/= +//c\n=", "+ = + = + ="},
      {"&'a &'r#a & 'static", "& 'a & 'r#a & 'static"},
      {"&(a) !{b}", "& ( a ) ! { b }"},
      {"'a: 'b+'c", "'a : 'b + 'c"},
      {"$a $$ a$b", "$ a $$ a $ b"},
      {"## #\"a\"", "## # \"a\""},  // guarded strings are 2024 only
      {"r#a#", "r#a #"},
      // Numbers: `.` joins a float only when no `.` or identifier follows.
      {"1..2 1.foo 1. 1.e5 1.0.0 2.5f32", "1 .. 2 1 . foo 1. 1 . e5 1.0 . 0 2.5f32"},
      {"1e5 1E+5 1.0e-5f64 0x1f 0b1_0 0o7u8 1_000i128 1u7 0xe+1", "1e5 1E+5 1.0e-5f64 0x1f 0b1_0 0o7u8 1_000i128 1u7 0xe + 1"},
      {"x.0.1 x.0e1", "x . 0.1 x . 0e1"},
      // Quoted literals keep their text; any suffix sticks.
      {"'a' '\\'' '\\u{1F600}' '😀' 'a'b \"s\"x b'\\xff' b\"\\x80\"", "'a' '\\'' '\\u{1F600}' '😀' 'a'b \"s\"x b'\\xff' b\"\\x80\""},
      {"r\"a\" r##\"a\"#\"##x br#\"b\"# cr\"c\" c\"\\x80\\u{e9}é\"", "r\"a\" r##\"a\"#\"##x br#\"b\"# cr\"c\" c\"\\x80\\u{e9}é\""},
      {"r###\"a\"####", "r###\"a\"### #"},
      {"\"a\\\n   b\" \"\\\n\u3000x\"", "\"a\\\n   b\" \"\\\n\u3000x\""},  // the second only warns
      {"\"a\r\nb\" a\r\nb", "\"a\nb\" a b"},  // CRLF reads as LF
      // CRLF reads as LF once, so CR CR LF leaves CR LF in a continuation's
      // blanks; the text drops it, or it would read back otherwise.
      {"\"a\\\r\n\r\r\nb\" \"\\\n\r\r\r\n\"", "\"a\\\n\nb\" \"\\\n\n\""},
      {"'ab 'x\n", "'ab 'x"},
      // Comments, nested; doc comments as attributes, every punctuation alone.
      {"a/*b/*c*/d*/e // x\nf", "a e f"},
      {"//// a\n/**/ /***/ /*** x */ b", "b"},
      {"/// x", "# [ doc = \" x\" ]"},
      {"//! x", "# ! [ doc = \" x\" ]"},
      {"/** x */ /*! y */", "# [ doc = \" x \" ] # ! [ doc = \" y \" ]"},
      {"/** /* a */ */", "# [ doc = \" /* a */ \" ]"},
      {"+///x\n+", "+ # [ doc = \"x\" ] +"},
      {"///", "# [ doc = \"\" ]"},
      // Doc text is escaped with `char::escape_debug`: quotes, backslash,
      // controls, grapheme extenders, unprintables; printable text stays.
      {"/// \"'\\\t\x01\x7f", "# [ doc = \" \\\"\\'\\\\\\t\\u{1}\\u{7f}\" ]"},
      {"/// é\u0301\u200b\u00a0\u0085😀", "# [ doc = \" é\\u{301}\\u{200b}\\u{a0}\\u{85}😀\" ]"},
      // A first line `#!...` is dropped unless `[` follows; so is a BOM.
      {"#!/bin/sh\nx", "x"},
      {"#! //c\n[x]", "#! [ x ]"},
      {"#! ///d\n[x]", "[ x ]"},
      {" #!x", "#! x"},
      {"\xEF\xBB\xBF#!x\ny", "y"},
      {"a\u2028b\u200ec\u0085d\x0b" "\x0c" "e", "a b c d e"},
      {"", ""},
  };
  // Uses EXPECT and prints the input, so one wrong row does not hide the others.
  for (const Case& c : cases) EXPECT_EQ(lexed(c.text), c.tokens) << "input: " << c.text;
}

TEST(Lexer, TemplateModeDropsNothingAtTheStart) {
  // The same text in both modes: a template keeps `#!` and `x` as tokens, while source text loses
  // the whole first line and comes out empty.
  EXPECT_EQ(lexed("#!x", LexMode::Template), "#! x");
  EXPECT_EQ(lexed("#!x", LexMode::Source), "");
  EXPECT_EQ(lexed("$name", LexMode::Template), "$ name");
}

TEST(Lexer, KindsAndSpansOfEveryToken) {
  // Gives the whole text one span, which must then appear on each token, including the group and
  // the tokens inside it.
  LexResult result = lex("r#a 'b ( += ) 1", Span{7});
  ASSERT_TRUE(result.ok());
  const TokenStream& s = *result.tokens();
  // Counts top-level tokens: `a`, the quote, `b`, the group and `1`. The lifetime makes two, and
  // the group counts once whatever it holds.
  ASSERT_EQ(s.size(), 5u);
  // The stored name is `a` without the `r#`; rawness is a separate flag, so code comparing names
  // has to look at both.
  EXPECT_EQ(s[0], TokenTree(Ident{"a", true, Span{7}}));
  // A lifetime is a joint quote followed by an identifier, with no token kind of its own.
  EXPECT_EQ(s[1], TokenTree(Punct{'\'', Spacing::Joint, Span{7}}));
  EXPECT_EQ(s[2], TokenTree(Ident{"b", false, Span{7}}));
  // `+` is joint because `=` follows directly; `=` has no punctuation after it and stands alone.
  TokenStream inner = {Punct{'+', Spacing::Joint, Span{7}}, Punct{'=', Spacing::Alone, Span{7}}};
  EXPECT_EQ(s[3], TokenTree(Group{Delimiter::Parenthesis, inner, Span{7}}));
  EXPECT_EQ(s[4], TokenTree(Literal{"1", Span{7}}));
}

// The text is a string_view because some rows contain a NUL character, at which a plain C string
// would end; those rows give their length explicitly. The offset counts bytes, so a three-byte BOM
// before a stray backslash puts the fault at 3.
struct Refusal {
  std::string_view text;
  const char* message;
  std::size_t offset;
};

// The offset depends on the fault. Unterminated or overlong tokens are reported at their start, a
// wrong character at its own place: `"\q"` gives 2, the `q` behind the quote and the backslash,
// while the too short `"\x8"` gives 1, where its escape begins.
TEST(Lexer, RefusesWhatTheCompilerRefuses) {
  // 256 hashes is one more than a raw string may have. Both strings are named variables because
  // the row built from them holds just a view and must not outlive its text.
  const std::string hashes(256, '#');
  const std::string too_many = "r" + hashes + "\"a\"" + hashes;
  const Refusal cases[] = {
      {"r#self", "`self` cannot be a raw identifier", 0},
      {"x r#crate", "`crate` cannot be a raw identifier", 2},
      {"r#Self", "`Self` cannot be a raw identifier", 0},
      {"r#super", "`super` cannot be a raw identifier", 0},
      {"r#_", "`_` cannot be a raw identifier", 0},
      {"'r#_", "`_` cannot be a raw lifetime", 0},
      {"'r#a'", "character literal may only contain one codepoint", 0},
      {"'1a", "lifetimes cannot start with a number", 0},
      {"foo\"x\"", "prefix `foo` is unknown", 0},
      {"a foo#", "prefix `foo` is unknown", 2},
      {"k#x", "prefix `k` is unknown", 0},
      {"f'x", "prefix `f` is unknown", 0},
      {"rb\"x\"", "prefix `rb` is unknown", 0},
      {"'a#", "prefix `'a` is unknown", 0},
      {"r#", "found invalid character; only `#` is allowed in raw string delimitation: \\u{0}", 0},
      {"r##x", "found invalid character; only `#` is allowed in raw string delimitation: x", 0},
      {too_many, "too many `#` symbols: raw strings may be delimited by up to 255 `#` symbols, but found 256", 0},
      {"\"abc", "unterminated double quote string", 0},
      {"b\"a", "unterminated double quote byte string", 0},
      {"c\"a", "unterminated C string", 0},
      {"r#\"a\"", "unterminated raw string", 0},
      {"'", "unterminated character literal", 0},
      {"'\\n", "unterminated character literal", 0},
      {"b'", "unterminated byte constant", 0},
      {"''", "empty character literal", 1},
      {"'ab'", "character literal may only contain one codepoint", 1},
      {"'''", "character constant must be escaped: `'`", 1},
      {"'\t'", "character constant must be escaped: `\\t`", 1},
      {"b'\n'", "byte constant must be escaped: `\\n`", 2},
      {"\"\\q\"", "unknown character escape: `q`", 2},
      {"b\"\\q\"", "unknown byte escape: `q`", 3},
      {"\"\\x8\"", "numeric character escape is too short", 1},
      {"\"\\xg0\"", "invalid character in numeric character escape: `g`", 3},
      {"\"\\x80\"", "out of range hex escape", 1},
      {"'\\u41'", "incorrect unicode escape sequence", 1},
      {"\"\\u{}\"", "empty unicode escape", 1},
      {"\"\\u{_1}\"", "invalid start of unicode escape: `_`", 4},
      {"\"\\u{4g}\"", "invalid character in unicode escape: `g`", 5},
      {"\"\\u{41\"", "unterminated unicode escape", 1},
      {"\"\\u{0000041}\"", "overlong unicode escape", 1},
      {"\"\\u{d800}\"", "invalid unicode character escape", 1},
      {"\"\\u{110000}\"", "invalid unicode character escape", 1},
      {"b\"\\u{41}\"", "unicode escape in byte string", 2},
      {"b'é'", "non-ASCII character in byte literal", 2},
      {"b\"aé\"", "non-ASCII character in byte string literal", 3},
      {"br\"é\"", "non-ASCII character in raw byte string literal", 3},
      {"c\"a\\0\"", "null characters in C string literals are not supported", 3},
      {"c\"\\x00\"", "null characters in C string literals are not supported", 2},
      {std::string_view("cr\"\0\"", 5), "null characters in C string literals are not supported", 3},
      {"\"a\rb\"", "bare CR not allowed in string, use `\\r` instead", 2},
      {"r\"\r\"", "bare CR not allowed in raw string", 2},
      {"\"a\"_", "underscore literal suffix is not allowed", 3},
      {"0b102", "invalid digit for a base 2 literal", 4},
      {"0o8", "invalid digit for a base 8 literal", 2},
      {"0x", "no valid digits found for number", 0},
      {"0b_", "no valid digits found for number", 0},
      {"1e", "expected at least one digit in exponent", 0},
      {"1.0e+", "expected at least one digit in exponent", 0},
      {"0x1.5", "hexadecimal float literal is not supported", 0},
      {"0b1e5", "binary float literal is not supported", 0},
      {"a /* /* */", "unterminated block comment", 2},
      {"/** a", "unterminated block doc-comment", 0},
      {"///a\rb", "bare CR not allowed in doc-comment", 4},
      {"/**a\r*/", "bare CR not allowed in block doc-comment", 4},
      {"( [ a ]", "this file contains an unclosed delimiter", 0},
      {"a )", "unexpected closing delimiter: `)`", 2},
      {"( ]", "mismatched closing delimiter: `]`", 2},
      {"\\", "unknown start of token: \\", 0},
      {"a`", "unknown start of token: `", 1},
      {"a\u00a0b", "unknown start of token: \\u{a0}", 1},
      {"a \u0301", "unknown start of token: \\u{301}", 2},
      {std::string_view("a\0", 2), "unknown start of token: \\u{0}", 1},
      {"😀", "identifiers cannot contain emoji: `😀`", 0},
      {"ab😀c", "identifiers cannot contain emoji: `ab😀c`", 0},
      {"a\xff", "stream did not contain valid UTF-8", 1},
      // Offsets count in the text as given: a BOM and CRs dropped before.
      {"a\r\n\r\nb\\", "unknown start of token: \\", 6},
      {"\xEF\xBB\xBF\\", "unknown start of token: \\", 3},
  };
  // No mode is passed, so the default one applies. For `a\r\n\r\nb\` the expected offset is 6, the
  // place in the given text; with both CRs taken out first it would be 4.
  for (const Refusal& c : cases) {
    LexResult result = lex(c.text);
    // Points into `result`, which therefore has to stay alive until the checks are done. Null
    // means that the text was accepted.
    const LexError* e = result.error();
    if (e == nullptr) {
      ADD_FAILURE() << "accepted: " << c.text << " as " << to_string(*result.tokens());
      // Moves on to the next row, since there is no error to compare and dereferencing the null
      // pointer would crash the test.
      continue;
    }
    EXPECT_EQ(e->message, c.message) << "input: " << c.text;
    EXPECT_EQ(e->offset, c.offset) << "input: " << c.text;
  }
}

TEST(Lexer, RawStringsTakeUpTo255Hashes) {
  std::string hashes(255, '#');
  // The content is `a"#`: its inner quote is followed by a single hash, which must not end a
  // string opened with 255. An exact match of the output shows that the text stayed one literal.
  std::string text = "r" + hashes + "\"a\"#\"" + hashes;
  EXPECT_EQ(lexed(text), text);
}

// Nesting comes from the input, so its depth has to be bounded: code that recurses into groups
// would otherwise use up the stack on a text like this one.
TEST(Lexer, DeepNestingIsRefusedNotOverflowed) {
  std::string deep = std::string(100000, '(') + std::string(100000, ')');
  LexResult result = lex(deep);
  const LexError* e = result.error();
  // An ASSERT, because the next two lines dereference the pointer.
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->message, "delimiters are nested too deeply: the limit is 512");
  // Offsets start at zero, so with a limit of 512 the openers at 0 to 511 are taken and the one at
  // 512 is the first refused.
  EXPECT_EQ(e->offset, kMaxGroupDepth);

  // The same depth without closers must be refused as well, so the lexer may not rely on finding
  // the matching end.
  EXPECT_FALSE(lex(std::string(100000, '[')).ok());

  // Exactly the limit is still accepted, which pins the boundary from the other side.
  std::string deepest = std::string(kMaxGroupDepth, '{') + std::string(kMaxGroupDepth, '}');
  EXPECT_TRUE(lex(deepest).ok());
}

TEST(Lexer, IdentAndPunctChecks) {
  // Checks the bare name: keywords such as `self` and the lone underscore pass, but a prefix such
  // as `r#`, a blank or invalid UTF-8 does not.
  for (const char* yes : {"a", "_", "_a", "self", "Δx", "a1"}) EXPECT_TRUE(is_ident_text(yes)) << yes;
  for (const char* no : {"", "1a", "r#a", "'a", "a b", "a-b", "😀", "\xff"})
    EXPECT_FALSE(is_ident_text(no)) << no;
  // Looping over a string literal also visits its terminating zero, which the first condition lets
  // through. The loop below guards against it in the same way.
  for (char32_t yes : U"=<>!~+-*/%^&|@.,;:#$?'") EXPECT_TRUE(yes == 0 || is_punct_char(yes));
  for (char32_t no : U"()[]{}\"`\\_a") EXPECT_FALSE(no != 0 && is_punct_char(no));
  EXPECT_TRUE(is_xid_start(U'Δ'));
  // Digits and combining marks such as U+0301 may continue an identifier; the digit is shown here
  // not to start one.
  EXPECT_FALSE(is_xid_start(U'1'));
  EXPECT_TRUE(is_xid_continue(U'1'));
  EXPECT_TRUE(is_xid_continue(0x301));
}

}  // namespace
}  // namespace zorbel::syntax
