// The lexer: raw tokens from scanner.h checked as the compiler checks them
// (escapes, digits, raw names, prefixes) and built into trees on an explicit
// stack of open groups, with the compiler's spacing and doc-comment form.
//
// Identifiers keep their text as written: the compiler NFC-normalises them
// (`a` + U+0301 becomes `á`), we do not.
#include "syntax/lexer.h"

#include <optional>
#include <vector>

#include "syntax/lexer_literals.h"
#include "syntax/literal.h"
#include "syntax/scanner.h"
#include "syntax/unicode.h"

namespace zorbel::syntax {

namespace {

using scan::DocStyle;
using scan::Kind;

// The names `r#` may not take (`r#self`, `'r#_`).
bool can_be_raw(std::string_view name) {
  return name != "_" && name != "self" && name != "super" && name != "crate" && name != "Self";
}

Delimiter delimiter_of(char c) {
  switch (c) {
    case '(': case ')': return Delimiter::Parenthesis;
    case '[': case ']': return Delimiter::Bracket;
    default: return Delimiter::Brace;
  }
}

class Lexer {
 public:
  Lexer(std::string_view text, Span span) : text_(text), span_(span) {}

  // Lexes from byte `start`; on failure `error()` says why.
  std::optional<TokenStream> run(std::size_t start);
  const LexError& error() const { return error_; }

 private:
  struct Frame {
    Delimiter delimiter;
    std::size_t open;  // offset of the opening character
    TokenStream stream;
  };

  bool fail(std::string message, std::size_t offset) {
    error_ = LexError{std::move(message), offset};
    return false;
  }
  TokenStream& out() { return frames_.back().stream; }
  std::string_view slice(std::size_t from, std::size_t to) const {
    return text_.substr(from, to - from);
  }
  void push_punct(char ch) { out().emplace_back(Punct{ch, Spacing::Alone, span_}); }

  bool token(const scan::Token& t);
  bool doc_comment(const scan::Token& t);
  bool literal(const scan::Token& t);
  bool open(const scan::Token& t);
  bool close(const scan::Token& t);

