// The derive entry and the dispatch to the trait generators.
#include "lib.h"

#include <utility>

#include "ast.h"
#include "clone.h"
#include "cmp.h"
#include "debug.h"
#include "default.h"
#include "hash.h"
#include "syntax/parse.h"

namespace zorbel {

// The generators run in this fixed order, each when the type asks for its
// trait, whatever the order of the attribute's items.
syntax::TokenStream derive_impls(const ast::Input& input, syntax::TokenStream& errors) {
  const attr::Input& options = input.attrs;
  syntax::TokenStream output;
  if (options.clone_options) syntax::extend(output, clone::derive_clone(input));
  if (options.copy_options) syntax::extend(output, clone::derive_copy(input));
  if (options.debug_options) syntax::extend(output, debug::derive(input));
  if (options.default_options)
    syntax::extend(output, default_::derive(input, *options.default_options));
  if (options.eq_options) syntax::extend(output, cmp::derive_eq(input));
  if (options.hash_options) syntax::extend(output, hash::derive(input));
  if (options.partial_eq_options) syntax::extend(output, cmp::derive_partial_eq(input));
  if (options.partial_ord_options) syntax::extend(output, cmp::derive_partial_ord(input, errors));
  if (options.ord_options) syntax::extend(output, cmp::derive_ord(input, errors));
  syntax::extend(output, std::move(errors));
  errors.clear();
  return output;
}

// A definition that does not parse, or whose model cannot be built, yields
// no impl at all: only its diagnostics.
syntax::TokenStream zorbel(const syntax::TokenStream& input) {
  syntax::TokenStream errors;
  syntax::TokenStream output;
  syntax::Result<syntax::DeriveInput> definition = syntax::parse_derive_input(input);
  if (!definition) {
    syntax::extend(errors, definition.error().to_compile_error());
  } else if (std::optional<ast::Input> model = ast::Input::from_ast(*definition, errors)) {
    output = derive_impls(*model, errors);
  }
  syntax::extend(output, std::move(errors));
  return output;
}

}  // namespace zorbel
