// Extending generics and splitting them into the pieces of an impl header.
#include "syntax/generics.h"

#include <utility>

#include "syntax/fault.h"
#include "syntax/print.h"

namespace zorbel::syntax {

namespace {

Punct alone(char ch) { return Punct{ch, Spacing::Alone, Span::call_site()}; }

bool is_lifetime(const GenericParam& param) { return param.is<LifetimeParam>(); }

// `write` of each parameter, lifetimes first, between `<` and `>` with one
// comma between two; nothing when there is no parameter. The brackets keep
// the definition's spans where it wrote them.
template <class Write>
TokenStream bracketed(const Generics& generics, Write write) {
  TokenStream out;
  if (generics.params.empty()) return out;
  out.emplace_back(generics.lt.value_or(alone('<')));
  bool first = true;
  auto one = [&](const GenericParam& param) {
    if (!first) out.emplace_back(alone(','));
    first = false;
    write(param, out);
  };
  for (const GenericParam& param : generics.params)
    if (is_lifetime(param)) one(param);
  for (const GenericParam& param : generics.params)
    if (!is_lifetime(param)) one(param);
  out.emplace_back(generics.gt.value_or(alone('>')));
  return out;
}

// A parameter as an impl declares it: bounds kept, default left out.
void impl_param(const GenericParam& param, TokenStream& out) {
  if (const auto* lifetime = param.as<LifetimeParam>()) {
    to_tokens(*lifetime, out);
  } else if (const auto* type = param.as<TypeParam>()) {
    for (const Attribute& attr : type->attrs) to_tokens(attr, out);
    out.emplace_back(type->ident);
    if (type->colon) out.emplace_back(*type->colon);
    to_tokens(type->bounds, out);
  } else {
    const auto& konst = *param.as<ConstParam>();
    for (const Attribute& attr : konst.attrs) to_tokens(attr, out);
    out.emplace_back(konst.const_token);
    out.emplace_back(konst.ident);
    out.emplace_back(konst.colon);
    to_tokens(konst.ty, out);
  }
}

// A parameter as an argument names it.
void ty_arg(const GenericParam& param, TokenStream& out) {
  if (const auto* lifetime = param.as<LifetimeParam>()) {
    to_tokens(lifetime->lifetime, out);
  } else if (const auto* type = param.as<TypeParam>()) {
    out.emplace_back(type->ident);
  } else {
    out.emplace_back(param.as<ConstParam>()->ident);
  }
}

// Appends with Punctuated::push. A trailing comma of the definition that
// becomes the separator is made Alone: it was Joint when `>` or `;` followed
// it in the source (`<T,>`, `where T: X,;`), which no longer holds.
template <class T>
void push_after_trailing_comma(Punctuated<T>& list, T value) {
  if (list.trailing_punct()) list.punct(list.size() - 1)->spacing = Spacing::Alone;
  list.push(std::move(value));
}

}  // namespace

WhereClause& make_where_clause(Generics& generics) {
  if (!generics.where_clause) generics.where_clause.emplace();
  return *generics.where_clause;
}

void push_where_predicate(Generics& generics, WherePredicate predicate) {
  push_after_trailing_comma(make_where_clause(generics).predicates, std::move(predicate));
}

void push_generic_param(Generics& generics, GenericParam param) {
  push_after_trailing_comma(generics.params, std::move(param));
}

void replace_last_lifetime(Generics& generics, Lifetime lifetime) {
  auto& params = generics.params;
  for (std::size_t i = params.size(); i-- > 0;) {
    if (auto* param = params[i].as<LifetimeParam>()) {
      param->lifetime = std::move(lifetime);
      return;
    }
  }
  fault("replace_last_lifetime: the generics have no lifetime parameter");
}

std::vector<const TypeParam*> type_params(const Generics& generics) {
  std::vector<const TypeParam*> out;
  for (const GenericParam& param : generics.params)
    if (const auto* type = param.as<TypeParam>()) out.push_back(type);
  return out;
}

TokenStream impl_generics_tokens(const Generics& generics) {
  return bracketed(generics, impl_param);
}

TokenStream ty_generics_tokens(const Generics& generics) { return bracketed(generics, ty_arg); }

TokenStream turbofish_tokens(const Generics& generics) {
  TokenStream args = ty_generics_tokens(generics);
  if (args.empty()) return args;
  TokenStream out;
  out.reserve(args.size() + 2);
  push_punct(out, "::");
  extend(out, std::move(args));
  return out;
}

TokenStream where_clause_tokens(const Generics& generics) {
  TokenStream out;
  if (generics.where_clause) to_tokens(*generics.where_clause, out);
  return out;
}

SplitGenerics split_for_impl(const Generics& generics) {
  return SplitGenerics{impl_generics_tokens(generics), ty_generics_tokens(generics),
                       where_clause_tokens(generics)};
}

}  // namespace zorbel::syntax
