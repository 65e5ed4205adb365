// Where-clause operations of the impl generics: dropping type-parameter
// defaults, appending the `bound` predicates of the fields or of the type,
// and inferring `T : Trait` for the type parameters that fields use.
#pragma once

#include <vector>

#include "ast.h"
#include "attr.h"
#include "syntax/tree.h"

namespace zorbel::bound {

// What a generator tells the inference: whether a field's type is scanned,
// and the field's and the type's `bound` list for its trait (nullptr when
// not given): a function, and the option readers of the trait's bound.
using NeedsBound = bool (*)(const attr::Field&);
using FieldBound = attr::Bounds (attr::Field::*)() const;
using InputBound = attr::Bounds (attr::Input::*)() const;

// Each operation returns a new value and leaves its argument alone; those
// that take the generics by value reuse a moved-in argument. Those that
// append predicates first give the copy a where clause (`where` at the call
// site with no predicate) when it has none.

// A copy whose type parameters have no default; lifetime and const
// parameters are kept as they are, a const default included.
syntax::Generics without_defaults(const syntax::Generics& generics);

// A copy with the predicates of every field's `field_bound`, in field order
// (all_fields), each list in its order; a field the trait ignores still
// gives its own, and equal predicates are not merged.
syntax::Generics with_where_predicates_from_fields(const ast::Input& item,
                                                   syntax::Generics generics,
                                                   FieldBound field_bound);

// A copy with `predicates` appended in order.
syntax::Generics with_where_predicates(syntax::Generics generics,
                                       const std::vector<syntax::WherePredicate>& predicates);

// A copy with `T : trait_path` appended for each type parameter T, in
// declaration order, that occurs in the type of a field that `needs_bound`
// picks and whose type is not a PhantomData path.
syntax::Generics with_bound(const ast::Input& item, syntax::Generics generics,
                            NeedsBound needs_bound, const syntax::Path& trait_path);

// One trait of several that inference gives the type parameters (with_bounds):
// `T : *trait_path` for a parameter T that a field picked by `needs_bound`
// uses, unless an earlier entry whose bit is set in `implied_by` gives T its
// predicate, which then implies this one (`T : Ord` implies `T : PartialEq`).
struct InferredBound {
  const syntax::Path* trait_path = nullptr;
  NeedsBound needs_bound;
  unsigned implied_by = 0;
};

// with_bound over several traits: for each type parameter in declaration
// order, the predicates of the entries in list order. One entry without
// `implied_by` is with_bound itself.
syntax::Generics with_bounds(const ast::Input& item, syntax::Generics generics,
                             const std::vector<InferredBound>& bounds);

// The last segment is named `PhantomData`, whatever comes before it or in
// its arguments: `PhantomData<T>`, `::std::marker::PhantomData<T>`; not
// `PhantomData::Item`, nor a path without segments.
bool is_phantom_data(const syntax::Path& path);

}  // namespace zorbel::bound
