// PartialEq and Eq. Two values are equal when their discriminants are, then
// field by field; Eq is an empty impl. A packed type's comparisons copy its
// fields out, so both impls of such a type ask each compared field type to be Copy.
#include <utility>
#include <vector>

#include "cmp.h"
#include "matcher.h"
#include "paths.h"
#include "syntax/builtin.h"
#include "syntax/generics.h"
#include "syntax/parse.h"
#include "syntax/print.h"
#include "syntax/quote.h"
#include "utils.h"

namespace zorbel::cmp {

using matcher::BindingInfo;
using matcher::BindingPair;
using matcher::BindingStyle;
using matcher::CommonVariant;
using matcher::Matcher;
using syntax::quote;
using syntax::TokenStream;

// Both the filter handed to the matcher and the choice of Copy predicates rest on this test, so a
// field left out of `eq` is never asked to be Copy on its account.
bool compared_for_partial_eq(const ast::Field& field) { return !field.attrs.ignore_partial_eq(); }

namespace {

// compared_for_partial_eq as a filter.
constexpr FieldFilter partial_eq_filter{
    [](const void*, const ast::Field& field) { return compared_for_partial_eq(field); }, nullptr};

// What the impls write whatever the input, every token at the call site:
// built once per process, at the first use, and kept.
struct EqTokens {
  // These members are references, so what `paths` hands out must stay alive as long as the static
  // that holds them. The streams below are owned.
  const syntax::Path& partial_eq_path = paths::path(paths::Std::PartialEq);
  const syntax::Path& eq_path = paths::path(paths::Std::Eq);
  const TokenStream& partial_eq = paths::tokens(paths::Std::PartialEq);
  const TokenStream& eq = paths::tokens(paths::Std::Eq);
  // Stands in wherever there is nothing to compare: for the discriminant test of a struct, for the
  // fields of a trivial enum, and as the first operand of each field chain.
  TokenStream true_ = quote("true");
  TokenStream self = quote("* self");
  TokenStream other = quote("* other");
  TokenStream discriminant_cmp =
      quote("( $discriminant ( & * self ) == $discriminant ( & * other ) )",
            {{"discriminant", paths::tokens(paths::Std::Discriminant)}});
};

const EqTokens& eq_tokens() {
  // A function-local static is initialised once even when several threads arrive together, and it
  // is const afterwards, so callers copy from it and never move out of it.
  static const EqTokens tokens;
  return tokens;
}

// `true && ...`, one term per field of the variant that both values are.
TokenStream fields_equal(std::size_t /*position*/, CommonVariant /*left*/, CommonVariant /*right*/,
                         BindingPair bindings) {
  // Starting from `true` lets each term open with `&&` and gives a variant without compared fields
  // a valid body. Three fields with the second ignored give `true && & l0 == & r0 && & l2 == &
  // r2`.
  TokenStream body = eq_tokens().true_;
  auto& [left, right] = bindings;
  // Index i must name the same field on both sides, so an ignored field is skipped on both at
  // once.
  for (std::size_t i = 0; i < left.size() && i < right.size(); ++i) {
    const attr::Field& options = left[i].field->attrs;
    if (options.ignore_partial_eq()) continue;
    // The function's result is joined with `&&`, so it has to be a `bool`. It replaces `==` for
    // this field only, and the bound inference does not look at it.
    if (const syntax::Path* compare_fn = options.partial_eq_compare_with()) {
      syntax::quote_into(body, syntax::Span::call_site(), "&& $compare_fn ( & $l , & $r )",
                         {{"compare_fn", syntax::tokens_of(*compare_fn)},
                          {"l", std::move(left[i].expr)},
                          {"r", std::move(right[i].expr)}});
    } else {
      // Comparing references goes through the field type's own PartialEq without moving the field.
      // The expressions are moved out here, so a binding can be written only once.
      syntax::quote_into(body, syntax::Span::call_site(), "&& & $l == & $r",
                         {{"l", std::move(left[i].expr)}, {"r", std::move(right[i].expr)}});
    }
  }
  return body;
}

}  // namespace

syntax::Path partial_eq_trait_path() { return paths::path(paths::Std::PartialEq); }

syntax::Path eq_trait_path() { return paths::path(paths::Std::Eq); }

bool needs_partial_eq_bound(const attr::Field& field) {
  // A field with a `compare_with` function is still scanned, unless it is ignored or carries its
  // own bound.
  return !field.ignore_partial_eq() && field.partial_eq_bound() == nullptr;
}

bool needs_eq_bound(const attr::Field& field) {
  // Only an Eq bound stops the scan here; a field's PartialEq bound does not.
  return !field.ignore_partial_eq() && field.eq_bound() == nullptr;
}

std::optional<syntax::WhereClause> maybe_add_copy(const ast::Input& input,
                                                  const syntax::WhereClause* clause,
                                                  FieldFilter compared) {
  if (!input.attrs.is_packed || input.body.is_empty()) return std::nullopt;
  // Works on a copy, so the caller's generics stay unchanged. If every field is ignored, the
  // result is still present, just with no predicate added.
  syntax::WhereClause result =
      clause != nullptr ? *clause : syntax::read_builtin(syntax::parse_where_clause, "where");
  for (const ast::Field* field : input.body.all_fields()) {
    if (!compared(*field)) continue;
    // Nothing is merged: two compared `u8` fields append `u8 : Copy` twice.
    result.predicates.push(syntax::read_builtin(syntax::parse_where_predicate, "$ty : Copy",
                                                {{"ty", syntax::tokens_of(*field->ty)}}));
  }
  return result;
}

TokenStream packed_where_clause(const ast::Input& input, const syntax::Generics& generics,
                                TokenStream split_clause, FieldFilter compared) {
  // `generics` must be the impl's generics, with the bounds already added, because an extended
  // clause is printed from them and `split_clause` is then dropped.
  const syntax::WhereClause* clause = generics.where_clause ? &*generics.where_clause : nullptr;
  if (std::optional<syntax::WhereClause> with_copy = maybe_add_copy(input, clause, compared))
    return syntax::tokens_of(*with_copy);
  return split_clause;
}

TokenStream derive_partial_eq(const ast::Input& input) {
  const EqTokens& tokens = eq_tokens();
  const syntax::Path& trait_path = tokens.partial_eq_path;
  syntax::Generics generics =
      utils::build_impl_generics(input, trait_path, needs_partial_eq_bound,
                                 &attr::Field::partial_eq_bound, &attr::Input::partial_eq_bound);
  syntax::SplitGenerics split = syntax::split_for_impl(generics);

  TokenStream fields_cmp;
  // The discriminants alone decide here, so the body becomes `( ... ) && true` and no match is
  // built.
  if (input.is_trivial_enum()) {
    fields_cmp = tokens.true_;
  } else {
    // The two prefixes keep the bindings of `self` and `other` apart within one arm.
    fields_cmp = Matcher(BindingStyle::Ref, input.attrs.is_packed)
                     .with_field_filter(partial_eq_filter)
                     .build_2_arms({tokens.self, tokens.other}, {input, "__self"},
                                   {input, "__other"}, fields_equal);
  }

  // The discriminant test stands left of `&&`, so the fields are looked at only once it holds.
  // `generics` is read again for the where clause, after its split pieces are moved.
  return quote(
      "# [ allow ( unused_qualifications ) ] # [ allow ( clippy :: unneeded_field_pattern ) ] "
      "impl $impl_generics $trait for $name $ty_generics $where_clause { "
      "fn eq ( & self , other : & Self ) -> bool { $discriminant_cmp && $fields_cmp } }",
      {{"impl_generics", std::move(split.impl_generics)},
       {"trait", tokens.partial_eq},
       {"name", input.ident},
       {"ty_generics", std::move(split.ty_generics)},
       {"where_clause",
        packed_where_clause(input, generics, std::move(split.where_clause), partial_eq_filter)},
       {"discriminant_cmp",
        input.body.as_enum() != nullptr ? tokens.discriminant_cmp : tokens.true_},
       {"fields_cmp", std::move(fields_cmp)}});
}

TokenStream derive_eq(const ast::Input& input) {
  const EqTokens& tokens = eq_tokens();
  syntax::Generics generics = utils::build_impl_generics(
      input, tokens.eq_path, needs_eq_bound, &attr::Field::eq_bound, &attr::Input::eq_bound);
  syntax::SplitGenerics split = syntax::split_for_impl(generics);

  // Eq has PartialEq as its supertrait, so on a packed type this impl must ask for the same Copy
  // predicates; hence PartialEq's filter. With fewer, it would cover types for which PartialEq is
  // not implemented, and rustc would reject it.
  return quote(
      "# [ allow ( unused_qualifications ) ] "
      "impl $impl_generics $trait for $name $ty_generics $where_clause { }",
      {{"impl_generics", std::move(split.impl_generics)},
       {"trait", tokens.eq},
       {"name", input.ident},
       {"ty_generics", std::move(split.ty_generics)},
       {"where_clause",
        packed_where_clause(input, generics, std::move(split.where_clause), partial_eq_filter)}});
}

}  // namespace zorbel::cmp
