// Printing attributes, generics, where clauses, fields, variants, whole
// definitions and meta items.
#include "syntax/print_internal.h"

namespace zorbel::syntax {

namespace {

// The clause as written, `where` included even when it has no predicate.
void where_as_written(const std::optional<WhereClause>& clause, TokenStream& out) {
  // Only a missing clause prints nothing. This differs from the WhereClause overload below, which
  // also drops a clause that is present but has no predicates.
  if (!clause) return;
  push(clause->where_token, out);
  to_tokens(clause->predicates, out);
}

}  // namespace

void to_tokens(const Attribute& attr, TokenStream& out) {
  push(attr.pound, out);
  push(attr.bang, out);
  TokenStream inner = tokens_of(attr.path);
  extend(inner, attr.tokens);
  // The groups are stored outermost first, so they are applied in reverse. With groups G0 and G1,
  // G1 wraps the contents, G0 wraps G1, and the attribute's own bracket goes around both.
  for (auto group = attr.meta_groups.rbegin(); group != attr.meta_groups.rend(); ++group) {
    TokenStream wrapped;
    // push_group appends to its output, so each layer is built in a fresh stream that then becomes
    // the contents of the next one out.
    push_group(*group, std::move(inner), wrapped);
    inner = std::move(wrapped);
  }
  push_group(attr.bracket, std::move(inner), out);
}

void to_tokens(const GenericParam& param, TokenStream& out) {
  ZORBEL_PRINT_ALTERNATIVE(param, out, ZORBEL_GENERIC_PARAM, GenericParam);
}

void to_tokens(const LifetimeParam& param, TokenStream& out) {
  push_all(param.attrs, out);
  to_tokens(param.lifetime, out);
  // Pushed independently of the bounds, so a colon with an empty bound list after it still prints.
  push(param.colon, out);
  to_tokens(param.bounds, out);
}

void to_tokens(const TypeParam& param, TokenStream& out) {
  push_all(param.attrs, out);
  push(param.ident, out);
  push(param.colon, out);
  to_tokens(param.bounds, out);
  // The `=` depends on the default: an `eq` with no default prints nothing, and a default whose
  // `eq` is unset gets one made here.
  if (param.default_) {
    push(param.eq.value_or(Punct{'=', Spacing::Alone, Span::call_site()}), out);
    to_tokens(*param.default_, out);
  }
}

void to_tokens(const ConstParam& param, TokenStream& out) {
  push_all(param.attrs, out);
  push(param.const_token, out);
  push(param.ident, out);
  push(param.colon, out);
  to_tokens(param.ty, out);
  if (param.default_) {
    push(param.eq.value_or(Punct{'=', Spacing::Alone, Span::call_site()}), out);
    to_tokens(*param.default_, out);
  }
}

void to_tokens(const Generics& generics, TokenStream& out) {
  // A written `<>` has `lt` set and so is printed, while a definition without generics prints
  // nothing. Parameters added by code to such a definition get brackets made here.
  if (!generics.lt && generics.params.empty()) return;
  push(generics.lt.value_or(Punct{'<', Spacing::Alone, Span::call_site()}), out);
  to_tokens(generics.params, out);
  push(generics.gt.value_or(Punct{'>', Spacing::Alone, Span::call_site()}), out);
}

void to_tokens(const WhereClause& clause, TokenStream& out) {
  if (clause.predicates.empty()) return;
  push(clause.where_token, out);
  to_tokens(clause.predicates, out);
}

void to_tokens(const WherePredicate& predicate, TokenStream& out) {
  ZORBEL_PRINT_ALTERNATIVE(predicate, out, ZORBEL_WHERE_PREDICATE, WherePredicate);
}

void to_tokens(const PredicateLifetime& predicate, TokenStream& out) {
  to_tokens(predicate.lifetime, out);
  push(predicate.colon, out);
  to_tokens(predicate.bounds, out);
}

void to_tokens(const PredicateType& predicate, TokenStream& out) {
  if (predicate.lifetimes) to_tokens(*predicate.lifetimes, out);
  to_tokens(predicate.bounded_ty, out);
  push(predicate.colon, out);
  to_tokens(predicate.bounds, out);
}

void to_tokens(const Visibility& vis, TokenStream& out) {
  TokenStream inner;
  // With an invisible group around the visibility, everything is collected in `inner` first and
  // wrapped at the end; otherwise it goes straight to `out`.
  TokenStream& target = vis.group ? inner : out;
  push(vis.pub_token, target);
  if (vis.restricted) {
    TokenStream restriction;
    // Present in `pub(in a::b)` and unset in `pub(crate)`, where only the path is printed inside
    // the parentheses.
    push(vis.restricted->in_token, restriction);
    to_tokens(vis.restricted->path, restriction);
    push_group(vis.restricted->paren, std::move(restriction), target);
  }
  if (vis.group) push_group(*vis.group, std::move(inner), out);
}

void to_tokens(const Field& field, TokenStream& out) {
  push_all(field.attrs, out);
  to_tokens(field.vis, out);
  push(field.ident, out);
  push(field.colon, out);
  to_tokens(field.ty, out);
}

void to_tokens(const FieldsNamed& fields, TokenStream& out) {
  // The group is pushed even when the list is empty, so `{}` survives.
  push_group(fields.brace, tokens_of(fields.named), out);
}

void to_tokens(const FieldsUnnamed& fields, TokenStream& out) {
  push_group(fields.paren, tokens_of(fields.unnamed), out);
}

// Unit fields match neither test and print nothing.
void to_tokens(const Fields& fields, TokenStream& out) {
  if (const FieldsNamed* named = fields.named()) to_tokens(*named, out);
  if (const FieldsUnnamed* unnamed = fields.unnamed()) to_tokens(*unnamed, out);
}

void to_tokens(const Variant& variant, TokenStream& out) {
  push_all(variant.attrs, out);
  push(variant.ident, out);
  to_tokens(variant.fields, out);
  if (variant.discriminant) {
    push(variant.discriminant->eq, out);
    to_tokens(variant.discriminant->expr, out);
  }
}

void to_tokens(const DeriveInput& input, TokenStream& out) {
  push_all(input.attrs, out);
  to_tokens(input.vis, out);
  // Printing the generics gives only `<...>`, so each branch below must place the clause itself or
  // it would be lost.
  const std::optional<WhereClause>& where = input.generics.where_clause;
  if (const auto* data = input.data.as<DataStruct>()) {
    push(data->struct_token, out);
    push(input.ident, out);
    to_tokens(input.generics, out);
    if (const FieldsUnnamed* unnamed = data->fields.unnamed()) {
      // A tuple struct has its clause after the fields, as in `struct P<T>(T) where T: Copy;`.
      to_tokens(*unnamed, out);
      where_as_written(where, out);
    } else {
      // With named fields the clause precedes the braces. A unit struct also comes this way: its
      // fields print nothing, so the clause is followed directly by the semicolon.
      where_as_written(where, out);
      to_tokens(data->fields, out);
    }
    push(data->semi, out);
  } else if (const auto* data = input.data.as<DataEnum>()) {
    push(data->enum_token, out);
    push(input.ident, out);
    to_tokens(input.generics, out);
    where_as_written(where, out);
    // The variants are printed to their own stream, separators included, and then wrapped in the
    // enum's brace.
    push_group(data->brace, tokens_of(data->variants), out);
  } else if (const auto* data = input.data.as<DataUnion>()) {
    push(data->union_token, out);
    push(input.ident, out);
    to_tokens(input.generics, out);
    where_as_written(where, out);
    to_tokens(data->fields, out);
  }
}

void to_tokens(const Meta& meta, TokenStream& out) {
  ZORBEL_PRINT_ALTERNATIVE(meta, out, ZORBEL_META, Meta);
}

void to_tokens(const MetaList& meta, TokenStream& out) {
  to_tokens(meta.path, out);
  push_group(meta.paren, tokens_of(meta.nested), out);
}

void to_tokens(const MetaNameValue& meta, TokenStream& out) {
  to_tokens(meta.path, out);
  push(meta.eq, out);
  to_tokens(meta.lit, out);
}

void to_tokens(const NestedMeta& meta, TokenStream& out) {
  ZORBEL_PRINT_ALTERNATIVE(meta, out, ZORBEL_NESTED_META, NestedMeta);
}

}  // namespace zorbel::syntax
