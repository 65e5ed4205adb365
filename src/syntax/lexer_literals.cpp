// Literal checks: unterminated and raw-string faults, escapes (escape.h),
// binary/octal digits, empty exponents, unsupported float bases, and the
// refused `_` suffix; messages as rustc writes them.
#include "syntax/lexer_literals.h"

#include <string>

#include "syntax/unicode.h"

namespace zorbel::syntax::lexing {

namespace {

// Serves the quoted kinds that are not raw, since check_quoted sends raw ones through raw_error
// instead. The default branch is therefore reached for a plain string.
const char* unterminated_message(LiteralKind kind) {
  switch (kind) {
    case LiteralKind::Char: return "unterminated character literal";
    case LiteralKind::Byte: return "unterminated byte constant";
    case LiteralKind::ByteStr: return "unterminated double quote byte string";
    case LiteralKind::CStr: return "unterminated C string";
    default: return "unterminated double quote string";
  }
}

bool is_raw(LiteralKind kind) {
  return kind == LiteralKind::RawStr || kind == LiteralKind::RawByteStr ||
         kind == LiteralKind::RawCStr;
}

// The prefix and opening quote before the body, `#`s of a raw form aside.
std::size_t prefix_length(LiteralKind kind) {
  switch (kind) {
    case LiteralKind::Char:
    case LiteralKind::Str: return 1;              // ' "
    case LiteralKind::RawByteStr:
    case LiteralKind::RawCStr: return 3;          // br" cr"
    default: return 2;                            // b' b" c" r"
  }
}

LexError error(std::string message, std::size_t offset) { return LexError{std::move(message), offset}; }

// Digits are checked here, not while scanning: `0b102` and `0x` are one
// literal each, refused as a whole.
std::optional<LexError> check_number(std::string_view text, const scan::Token& t) {
  // An empty exponent is reported before an unsupported base, so a float with both faults gives
  // the exponent message.
  if (t.literal == LiteralKind::Float) {
    if (t.empty_exponent) return error("expected at least one digit in exponent", t.start);
    if (t.base != 10) {
      const char* name = t.base == 16 ? "hexadecimal" : t.base == 8 ? "octal" : "binary";
      return error(std::string(name) + " float literal is not supported", t.start);
    }
    return std::nullopt;
  }
  if (t.empty_int) return error("no valid digits found for number", t.start);
  if (t.base == 2 || t.base == 8) {
    // Starting two bytes in skips the `0b` or `0o`, and stopping at suffix_start keeps the suffix
    // out of the digit test. In `0b102` at offset 0 the loop accepts `1` and `0`, then refuses `2`
    // at offset 4, since 2 >= 2.
    for (std::size_t i = t.start + 2; i < t.suffix_start; ++i) {
      char c = text[i];
      // Separators need the exemption: `_` minus `0` is 47, which would otherwise count as a digit
      // too large for either base.
      if (c != '_' && c - '0' >= t.base)
        return error("invalid digit for a base " + std::to_string(t.base) + " literal", i);
    }
  }
  return std::nullopt;
}

std::optional<LexError> check_quoted(std::string_view text, const scan::Token& t) {
  if (is_raw(t.literal)) {
    // For raw kinds the scanner's raw_error alone decides, and terminated is not consulted. Only
    // None goes on to the body check below.
    switch (t.raw_error) {
      case scan::RawStrError::InvalidStarter:
        return error("found invalid character; only `#` is allowed in raw string delimitation: " +
                         unicode::message_char(t.bad_char),
                     t.start);
      case scan::RawStrError::NoTerminator:
        return error("unterminated raw string", t.start);
      case scan::RawStrError::TooManyDelimiters:
        return error("too many `#` symbols: raw strings may be delimited by up to 255 `#` symbols, "
                     "but found " + std::to_string(t.hashes),
                     t.start);
      case scan::RawStrError::None:
        break;
    }
  } else if (!t.terminated) {
    return error(unterminated_message(t.literal), t.start);
  }
  // The checks above must come first, because literal_body counts back over a closing quote that
  // has to be there.
  std::string_view body = literal_body(text, t);
  // unescape reports an offset within the body, so the body's own distance from the start of text
  // is added. This works because body is a view into text, not a copy: a fault at 2 in a body
  // starting at 3 is reported at 5.
  if (auto e = escape::unescape(body, escape_mode(t.literal)))
    return error(std::move(e->message), static_cast<std::size_t>(body.data() - text.data()) + e->offset);
  return std::nullopt;
}

}  // namespace

escape::Mode escape_mode(LiteralKind kind) {
  switch (kind) {
    case LiteralKind::Char: return escape::Mode::Char;
    case LiteralKind::Byte: return escape::Mode::Byte;
    case LiteralKind::ByteStr: return escape::Mode::ByteStr;
    case LiteralKind::CStr: return escape::Mode::CStr;
    case LiteralKind::RawStr: return escape::Mode::RawStr;
    case LiteralKind::RawByteStr: return escape::Mode::RawByteStr;
    case LiteralKind::RawCStr: return escape::Mode::RawCStr;
    default: return escape::Mode::Str;
  }
}

// Works from lengths alone and inspects no characters, so the token must be a terminated quoted
// literal. For `br#"ab"#` at offset 0, from is 0 + 3 + 1 = 4 and to is 8 - 1 - 1 = 6, which leaves
// `ab`.
std::string_view literal_body(std::string_view text, const scan::Token& t) {
  std::size_t from = t.start + prefix_length(t.literal) + t.hashes;
  std::size_t to = t.suffix_start - 1 - t.hashes;
  return text.substr(from, to - from);
}

std::optional<LexError> check_literal(std::string_view text, const scan::Token& t) {
  bool number = t.literal == LiteralKind::Int || t.literal == LiteralKind::Float;
  if (auto e = number ? check_number(text, t) : check_quoted(text, t)) return e;
  // Tested last, so a fault in the digits or body wins. Just the exact suffix `_` is refused here:
  // `"a"_` fails at offset 3, while a longer suffix such as `_x` passes this test.
  if (text.substr(t.suffix_start, t.end - t.suffix_start) == "_")
    return error("underscore literal suffix is not allowed", t.suffix_start);
  return std::nullopt;
}

}  // namespace zorbel::syntax::lexing
