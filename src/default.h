// The generator of `::std::default::Default`, and of the inherent `new`
// constructor that returns the default value. `default` being a C++ keyword,
// the module is the namespace `zorbel::default_`.
#pragma once

#include <vector>

#include "ast.h"
#include "attr.h"
#include "syntax/tokens.h"
#include "syntax/tree.h"

namespace zorbel::default_ {

// `impl ... Name ... { pub fn new ... }` when `options.emit_new`, then
// `impl ... ::std::default::Default for Name ... { fn default ... }`.
// `options` is the type's own Default record. For an enum the value is the
// variant marked `#[zorbel(Default)]`; with no such variant the body of
// `default` is a compile error at the enum's name, and every marked variant
// after the first draws a compile error at its name (the first one's value
// stands).
syntax::TokenStream derive(const ast::Input& input, const attr::InputDefault& options);

// One value of a struct or variant named by `path` (`S` or `E :: V`): each
// field its `value` option's tokens or `::std::default::Default::default ( )`,
// as `path { a : v , b : v }`, `path ( v , v )` or `path`.
syntax::TokenStream make_variant_data(const syntax::TokenStream& path, ast::FieldsStyle style,
                                      const std::vector<ast::Field>& fields);

// `::std::default::Default` at the call site, made anew at each call.
syntax::Path default_trait_path();

}  // namespace zorbel::default_
