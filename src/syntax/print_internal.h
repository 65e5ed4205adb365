// Helpers shared by print_*.cpp: pushing kept tokens and rebuilding a group
// around its printed contents.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

#include "syntax/print.h"

namespace zorbel::syntax {

inline void push(const Punct& punct, TokenStream& out) { out.emplace_back(punct); }
inline void push(const Ident& ident, TokenStream& out) { out.emplace_back(ident); }

template <std::size_t N>
void push(const std::array<Punct, N>& puncts, TokenStream& out) {
  for (const Punct& p : puncts) out.emplace_back(p);
}

template <class T>
void push(const std::optional<T>& token, TokenStream& out) {
  if (token) push(*token, out);
}

template <class T>
void push(const T* token, TokenStream& out) {
  if (token) push(*token, out);
}

// `inner` inside a group with the delimiter and span of `delim`.
inline void push_group(const Delim& delim, TokenStream inner, TokenStream& out) {
  out.emplace_back(Group{delim.delimiter, std::move(inner), delim.span});
}

// The printing of a tagged union node: its alternative's, for the node's
// list of alternatives (tree.h): `ZORBEL_PRINT_ALTERNATIVE(node, ZORBEL_TYPE, Type)`.
#define ZORBEL_PRINT_CASE_(S, Name, T) \
  case S::Kind::Name:                  \
    to_tokens(*node_.as<T>(), out_);   \
    break;
#define ZORBEL_PRINT_ALTERNATIVE(node, out, LIST, S) \
  do {                                               \
    const S& node_ = (node);                         \
    TokenStream& out_ = (out);                       \
    switch (node_.kind()) { LIST(ZORBEL_PRINT_CASE_, S) } \
  } while (false)

template <class T>
void push_all(const std::vector<T>& nodes, TokenStream& out) {
  for (const T& node : nodes) to_tokens(node, out);
}

}  // namespace zorbel::syntax
