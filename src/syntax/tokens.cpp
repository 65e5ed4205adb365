// Token model operations and the canonical text form.
#include "syntax/tokens.h"

#include <algorithm>
#include <iterator>

#include "syntax/sum_impl.h"

namespace zorbel::syntax {

namespace {

// Prints token trees as text and provides the comparing, building, joining and respanning of
// streams. Printing is a mutual recursion: `print_stream` places the blanks between trees and
// `print_tree` writes one tree, going back to `print_stream` for a group's contents. Both append
// to a string owned by `to_string`. Comparison and `respan` descend through nested groups in the
// same way.
void print_tree(const TokenTree& tree, std::string& out);

// Appends the trees separated by one blank, none after a joint punctuation.
void print_stream(const TokenStream& stream, std::string& out) {
  bool glue = true;  // no blank before the first tree
  for (const TokenTree& tree : stream) {
    if (!glue) out += ' ';
    print_tree(tree, out);
    const Punct* p = tree.punct();
    // Decides the blank before the next tree: `:` joint, `:` alone, `a` prints as `:: a`.
    glue = p != nullptr && p->spacing == Spacing::Joint;
  }
}

void print_tree(const TokenTree& tree, std::string& out) {
  if (const Group* g = tree.group()) {
    // Must return before the delimiters are written, as `open_char` would put a '\0' into the
    // text.
    if (g->delimiter == Delimiter::None) {
      print_stream(g->stream, out);
      return;
    }
    out += open_char(g->delimiter);
    if (!g->stream.empty()) {
      out += ' ';
      print_stream(g->stream, out);
      out += ' ';
    }
    out += close_char(g->delimiter);
  } else if (const Ident* i = tree.ident()) {
    if (i->raw) out += "r#";
    out += i->text;
  } else if (const Punct* p = tree.punct()) {
    out += p->ch;
  } else {
    // Literal is the only kind left, so `literal()` is not null here.
    out += tree.literal()->text;
  }
}

}  // namespace

// The REST form, because the token tree's converting constructors are already inline in the
// header. A default-constructed tree is an empty invisible group.
ZORBEL_SUM_DEFINE_REST(TokenTree, ZORBEL_TOKEN_TREE, Group)

Span TokenTree::span() const {
  switch (kind_) {
    case Kind::Group: return u_.Group_.span;
    case Kind::Ident: return u_.Ident_.span;
    case Kind::Punct: return u_.Punct_.span;
    case Kind::Literal: return u_.Literal_.span;
  }
  return Span::call_site();
}

// On a group this changes the group's own span only; `respan` is what reaches the tokens inside.
void TokenTree::set_span(Span span) {
  switch (kind_) {
    case Kind::Group: u_.Group_.span = span; break;
    case Kind::Ident: u_.Ident_.span = span; break;
    case Kind::Punct: u_.Punct_.span = span; break;
    case Kind::Literal: u_.Literal_.span = span; break;
  }
}

bool TokenTree::is_punct(char ch) const {
  const Punct* p = punct();
  return p != nullptr && p->ch == ch;
}

// The raw identifier `r#type` has the text `type` but does not match the keyword `type`.
bool TokenTree::is_keyword(std::string_view text) const {
  const Ident* i = ident();
  return i != nullptr && !i->raw && i->text == text;
}

// Once the kinds are equal, a non-null accessor on `a` means the same accessor on `b` is non-null
// too, so the dereferences below depend on the first check.
bool operator==(const TokenTree& a, const TokenTree& b) {
  if (a.kind() != b.kind()) return false;
  if (const Group* g = a.group()) return *g == *b.group();
  if (const Ident* i = a.ident()) return *i == *b.ident();
  if (const Punct* p = a.punct()) return *p == *b.punct();
  return *a.literal() == *b.literal();
}

bool operator==(const Group& a, const Group& b) {
  // The stream comes last because it compares every nested tree.
  return a.delimiter == b.delimiter && a.span == b.span && a.stream == b.stream;
}

Ident make_ident(std::string_view text, Span span) {
  return Ident{std::string(text), false, span};
}

void push_punct(TokenStream& stream, std::string_view ops, Span span) {
  for (std::size_t i = 0; i < ops.size(); ++i) {
    // `->` becomes `-` joint and `>` alone. Writing `i + 1 < size` avoids subtracting from an
    // unsigned size.
    Spacing spacing = i + 1 < ops.size() ? Spacing::Joint : Spacing::Alone;
    stream.emplace_back(Punct{ops[i], spacing, span});
  }
}

// Punctuation, a third of most streams, is copied without the general copy.
void extend(TokenStream& stream, const TokenStream& tail) {
  std::size_t needed = stream.size() + tail.size();
  // Reserving only `needed` could reallocate on every small append, so capacity at least doubles:
  // with 7 trees, capacity 8 and a tail of 3, 10 are needed and 16 reserved. The loop then appends
  // without reallocating.
  if (needed > stream.capacity()) stream.reserve(std::max(needed, 2 * stream.capacity()));
  for (const TokenTree& tree : tail) {
    if (const Punct* p = tree.punct()) {
      stream.emplace_back(*p);
    } else {
      stream.push_back(tree);
    }
  }
}

void extend(TokenStream& stream, TokenStream&& tail) {
  // An empty target takes over the tail's buffer instead of moving tree by tree. In either case
  // the caller should not rely on what `tail` holds afterwards.
  if (stream.empty()) {
    stream = std::move(tail);
    return;
  }
  stream.insert(stream.end(), std::make_move_iterator(tail.begin()),
                std::make_move_iterator(tail.end()));
}

void respan(TokenStream& stream, Span span) {
  for (TokenTree& tree : stream) {
    tree.set_span(span);
    if (Group* g = tree.group()) respan(g->stream, span);
  }
}

std::string to_string(const TokenStream& stream) {
  std::string out;
  print_stream(stream, out);
  return out;
}

std::string to_string(const TokenTree& tree) {
  std::string out;
  print_tree(tree, out);
  return out;
}

char open_char(Delimiter delimiter) {
  switch (delimiter) {
    case Delimiter::Parenthesis: return '(';
    case Delimiter::Brace: return '{';
    case Delimiter::Bracket: return '[';
    case Delimiter::None: break;
  }
  return '\0';
}

char close_char(Delimiter delimiter) {
  switch (delimiter) {
    case Delimiter::Parenthesis: return ')';
    case Delimiter::Brace: return '}';
    case Delimiter::Bracket: return ']';
    case Delimiter::None: break;
  }
  return '\0';
}

}  // namespace zorbel::syntax
