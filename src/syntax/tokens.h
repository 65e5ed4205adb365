// The token model every layer speaks: spans, identifiers, punctuation, literals,
// groups, token trees and streams, plus the canonical one-line text form that
// tests compare. Tokens are small values; a stream is a vector of trees.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/sum.h"

namespace zorbel::syntax {

// An opaque index into the compiler interface's span table. Id 0 is the call
// site; every other id names a span the compiler handed us. We never invent one.
struct Span {
  std::uint32_t id = 0;

  static constexpr Span call_site() { return Span{}; }
  friend constexpr bool operator==(Span, Span) = default;
};

// Compiler spans cannot be joined on stable Rust, so a join keeps the first.
constexpr Span join(Span first, Span /*last*/) { return first; }

enum class Spacing : std::uint8_t { Alone, Joint };
enum class Delimiter : std::uint8_t { Parenthesis, Brace, Bracket, None };

struct Ident {
  std::string text;  // without the `r#` of a raw identifier
  bool raw = false;
  Span span;

  friend bool operator==(const Ident&, const Ident&) = default;
};

struct Punct {
  char ch = 0;
  Spacing spacing = Spacing::Alone;
  Span span;

  friend bool operator==(const Punct&, const Punct&) = default;
};

// A literal keeps its text exactly as written (quotes, escapes, suffix);
// literal.h decodes it on demand.
struct Literal {
  std::string text;
  Span span;

  friend bool operator==(const Literal&, const Literal&) = default;
};

struct TokenTree;
using TokenStream = std::vector<TokenTree>;

struct Group {
  Delimiter delimiter = Delimiter::None;
  TokenStream stream;
  Span span;
};

#define ZORBEL_TOKEN_TREE(X, S) \
  X(S, Group, Group)            \
  X(S, Ident, Ident)            \
  X(S, Punct, Punct)            \
  X(S, Literal, Literal)
struct TokenTree {
  // The special members are defined out of line (tokens.cpp), so that not
  // every file compiles them; the converting constructors are inline.
  ZORBEL_SUM_MEMBERS_WITH(TokenTree, ZORBEL_TOKEN_TREE, ZORBEL_SUM_INLINE_CTOR_)

  const Group* group() const { return as<Group>(); }
  const Ident* ident() const { return as<Ident>(); }
  const Punct* punct() const { return as<Punct>(); }
  const Literal* literal() const { return as<Literal>(); }
  Group* group() { return as<Group>(); }
  Ident* ident() { return as<Ident>(); }
  Punct* punct() { return as<Punct>(); }
  Literal* literal() { return as<Literal>(); }

  Span span() const;
  void set_span(Span span);

  // True for a punctuation token with this character.
  bool is_punct(char ch) const;
  // True for an identifier with this text that is not raw (a keyword test).
  bool is_keyword(std::string_view text) const;
};

bool operator==(const Group& a, const Group& b);
// Same kind and same token, spans included.
bool operator==(const TokenTree& a, const TokenTree& b);

// Building blocks for the rare hand-made stream; templates are the rule (quote.h).
Ident make_ident(std::string_view text, Span span = Span::call_site());

// Pushes `ops` as punctuation, every character but the last joint to the next.
void push_punct(TokenStream& stream, std::string_view ops, Span span = Span::call_site());

void extend(TokenStream& stream, const TokenStream& tail);
void extend(TokenStream& stream, TokenStream&& tail);

// Every token of the stream, nested ones too, moved to `span`.
void respan(TokenStream& stream, Span span);

// Canonical text: tokens separated by one blank, none after a joint punctuation
// character; a group prints its delimiters around its inner text (`( a b )`,
// an empty one as `()`); an invisible group prints its inner tokens only.
std::string to_string(const TokenStream& stream);
std::string to_string(const TokenTree& tree);

// `open`/`close` characters of a delimiter; '\0' for Delimiter::None.
char open_char(Delimiter delimiter);
char close_char(Delimiter delimiter);

}  // namespace zorbel::syntax
