// The printer: every syntax node back to tokens. A parsed node prints exactly
// the tokens it was read from (spans and spacing too); a separator or
// delimiter that a node lacks because code built it is printed Alone at the
// call site. `tokens_of` and `span_of` wrap `to_tokens`.
#pragma once

#include "syntax/tokens.h"
#include "syntax/tree.h"

namespace zorbel::syntax {

void to_tokens(const Lifetime& lifetime, TokenStream& out);
void to_tokens(const Lit& lit, TokenStream& out);
void to_tokens(const Attribute& attr, TokenStream& out);
void to_tokens(const Path& path, TokenStream& out);
void to_tokens(const PathSegment& segment, TokenStream& out);
void to_tokens(const PathArguments& arguments, TokenStream& out);
void to_tokens(const AngleBracketedGenericArguments& arguments, TokenStream& out);
void to_tokens(const ParenthesizedGenericArguments& arguments, TokenStream& out);
void to_tokens(const GenericArgument& argument, TokenStream& out);
void to_tokens(const AssocType& binding, TokenStream& out);
void to_tokens(const AssocConst& binding, TokenStream& out);
void to_tokens(const Constraint& constraint, TokenStream& out);
void to_tokens(const ReturnType& output, TokenStream& out);
void to_tokens(const TypePath& path, TokenStream& out);
void to_tokens(const Macro& mac, TokenStream& out);
void to_tokens(const Expr& expr, TokenStream& out);

void to_tokens(const Type& ty, TokenStream& out);
void to_tokens(const TypeReference& ty, TokenStream& out);
void to_tokens(const TypePtr& ty, TokenStream& out);
void to_tokens(const TypeSlice& ty, TokenStream& out);
void to_tokens(const TypeArray& ty, TokenStream& out);
void to_tokens(const TypeTuple& ty, TokenStream& out);
void to_tokens(const TypeParen& ty, TokenStream& out);
void to_tokens(const TypeGroup& ty, TokenStream& out);
void to_tokens(const TypeBareFn& ty, TokenStream& out);
void to_tokens(const TypeTraitObject& ty, TokenStream& out);
void to_tokens(const TypeImplTrait& ty, TokenStream& out);
void to_tokens(const TypeNever& ty, TokenStream& out);
void to_tokens(const TypeInfer& ty, TokenStream& out);
void to_tokens(const TypeMacro& ty, TokenStream& out);
void to_tokens(const Abi& abi, TokenStream& out);
void to_tokens(const BareFnArg& arg, TokenStream& out);
void to_tokens(const BareVariadic& variadic, TokenStream& out);

void to_tokens(const TypeParamBound& bound, TokenStream& out);
void to_tokens(const TraitBound& bound, TokenStream& out);
void to_tokens(const PreciseCapture& capture, TokenStream& out);
void to_tokens(const CapturedParam& param, TokenStream& out);
void to_tokens(const BoundLifetimes& lifetimes, TokenStream& out);

void to_tokens(const GenericParam& param, TokenStream& out);
void to_tokens(const LifetimeParam& param, TokenStream& out);
void to_tokens(const TypeParam& param, TokenStream& out);
void to_tokens(const ConstParam& param, TokenStream& out);
// `<params>` only; the where clause is printed where the definition wants it.
void to_tokens(const Generics& generics, TokenStream& out);
// Nothing when the clause has no predicate.
void to_tokens(const WhereClause& clause, TokenStream& out);
void to_tokens(const WherePredicate& predicate, TokenStream& out);
void to_tokens(const PredicateLifetime& predicate, TokenStream& out);
void to_tokens(const PredicateType& predicate, TokenStream& out);

void to_tokens(const Visibility& vis, TokenStream& out);
void to_tokens(const Field& field, TokenStream& out);
void to_tokens(const Fields& fields, TokenStream& out);
void to_tokens(const FieldsNamed& fields, TokenStream& out);
void to_tokens(const FieldsUnnamed& fields, TokenStream& out);
void to_tokens(const Variant& variant, TokenStream& out);
// The whole definition, its where clause in the place the grammar gives it
// (after a tuple struct's fields, else before the body), written as parsed
// even when it has no predicate.
void to_tokens(const DeriveInput& input, TokenStream& out);

void to_tokens(const Meta& meta, TokenStream& out);
void to_tokens(const MetaList& meta, TokenStream& out);
void to_tokens(const MetaNameValue& meta, TokenStream& out);
void to_tokens(const NestedMeta& meta, TokenStream& out);

template <class T>
void to_tokens(const Box<T>& boxed, TokenStream& out) {
  to_tokens(*boxed, out);
}

// Each value followed by its separator, if it has one.
template <class T, char Sep>
void to_tokens(const Punctuated<T, Sep>& list, TokenStream& out) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    to_tokens(list[i], out);
    if (const auto* punct = list.punct(i)) {
      if constexpr (Sep == ':') {
        out.emplace_back((*punct)[0]);
        out.emplace_back((*punct)[1]);
      } else {
        out.emplace_back(*punct);
      }
    }
  }
}

template <class X>
TokenStream tokens_of(const X& node) {
  TokenStream out;
  to_tokens(node, out);
  return out;
}

// The span of a node: its first token's joined with its last's (which keeps
// the first, compiler spans not being joinable); the call site for a node
// that prints nothing.
template <class X>
Span span_of(const X& node) {
  TokenStream tokens = tokens_of(node);
  if (tokens.empty()) return Span::call_site();
  return join(tokens.front().span(), tokens.back().span());
}

}  // namespace zorbel::syntax
