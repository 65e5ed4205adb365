// The derive entry: one type definition's tokens in, the generated impls
// followed by every diagnostic out; and the dispatch to the generators.
#pragma once

#include "syntax/tokens.h"

namespace zorbel {

namespace ast {
struct Input;
}  // namespace ast

syntax::TokenStream zorbel(const syntax::TokenStream& input);

// The impls of the traits the type requests, in a fixed order (never the
// order the attribute names them), then the whole of `errors`, which is
// left empty.
syntax::TokenStream derive_impls(const ast::Input& input, syntax::TokenStream& errors);

}  // namespace zorbel
