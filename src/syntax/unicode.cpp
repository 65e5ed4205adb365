// Character class look-ups over the generated tables, UTF-8 validation and
// encoding, and Rust's debug and message escapes of one character.
#include "syntax/unicode.h"

#include "syntax/lexer.h"

namespace zorbel::syntax {

namespace unicode {
namespace {

// Classifies single characters by bisecting range tables, and turns characters into bytes or
// escape text for a caller's string. A CodeRange includes both of its ends, and the search relies
// on each table being sorted with no overlaps. The debug escaper consults the grapheme-extend and
// printable classes first, and their answer picks between the hex escape and plain UTF-8. No
// function keeps state between calls.
struct CodeRange {
  char32_t lo;
  char32_t hi;
};

#include "syntax/unicode_tables.inc"

template <std::size_t N>
bool in_table(const CodeRange (&table)[N], char32_t c) {
  // The first range that starts after c, by bisection; c is in the one before.
  std::size_t low = 0, high = N;
  while (low < high) {
    std::size_t middle = (low + high) / 2;
    if (c < table[middle].lo) high = middle;
    else low = middle + 1;
  }
  // low is 0 when c lies before the first range. With ranges 41-5a and 61-7a (hex), 5f ends at low
  // = 1 and fails against 5a.
  return low != 0 && c <= table[low - 1].hi;
}

}  // namespace

bool is_xid_start(char32_t c) { return in_table(kXidStart, c); }
bool is_xid_continue(char32_t c) { return in_table(kXidContinue, c); }
// U+0300 is the first grapheme extender, so smaller characters skip the search.
bool is_grapheme_extend(char32_t c) { return c >= 0x300 && in_table(kGraphemeExtend, c); }
bool is_emoji(char32_t c) { return in_table(kEmoji, c); }

bool is_printable(char32_t c) {
  if (c < 0x20) return false;
  if (c < 0x7f) return true;
  // The table lists exceptions, so absence means printable; without the upper bound, values past
  // U+10FFFF would pass.
  return c < 0x110000 && !in_table(kNonPrintable, c);
}

std::size_t invalid_utf8_offset(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  auto cont = [&](std::size_t k) { return k < n && (at(k) & 0xc0) == 0x80; };
  while (i < n) {
    unsigned char c = at(i);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len = 0;
    // c0 and c1 could only start overlong forms of ASCII, so they fall to the last branch with
    // stray continuation bytes.
    if (c >= 0xc2 && c <= 0xdf) {
      len = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
      len = 3;
      // No overlong forms, no surrogates.
      if (i + 1 < n && ((c == 0xe0 && at(i + 1) < 0xa0) || (c == 0xed && at(i + 1) > 0x9f)))
        return i;
    } else if (c >= 0xf0 && c <= 0xf4) {
      len = 4;
      // After f0, a byte below 90 would encode less than U+10000; after f4, one above 8f would
      // exceed U+10FFFF.
      if (i + 1 < n && ((c == 0xf0 && at(i + 1) < 0x90) || (c == 0xf4 && at(i + 1) > 0x8f)))
        return i;
    } else {
      return i;
    }
    // A sequence cut off by the end of the text fails here too, since cont checks the bound. The
    // result is the lead byte's offset: `ab` followed by e2 82 gives 2.
    for (std::size_t k = 1; k < len; ++k)
      if (!cont(i + k)) return i;
    i += len;
  }
  return std::string_view::npos;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

void append_unicode_escape(std::string& out, char32_t c) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u{";
  int shift = 20;
  while (shift > 0 && ((c >> shift) & 0xf) == 0) shift -= 4;
  for (; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xf];
  out += '}';
}

void append_escape_debug(std::string& out, char32_t c, bool escape_single_quote) {
  switch (c) {
    case '\0': out += "\\0"; return;
    case '\t': out += "\\t"; return;
    case '\r': out += "\\r"; return;
    case '\n': out += "\\n"; return;
    case '\\': out += "\\\\"; return;
    case '"': out += "\\\""; return;
    case '\'': out += escape_single_quote ? "\\'" : "'"; return;
    default: break;
  }
  // An extender would attach itself to the character before it in the output, so it is escaped
  // even if printable.
  if (is_grapheme_extend(c) || !is_printable(c)) {
    append_unicode_escape(out, c);
  } else {
    append_utf8(out, c);
  }
}

std::string message_char(char32_t c) {
  std::string out;
  // Quotes and backslashes pass bare here, unlike in append_escape_debug.
  if (c >= 0x20 && c <= 0x7e) {
    out += static_cast<char>(c);
    return out;
  }
  switch (c) {
    case '\t': return "\\t";
    case '\r': return "\\r";
    case '\n': return "\\n";
    default: append_unicode_escape(out, c); return out;
  }
}

}  // namespace unicode

bool is_xid_start(char32_t c) { return unicode::is_xid_start(c); }
bool is_xid_continue(char32_t c) { return unicode::is_xid_continue(c); }

}  // namespace zorbel::syntax
