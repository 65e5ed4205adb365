// The raw scanner: one token at a time, in the compiler's own order of
// decisions (so `1.foo`, `'ab'`, `r#x` and `b'x'` split as rustc splits them).
#include "syntax/scanner.h"

#include "syntax/unicode.h"

namespace zorbel::syntax::scan {

namespace {

using unicode::is_id_continue;
using unicode::is_id_start;

// Splits Rust text into raw tokens, one for each call of next(). It consumes the first character,
// then passes a partly filled token by value to the routine for that form. These routines advance
// the shared cursor `pos_`, set the kind and details and return the token, and next() closes it by
// setting `end`. Malformed input does not stop the scan: it is recorded in fields such as
// `terminated`, `raw_error` and `empty_int`.
bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }

bool is_hex_digit(char32_t c) {
  return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool is_emoji_outside_ascii(char32_t c) { return c >= 0x80 && c != kEof && unicode::is_emoji(c); }

bool is_punct_start(char32_t c) {
  switch (c) {
    case ';': case ',': case '.': case '@': case '#': case '~': case '?': case ':': case '$':
    case '=': case '!': case '<': case '>': case '-': case '&': case '|': case '+': case '*':
    case '/': case '^': case '%':
      return true;
    default:
      return false;
  }
}

}  // namespace

// Decodes forward from the cursor on every call without moving it. An index beyond the text gives
// kEof, which lies above the last Unicode code point and so equals no character tested for.
char32_t Scanner::peek(std::size_t n) const {
  std::size_t p = pos_;
  for (;;) {
    unicode::Decoded d = unicode::decode(text_, p);
    if (d.size == 0) return kEof;
    if (n == 0) return d.c;
    p += d.size;
    --n;
  }
}

// At the end of the text this returns kEof and leaves `pos_` alone, so callers may bump once too
// often, as single_quoted_string() does for a final backslash.
char32_t Scanner::bump() {
  unicode::Decoded d = unicode::decode(text_, pos_);
  if (d.size == 0) return kEof;
  pos_ += d.size;
  return d.c;
}

void Scanner::eat_identifier() {
  if (!is_id_start(first())) return;
  bump();
  eat_while(is_id_continue);
}

Token Scanner::next() {
  Token t;
  t.start = pos_;
  if (at_end()) {
    t.kind = Kind::Eof;
    t.end = pos_;
    return t;
  }
  // Taken before the dispatch, so first() and second() below mean the characters after it.
  char32_t c = bump();
  switch (c) {
    case '/':
      if (first() == '/') {
        t = line_comment(t);
      } else if (first() == '*') {
        t = block_comment(t);
      } else {
        t.kind = Kind::Punct;
      }
      break;
    case 'r':
      // `r#x` is a raw identifier, while `r#"x"#` and also `r##x` go to raw_string(), which
      // reports the latter as an invalid starter.
      if (first() == '#' && is_id_start(second())) {
        t = raw_ident(t);
      } else if (first() == '#' || first() == '"') {
        t = raw_string(t, LiteralKind::RawStr);
      } else {
        t = ident_or_unknown_prefix(t);
      }
      break;
    case 'b': t = c_or_byte_string(t, LiteralKind::ByteStr, LiteralKind::RawByteStr, true); break;
    case 'c': t = c_or_byte_string(t, LiteralKind::CStr, LiteralKind::RawCStr, false); break;
    case '(': case '[': case '{': t.kind = Kind::Open; break;
    case ')': case ']': case '}': t.kind = Kind::Close; break;
    case '\'': t = lifetime_or_char(t); break;
    // The argument is evaluated before literal_end() runs, so the cursor is already past the
    // closing quote when the suffix start is recorded.
    case '"': t = literal_end(t, LiteralKind::Str, double_quoted_string()); break;
    default:
      if (unicode::is_whitespace(c)) {
        eat_while(unicode::is_whitespace);
        t.kind = Kind::Whitespace;
      } else if (is_id_start(c)) {
        t = ident_or_unknown_prefix(t);
      } else if (is_digit(c)) {
        t = number(t, c);
      } else if (is_punct_start(c)) {
        t.kind = Kind::Punct;
      } else if (is_emoji_outside_ascii(c)) {
        t = invalid_ident(t);
      } else {
        t.kind = Kind::Unknown;
      }
      break;
  }
  t.end = pos_;
  return t;
}

// `///` is an outer doc comment, `//!` an inner one, `////...` neither.
Token Scanner::line_comment(Token t) {
  bump();
  if (first() == '!') {
    t.doc = DocStyle::Inner;
  } else if (first() == '/' && second() != '/') {
    t.doc = DocStyle::Outer;
  }
  // The newline is left for the next token, and a carriage return before it stays inside the
  // comment.
  std::size_t nl = text_.find('\n', pos_);
  pos_ = nl == std::string_view::npos ? text_.size() : nl;
  t.kind = Kind::LineComment;
  return t;
}

// Block comments nest. `/**` is an outer doc comment unless it is `/***` or
// `/**/`; `/*!` is an inner one.
Token Scanner::block_comment(Token t) {
  bump();
  if (first() == '!') {
    t.doc = DocStyle::Inner;
  } else if (first() == '*' && second() != '*' && second() != '/') {
    t.doc = DocStyle::Outer;
  }
  std::size_t depth = 1;
  const std::size_t n = text_.size();
  while (pos_ < n) {
    char ch = text_[pos_++];
    if (ch == '/' && pos_ < n && text_[pos_] == '*') {
      ++pos_;
      ++depth;
    } else if (ch == '*' && pos_ < n && text_[pos_] == '/') {
      ++pos_;
      if (--depth == 0) break;
    }
  }
  t.kind = Kind::BlockComment;
  t.terminated = depth == 0;
  return t;
}

// The first character is already consumed. In `foo"x"` the token covers `foo` only, and the quote
// starts the next one.
Token Scanner::ident_or_unknown_prefix(Token t) {
  eat_while(is_id_continue);
  char32_t c = first();
  if (c == '#' || c == '"' || c == '\'') {
    t.kind = Kind::UnknownPrefix;
  } else if (is_emoji_outside_ascii(c)) {
    return invalid_ident(t);
  } else {
    t.kind = Kind::Ident;
  }
  return t;
}

Token Scanner::invalid_ident(Token t) {
  eat_while([](char32_t c) { return is_id_continue(c) || is_emoji_outside_ascii(c) || c == 0x200d; });
  t.kind = Kind::InvalidIdent;
  return t;
}

Token Scanner::raw_ident(Token t) {
  bump();  // '#'
  eat_identifier();
  t.kind = Kind::RawIdent;
  return t;
}

// After `'`: a lifetime when an identifier follows that is not closed by a
// quote; otherwise a character literal (`'ab'` included, refused later).
Token Scanner::lifetime_or_char(Token t) {
  // `'a'` fails the first test and is read as a character at once. `'ab'` passes it and is turned
  // into a literal further down, once its closing quote is seen.
  bool can_be_lifetime = second() != '\'' && (is_id_start(first()) || is_digit(first()));
  if (!can_be_lifetime) return literal_end(t, LiteralKind::Char, single_quoted_string());

  if (first() == 'r' && second() == '#' && is_id_start(third())) {
    bump();
    bump();
    bump();
    eat_while(is_id_continue);
    t.kind = Kind::RawLifetime;
    return t;
  }
  // Must be read before the bump, while the cursor still stands on the first character after the
  // quote.
  t.starts_with_number = is_digit(first());
  bump();
  eat_while(is_id_continue);
  if (first() == '\'') {
    bump();
    t.kind = Kind::Literal;
    t.literal = LiteralKind::Char;
    t.suffix_start = pos_;  // no suffix is read after this form
    return t;
  }
  t.kind = first() == '#' && !t.starts_with_number ? Kind::UnknownPrefixLifetime : Kind::Lifetime;
  return t;
}

// Anything that opens no literal falls through to a name: `break` becomes an identifier, and
// `c'x'` yields the unknown prefix `c`, because only `b` sets `byte`.
Token Scanner::c_or_byte_string(Token t, LiteralKind str, LiteralKind raw, bool byte) {
  char32_t c1 = first();
  char32_t c2 = second();
  if (c1 == '\'' && byte) {
    bump();
    return literal_end(t, LiteralKind::Byte, single_quoted_string());
  }
  if (c1 == '"') {
    bump();
    return literal_end(t, str, double_quoted_string());
  }
  if (c1 == 'r' && (c2 == '"' || c2 == '#')) {
    bump();
    return raw_string(t, raw);
  }
  return ident_or_unknown_prefix(t);
}

Token Scanner::literal_end(Token t, LiteralKind kind, bool terminated) {
  t.kind = Kind::Literal;
  t.literal = kind;
  t.terminated = terminated;
  // An unterminated literal reads no suffix, so its `suffix_start` equals its `end`.
  t.suffix_start = pos_;
  if (terminated) eat_identifier();
  return t;
}

// The cursor stands after the `r`. `r###"abc"####` ends after three `#`; the
// fourth is a token of its own.
Token Scanner::raw_string(Token t, LiteralKind kind) {
  t.kind = Kind::Literal;
  t.literal = kind;
  // Stays false on each early return below; only a fully closed string with an allowed hash count
  // sets it.
  t.terminated = false;
  std::size_t hashes = 0;
  while (first() == '#') {
    ++hashes;
    bump();
  }
  char32_t opener = bump();
  if (opener != '"') {
    t.raw_error = RawStrError::InvalidStarter;
    // The offending character has been consumed and belongs to the token. The end of the text is
    // reported as '\0' instead of kEof.
    t.bad_char = opener == kEof ? U'\0' : opener;
    t.suffix_start = pos_;
    return t;
  }
  for (;;) {
    std::size_t quote = text_.find('"', pos_);
    if (quote == std::string_view::npos) {
      pos_ = text_.size();
      t.raw_error = RawStrError::NoTerminator;
      t.suffix_start = pos_;
      return t;
    }
    pos_ = quote + 1;
    // In `r##"a"#b"##` the quote after `a` is followed by one `#` where two are needed, so the
    // search resumes after that `#` and stops at the second quote.
    std::size_t closing = 0;
    while (closing < hashes && first() == '#') {
      ++closing;
      bump();
    }
    if (closing == hashes) break;
  }
  t.hashes = hashes;
  t.suffix_start = pos_;
  // The string was closed, but with 256 or more hashes it still counts as unterminated and gets no
  // suffix; `hashes` already holds the count for the report.
  if (hashes > 255) {
    t.raw_error = RawStrError::TooManyDelimiters;
    return t;
  }
  t.terminated = true;
  eat_identifier();
  return t;
}

// The cursor stands after the opening `'`.
bool Scanner::single_quoted_string() {
  // One character and a quote, which also accepts `'''`. A backslash is left to the loop, since in
  // `'\''` the second quote is escaped.
  if (second() == '\'' && first() != '\\') {
    bump();
    bump();
    return true;
  }
  for (;;) {
    char32_t c = first();
    if (c == '\'') {
      bump();
      return true;
    }
    // Giving up here leaves the `/` or newline unread, so a comment after a stray quote is still
    // scanned as one. A newline directly before a quote does not stop the loop.
    if (c == '/' || c == kEof || (c == '\n' && second() != '\'')) return false;
    if (c == '\\') bump();
    bump();
  }
}

// The cursor stands after the opening `"`.
bool Scanner::double_quoted_string() {
  const std::size_t n = text_.size();
  while (pos_ < n) {
    char ch = text_[pos_++];
    if (ch == '"') return true;
    // Only these two escapes matter for finding the end: `"a\\"` closes at its last quote, `"a\"`
    // does not close.
    if (ch == '\\' && pos_ < n && (text_[pos_] == '\\' || text_[pos_] == '"')) ++pos_;
  }
  return false;
}

// Underscores are consumed but do not count as digits, so `0x__` returns false and is marked
// `empty_int`.
bool Scanner::eat_digits(int base) {
  bool any = false;
  for (;;) {
    char32_t c = first();
    if (c == '_') {
      bump();
    } else if (base == 16 ? is_hex_digit(c) : is_digit(c)) {
      any = true;
      bump();
    } else {
      return any;
    }
  }
}

// The sign is consumed even when no digit follows, so `1e+` is a single float token with
// `empty_exponent` set.
bool Scanner::eat_float_exponent() {
  if (first() == '-' || first() == '+') bump();
  return eat_digits(10);
}

// Binary and octal literals read decimal digits too (refused later, digit by
// digit). A `.` makes a float only when neither `.` nor an identifier follows:
// `1..2` and `1.foo` stay integers.
Token Scanner::number(Token t, char32_t first_digit) {
  t.kind = Kind::Literal;
  t.literal = LiteralKind::Int;
  // Captures `t` by reference, so it returns whatever the branches have set by then, and the
  // suffix starts at the cursor of that moment.
  auto finish = [&]() {
    t.suffix_start = pos_;
    eat_identifier();
    return t;
  };
  if (first_digit == '0') {
    char32_t c = first();
    if (c == 'b' || c == 'o' || c == 'x') {
      // The base survives the float check below: `0b1e3` ends as a Float with base 2, while in
      // `0x1e3` the `e` is already taken as a hex digit.
      t.base = c == 'b' ? 2 : c == 'o' ? 8 : 16;
      bump();
      if (!eat_digits(t.base == 16 ? 16 : 10)) {
        t.empty_int = true;
        return finish();
      }
    } else if (is_digit(c) || c == '_') {
      eat_digits(10);
    } else if (c != '.' && c != 'e' && c != 'E') {
      // A lone zero with something else after it, such as `0u8`, is complete here and only its
      // suffix remains.
      return finish();
    }
  } else {
    eat_digits(10);
  }
  char32_t c = first();
  if (c == '.' && second() != '.' && !is_id_start(second())) {
    bump();
    t.literal = LiteralKind::Float;
    // A float may end at its point: `1.` followed by a blank has no fraction, and an exponent is
    // looked for only after fraction digits.
    if (is_digit(first())) {
      eat_digits(10);
      if (first() == 'e' || first() == 'E') {
        bump();
        t.empty_exponent = !eat_float_exponent();
      }
    }
  } else if (c == 'e' || c == 'E') {
    bump();
    t.literal = LiteralKind::Float;
    t.empty_exponent = !eat_float_exponent();
  }
  return finish();
}

}  // namespace zorbel::syntax::scan
