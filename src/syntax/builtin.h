// Built-in templates read into syntax nodes: the standard paths, the `where`
// keyword, predicates and lifetimes that generated code writes. Their text is
// fixed, so one that does not read is a broken invariant, not an input error.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "syntax/fault.h"
#include "syntax/parse.h"
#include "syntax/quote.h"

namespace zorbel::syntax {

// The template (quote.h) read by `parse`: `read_builtin(parse_lifetime, "'_")`.
template <class T>
T read_builtin(Result<T> (*parse)(const TokenStream&), std::string_view tmpl,
               QuoteArgs args = {}) {
  Result<T> node = parse(quote(tmpl, args));
  if (!node) fault("a built-in template does not read: " + std::string(tmpl));
  return std::move(node).value();
}

// A path at the call site, such as `:: std :: clone :: Clone`.
inline Path builtin_path(std::string_view tmpl) { return read_builtin(parse_path, tmpl); }

}  // namespace zorbel::syntax