  std::string_view text_;
  Span span_;
  std::vector<Frame> frames_;
  bool after_punct_ = false;  // the previous token was punctuation, nothing between
  LexError error_;
};

std::optional<TokenStream> Lexer::run(std::size_t start) {
  frames_.push_back(Frame{Delimiter::None, 0, {}});
  scan::Scanner scanner(text_, start);
  for (;;) {
    scan::Token t = scanner.next();
    if (t.kind == Kind::Eof) break;
    if (!token(t)) return std::nullopt;
  }
  if (frames_.size() > 1) {
    fail("this file contains an unclosed delimiter", frames_.back().open);
    return std::nullopt;
  }
  return std::move(frames_.back().stream);
}

bool Lexer::token(const scan::Token& t) {
  bool was_after_punct = after_punct_;
  after_punct_ = false;
  switch (t.kind) {
    case Kind::Whitespace:
      return true;
    case Kind::LineComment:
    case Kind::BlockComment:
      if (t.kind == Kind::BlockComment && !t.terminated) {
        return fail(t.doc == DocStyle::None ? "unterminated block comment"
                                            : "unterminated block doc-comment",
                    t.start);
      }
      return t.doc == DocStyle::None || doc_comment(t);
    case Kind::Ident:
      out().emplace_back(Ident{std::string(slice(t.start, t.end)), false, span_});
      return true;
    case Kind::RawIdent: {
      std::string_view name = slice(t.start + 2, t.end);
      if (!can_be_raw(name)) return fail("`" + std::string(name) + "` cannot be a raw identifier", t.start);
      out().emplace_back(Ident{std::string(name), true, span_});
      return true;
    }
    case Kind::InvalidIdent:
      return fail("identifiers cannot contain emoji: `" + std::string(slice(t.start, t.end)) + "`",
                  t.start);
    case Kind::UnknownPrefix:
    case Kind::UnknownPrefixLifetime:
      return fail("prefix `" + std::string(slice(t.start, t.end)) + "` is unknown", t.start);
    case Kind::Lifetime:
    case Kind::RawLifetime: {
      bool raw = t.kind == Kind::RawLifetime;
      std::string_view name = slice(t.start + (raw ? 3 : 1), t.end);
      if (t.starts_with_number) return fail("lifetimes cannot start with a number", t.start);
      // `'r#a'` reads as a character literal, and too long a one.
      if (raw && t.end < text_.size() && text_[t.end] == '\'')
        return fail("character literal may only contain one codepoint", t.start);
      if (raw && !can_be_raw(name)) return fail("`" + std::string(name) + "` cannot be a raw lifetime", t.start);
      out().emplace_back(Punct{'\'', Spacing::Joint, span_});
      out().emplace_back(Ident{std::string(name), raw, span_});
      return true;
    }
    case Kind::Literal:
      return literal(t);
    case Kind::Punct:
      // `+=` is Joint then Alone; `+ =` and `+/**/=` are Alone twice.
      if (was_after_punct) out().back().punct()->spacing = Spacing::Joint;
      push_punct(text_[t.start]);
      after_punct_ = true;
      return true;
    case Kind::Open:
      return open(t);
    case Kind::Close:
      return close(t);
    case Kind::Unknown:
      return fail("unknown start of token: " + unicode::message_char(unicode::decode(text_, t.start).c),
                  t.start);
    case Kind::Eof:
      break;
  }
  return true;
}

// `/// text` becomes `# [doc = "text"]`, `//! text` becomes `# ! [doc = "..."]`,
// every punctuation Alone; the text is escaped character by character with
// `char::escape_debug`, as the compiler hands it to a procedural macro.
bool Lexer::doc_comment(const scan::Token& t) {
  bool block = t.kind == Kind::BlockComment;
  std::string_view content = slice(t.start + 3, block ? t.end - 2 : t.end);
  if (std::size_t cr = content.find('\r'); cr != std::string_view::npos) {
    return fail(block ? "bare CR not allowed in block doc-comment" : "bare CR not allowed in doc-comment",
                t.start + 3 + cr);
  }
  std::string literal = "\"";
  for (std::size_t i = 0; i < content.size();) {
    unicode::Decoded d = unicode::decode(content, i);
    unicode::append_escape_debug(literal, d.c, true);
    i += d.size;
  }
  literal += '"';
  push_punct('#');
  if (t.doc == DocStyle::Inner) push_punct('!');
  TokenStream attr;
  attr.reserve(3);
  attr.emplace_back(Ident{"doc", false, span_});
  attr.emplace_back(Punct{'=', Spacing::Alone, span_});
  attr.emplace_back(Literal{std::move(literal), span_});
  out().emplace_back(Group{Delimiter::Bracket, std::move(attr), span_});
  return true;
}

bool Lexer::literal(const scan::Token& t) {
  if (auto e = lexing::check_literal(text_, t)) return fail(std::move(e->message), e->offset);
  // After `\` + CR CR LF the text holds CR LF, which read again would be LF.
  std::string text(slice(t.start, t.end));
  drop_crs_before_lf(text);
  out().emplace_back(Literal{std::move(text), span_});
  return true;
}

bool Lexer::open(const scan::Token& t) {
  if (frames_.size() > kMaxGroupDepth) {
    return fail("delimiters are nested too deeply: the limit is " + std::to_string(kMaxGroupDepth),
                t.start);
  }
  frames_.push_back(Frame{delimiter_of(text_[t.start]), t.start, {}});
  return true;
}

bool Lexer::close(const scan::Token& t) {
  char ch = text_[t.start];
  if (frames_.size() == 1) return fail(std::string("unexpected closing delimiter: `") + ch + "`", t.start);
  if (frames_.back().delimiter != delimiter_of(ch))
    return fail(std::string("mismatched closing delimiter: `") + ch + "`", t.start);
  Frame frame = std::move(frames_.back());
  frames_.pop_back();
  out().emplace_back(Group{frame.delimiter, std::move(frame.stream), span_});
  return true;
}

// The length of a first line `#!...` that the compiler drops: any, unless the
// next token after `#!` (blanks and plain comments aside) is `[`, as in
// `#![allow(x)]`.
std::size_t shebang_length(std::string_view text) {
  if (text.substr(0, 2) != "#!") return 0;
  scan::Scanner scanner(text, 2);
  for (;;) {
    scan::Token t = scanner.next();
    bool trivia = t.kind == Kind::Whitespace ||
                  ((t.kind == Kind::LineComment || t.kind == Kind::BlockComment) &&
                   t.doc == DocStyle::None);
    if (trivia) continue;
    if (t.kind == Kind::Open && text[t.start] == '[') return 0;
    break;
  }
  std::size_t nl = text.find('\n');
  return nl == std::string_view::npos ? text.size() : nl;
}

}  // namespace

LexResult lex(std::string_view text, Span span, LexMode mode) {
  if (std::size_t bad = unicode::invalid_utf8_offset(text); bad != std::string_view::npos)
    return LexResult(LexError{"stream did not contain valid UTF-8", bad});

  std::size_t skipped = 0;  // bytes dropped before `text`
  if (mode == LexMode::Source && text.substr(0, 3) == "\xEF\xBB\xBF") {
    text.remove_prefix(3);
    skipped = 3;
  }

  // The compiler reads CRLF as LF, inside literals and doc comments too.
  // `dropped` holds, for each CR removed, the offset in `normalized` of the LF
  // that followed it, so that an error's offset can be mapped back.
  std::string normalized;
  std::vector<std::size_t> dropped;
  if (text.find("\r\n") != std::string_view::npos) {
    normalized.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        dropped.push_back(normalized.size());
        continue;
      }
      normalized += text[i];
    }
    text = normalized;
  }

  Lexer lexer(text, span);
  std::optional<TokenStream> stream = lexer.run(mode == LexMode::Source ? shebang_length(text) : 0);
  if (stream) return LexResult(std::move(*stream));
  LexError error = lexer.error();
  std::size_t crs = 0;  // dropped before the offset, in ascending order
  while (crs < dropped.size() && dropped[crs] <= error.offset) ++crs;
  error.offset += skipped + crs;
  return LexResult(std::move(error));
}

bool is_ident_text(std::string_view text) {
  if (text.empty() || unicode::invalid_utf8_offset(text) != std::string_view::npos) return false;
  unicode::Decoded d = unicode::decode(text, 0);
  if (!unicode::is_id_start(d.c)) return false;
  for (std::size_t i = d.size; i < text.size(); i += d.size) {
    d = unicode::decode(text, i);
    if (!unicode::is_id_continue(d.c)) return false;
  }
  return true;
}

bool is_punct_char(char32_t c) {
  switch (c) {
    case '=': case '<': case '>': case '!': case '~': case '+': case '-': case '*': case '/':
    case '%': case '^': case '&': case '|': case '@': case '.': case ',': case ';': case ':':
    case '#': case '$': case '?': case '\'':
      return true;
    default:
      return false;
  }
}

}  // namespace zorbel::syntax
