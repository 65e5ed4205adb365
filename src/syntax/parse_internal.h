// The productions of the parsers, each reading from a Parser's position and
// leaving it after what it read (internal to parse_*.cpp). One function per
// production; the files split them by grammar area.
#pragma once

#include <optional>
#include <vector>

#include "syntax/parse_cursor.h"
#include "syntax/tree.h"

namespace zorbel::syntax {

// Which paths a position admits: types write `Vec<T>` and `Fn(A) -> B`,
// expressions only the turbofish `Vec::<T>`, attributes and `pub(in ...)`
// plain segments (keywords included).
enum class PathStyle { Type, Expr, Mod };

// Whether a type may go on with `+ Bound` into a bare trait object: not
// after `&`, `*`, `->` or `as`, where `+` would be ambiguous.
enum class AllowPlus { No, Yes };

// parse_path.cpp
Result<Lifetime> parse_lifetime(Parser& p);
Result<Path> parse_path(Parser& p, PathStyle style);
// The rest of a path whose first segments are read: `::segment` while one follows.
Result<void> parse_path_rest(Parser& p, Path& path, PathStyle style);
Result<PathSegment> parse_path_segment(Parser& p, PathStyle style);
// `<T as Trait>::rest` or `<T>::rest`, at the `<`.
Result<TypePath> parse_qualified_path(Parser& p, PathStyle style);
// At `<` (after `::` in turbofish form, given as `colon2`).
Result<AngleBracketedGenericArguments> parse_angle_bracketed(Parser& p,
                                                             std::optional<PathSep> colon2);
Result<GenericArgument> parse_generic_argument(Parser& p);
bool peek_path_start(const Parser& p);

// parse_type.cpp
Result<Type> parse_type(Parser& p);
// A type that cannot take `+ Bound` (after `&`, `*`, `->`, `as`).
Result<Type> parse_type_no_bounds(Parser& p);
// The path type (or bare trait object, or macro) continuing from `path`,
// whose segments so far are read.
Result<Type> parse_type_after_path(Parser& p, Path path, AllowPlus allow_plus);
Result<std::optional<ReturnType>> parse_return_type(Parser& p);
Result<TypeParamBound> parse_type_param_bound(Parser& p);
// `Bound + Bound +` while a bound follows; an empty list when none does.
Result<Punctuated<TypeParamBound, '+'>> parse_bounds(Parser& p);
Result<BoundLifetimes> parse_bound_lifetimes(Parser& p);
bool peek_bound_start(const Parser& p);

// parse_generics.cpp
// `<...>` when the next token is `<`, else no parameters.
Result<Generics> parse_generics(Parser& p);
Result<GenericParam> parse_generic_param(Parser& p);
Result<LifetimeParam> parse_lifetime_param(Parser& p);
// `'b + 'c +` while a lifetime follows.
Result<Punctuated<Lifetime, '+'>> parse_lifetime_bounds(Parser& p);
// `where` and the predicates up to the first token that cannot continue
// them (a body's `{` or `;`, the end).
Result<WhereClause> parse_where_clause(Parser& p);
Result<WherePredicate> parse_where_predicate(Parser& p);

// parse_expr.cpp
Result<Expr> parse_expr(Parser& p);
// A const generic argument or default: a literal, `-` literal, a block, or
// (for a default) a path.
Result<Expr> parse_const_arg(Parser& p);
bool peek_const_arg_start(const Parser& p);

// parse_item.cpp
Result<std::vector<Attribute>> parse_outer_attributes(Parser& p);
Result<Attribute> parse_attribute(Parser& p);
Result<Visibility> parse_visibility(Parser& p);
Result<DeriveInput> parse_derive_input(Parser& p);

// parse_meta.cpp
Result<Lit> parse_lit(Parser& p);

}  // namespace zorbel::syntax
