// Clone and Copy. A Copy type without type parameters clones as `* self`;
// every other type rebuilds its value field by field from a match over
// `* self`, and `clone_from` clones each field into its place (or assigns
// its `clone_with` function's result) when both values are the same struct
// or variant.
#include "clone.h"

#include <utility>
#include <vector>

#include "matcher.h"
#include "paths.h"
#include "syntax/generics.h"
#include "syntax/parse.h"
#include "syntax/print.h"
#include "syntax/quote.h"
#include "utils.h"

namespace zorbel::clone {

using matcher::BindingInfo;
using matcher::BindingStyle;
using matcher::Matcher;
using syntax::quote;
using syntax::TokenStream;

namespace {

// The impl block of `trait_path` for the input with `items` inside.
TokenStream impl_block(const ast::Input& input, const TokenStream& trait,
                       const syntax::Generics& generics, TokenStream items) {
  syntax::SplitGenerics split = syntax::split_for_impl(generics);
  return quote(
      "# [ allow ( unused_qualifications ) ] "
      "impl $impl_generics $trait for $name $ty_generics $where_clause { $items }",
      {{"impl_generics", std::move(split.impl_generics)},
       {"trait", trait},
       {"name", input.ident},
       {"ty_generics", std::move(split.ty_generics)},
       {"where_clause", std::move(split.where_clause)},
       {"items", std::move(items)}});
}

bool has_type_parameter(const syntax::Generics& generics) {
  for (const syntax::GenericParam& param : generics.params)
    if (param.is<syntax::TypeParam>()) return true;
  return false;
}

// `Type { a : value , b : value }`, `Type ( value , value )` or `Type`, each
// value a clone of the field that its binding reaches. The trait's method is
// called on a reference to the field: a method call on a field of type `&X`
// would find `X::clone` first and make an `X` where a `&X` is wanted.
TokenStream clone_arm(const TokenStream& clone_trait, const syntax::Path& path,
                      ast::FieldsStyle style, std::vector<BindingInfo> bindings) {
  TokenStream name = syntax::tokens_of(path);
  if (style == ast::FieldsStyle::Unit) return name;
  // The values separated by commas, each `$fname : $value` or `$value`.
  TokenStream values;
  const syntax::Span span = syntax::Span::call_site();
  bool first = true;
  for (BindingInfo& binding : bindings) {
    if (!first) values.emplace_back(syntax::Punct{',', syntax::Spacing::Alone, span});
    first = false;
    const ast::Field& field = *binding.field;
    if (field.ident) {
      values.emplace_back(*field.ident);
      values.emplace_back(syntax::Punct{':', syntax::Spacing::Alone, span});
    }
    if (const syntax::Path* clone_fn = field.attrs.clone_with()) {
      syntax::quote_into(
          values, span, "$clone_fn ( & $expr )",
          {{"clone_fn", syntax::tokens_of(*clone_fn)}, {"expr", std::move(binding.expr)}});
    } else {
      syntax::quote_into(values, span, "$clone_trait :: clone ( & $expr )",
                         {{"clone_trait", clone_trait}, {"expr", std::move(binding.expr)}});
    }
  }
  const char* tmpl = style == ast::FieldsStyle::Named ? "$name { $values }" : "$name ( $values )";
  return quote(tmpl, {{"name", std::move(name)}, {"values", std::move(values)}});
}

// The inner match of one `clone_from` arm: over `* other`, cloning field by
// field into `self`'s bindings when `other` is the same struct or variant,
// and doing nothing otherwise (the enum fallback then replaces `self`).
TokenStream clone_from_arm(const ast::Input& input, const syntax::Path& outer_path,
                           const std::vector<BindingInfo>& outer) {
  auto inner_arm = [&](syntax::Path path, std::size_t, const syntax::Ident&, ast::FieldsStyle,
                       const attr::Input&, std::vector<BindingInfo> inner) {
    if (!syntax::paths_equal(path, outer_path)) return TokenStream{};
    TokenStream body;
    // A field cloned through its own function is assigned that function's
    // result: its type need not be Clone, and `clone_from` then agrees
    // with `clone`.
    for (std::size_t i = 0; i < outer.size() && i < inner.size(); ++i) {
      if (const syntax::Path* clone_fn = outer[i].field->attrs.clone_with()) {
        syntax::quote_into(body, syntax::Span::call_site(), "$outer = $clone_fn ( & $inner ) ;",
                           {{"outer", outer[i].expr},
                            {"clone_fn", syntax::tokens_of(*clone_fn)},
                            {"inner", std::move(inner[i].expr)}});
      } else {
        syntax::quote_into(body, syntax::Span::call_site(), "$outer . clone_from ( & $inner ) ;",
                           {{"outer", outer[i].expr}, {"inner", std::move(inner[i].expr)}});
      }
    }
    syntax::quote_into(body, syntax::Span::call_site(), "return ;");
    return body;
  };
  TokenStream arms =
      Matcher(BindingStyle::Ref, input.attrs.is_packed).build_arms(input, "__other", inner_arm);
  return quote("match * other { $arms }", {{"arms", std::move(arms)}});
}

// A packed value's fields cannot be borrowed, and its by-value bindings are
// copies whose changes would be lost, so a packed type is replaced whole.
TokenStream clone_from_method(const ast::Input& input) {
  TokenStream body;
  if (input.attrs.is_packed) {
    body = quote("* self = other . clone ( ) ;");
  } else {
    auto outer_arm = [&](syntax::Path path, std::size_t, const syntax::Ident&, ast::FieldsStyle,
                         const attr::Input&, std::vector<BindingInfo> bindings) {
      return clone_from_arm(input, path, bindings);
    };
    TokenStream arms =
        Matcher(BindingStyle::RefMut, input.attrs.is_packed).build_arms(input, "__arg", outer_arm);
    // Values of different variants fall through the match and are replaced
    // whole. With fewer than two variants nothing can fall through, and the
    // compiler would warn that the statement is unreachable.
    TokenStream fallback;
    const ast::Body::Enum* variants = input.body.as_enum();
    if (variants != nullptr && variants->variants.size() >= 2)
      fallback = quote("* self = other . clone ( ) ;");
    body = quote("match * self { $arms } $fallback",
                 {{"arms", std::move(arms)}, {"fallback", std::move(fallback)}});
  }
  return quote(
      "# [ allow ( clippy :: needless_return ) ] "
      "fn clone_from ( & mut self , other : & Self ) { $body }",
      {{"body", std::move(body)}});
}

}  // namespace

syntax::Path clone_trait_path() { return paths::path(paths::Std::Clone); }

syntax::Path copy_trait_path() { return paths::path(paths::Std::Copy); }

bool needs_clone_bound(const attr::Field& field) { return field.clone_bound() == nullptr; }

TokenStream derive_copy(const ast::Input& input) {
  const syntax::Path& trait_path = paths::path(paths::Std::Copy);
  syntax::Generics generics = utils::build_impl_generics(
      input, trait_path, [](const attr::Field& field) { return field.copy_bound() == nullptr; },
      &attr::Field::copy_bound, &attr::Input::copy_bound);
  return impl_block(input, paths::tokens(paths::Std::Copy), generics, {});
}

TokenStream derive_clone(const ast::Input& input) {
  const syntax::Path& trait_path = paths::path(paths::Std::Clone);
  const TokenStream& clone_trait = paths::tokens(paths::Std::Clone);
  syntax::Generics generics = utils::build_impl_generics(
      input, trait_path, needs_clone_bound, &attr::Field::clone_bound, &attr::Input::clone_bound);

  TokenStream items;
  if (input.attrs.copy_options && !has_type_parameter(*input.generics)) {
    items = quote("fn clone ( & self ) -> Self { * self }");
  } else {
    TokenStream arms =
        Matcher(BindingStyle::Ref, input.attrs.is_packed)
            .build_arms(
                input, "__arg",
                [&](syntax::Path path, std::size_t, const syntax::Ident&, ast::FieldsStyle style,
                    const attr::Input&, std::vector<BindingInfo> bindings) {
                  return clone_arm(clone_trait, path, style, std::move(bindings));
                });
    TokenStream clone_from;
    if (input.attrs.clone_from()) clone_from = clone_from_method(input);
    items = quote("fn clone ( & self ) -> Self { match * self { $arms } } $clone_from",
                  {{"arms", std::move(arms)}, {"clone_from", std::move(clone_from)}});
  }
  return impl_block(input, clone_trait, generics, std::move(items));
}

}  // namespace zorbel::clone
