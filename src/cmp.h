// The generators of the comparison traits: `PartialEq` and `Eq` (cmp_eq.cpp),
// `PartialOrd` and `Ord` (cmp_ord.cpp), their trait paths and bound-inference
// predicates, and the `Copy` predicates that a packed type's comparisons need.
#pragma once

#include <optional>

#include "ast.h"
#include "attr.h"
#include "field_filter.h"
#include "syntax/tokens.h"
#include "syntax/tree.h"

namespace zorbel::cmp {

// `impl ... ::std::cmp::PartialEq for Name ... { fn eq ... }`
syntax::TokenStream derive_partial_eq(const ast::Input& input);

// `impl ... ::std::cmp::Eq for Name ... { }`
syntax::TokenStream derive_eq(const ast::Input& input);

// `impl ... ::std::cmp::PartialOrd for Name ... { fn partial_cmp ... }`; an
// enum whose ordering the type does not allow is reported into `errors`, and
// the impl is written all the same.
syntax::TokenStream derive_partial_ord(const ast::Input& input, syntax::TokenStream& errors);

// `impl ... ::std::cmp::Ord for Name ... { fn cmp ... }`, reporting as above.
syntax::TokenStream derive_ord(const ast::Input& input, syntax::TokenStream& errors);

// For a packed type with at least one field or variant: a copy of `clause`
// (or a new, empty one) with `$ty : Copy` appended for the type of each field
// that passes `compared`, in declaration order. Absent otherwise, and the
// caller keeps its own clause.
std::optional<syntax::WhereClause> maybe_add_copy(const ast::Input& input,
                                                  const syntax::WhereClause* clause,
                                                  FieldFilter compared);

// The where clause that a comparison impl writes: `split_clause`, the one
// its generics print, unless `maybe_add_copy` extends it for a packed type.
syntax::TokenStream packed_where_clause(const ast::Input& input, const syntax::Generics& generics,
                                        syntax::TokenStream split_clause, FieldFilter compared);

// The trait and helper paths, at the call site, made anew at each call.
syntax::Path partial_eq_trait_path();   // ::std::cmp::PartialEq
syntax::Path eq_trait_path();           // ::std::cmp::Eq
syntax::Path partial_ord_trait_path();  // ::std::cmp::PartialOrd
syntax::Path ord_trait_path();          // ::std::cmp::Ord
syntax::Path ordering_path();           // ::std::cmp::Ordering
syntax::Path option_path();             // ::std::option::Option

// Whether a field's type is scanned for the trait's inferred bound: never for
// a field the trait ignores (Eq follows PartialEq's ignore), else when the
// field has no bound of its own for the trait.
bool needs_partial_eq_bound(const attr::Field& field);
bool needs_eq_bound(const attr::Field& field);
bool needs_partial_ord_bound(const attr::Field& field);
bool needs_ord_bound(const attr::Field& field);

// Whether `PartialEq` compares the field (it does unless the field ignores it).
bool compared_for_partial_eq(const ast::Field& field);

}  // namespace zorbel::cmp
