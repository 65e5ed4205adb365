// The parsers of the syntax tree: a whole token stream into one type
// definition, a path, a type, a where clause or predicate, a lifetime, a
// generic parameter or an expression; an attribute into a meta item; and two
// questions about paths. Each parser consumes the whole stream or gives an
// Error at the first token it cannot take. Nesting deeper than
// `max_nesting_depth` (types, expressions, groups) is an Error there too.
#pragma once

#include <cstddef>

#include "syntax/result.h"
#include "syntax/tokens.h"
#include "syntax/tree.h"

namespace zorbel::syntax {

inline constexpr std::size_t max_nesting_depth = 128;

// `#[attrs] vis struct|enum|union Name<...> where ... { ... }`
Result<DeriveInput> parse_derive_input(const TokenStream& tokens);

// The attribute's path and tokens as a meta item: `path`, `path(a, b = "x",)`
// (trailing comma allowed), `path = literal`.
Result<Meta> parse_meta(const Attribute& attr);

// A path as types write it: `a::B<T>`, `::std::fmt::Debug`, `Fn(A) -> B`.
Result<Path> parse_path(const TokenStream& tokens);

Result<Type> parse_type(const TokenStream& tokens);

// From `where` on; `where` alone has no predicates.
Result<WhereClause> parse_where_clause(const TokenStream& tokens);

// `T: Bound`, `for<'a> &'a T: Bound`, `'a: 'b`.
Result<WherePredicate> parse_where_predicate(const TokenStream& tokens);

// `'a`
Result<Lifetime> parse_lifetime(const TokenStream& tokens);

// `'a: 'b`, `T: X = u8`, `const N: usize = 3`, with attributes.
Result<GenericParam> parse_generic_param(const TokenStream& tokens);

Result<Expr> parse_expr(const TokenStream& tokens);

// Tokens kept as written where an expression goes (`Default(value = ...)`):
// an Error when there are none (the parser's message for a missing
// expression) or when they nest deeper than `max_nesting_depth`, in groups or
// in the types and expressions they read as. Tokens that read as no
// expression for another reason pass: the compiler judges them.
Result<void> check_expr_tokens(const TokenStream& tokens);

// The identifier when the path is exactly one: no leading `::`, one segment,
// no arguments; else nullptr.
const Ident* single_ident(const Path& path);

// Equal when the two print the same token text; spans and spacing ignored.
bool paths_equal(const Path& a, const Path& b);

}  // namespace zorbel::syntax
