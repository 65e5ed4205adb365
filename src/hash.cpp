// Hash. One match over `* self` binds every field by reference (by value for
// a packed type); each arm hashes its fields through their own Hash impl or
// through the field's `hash_with` function, leaving out the ignored ones.
#include "hash.h"

#include <utility>
#include <vector>

#include "matcher.h"
#include "paths.h"
#include "syntax/generics.h"
#include "syntax/print.h"
#include "syntax/quote.h"
#include "utils.h"

namespace zorbel::hash {

using matcher::BindingInfo;
using matcher::BindingStyle;
using matcher::Matcher;
using syntax::quote;
using syntax::TokenStream;

namespace {

// One statement per field that takes part, nothing between them.
TokenStream hash_arm(const TokenStream& hash_trait, std::vector<BindingInfo> bindings) {
  TokenStream body;
  for (BindingInfo& binding : bindings) {
    const attr::Field& field = binding.field->attrs;
    // The matcher in derive has no field filter, so an ignored field is still bound in the
    // pattern; only its statement is left out here. A variant whose fields are all ignored gets an
    // empty arm.
    if (field.ignore_hash()) continue;
    if (const syntax::Path* hash_fn = field.hash_with()) {
      syntax::quote_into(
          body, syntax::Span::call_site(), "$hash_fn ( & $expr , __state ) ;",
          {{"hash_fn", syntax::tokens_of(*hash_fn)}, {"expr", std::move(binding.expr)}});
    } else {
      // Called through the trait's full path, so the user's scope needs no import and an inherent
      // `hash` method cannot take the call. With `( * __arg_0 )` the argument is `& ( * __arg_0
      // )`; for a packed type it is `& __arg_0`, a reference to the local binding rather than to
      // the packed field.
      syntax::quote_into(body, syntax::Span::call_site(),
                         "$hash_trait :: hash ( & $expr , __state ) ;",
                         {{"hash_trait", hash_trait}, {"expr", std::move(binding.expr)}});
    }
  }
  return body;
}

}  // namespace

syntax::Path hash_trait_path() { return paths::path(paths::Std::Hash); }

syntax::Path hasher_trait_path() { return paths::path(paths::Std::Hasher); }

// A `hash_with` function alone does not exempt a field: its type is still scanned unless the field
// also carries a bound.
bool needs_hash_bound(const attr::Field& field) {
  return !field.ignore_hash() && field.hash_bound() == nullptr;
}

TokenStream derive(const ast::Input& input) {
  const syntax::Path& trait_path = paths::path(paths::Std::Hash);
  const TokenStream& hash_trait = paths::tokens(paths::Std::Hash);

  // Stays empty for a struct, so its place in the template below adds no tokens.
  TokenStream discriminant_statement;
  // Without this, `A(1)` and `B(1)` would feed the hasher the same input, since the arms hash
  // fields only.
  if (input.body.as_enum() != nullptr) {
    discriminant_statement = quote(
        "$hash_trait :: hash ( & $discriminant ( self ) , __state ) ;",
        {{"hash_trait", hash_trait}, {"discriminant", paths::tokens(paths::Std::Discriminant)}});
  }

  // The lambda drops the arm's path, position and attributes because a struct and a variant hash
  // alike. It is called before build_arms returns, as the non-owning ArmBody requires.
  TokenStream arms =
      Matcher(BindingStyle::Ref, input.attrs.is_packed)
          .build_arms(input, "__arg",
                      [&](syntax::Path, std::size_t, const syntax::Ident&, ast::FieldsStyle,
                          const attr::Input&, std::vector<BindingInfo> bindings) {
                        return hash_arm(hash_trait, std::move(bindings));
                      });

  syntax::Generics generics = utils::build_impl_generics(
      input, trait_path, needs_hash_bound, &attr::Field::hash_bound, &attr::Input::hash_bound);
  syntax::SplitGenerics split = syntax::split_for_impl(generics);
  syntax::Ident hasher = utils::hygienic_type_parameter(input, "__H");

  // The parameter name `__state` is also written literally by hash_arm and by the discriminant
  // statement, so the three must change together.
  return quote(
      "# [ allow ( unused_qualifications ) ] "
      "impl $impl_generics $hash_trait for $name $ty_generics $where_clause { "
      "fn hash < $H > ( & self , __state : & mut $H ) where $H : $hasher_trait { "
      "$discriminant_statement match * self { $arms } } }",
      {{"impl_generics", std::move(split.impl_generics)},
       {"hash_trait", hash_trait},
       {"name", input.ident},
       {"ty_generics", std::move(split.ty_generics)},
       {"where_clause", std::move(split.where_clause)},
       {"H", std::move(hasher)},
       {"hasher_trait", paths::tokens(paths::Std::Hasher)},
       {"discriminant_statement", std::move(discriminant_statement)},
       {"arms", std::move(arms)}});
}

}  // namespace zorbel::hash
