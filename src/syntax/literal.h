// Reading literal tokens: their kind, a string literal's value, and the
// inverse, a string literal made from a text.
//
// A literal's kind is its shape: the prefix, quotes and digits that the
// compiler's tokenizer splits on. The compiler hands a procedural macro also
// the literals whose content it refuses with an error of its own (`"\q"`,
// `'ab'`, `0b102`); those keep their kind, and only their value is missing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "syntax/tokens.h"

namespace zorbel::syntax {

enum class LiteralKind : std::uint8_t {
  Str,         // "..."      (a suffix, if any, is kept in the text)
  RawStr,      // r#"..."#
  ByteStr,     // b"..."
  RawByteStr,  // br"..."
  CStr,        // c"..."
  RawCStr,     // cr"..."
  Byte,        // b'x'
  Char,        // 'x'
  Int,         // 1, 0x1f, 1u8, -1
  Float,       // 1.0, 1e5, 1f32, -1.5
  Invalid,     // not one literal token at all
};

LiteralKind literal_kind(const Literal& literal);

// Str or RawStr.
bool is_string_literal(const Literal& literal);

// The suffix after the literal proper (`u8` of `1u8`, `x` of `"a"x`); empty
// when there is none or the text is no literal token.
std::string_view literal_suffix(const Literal& literal);

// The value of a Str or RawStr literal with its escapes resolved (a string
// continuation `\` + newline skips the blanks after it), its suffix ignored;
// nullopt for any other literal, or for a string whose content the compiler
// refuses, and then `error`, when given, receives the compiler's message for
// the first fault (`unknown character escape: `q``).
std::optional<std::string> string_value(const Literal& literal, std::string* error = nullptr);

// Drops each CR of `text` that only CRs separate from an LF. The compiler
// reads CRLF as LF once, so `\` + CR CR LF in a string continuation leaves
// CR LF in the literal's text, which its own `Literal::from_str` and our
// lexer would read otherwise; those CRs lie in the continuation's skipped
// blanks (anywhere else a CR is refused), so the value stays the same.
void drop_crs_before_lf(std::string& text);

// A plain string literal whose value is `text`, escaped as the compiler's
// `Literal::string` does: each character as `char::escape_debug` writes it,
// except that `'` stays bare. Invalid UTF-8 is written as U+FFFD.
Literal make_string_literal(std::string_view text, Span span = Span::call_site());

}  // namespace zorbel::syntax
