// Literal kinds and suffixes, read by scanning the literal's text with the
// lexer's own scanner; string values, decoded with the lexer's escape rules;
// and string literals made from text with the compiler's escaping.
#include "syntax/literal.h"


#include "syntax/escape.h"
#include "syntax/lexer_literals.h"
#include "syntax/scanner.h"
#include "syntax/unicode.h"

namespace zorbel::syntax {

namespace {

bool is_quoted(LiteralKind kind) { return kind != LiteralKind::Int && kind != LiteralKind::Float; }

// The one literal token that `text` is, by its shape: what the compiler's
// tokenizer takes as one literal, closed and with its raw delimiters
// matched, whatever its content. A leading `-` is allowed before a number,
// as `Literal::i32_unsuffixed(-1)` writes it.
std::optional<scan::Token> scan_literal(std::string_view text) {
  if (unicode::invalid_utf8_offset(text) != std::string_view::npos) return std::nullopt;
  bool negative = !text.empty() && text[0] == '-';
  scan::Scanner scanner(text, negative ? 1 : 0);
  scan::Token t = scanner.next();
  if (t.kind != scan::Kind::Literal || t.end != text.size()) return std::nullopt;
  if (negative && is_quoted(t.literal)) return std::nullopt;
  if (is_quoted(t.literal) && (!t.terminated || t.raw_error != scan::RawStrError::None)) return std::nullopt;
  return t;
}

}  // namespace

LiteralKind literal_kind(const Literal& literal) {
  std::optional<scan::Token> t = scan_literal(literal.text);
  if (!t) return LiteralKind::Invalid;
  // `1f32` scans as an integer with a suffix, but it is a float.
  if (t->literal == LiteralKind::Int && t->base == 10) {
    std::string_view suffix = std::string_view(literal.text).substr(t->suffix_start);
    if (suffix == "f16" || suffix == "f32" || suffix == "f64" || suffix == "f128") return LiteralKind::Float;
  }
  return t->literal;
}

bool is_string_literal(const Literal& literal) {
  LiteralKind kind = literal_kind(literal);
  return kind == LiteralKind::Str || kind == LiteralKind::RawStr;
}

std::string_view literal_suffix(const Literal& literal) {
  std::optional<scan::Token> t = scan_literal(literal.text);
  if (!t) return {};
  return std::string_view(literal.text).substr(t->suffix_start);
}

std::optional<std::string> string_value(const Literal& literal, std::string* error) {
  std::optional<scan::Token> t = scan_literal(literal.text);
  if (!t || (t->literal != LiteralKind::Str && t->literal != LiteralKind::RawStr)) return std::nullopt;
  std::string value;
  std::optional<escape::Error> fault =
      escape::unescape(lexing::literal_body(literal.text, *t), lexing::escape_mode(t->literal), &value);
  if (fault) {
    if (error != nullptr) *error = std::move(fault->message);
    return std::nullopt;
  }
  return value;
}

void drop_crs_before_lf(std::string& text) {
  if (text.find("\r\n") == std::string::npos) return;
  std::string kept;
  kept.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      kept += text[i];
      continue;
    }
    std::size_t next = text.find_first_not_of('\r', i);
    if (next == std::string::npos) next = text.size();
    if (next == text.size() || text[next] != '\n') kept.append(text, i, next - i);
    i = next - 1;
  }
  text = std::move(kept);
}

Literal make_string_literal(std::string_view text, Span span) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  while (!text.empty()) {
    std::size_t bad = unicode::invalid_utf8_offset(text);
    std::string_view valid = text.substr(0, bad);
    for (std::size_t i = 0; i < valid.size();) {
      unicode::Decoded d = unicode::decode(valid, i);
      unicode::append_escape_debug(out, d.c, false);
      i += d.size;
    }
    if (bad == std::string_view::npos) break;
    unicode::append_utf8(out, 0xfffd);
    text.remove_prefix(bad + 1);
  }
  out += '"';
  return Literal{std::move(out), span};
}

}  // namespace zorbel::syntax
