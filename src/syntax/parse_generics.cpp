// Generic parameters, their bounds and defaults, and where clauses.
#include "syntax/parse_internal.h"

namespace zorbel::syntax {

namespace {

// `T` (`:` bounds)? (`=` type)?
Result<TypeParam> parse_type_param(Parser& p, std::vector<Attribute> attrs) {
  TypeParam param;
  param.attrs = std::move(attrs);
  ZORBEL_ASSIGN_OR_RETURN(param.ident, p.expect_ident());
  // The bounds may be empty: `T:` is accepted and leaves `colon` set with no bound after it.
  if (p.peek_punct(':') && !p.peek_op("::")) {
    param.colon = *p.next().punct();
    ZORBEL_ASSIGN_OR_RETURN(param.bounds, parse_bounds(p));
  }
  if (p.peek_punct('=')) {
    param.eq = *p.next().punct();
    ZORBEL_ASSIGN_OR_RETURN(param.default_, parse_type(p));
  }
  return param;
}

// `const N` `:` type (`=` const_arg)?
Result<ConstParam> parse_const_param(Parser& p, std::vector<Attribute> attrs) {
  ConstParam param;
  param.attrs = std::move(attrs);
  param.const_token = *p.next().ident();
  ZORBEL_ASSIGN_OR_RETURN(param.ident, p.expect_ident());
  ZORBEL_ASSIGN_OR_RETURN(param.colon, p.expect_punct(':'));
  ZORBEL_ASSIGN_OR_RETURN(param.ty, parse_type(p));
  if (p.peek_punct('=')) {
    param.eq = *p.next().punct();
    ZORBEL_ASSIGN_OR_RETURN(param.default_, parse_const_arg(p));
  }
  return param;
}

// Tested before each predicate, so `where {` is an empty clause and a comma before the body is
// allowed.
bool peek_where_predicate_end(const Parser& p) {
  return p.eof() || p.peek_group(Delimiter::Brace) || p.peek_punct(';');
}

}  // namespace

Result<Generics> parse_generics(Parser& p) {
  Generics generics;
  // Without `<` the `lt` field stays unset. The item parsers rely on that to decide whether `<`
  // belongs in their error messages.
  if (!p.peek_punct('<')) return generics;
  generics.lt = *p.next().punct();
  // Looking for `>` first admits `<>` and a trailing comma. At end of input parse_generic_param
  // fails, so the loop cannot run on.
  while (!p.peek_punct('>')) {
    ZORBEL_ASSIGN_OR_RETURN(GenericParam param, parse_generic_param(p));
    generics.params.push_value(std::move(param));
    if (p.peek_punct('>')) break;
    if (!p.peek_punct(',')) return p.error_expected("`,` or `>`");
    generics.params.push_punct(*p.next().punct());
  }
  generics.gt = *p.next().punct();
  return generics;
}

Result<GenericParam> parse_generic_param(Parser& p) {
  ZORBEL_ASSIGN_OR_RETURN(std::vector<Attribute> attrs, parse_outer_attributes(p));
  if (p.peek_lifetime()) {
    ZORBEL_ASSIGN_OR_RETURN(LifetimeParam param, parse_lifetime_param(p));
    // The attributes were consumed above, so parse_lifetime_param found none, and its empty list
    // is replaced here.
    param.attrs = std::move(attrs);
    return GenericParam(std::move(param));
  }
  if (p.peek_keyword("const")) {
    ZORBEL_ASSIGN_OR_RETURN(ConstParam param, parse_const_param(p, std::move(attrs)));
    return GenericParam(std::move(param));
  }
  if (!p.peek_ident()) return p.error_expected("generic parameter");
  ZORBEL_ASSIGN_OR_RETURN(TypeParam param, parse_type_param(p, std::move(attrs)));
  return GenericParam(std::move(param));
}

// lifetime_param := lifetime (`:` lifetime_bounds)?
Result<LifetimeParam> parse_lifetime_param(Parser& p) {
  LifetimeParam param;
  ZORBEL_ASSIGN_OR_RETURN(param.attrs, parse_outer_attributes(p));
  ZORBEL_ASSIGN_OR_RETURN(param.lifetime, parse_lifetime(p));
  if (p.peek_punct(':') && !p.peek_op("::")) {
    param.colon = *p.next().punct();
    ZORBEL_ASSIGN_OR_RETURN(param.bounds, parse_lifetime_bounds(p));
  }
  return param;
}

// lifetime_bounds := (lifetime (`+` lifetime)* `+`?)?
Result<Punctuated<Lifetime, '+'>> parse_lifetime_bounds(Parser& p) {
  Punctuated<Lifetime, '+'> bounds;
  // No lifetime at all gives an empty list, and a trailing `+` is kept as punctuation with no
  // value after it.
  while (p.peek_lifetime()) {
    ZORBEL_ASSIGN_OR_RETURN(Lifetime lifetime, parse_lifetime(p));
    bounds.push_value(std::move(lifetime));
    if (!p.peek_punct('+')) break;
    bounds.push_punct(*p.next().punct());
  }
  return bounds;
}

// where := `where` (predicate (`,` predicate)* `,`?)?
Result<WhereClause> parse_where_clause(Parser& p) {
  WhereClause clause;
  ZORBEL_ASSIGN_OR_RETURN(clause.where_token, p.expect_keyword("where"));
  while (!peek_where_predicate_end(p)) {
    ZORBEL_ASSIGN_OR_RETURN(WherePredicate predicate, parse_where_predicate(p));
    clause.predicates.push_value(std::move(predicate));
    // A missing comma ends the clause without an error. The struct, enum and union parsers then
    // meet the unexpected token and name `,` among the things that could have followed.
    if (!p.peek_punct(',')) break;
    clause.predicates.push_punct(*p.next().punct());
  }
  return clause;
}

// predicate := lifetime `:` lifetime_bounds | for<...>? type `:` bounds
Result<WherePredicate> parse_where_predicate(Parser& p) {
  if (p.peek_lifetime()) {
    PredicateLifetime predicate;
    ZORBEL_ASSIGN_OR_RETURN(predicate.lifetime, parse_lifetime(p));
    ZORBEL_ASSIGN_OR_RETURN(predicate.colon, p.expect_punct(':'));
    ZORBEL_ASSIGN_OR_RETURN(predicate.bounds, parse_lifetime_bounds(p));
    return WherePredicate(std::move(predicate));
  }
  PredicateType predicate;
  // `for<'a> Fn(&'a T): X` binds the lifetimes for the whole predicate;
  // `for<'a> fn(&'a u8): X` is a function pointer type.
  if (p.peek_keyword("for") && p.peek_punct('<', 1)) {
    Parser after = p;
    ZORBEL_ASSIGN_OR_RETURN(BoundLifetimes lifetimes, parse_bound_lifetimes(after));
    if (!after.peek_keyword("fn") && !after.peek_keyword("unsafe") && !after.peek_keyword("extern")) {
      predicate.lifetimes = std::move(lifetimes);
      p = after;
    }
  }
  ZORBEL_ASSIGN_OR_RETURN(predicate.bounded_ty, parse_type(p));
  if (!p.peek_punct(':') || p.peek_op("::")) return p.error_expected("`:`");
  predicate.colon = *p.next().punct();
  ZORBEL_ASSIGN_OR_RETURN(predicate.bounds, parse_bounds(p));
  return WherePredicate(std::move(predicate));
}

}  // namespace zorbel::syntax
