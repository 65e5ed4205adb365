// The generator of `::std::hash::Hash`: an enum feeds its discriminant to the
// hasher, then the struct or the matched variant feeds every field that is
// not ignored for Hash, in declaration order.
#pragma once

#include "ast.h"
#include "attr.h"
#include "syntax/tokens.h"
#include "syntax/tree.h"

namespace zorbel::hash {

// `impl ... ::std::hash::Hash for Name ... { fn hash < __H... > ... }`
syntax::TokenStream derive(const ast::Input& input);

// `::std::hash::Hash` at the call site, made anew at each call.
syntax::Path hash_trait_path();

// `::std::hash::Hasher` at the call site, made anew at each call.
syntax::Path hasher_trait_path();

// A field is scanned for type parameters unless it is ignored for Hash or
// has a Hash bound of its own.
bool needs_hash_bound(const attr::Field& field);

}  // namespace zorbel::hash
