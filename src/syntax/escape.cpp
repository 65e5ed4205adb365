// Escape checking and decoding of literal bodies, following the compiler's
// rules: which escapes each form takes, `\` + newline skipping blanks, bare CR,
// NUL in C strings, non-ASCII in byte forms; with rustc's messages.
#include "syntax/escape.h"

#include "syntax/unicode.h"

namespace zorbel::syntax::escape {

namespace {

// Walks a literal body once from left to right, checking each character or escape and optionally
// appending its decoded value to the caller's string. The mode picks one of three loops: a single
// unit, raw text without escapes, or quoted text with them. Each step yields a Unit, which is
// emitted once its checks pass; an Error returned by any step ends the walk. The steps share one
// position, so an escape reader leaves it just past what it consumed.
bool is_byte_mode(Mode m) { return m == Mode::Byte || m == Mode::ByteStr || m == Mode::RawByteStr; }
bool is_c_mode(Mode m) { return m == Mode::CStr || m == Mode::RawCStr; }
bool allows_unicode_chars(Mode m) { return !is_byte_mode(m); }

// Digits of either case give 0 to 15. Callers must test for -1 before doing arithmetic with the
// result.
int hex_value(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

const char* non_ascii_message(Mode m) {
  switch (m) {
    case Mode::Byte: return "non-ASCII character in byte literal";
    case Mode::ByteStr: return "non-ASCII character in byte string literal";
    default: return "non-ASCII character in raw byte string literal";
  }
}

class Unescaper {
 public:
  Unescaper(std::string_view body, Mode mode, std::string* out)
      : body_(body), mode_(mode), out_(out) {}

  std::optional<Error> run();

 private:
  struct Unit {
    char32_t value = 0;
    bool byte = false;  // a byte from `\x80`.. in a byte or C form
  };

  bool at_end() const { return pos_ >= body_.size(); }
  char32_t peek() const { return unicode::decode(body_, pos_).c; }
  // Moves by the decoded size, so the position stays on a character boundary. Callers check
  // at_end() first.
  char32_t bump() {
    unicode::Decoded d = unicode::decode(body_, pos_);
    pos_ += d.size;
    return d.c;
  }
  std::optional<Error> fail(std::string message, std::size_t offset) {
    return Error{std::move(message), offset};
  }
  void emit(Unit u) {
    if (out_ == nullptr) return;
    if (u.byte || (is_byte_mode(mode_) && u.value < 0x100)) {
      *out_ += static_cast<char>(u.value);
    } else {
      unicode::append_utf8(*out_, u.value);
    }
  }

  std::optional<Error> char_or_byte();
  std::optional<Error> raw();
  std::optional<Error> quoted();
  std::optional<Error> plain(char32_t c, std::size_t at, Unit& unit);
  std::optional<Error> escape(std::size_t at, Unit& unit);
  std::optional<Error> unicode_escape(std::size_t at, Unit& unit);
  std::optional<Error> check_nul(const Unit& unit, std::size_t at) {
    if (is_c_mode(mode_) && unit.value == 0)
      return fail("null characters in C string literals are not supported", at);
    return std::nullopt;
  }

  std::string_view body_;
  Mode mode_;
  std::string* out_;
  std::size_t pos_ = 0;
};

// A failure in the raw or quoted loop leaves the units already emitted in the output, so its
// content is only complete when nullopt comes back.
std::optional<Error> Unescaper::run() {
  switch (mode_) {
    case Mode::Char:
    case Mode::Byte: return char_or_byte();
    case Mode::RawStr:
    case Mode::RawByteStr:
    case Mode::RawCStr: return raw();
    default: return quoted();
  }
}

std::optional<Error> Unescaper::char_or_byte() {
  const char* what = mode_ == Mode::Byte ? "byte" : "character";
  if (at_end()) return fail("empty character literal", 0);
  Unit unit;
  char32_t c = bump();
  if (c == '\\') {
    if (auto e = escape(0, unit)) return e;
  } else if (c == '\n' || c == '\t' || c == '\'' || c == '\r') {
    return fail(std::string(what) + " constant must be escaped: `" + unicode::message_char(c) + "`", 0);
  } else if (auto e = plain(c, 0, unit)) {
    return e;
  }
  // One unit has been read by now, so anything left means a body such as `ab`. Emitting after this
  // check keeps a rejected body out of the output.
  if (!at_end()) return fail("character literal may only contain one codepoint", 0);
  emit(unit);
  return std::nullopt;
}

std::optional<Error> Unescaper::raw() {
  while (!at_end()) {
    std::size_t at = pos_;
    char32_t c = bump();
    if (c == '\r') return fail("bare CR not allowed in raw string", at);
    Unit unit{c, false};
    if (mode_ == Mode::RawByteStr && c >= 0x80) return fail(non_ascii_message(mode_), at);
    if (auto e = check_nul(unit, at)) return e;
    emit(unit);
  }
  return std::nullopt;
}

std::optional<Error> Unescaper::quoted() {
  while (!at_end()) {
    std::size_t at = pos_;
    char32_t c = bump();
    Unit unit;
    if (c == '\\') {
      // Tested before escape(), which would report the newline as an unknown escape. The
      // continuation produces no unit, hence the `continue` past the NUL check and emit. A CR
      // among the skipped blanks is accepted here, unlike elsewhere in the body.
      if (!at_end() && body_[pos_] == '\n') {
        // A string continuation: the newline and the blanks after it vanish.
        while (!at_end()) {
          char b = body_[pos_];
          if (b != ' ' && b != '\t' && b != '\n' && b != '\r') break;
          ++pos_;
        }
        continue;
      }
      if (auto e = escape(at, unit)) return e;
    } else if (c == '\r') {
      return fail("bare CR not allowed in string, use `\\r` instead", at);
    } else if (auto e = plain(c, at, unit)) {
      return e;
    }
    if (auto e = check_nul(unit, at)) return e;
    emit(unit);
  }
  return std::nullopt;
}

std::optional<Error> Unescaper::plain(char32_t c, std::size_t at, Unit& unit) {
  if (!allows_unicode_chars(mode_) && c >= 0x80) return fail(non_ascii_message(mode_), at);
  unit = Unit{c, false};
  return std::nullopt;
}

// After a `\` at `at`.
std::optional<Error> Unescaper::escape(std::size_t at, Unit& unit) {
  if (at_end()) return fail("invalid trailing slash in literal", at);
  // An unknown escape is reported at the character after the backslash, while `at` stays on the
  // backslash for faults of the whole escape.
  std::size_t c_at = pos_;
  char32_t c = bump();
  switch (c) {
    case '"': unit.value = '"'; return std::nullopt;
    case 'n': unit.value = '\n'; return std::nullopt;
    case 'r': unit.value = '\r'; return std::nullopt;
    case 't': unit.value = '\t'; return std::nullopt;
    case '\\': unit.value = '\\'; return std::nullopt;
    case '\'': unit.value = '\''; return std::nullopt;
    case '0': unit.value = 0; return std::nullopt;
    case 'x': {
      int digits[2];
      for (int& d : digits) {
        if (at_end()) return fail("numeric character escape is too short", at);
        std::size_t d_at = pos_;
        char32_t h = bump();
        d = hex_value(h);
        if (d < 0)
          return fail("invalid character in numeric character escape: `" + unicode::message_char(h) + "`",
                      d_at);
      }
      unit.value = static_cast<char32_t>(digits[0] * 16 + digits[1]);
      // `\x7f` gives 7 * 16 + 15 = 127 and passes in every mode that reaches here. `\x80` gives
      // 128, which Char and Str refuse and the byte and C forms keep as a raw byte.
      if (unit.value >= 0x80) {
        if (mode_ == Mode::Char || mode_ == Mode::Str) return fail("out of range hex escape", at);
        unit.byte = true;
      }
      return std::nullopt;
    }
    case 'u': return unicode_escape(at, unit);
    default: {
      const char* what = mode_ == Mode::Byte || mode_ == Mode::ByteStr ? "byte" : "character";
      return fail(std::string("unknown ") + what + " escape: `" + unicode::message_char(c) + "`", c_at);
    }
  }
}

// After `\u`: `{`, one to six hex digits (`_` allowed after the first), `}`.
std::optional<Error> Unescaper::unicode_escape(std::size_t at, Unit& unit) {
  if (at_end() || bump() != '{') return fail("incorrect unicode escape sequence", at);
  if (at_end()) return fail("unterminated unicode escape", at);
  std::size_t c_at = pos_;
  char32_t c = bump();
  if (c == '_') return fail("invalid start of unicode escape: `_`", c_at);
  if (c == '}') return fail("empty unicode escape", at);
  int d = hex_value(c);
  if (d < 0) return fail("invalid character in unicode escape: `" + unicode::message_char(c) + "`", c_at);
  std::uint32_t value = static_cast<std::uint32_t>(d);
  int digits = 1;
  for (;;) {
    if (at_end()) return fail("unterminated unicode escape", at);
    c_at = pos_;
    c = bump();
    if (c == '_') continue;
    if (c == '}') break;
    d = hex_value(c);
    if (d < 0) return fail("invalid character in unicode escape: `" + unicode::message_char(c) + "`", c_at);
    // Digits past the sixth are counted but not added, so the value stays at or below 0xffffff and
    // cannot overflow, however long the escape is.
    if (++digits <= 6) value = value * 16 + static_cast<std::uint32_t>(d);
  }
  if (digits > 6) return fail("overlong unicode escape", at);
  // Tested only after the closing brace, so a malformed escape in a byte form gets its syntax
  // message first.
  if (is_byte_mode(mode_)) return fail("unicode escape in byte string", at);
  if (value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
    return fail("invalid unicode character escape", at);
  unit.value = value;
  return std::nullopt;
}

}  // namespace

std::optional<Error> unescape(std::string_view body, Mode mode, std::string* out) {
  return Unescaper(body, mode, out).run();
}

}  // namespace zorbel::syntax::escape
