// Literal helpers: kinds by shape (content the compiler refuses keeps its
// kind), string values with escapes resolved, and string literals escaped as
// the compiler's `Literal::string` writes them.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "syntax/literal.h"

namespace zorbel::syntax {
namespace {

// Builds the literal straight from the text without lexing it, so malformed texts such as an
// unclosed quote can reach the helpers.
Literal lit(std::string_view text) { return Literal{std::string(text), Span::call_site()}; }

TEST(Literal, Kinds) {
  // The kind follows from the outer shape, which has to cover the whole text: a trailing blank or
  // a second literal makes it Invalid. `1f32` is a float by its suffix, but in `0x1f32` the same
  // characters are hex digits, so it is an integer. A leading minus is accepted before numbers and
  // refused before a string.
  const std::pair<const char*, LiteralKind> cases[] = {
      {"\"a\"", LiteralKind::Str},         {"\"a\"x", LiteralKind::Str},
      {"r#\"a\"#", LiteralKind::RawStr},   {"r\"a\"", LiteralKind::RawStr},
      {"b\"a\"", LiteralKind::ByteStr},    {"br#\"a\"#", LiteralKind::RawByteStr},
      {"c\"a\"", LiteralKind::CStr},       {"cr\"a\"", LiteralKind::RawCStr},
      {"b'a'", LiteralKind::Byte},         {"'a'", LiteralKind::Char},
      {"'\\u{e9}'", LiteralKind::Char},    {"1", LiteralKind::Int},
      {"0x1f", LiteralKind::Int},          {"1u8", LiteralKind::Int},
      {"-1", LiteralKind::Int},            {"0x1f32", LiteralKind::Int},
      {"1.0", LiteralKind::Float},         {"1.", LiteralKind::Float},
      {"1e5", LiteralKind::Float},         {"1f32", LiteralKind::Float},
      {"-1.5", LiteralKind::Float},        {"", LiteralKind::Invalid},
      {"a", LiteralKind::Invalid},         {"\"a", LiteralKind::Invalid},
      {"1.0.0", LiteralKind::Invalid},     {"1 ", LiteralKind::Invalid},
      {"-\"a\"", LiteralKind::Invalid},    {"\"a\" \"b\"", LiteralKind::Invalid},
      {"'a", LiteralKind::Invalid},        {"r#\"a\"", LiteralKind::Invalid},
      {"'\\'", LiteralKind::Invalid},      {"b\"a", LiteralKind::Invalid},
      // content that the compiler refuses with an error of its own
      {"\"\\q\"", LiteralKind::Str},       {"\"\\u{110000}\"", LiteralKind::Str},
      {"\"a\"_", LiteralKind::Str},        {"'ab'", LiteralKind::Char},
      {"''", LiteralKind::Char},           {"b'\\q'", LiteralKind::Byte},
      {"b\"\\u{e9}\"", LiteralKind::ByteStr}, {"c\"\\0\"", LiteralKind::CStr},
      {"0b2", LiteralKind::Int},           {"0b102", LiteralKind::Int},
      {"0x", LiteralKind::Int},            {"1.0e", LiteralKind::Float},
      {"0x1.0", LiteralKind::Float},       {"\"a\\\n\r\nb\"", LiteralKind::Str},
  };
  for (const auto& [text, kind] : cases) EXPECT_EQ(literal_kind(lit(text)), kind) << text;
  // Raw strings count as string literals, byte strings do not.
  EXPECT_TRUE(is_string_literal(lit("r\"a\"")));
  EXPECT_FALSE(is_string_literal(lit("b\"a\"")));
  EXPECT_EQ(literal_suffix(lit("1u8")), "u8");
  // The suffix starts after the closing hashes, not right after the closing quote.
  EXPECT_EQ(literal_suffix(lit("r#\"a\"#sfx")), "sfx");
  EXPECT_EQ(literal_suffix(lit("1.5")), "");
}

TEST(Literal, StringValues) {
  // The first row gives its length because the value ends in a NUL, which a C string would lose. A
  // missing value differs from an empty one: `""` decodes to an empty string, while a byte string
  // or a bad escape yields nullopt.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"\"a\\nb\\t\\\\\\\"\\'\\0\"", std::string("a\nb\t\\\"'\0", 8)},
      {"\"\\x41\\u{e9}\\u{1_F600}\"", "Aé😀"},
      {"\"a\\\n   \t\n  b\"", "ab"},  // a continuation skips blank lines too
      {"\"a\\\n\u3000b\"", "a\u3000b"},  // but only ASCII blanks
      {"\"é\nx\"", "é\nx"},
      {"r#\"a\"b\\n\"#", "a\"b\\n"},
      {"\"a\"suffix", "a"},
      {"\"\"", ""},
      {"b\"a\"", std::nullopt},
      {"'a'", std::nullopt},
      {"\"\\q\"", std::nullopt},
      {"\"\\x80\"", std::nullopt},
      {"\"a\rb\"", std::nullopt},
      {"\"a", std::nullopt},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(string_value(lit(text)), value) << text;
}

// A string whose content the compiler refuses has no value, and says why.
TEST(Literal, UndecodableStringsGiveTheCompilersMessage) {
  const std::pair<const char*, const char*> cases[] = {
      {"\"\\q\"", "unknown character escape: `q`"},
      {"\"\\u{110000}\"", "invalid unicode character escape"},
      {"r\"a\rb\"", "bare CR not allowed in raw string"},
  };
  for (const auto& [text, message] : cases) {
    // Declared inside the loop, so a message left by one row cannot make the next one pass.
    std::string error;
    EXPECT_EQ(string_value(lit(text), &error), std::nullopt) << text;
    EXPECT_EQ(error, message) << text;
  }
}

TEST(Literal, CrsBeforeLfAreDropped) {
  // A whole run of CRs goes when an LF ends it: LF CR CR LF CR LF becomes LF LF LF. The row with a
  // blank between two CRs keeps both, since neither run reaches an LF.
  const std::pair<const char*, const char*> cases[] = {
      {"\"a\\\n\r\nb\"", "\"a\\\n\nb\""},
      {"\"a\\\n\r\r\n\r\nb\"", "\"a\\\n\n\nb\""},
      {"\"a\\\n\r \r\"", "\"a\\\n\r \r\""},  // a CR before no LF stays
      {"\"a\r\"", "\"a\r\""},
      {"\r", "\r"},
  };
  for (const auto& [text, expected] : cases) {
    // The function edits its argument in place, so it gets a copy and `text` stays available for
    // the comparison below.
    std::string value = text;
    drop_crs_before_lf(value);
    EXPECT_EQ(value, expected) << text;
    // Dropping the CRs must not change what the literal means. Two missing values also compare
    // equal, so the rows that do not decode take part too.
    EXPECT_EQ(string_value(lit(text)), string_value(lit(expected))) << text;
  }
}

TEST(Literal, MadeStringsEscapeAsTheCompiler) {
  // A single quote stays as it is inside a string, whereas double quotes and backslashes are
  // escaped. The control character row gives its length because it contains a NUL, and a byte that
  // is not valid UTF-8 turns into U+FFFD.
  const std::pair<std::string_view, const char*> cases[] = {
      {"abc", "\"abc\""},
      {"a\"b'c\\d", "\"a\\\"b'c\\\\d\""},
      {std::string_view("\t\n\r\0\x01\x7f", 6), "\"\\t\\n\\r\\0\\u{1}\\u{7f}\""},
      {"é\u0301x", "\"é\\u{301}x\""},  // grapheme extenders anywhere
      {"\u200b\u00a0\u0085\u00ad\u2028\ue000", "\"\\u{200b}\\u{a0}\\u{85}\\u{ad}\\u{2028}\\u{e000}\""},
      {"😀 ä", "\"😀 ä\""},
      {"a\xff", "\"a\uFFFD\""},
      {"", "\"\""},
  };
  for (const auto& [text, expected] : cases) {
    Literal made = make_string_literal(text, Span{3});
    EXPECT_EQ(made.text, expected);
    // The given span has to reach the literal unchanged.
    EXPECT_EQ(made.span, Span{3});
  }
  // Escaping and decoding must cancel out. Invalid UTF-8 is left out here, because its replacement
  // character cannot be turned back into the original byte.
  for (const char* text : {"a\"b'c\\d\n\t", "é\u0301\u200b😀", ""})
    EXPECT_EQ(string_value(make_string_literal(text)), text);
}

}  // namespace
}  // namespace zorbel::syntax
