// Character classes and UTF-8 helpers the lexer and the literal escaper share:
// identifier classes, Rust's whitespace, the printable and grapheme-extend
// rules of `char::escape_debug`, and decoding of already validated UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorbel::syntax::unicode {

// The tables come from Debian's Unicode data (15.0, see unicode_tables.inc),
// older than rustc 1.95's: about ten thousand characters assigned since then
// are identifier characters for rustc but not for us, and printable for
// rustc's escaper but `\u{..}`-escaped by ours; a few dozen became grapheme
// extenders, which rustc escapes and we do not.
bool is_xid_start(char32_t c);
bool is_xid_continue(char32_t c);
bool is_grapheme_extend(char32_t c);
bool is_emoji(char32_t c);
bool is_printable(char32_t c);

// The compiler's identifier classes: `_` starts one too.
inline bool is_id_start(char32_t c) {
  if (c < 0x80) return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return is_xid_start(c);
}
inline bool is_id_continue(char32_t c) {
  if (c < 0x80)
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  return is_xid_continue(c);
}

// Pattern_White_Space, what the compiler skips between tokens.
inline bool is_whitespace(char32_t c) {
  return (c >= 0x09 && c <= 0x0d) || c == 0x20 || c == 0x85 || c == 0x200e || c == 0x200f ||
         c == 0x2028 || c == 0x2029;
}

struct Decoded {
  char32_t c = 0;
  std::uint8_t size = 0;  // 0 at the end of the text
};

// The character at byte `pos` of valid UTF-8 text.
inline Decoded decode(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return {};
  auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[pos + i])); };
  char32_t c0 = b(0);
  if (c0 < 0x80) return {c0, 1};
  if (c0 < 0xe0) return {((c0 & 0x1f) << 6) | (b(1) & 0x3f), 2};
  if (c0 < 0xf0) return {((c0 & 0x0f) << 12) | ((b(1) & 0x3f) << 6) | (b(2) & 0x3f), 3};
  return {((c0 & 0x07) << 18) | ((b(1) & 0x3f) << 12) | ((b(2) & 0x3f) << 6) | (b(3) & 0x3f), 4};
}

// The byte offset of the first invalid UTF-8 sequence, or npos.
std::size_t invalid_utf8_offset(std::string_view text);

void append_utf8(std::string& out, char32_t c);

// `\u{hex}` in lowercase, as Rust writes a Unicode escape.
void append_unicode_escape(std::string& out, char32_t c);

// What Rust's `char::escape_debug` writes for `c` (`\0 \t \r \n \\ \" \'`,
// `\u{..}` for grapheme-extend and unprintable characters), except that a
// single quote stays bare when `escape_single_quote` is false.
void append_escape_debug(std::string& out, char32_t c, bool escape_single_quote);

// The compiler's form of a character in a message: printable ASCII as is,
// anything else as `char::escape_default` writes it (`\t`, `\u{a0}`).
std::string message_char(char32_t c);

}  // namespace zorbel::syntax::unicode
