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
namespace {

using Generator = syntax::TokenStream (*)(const ast::Input& input, syntax::TokenStream& errors);

struct Row {
  bool requested;
  Generator derive;
};

}  // namespace

syntax::TokenStream derive_impls(const ast::Input& input, syntax::TokenStream& errors) {
  const attr::Input& options = input.attrs;
  const Row rows[] = {
      {options.clone_options.has_value(),
       [](const ast::Input& item, syntax::TokenStream&) { return clone::derive_clone(item); }},
      {options.copy_options.has_value(),
       [](const ast::Input& item, syntax::TokenStream&) { return clone::derive_copy(item); }},
      {options.debug_options.has_value(),
       [](const ast::Input& item, syntax::TokenStream&) { return debug::derive(item); }},
      {options.default_options.has_value(),
       [](const ast::Input& item, syntax::TokenStream&) {
         return default_::derive(item, *item.attrs.default_options);
       }},
      {options.eq_options.has_value(),
       [](const ast::Input& item, syntax::TokenStream&) { return cmp::derive_eq(item); }},
      {options.hash_options.has_value(),
       [](const ast::Input& item, syntax::TokenStream&) { return hash::derive(item); }},
      {options.partial_eq_options.has_value(),
       [](const ast::Input& item, syntax::TokenStream&) { return cmp::derive_partial_eq(item); }},
      {options.partial_ord_options.has_value(), cmp::derive_partial_ord},
      {options.ord_options.has_value(), cmp::derive_ord},
  };
  syntax::TokenStream output;
  for (const Row& row : rows) {
    if (row.requested) syntax::extend(output, row.derive(input, errors));
  }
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
