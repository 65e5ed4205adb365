// Raw tokens of Rust text as the compiler's first lexing stage sees them:
// kinds and extents only, with no check of escapes or digits and no trees.
// lexer.cpp checks them and builds trees; literal.cpp reads one literal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "syntax/literal.h"

namespace zorbel::syntax::scan {

// What the scanner reads past the end of the text; never a character.
inline constexpr char32_t kEof = 0x110000;

enum class Kind : std::uint8_t {
  Whitespace,
  LineComment,
  BlockComment,
  Ident,
  RawIdent,               // r#name
  InvalidIdent,           // an identifier with an emoji in it
  UnknownPrefix,          // name directly followed by `#`, `"` or `'`
  UnknownPrefixLifetime,  // 'name directly followed by `#`
  Lifetime,
  RawLifetime,  // 'r#name
  Literal,
  Punct,
  Open,
  Close,
  Unknown,  // a character that starts no token
  Eof,
};

enum class DocStyle : std::uint8_t { None, Outer, Inner };
enum class RawStrError : std::uint8_t { None, InvalidStarter, NoTerminator, TooManyDelimiters };

struct Token {
  Kind kind = Kind::Eof;
  std::size_t start = 0;
  std::size_t end = 0;

  DocStyle doc = DocStyle::None;  // comments
  bool terminated = true;         // quoted literals, block comments
  bool starts_with_number = false;  // lifetimes: '1a

  // Literals. `suffix_start` ends the literal proper; the suffix runs to `end`.
  LiteralKind literal = LiteralKind::Invalid;
  std::size_t suffix_start = 0;
  std::uint8_t base = 10;
  bool empty_int = false;       // 0x with no digits
  bool empty_exponent = false;  // 1e with no digits
  RawStrError raw_error = RawStrError::None;
  std::size_t hashes = 0;  // of a raw string, or the count found when too many
  char32_t bad_char = 0;   // InvalidStarter
};

class Scanner {
 public:
  explicit Scanner(std::string_view text, std::size_t pos = 0) : text_(text), pos_(pos) {}

  Token next();

 private:
  char32_t peek(std::size_t n) const;  // n-th character from the cursor, 0-based
  char32_t first() const { return peek(0); }
  char32_t second() const { return peek(1); }
  char32_t third() const { return peek(2); }
  bool at_end() const { return pos_ >= text_.size(); }
  char32_t bump();
  template <class Pred>
  void eat_while(Pred pred) {
    while (!at_end() && pred(first())) bump();
  }
  void eat_identifier();

  Token line_comment(Token t);
  Token block_comment(Token t);
  Token ident_or_unknown_prefix(Token t);
  Token invalid_ident(Token t);
  Token raw_ident(Token t);
  Token lifetime_or_char(Token t);
  Token c_or_byte_string(Token t, LiteralKind str, LiteralKind raw, bool byte);
  Token number(Token t, char32_t first_digit);
  Token literal_end(Token t, LiteralKind kind, bool terminated);
  Token raw_string(Token t, LiteralKind kind);
  bool single_quoted_string();
  bool double_quoted_string();
  bool eat_digits(int base);
  bool eat_float_exponent();

  std::string_view text_;
  std::size_t pos_;
};

}  // namespace zorbel::syntax::scan
