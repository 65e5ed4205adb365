// Match patterns, field bindings and match arms. Every token written here
// takes the call-site span; names copied from the input keep theirs.
#include "matcher.h"

#include <string>

#include "syntax/fault.h"
#include "syntax/parse.h"
#include "syntax/print.h"
#include "syntax/quote.h"

namespace zorbel::matcher {

using syntax::quote;
using syntax::TokenStream;

BindingStyle with_packed(BindingStyle style, bool is_packed) {
  // Applying this twice gives the same result as once, because the by-value styles map to
  // themselves.
  if (!is_packed) return style;
  switch (style) {
    case BindingStyle::Ref:
      return BindingStyle::Move;
    case BindingStyle::RefMut:
      return BindingStyle::MoveMut;
    default:
      return style;
  }
}

void to_tokens(BindingStyle style, TokenStream& out) {
  switch (style) {
    case BindingStyle::Move:
      return;
    case BindingStyle::MoveMut:
      return syntax::extend(out, quote("mut"));
    case BindingStyle::Ref:
      return syntax::extend(out, quote("ref"));
    case BindingStyle::RefMut:
      return syntax::extend(out, quote("ref mut"));
  }
}

namespace {

// Gives the keywords as a value for a template slot. For `Move` the slot is empty, so `$style
// $binding` comes out as the bare name.
TokenStream style_tokens(BindingStyle style) {
  TokenStream out;
  to_tokens(style, out);
  return out;
}

syntax::Path read_path(const TokenStream& tokens) {
  // The tokens come from build_match_pattern, as `Type` or `Type :: Variant`, and are read back
  // because generators receive the name as a path, not as tokens.
  syntax::Result<syntax::Path> path = syntax::parse_path(tokens);
  if (!path) syntax::fault("a pattern name does not read as a path: " + syntax::to_string(tokens));
  return std::move(path).value();
}

}  // namespace

// The flag is kept beside the adjusted style because build_inner_pattern needs it to choose how an
// expression reaches the value; `Move` alone would not tell a packed type from a caller that asked
// for `Move`.
Matcher::Matcher(BindingStyle style, bool is_packed)
    : binding_style_(with_packed(style, is_packed)),
      is_packed_(is_packed),
      field_filter_([](const ast::Field&) { return true; }) {}

Matcher Matcher::with_field_filter(FieldFilter filter) && {
  // The filter must hold a callable: an empty `std::function` would throw at the first field. The
  // matcher is moved out, so calls chain as `Matcher ( ... ).with_field_filter ( f ).build_arms (
  // ... )`.
  field_filter_ = std::move(filter);
  return std::move(*this);
}

std::vector<PatternEntry> Matcher::build_match_pattern(const ast::Input& item,
                                                       std::string_view binding_prefix) const {
  // The entries point into `item` for identifiers, options and fields, so `item` must outlive them
  // and stay unchanged. With the `Ref` style and prefix `__arg`, `enum E { A , B ( u8 ) }` gives
  // `E :: A` without bindings, then `E :: B ( ref __arg_0 , )` with one.
  std::vector<PatternEntry> entries;
  if (const ast::Body::Enum* body = item.body.as_enum()) {
    entries.reserve(body->variants.size());
    for (const ast::Variant& variant : body->variants) {
      TokenStream name =
          quote("$type :: $variant", {{"type", item.ident}, {"variant", variant.ident}});
      Pattern pattern =
          build_match_pattern_impl(name, variant.style, variant.fields, binding_prefix);
      entries.push_back(PatternEntry{
          CommonVariant{read_path(name), &variant.ident, variant.style, &variant.attrs},
          std::move(pattern)});
    }
    return entries;
  }
  // Reached only when the body is not an enum, so it is taken to be a struct and dereferenced
  // without a test.
  const ast::Body::Struct& body = *item.body.as_struct();
  TokenStream name{item.ident};
  Pattern pattern = build_match_pattern_impl(name, body.style, body.fields, binding_prefix);
  entries.push_back(PatternEntry{
      CommonVariant{read_path(name), &item.ident, body.style, &item.attrs}, std::move(pattern)});
  return entries;
}

Pattern Matcher::build_match_pattern_impl(const TokenStream& name, ast::FieldsStyle style,
                                          const std::vector<ast::Field>& fields,
                                          std::string_view binding_prefix) const {
  // A unit pattern is the name alone; no piece is written and the filter is not asked.
  if (style == ast::FieldsStyle::Unit) return Pattern{name, {}};
  PieceWriter writer =
      style == ast::FieldsStyle::Named ? &Matcher::named_field_piece : &Matcher::tuple_field_piece;
  Pattern acc;
  acc.bindings.reserve(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i)
    acc = build_inner_pattern(std::move(acc), i, fields[i], binding_prefix, writer);
  // Each piece ends with its own comma, so the template adds none: two fields give `P { x : ref
  // __arg_0 , y : ref __arg_1 , }`, and a tuple without fields gives `P ( )`.
  const char* tmpl = style == ast::FieldsStyle::Named ? "$name { $pieces }" : "$name ( $pieces )";
  return Pattern{quote(tmpl, {{"name", name}, {"pieces", std::move(acc.tokens)}}),
                 std::move(acc.bindings)};
}

Pattern Matcher::build_inner_pattern(Pattern acc, std::size_t position, const ast::Field& field,
                                     std::string_view binding_prefix,
                                     PieceWriter write_piece) const {
  // The number is the field's place in the declaration, not among the accepted fields. If the
  // filter rejects the second of three, the pattern binds `__arg_0` and `__arg_2`.
  std::string name(binding_prefix);
  name += '_';
  name += std::to_string(position);
  syntax::Ident binding = syntax::make_ident(name);
  TokenStream expr = is_packed_ ? TokenStream{binding} : quote("( * $b )", {{"b", binding}});
  // The piece has to be written before the next line moves `binding` into its entry. That entry is
  // added even for a rejected field, so index `i` in the bindings is always field `i`.
  syntax::extend(acc.tokens, (this->*write_piece)(field, binding, binding_style_));
  acc.bindings.push_back(BindingInfo{std::move(expr), std::move(binding), &field});
  return acc;
}

TokenStream Matcher::named_field_piece(const ast::Field& field, const syntax::Ident& binding,
                                       BindingStyle style) const {
  // Both templates below use the name, so it is checked before the filter is asked.
  if (!field.ident) syntax::fault("a field of a named struct or variant has no name");
  if (!field_filter_(field)) return quote("$fname : _ ,", {{"fname", *field.ident}});
  return quote("$fname : $style $binding ,",
               {{"fname", *field.ident}, {"style", style_tokens(style)}, {"binding", binding}});
}

TokenStream Matcher::tuple_field_piece(const ast::Field& field, const syntax::Ident& binding,
                                       BindingStyle style) const {
  // The `_` holds the rejected field's place; leaving it out would shift the later bindings onto
  // the wrong fields and make the pattern too short.
  if (!field_filter_(field)) return quote("_ ,");
  return quote("$style $binding ,", {{"style", style_tokens(style)}, {"binding", binding}});
}

TokenStream Matcher::build_arms(const ast::Input& item, std::string_view binding_prefix,
                                const ArmBody& arm_body) && {
  TokenStream arms;
  std::vector<PatternEntry> entries = build_match_pattern(item, binding_prefix);
  for (std::size_t position = 0; position < entries.size(); ++position) {
    PatternEntry& entry = entries[position];
    const CommonVariant& variant = entry.variant;
    // Only the path and the bindings are moved out of the entry; `ident` and `attrs` point into
    // `item`, so they stay valid during the call. `position` is the variant's index in declaration
    // order, or 0 for a struct.
    TokenStream body = arm_body(std::move(entry.variant.path), position, *variant.ident,
                                variant.style, *variant.attrs, std::move(entry.pattern.bindings));
    // The braces around the body let the arms follow one another without commas. An enum without
    // variants yields no arms.
    syntax::quote_into(arms, syntax::Span::call_site(), "$pattern => { $body }",
                       {{"pattern", std::move(entry.pattern.tokens)}, {"body", std::move(body)}});
  }
  return arms;
}

TokenStream Matcher::build_2_arms(std::pair<TokenStream, TokenStream> exprs, MatchSide left,
                                  MatchSide right, const ArmBody2& arm_body) && {
  // The two prefixes must differ: Rust rejects a pair pattern that binds one name twice, and in
  // the nested form the inner name would hide the outer one.
  std::vector<PatternEntry> lefts = build_match_pattern(left.item, left.binding_prefix);
  std::vector<PatternEntry> rights = build_match_pattern(right.item, right.binding_prefix);
  // The sides are paired by index below, so lists of unequal length would pair wrong variants or
  // run past the end of `rights`.
  if (lefts.size() != rights.size())
    syntax::fault("the two sides of a match over two values differ in their variants");

  // A single pattern covers its whole type, so neither nested match needs a wildcard arm.
  if (lefts.size() == 1) {
    PatternEntry& l = lefts.front();
    PatternEntry& r = rights.front();
    TokenStream body =
        arm_body(0, std::move(l.variant), std::move(r.variant),
                 BindingPair{std::move(l.pattern.bindings), std::move(r.pattern.bindings)});
    return quote(
        "match $left_expr { $left_pattern => match $right_expr { $right_pattern => $body , } , }",
        {{"left_expr", std::move(exprs.first)},
         {"left_pattern", std::move(l.pattern.tokens)},
         {"right_expr", std::move(exprs.second)},
         {"right_pattern", std::move(r.pattern.tokens)},
         {"body", std::move(body)}});
  }

  // Only equal variants are paired: for `A` and `B` the arms are `( A , A )` and `( B , B )`. A
  // mixed pair reaches `unreachable ! ( )` and panics, so the generated code around the match must
  // first make sure that both values hold the same variant.
  TokenStream arms;
  for (std::size_t position = 0; position < lefts.size(); ++position) {
    PatternEntry& l = lefts[position];
    PatternEntry& r = rights[position];
    TokenStream body =
        arm_body(position, std::move(l.variant), std::move(r.variant),
                 BindingPair{std::move(l.pattern.bindings), std::move(r.pattern.bindings)});
    syntax::quote_into(arms, syntax::Span::call_site(),
                       "( $left_pattern , $right_pattern ) => { $body }",
                       {{"left_pattern", std::move(l.pattern.tokens)},
                        {"right_pattern", std::move(r.pattern.tokens)},
                        {"body", std::move(body)}});
  }
  // The pair is built from references because a tuple of the values themselves would move or copy
  // them. With no variants at all, the wildcard is the only arm.
  return quote("match ( & $left_expr , & $right_expr ) { $arms _ => unreachable ! ( ) , }",
               {{"left_expr", std::move(exprs.first)},
                {"right_expr", std::move(exprs.second)},
                {"arms", std::move(arms)}});
}

}  // namespace zorbel::matcher
