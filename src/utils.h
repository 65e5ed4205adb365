// The generics of one generated impl, with the trait's bounds inferred or
// given, and type-parameter names that cannot clash with the definition's.
// The result is split with syntax::split_for_impl (syntax/generics.h).
#pragma once

#include <string_view>
#include <vector>

#include "ast.h"
#include "bound.h"
#include "syntax/generics.h"
#include "syntax/tokens.h"
#include "syntax/tree.h"

namespace zorbel::utils {

// The definition's generics without type-parameter defaults, then the
// fields' `bound` predicates for the trait in field order, then either the
// type's `bound` predicates (when given, even empty) or `T : trait_path` for
// each type parameter T used by a field that `needs_bound` picks, with the
// entries of `relied_on` (the supertraits' inferences, bound::with_bounds)
// after that trait's own. The result always has a where clause, which prints
// nothing while it has no predicate.
syntax::Generics build_impl_generics(const ast::Input& item, const syntax::Path& trait_path,
                                     bound::NeedsBound needs_bound, bound::FieldBound field_bound,
                                     bound::InputBound input_bound,
                                     const std::vector<bound::InferredBound>& relied_on = {});

// `base` followed by the name of every type parameter of the definition, in
// declaration order, as one identifier at the call site: `__H` for `S`,
// `__HKeyValue` for `S<'a, Key, const N: usize, Value>`. When a const
// parameter has that name, the const parameters' names are added too, in
// declaration order among the type parameters': `__H__H` for
// `S<const __H: usize>`. It holds every name and more, so it equals none.
syntax::Ident hygienic_type_parameter(const ast::Input& item, std::string_view base);

}  // namespace zorbel::utils
