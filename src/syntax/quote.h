// The quasi-quoter: generated code is written as template text that reads
// like the code it produces, with `$name` placeholders filled from named
// arguments:
//
//   quote("impl $impl_generics $trait for $name $ty_generics $where_clause { $items }",
//         {{"impl_generics", g}, {"trait", t}, {"name", name}, {"ty_generics", tg},
//          {"where_clause", wc}, {"items", Repeat{fns}}});
//
// Template tokens (groups too) take the quote's span, the call site unless
// quote_spanned says otherwise; placeholders write their tokens unchanged,
// with their own spans. Spacing is the lexer's: `->`, `::`, `=>`, `&&`, `==`
// written without a blank are joint, `'a` keeps its apostrophe joint, and
// every punctuation character followed by a blank stands alone.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "syntax/tokens.h"

namespace zorbel::syntax {

// A list of streams written one after the other, with `separator` (template
// text, e.g. "," or "+" or "|") between two of them and nowhere else.
class Repeat {
 public:
  Repeat(const std::vector<TokenStream>& items, std::string_view separator = {})
      : items_(&items), separator_(separator) {}
  // Items of a temporary or moved-from list are moved into the output.
  Repeat(std::vector<TokenStream>&& items, std::string_view separator = {})
      : items_(&items), movable_(&items), separator_(separator) {}

  const std::vector<TokenStream>& items() const { return *items_; }
  std::vector<TokenStream>* movable() const { return movable_; }
  std::string_view separator() const { return separator_; }

 private:
  const std::vector<TokenStream>* items_;
  std::vector<TokenStream>* movable_ = nullptr;
  std::string_view separator_;
};

// What one placeholder writes: a stream, one token tree (an Ident, a Punct,
// a Literal or a Group converts), an optional of either (nothing when
// absent), or a Repeat. It refers to streams and lists without copying them,
// so it is made in the call of quote() and lives no longer; an rvalue stream
// or list is moved into the output at its placeholder's last use.
class QuoteValue {
 public:
  QuoteValue() {}  // writes nothing
  QuoteValue(const TokenStream& stream) : kind_(Kind::Stream), ref_(&stream) {}
  QuoteValue(TokenStream&& stream) : kind_(Kind::MovableStream), ref_(&stream) {}
  QuoteValue(const TokenTree& tree) : kind_(Kind::TreeRef), ref_(&tree) {}
  QuoteValue(Ident ident);
  QuoteValue(Punct punct);
  QuoteValue(Literal literal);
  QuoteValue(Group group);
  QuoteValue(const Repeat& repeat) : kind_(Kind::Repeat), ref_(&repeat) {}
  template <class T>
  QuoteValue(const std::optional<T>& value) {
    if (value) *this = QuoteValue(*value);
  }
  QuoteValue(const QuoteValue& other);
  QuoteValue& operator=(QuoteValue&& other) noexcept;
  ~QuoteValue();

  // Appends the value to `out`; `last_use` allows moving from an rvalue.
  void write(TokenStream& out, Span span, bool last_use) const;

 private:
  enum class Kind : std::uint8_t { None, Stream, MovableStream, TreeRef, Tree, Repeat };
  Kind kind_ = Kind::None;
  const void* ref_ = nullptr;  // what Stream, MovableStream, TreeRef and Repeat refer to
  union {
    // The Tree this value holds; its last use may move it out, also from a
    // value in an argument list, whose elements are const.
    mutable TokenTree tree_;
  };
};

struct QuoteArg {
  std::string_view name;  // without the `$`
  QuoteValue value;
};

using QuoteArgs = std::initializer_list<QuoteArg>;

// The template's tokens with the placeholders filled. A template that does
// not lex, a `$` not followed by an identifier, a placeholder without an
// argument, an argument that no placeholder uses, or an argument named twice
// is a programming error: InternalFault.
TokenStream quote(std::string_view tmpl, QuoteArgs args = {});
TokenStream quote_spanned(Span span, std::string_view tmpl, QuoteArgs args = {});

// The same, appended to `out`.
void quote_into(TokenStream& out, Span span, std::string_view tmpl, QuoteArgs args = {});

}  // namespace zorbel::syntax
