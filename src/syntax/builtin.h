// Built-in templates read into syntax nodes: the standard paths, the `where`
// keyword, predicates and lifetimes that generated code writes. Their text is
// fixed, so one that does not read is a broken invariant, not an input error;
// and one without arguments is read once, at its first use, and kept.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "syntax/fault.h"
#include "syntax/parse.h"
#include "syntax/quote.h"

namespace zorbel::syntax {

namespace builtin_detail {

using AnyParse = void (*)();
using Make = const void* (*)(AnyParse parse, std::string_view tmpl);

// The node that `make` reads from `tmpl` with `parse`, made at the first call
// for this pair and kept for the life of the process (thread-safe); null when
// the cache is full and the caller must read the node itself.
const void* cached(AnyParse parse, std::string_view tmpl, Make make);

template <class T>
T read(Result<T> (*parse)(const TokenStream&), std::string_view tmpl, QuoteArgs args) {
  Result<T> node = parse(quote(tmpl, args));
  if (!node) fault("a built-in template does not read: " + std::string(tmpl));
  return std::move(node).value();
}

template <class T>
const void* make(AnyParse parse, std::string_view tmpl) {
  return new T(read(reinterpret_cast<Result<T> (*)(const TokenStream&)>(parse), tmpl, {}));
}

}  // namespace builtin_detail

// The template (quote.h) read by `parse`: `read_builtin(parse_lifetime, "'_")`.
// A new node at each call.
template <class T>
T read_builtin(Result<T> (*parse)(const TokenStream&), std::string_view tmpl,
               QuoteArgs args = {}) {
  if (args.size() == 0) {
    auto any = reinterpret_cast<builtin_detail::AnyParse>(parse);
    if (const void* node = builtin_detail::cached(any, tmpl, &builtin_detail::make<T>))
      return *static_cast<const T*>(node);
  }
  return builtin_detail::read(parse, tmpl, args);
}

// A path at the call site, such as `:: std :: clone :: Clone`.
inline Path builtin_path(std::string_view tmpl) { return read_builtin(parse_path, tmpl); }

}  // namespace zorbel::syntax
