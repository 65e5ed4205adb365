// The parsers' shared machinery (internal to parse_*.cpp): a cheap copyable
// cursor over one level of a token stream, which enters a group by making a
// new cursor over the group's tokens; the nesting depth of one parse; token
// tests and `expected ...` errors in the compiler's wording.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "syntax/parse.h"
#include "syntax/result.h"
#include "syntax/tokens.h"

// `lhs = value of expr`, or return its error from the enclosing function.
#define ZORBEL_CONCAT_INNER_(a, b) a##b
#define ZORBEL_CONCAT_(a, b) ZORBEL_CONCAT_INNER_(a, b)
#define ZORBEL_ASSIGN_OR_RETURN_(tmp, lhs, expr) \
  auto tmp = (expr);                             \
  if (!tmp) return std::move(tmp).error();       \
  lhs = std::move(tmp).value()
#define ZORBEL_ASSIGN_OR_RETURN(lhs, expr) \
  ZORBEL_ASSIGN_OR_RETURN_(ZORBEL_CONCAT_(zorbel_result_, __LINE__), lhs, expr)
#define ZORBEL_RETURN_IF_ERROR(expr)                          \
  do {                                                        \
    auto zorbel_status_ = (expr);                             \
    if (!zorbel_status_) return std::move(zorbel_status_).error(); \
  } while (false)

namespace zorbel::syntax {

// What one parse call shares between its cursors.
struct ParseState {
  std::size_t depth = 0;
};

// Holds one level of nesting; the level ends with the guard.
class [[nodiscard]] DepthGuard {
 public:
  explicit DepthGuard(ParseState* state) : state_(state) {}
  DepthGuard(DepthGuard&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  DepthGuard& operator=(DepthGuard&&) = delete;
  ~DepthGuard() {
    if (state_ != nullptr) --state_->depth;
  }

 private:
  ParseState* state_;
};

// True for the identifiers that cannot name a field, type or variant
// (strict and reserved keywords, `self`, `Self`, `super` and `crate` among
// them); a raw identifier never is one.
bool is_keyword(const Ident& ident);

class Parser {
 public:
  // A cursor over `stream`; "unexpected end of input" points at `end_span`.
  Parser(const TokenStream& stream, Span end_span, ParseState& state)
      : pos_(stream.data()), end_(stream.data() + stream.size()), end_span_(end_span),
        state_(&state) {}

  // A cursor over the tokens of `group`, sharing this parse's depth.
  Parser inside(const Group& group) const { return Parser(group.stream, group.span, *state_); }

  bool eof() const { return pos_ == end_; }
  std::size_t remaining() const { return static_cast<std::size_t>(end_ - pos_); }
  // The n-th tree ahead, or nullptr past the end.
  const TokenTree* peek(std::size_t n = 0) const { return n < remaining() ? pos_ + n : nullptr; }
  const TokenTree* position() const { return pos_; }
  const TokenTree& next() { return *pos_++; }
  void advance(std::size_t n = 1) { pos_ += n; }

  bool peek_punct(char ch, std::size_t n = 0) const;
  // A multi-character operator (`::`, `->`, `..=`): each character but the
  // last joint to the next.
  bool peek_op(std::string_view op, std::size_t n = 0) const;
  bool peek_keyword(std::string_view text, std::size_t n = 0) const;
  // An identifier that is not a keyword nor `$crate`.
  bool peek_ident(std::size_t n = 0) const;
  bool peek_lifetime(std::size_t n = 0) const;
  // Only the two tokens `'` and a name, as expressions (labels) need them.
  bool peek_bare_lifetime(std::size_t n = 0) const;
  bool peek_group(Delimiter delimiter, std::size_t n = 0) const;
  bool peek_literal(std::size_t n = 0) const;

  // The punctuation `ch`, or "expected `ch`".
  Result<Punct> expect_punct(char ch);
  template <std::size_t N>
  Result<std::array<Punct, N>> expect_op(std::string_view op);
  Result<Ident> expect_keyword(std::string_view text);
  Result<Ident> expect_ident();
  Result<const Group*> expect_group(Delimiter delimiter);
  Result<void> expect_end() const;

  // "expected {what}" at the next token, or "unexpected end of input,
  // expected {what}" at the end span.
  Error error_expected(std::string_view what) const;
  // "unexpected token" at the next token.
  Error error_unexpected() const;
  Span span_here() const { return eof() ? end_span_ : pos_->span(); }

  // One more level of nesting, or an error at the next token past the limit.
  Result<DepthGuard> nest();
  // An error at the first group of `tree` that would take the depth past the
  // limit, for trees kept as tokens without being parsed.
  Result<void> check_depth(const TokenTree& tree) const;

 private:
  const TokenTree* pos_;
  const TokenTree* end_;
  Span end_span_;
  ParseState* state_;
};

template <std::size_t N>
Result<std::array<Punct, N>> Parser::expect_op(std::string_view op) {
  if (!peek_op(op)) {
    std::string what = "`";
    what += op;
    what += '`';
    return error_expected(what);
  }
  std::array<Punct, N> puncts;
  for (Punct& p : puncts) p = *next().punct();
  return puncts;
}

// Runs `production` over the whole of `tokens`: what it leaves is an error.
template <class F>
auto parse_all(const TokenStream& tokens, F production) -> decltype(production(
    std::declval<Parser&>())) {
  ParseState state;
  Span end_span = tokens.empty() ? Span::call_site() : tokens.back().span();
  Parser p(tokens, end_span, state);
  auto result = production(p);
  if (!result) return result;
  ZORBEL_RETURN_IF_ERROR(p.expect_end());
  return result;
}

}  // namespace zorbel::syntax
