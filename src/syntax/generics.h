// Operations on a definition's generics: extending a copy (where clause,
// predicates, parameters, the last lifetime) and splitting it into the
// pieces of an impl header: `impl $impl_generics Trait for Name $ty_generics
// $where_clause`, and the turbofish `Name :: < ... >`.
#pragma once

#include <vector>

#include "syntax/tokens.h"
#include "syntax/tree.h"

namespace zorbel::syntax {

// A Generics is a value: copying it gives an independent copy, which the
// functions below extend in place.

// The where clause, made as `where` at the call site with no predicate when
// the generics have none.
WhereClause& make_where_clause(Generics& generics);

// Appends `predicate` to the where clause (made when absent). It is preceded
// by a comma unless the list is empty or already ends with one, so a
// trailing comma of the definition serves as the separator; nothing follows
// it.
void push_where_predicate(Generics& generics, WherePredicate predicate);

// Appends `param` as the last parameter, with the same comma rule.
void push_generic_param(Generics& generics, GenericParam param);

// Gives the last lifetime parameter in declaration order the lifetime
// `lifetime`, its attributes and bounds kept. Generics without a lifetime
// parameter are a caller's error: InternalFault.
void replace_last_lifetime(Generics& generics, Lifetime lifetime);

// The type parameters in declaration order.
std::vector<const TypeParam*> type_params(const Generics& generics);

// `< 'a , T : Clone , const N : usize >`: lifetime parameters first, then the
// others in declaration order, each with its attributes and inline bounds and
// without a default. Nothing for an empty parameter list.
TokenStream impl_generics_tokens(const Generics& generics);

// `< 'a , T , N >`: the arguments naming each parameter, lifetimes first.
// Nothing for an empty parameter list.
TokenStream ty_generics_tokens(const Generics& generics);

// `:: < 'a , T , N >` (the `::` joint then alone); nothing for an empty
// parameter list.
TokenStream turbofish_tokens(const Generics& generics);

// The where clause as it stands, or nothing at all (not even `where`) when
// it is absent or has no predicate.
TokenStream where_clause_tokens(const Generics& generics);

// The three pieces of an impl header.
struct SplitGenerics {
  TokenStream impl_generics;
  TokenStream ty_generics;
  TokenStream where_clause;
};

SplitGenerics split_for_impl(const Generics& generics);

}  // namespace zorbel::syntax
