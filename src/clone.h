// The generators of the cloning traits: the impl of `::std::marker::Copy`
// (an empty body) and of `::std::clone::Clone`, with its `clone` method and,
// when the type asks for it, `clone_from`.
#pragma once

#include "ast.h"
#include "attr.h"
#include "syntax/tokens.h"
#include "syntax/tree.h"

namespace zorbel::clone {

// `impl ... ::std::clone::Clone for Name ... { fn clone ... }`
syntax::TokenStream derive_clone(const ast::Input& input);

// `impl ... ::std::marker::Copy for Name ... { }`
syntax::TokenStream derive_copy(const ast::Input& input);

// `::std::clone::Clone` at the call site, made anew at each call.
syntax::Path clone_trait_path();

// `::std::marker::Copy` at the call site, made anew at each call.
syntax::Path copy_trait_path();

// A field is scanned for type parameters unless it has a Clone bound of its own.
bool needs_clone_bound(const attr::Field& field);

}  // namespace zorbel::clone
