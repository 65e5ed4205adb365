// Match patterns, field bindings and match arms. Every token written here
// takes the call-site span; names copied from the input keep theirs.
#include "matcher.h"

#include <string>

#include "syntax/fault.h"
#include "syntax/quote.h"

namespace zorbel::matcher {

using syntax::quote;
using syntax::TokenStream;

// Applying this twice changes nothing, as `Move` and `MoveMut` map to themselves.
BindingStyle with_packed(BindingStyle style, bool is_packed) {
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

// `ref mut` goes out as two identifiers in that order, the only one Rust accepts.
void to_tokens(BindingStyle style, TokenStream& out) {
  switch (style) {
    case BindingStyle::Move:
      return;
    case BindingStyle::MoveMut:
      out.emplace_back(syntax::make_ident("mut"));
      return;
    case BindingStyle::Ref:
      out.emplace_back(syntax::make_ident("ref"));
      return;
    case BindingStyle::RefMut:
      out.emplace_back(syntax::make_ident("ref"));
      out.emplace_back(syntax::make_ident("mut"));
      return;
  }
}

// Patterns are written for every field of every arm of every derive, so
// they are put together token by token rather than through templates; each
// helper names the template text it stands for, and every token it writes
// takes the call site, as that template's would.
namespace {

void push_alone(TokenStream& out, char ch) {
  out.emplace_back(syntax::Punct{ch, syntax::Spacing::Alone, syntax::Span::call_site()});
}

// `$tokens`, as one group with `delimiter`: `( $tokens )`, `{ $tokens }`.
void push_group(TokenStream& out, syntax::Delimiter delimiter, TokenStream tokens) {
  out.emplace_back(syntax::Group{delimiter, std::move(tokens), syntax::Span::call_site()});
}

// `$type :: $variant` as a path and as its tokens; the `::` as the parser
// reads it, joint then alone.
syntax::Path variant_path(const syntax::Ident& type, const syntax::Ident& variant) {
  syntax::Path path;
  path.segments.reserve(2);
  path.segments.push(syntax::PathSegment{type, {}});
  path.segments.push(syntax::PathSegment{variant, {}});
  return path;
}

// Four tokens are written here: the type, two colons and the variant. The fifth reserved place is
// for the field group that build_match_pattern_impl appends; a unit variant leaves it unused.
TokenStream variant_name(const syntax::Ident& type, const syntax::Ident& variant) {
  TokenStream name;
  name.reserve(5);  // and the group of the fields
  name.emplace_back(type);
  syntax::push_punct(name, "::");
  name.emplace_back(variant);
  return name;
}

}  // namespace

// The default filter ignores its context, so a null one is fine. `is_packed_` is kept beside the
// adjusted style because build_inner_pattern picks the field expression by it, not by the style.
Matcher::Matcher(BindingStyle style, bool is_packed)
    : binding_style_(with_packed(style, is_packed)),
      is_packed_(is_packed),
      field_filter_{[](const void*, const ast::Field&) { return true; }, nullptr} {}

// Only the address of the filter's context is kept and it is read while patterns are written, so
// the context must live until the arms are built.
Matcher Matcher::with_field_filter(FieldFilter filter) && {
  field_filter_ = filter;
  return std::move(*this);
}

// The entries point into `item` for names, attributes and fields, so they must not outlive it. An
// enum without variants gives an empty list.
std::vector<PatternEntry> Matcher::build_match_pattern(const ast::Input& item,
                                                       std::string_view binding_prefix) const {
  std::vector<PatternEntry> entries;
  if (const ast::Body::Enum* body = item.body.as_enum()) {
    entries.reserve(body->variants.size());
    for (const ast::Variant& variant : body->variants) {
      Pattern pattern = build_match_pattern_impl(variant_name(item.ident, variant.ident),
                                                 variant.style, variant.fields, binding_prefix);
      entries.push_back(PatternEntry{CommonVariant{variant_path(item.ident, variant.ident),
                                                   &variant.ident, variant.style, &variant.attrs},
                                     std::move(pattern)});
    }
    return entries;
  }
  // Relies on a body being either an enum or a struct: the enum case has returned above, so the
  // pointer is dereferenced unchecked.
  const ast::Body::Struct& body = *item.body.as_struct();
  syntax::Path path;
  path.segments.push(syntax::PathSegment{item.ident, {}});
  TokenStream name;
  name.reserve(2);  // and the group of the fields
  name.emplace_back(item.ident);
  entries.push_back(PatternEntry{
      CommonVariant{std::move(path), &item.ident, body.style, &item.attrs},
      build_match_pattern_impl(std::move(name), body.style, body.fields, binding_prefix)});
  return entries;
}

Pattern Matcher::build_match_pattern_impl(TokenStream name, ast::FieldsStyle style,
                                          const std::vector<ast::Field>& fields,
                                          std::string_view binding_prefix) const {
  // A unit pattern is the bare name with no group and no bindings. A named or tuple shape with
  // zero fields does not come this way: it still gets its empty `{ }` or `( )`.
  if (style == ast::FieldsStyle::Unit) return Pattern{std::move(name), {}};
  // `$name { $pieces }` or `$name ( $pieces )`.
  PieceWriter writer =
      style == ast::FieldsStyle::Named ? &Matcher::named_field_piece : &Matcher::tuple_field_piece;
  Pattern acc;
  acc.bindings.reserve(fields.size());
  // At most five tokens a piece: `fname : ref mut binding ,`.
  acc.tokens.reserve(fields.size() * 5);
  // The index counts rejected fields too, so names follow the declaration: with the second of
  // three fields rejected, prefix `__arg` gives `__arg_0` and `__arg_2` in the pattern.
  for (std::size_t i = 0; i < fields.size(); ++i)
    build_inner_pattern(acc, i, fields[i], binding_prefix, writer);
  Pattern pattern{std::move(name), std::move(acc.bindings)};
  pattern.tokens.reserve(pattern.tokens.size() + 1);
  push_group(
      pattern.tokens,
      style == ast::FieldsStyle::Named ? syntax::Delimiter::Brace : syntax::Delimiter::Parenthesis,
      std::move(acc.tokens));
  return pattern;
}

void Matcher::build_inner_pattern(Pattern& acc, std::size_t position, const ast::Field& field,
                                  std::string_view binding_prefix, PieceWriter write_piece) const {
  std::string name;
  // Room for the underscore and three digits, enough up to position 999; a longer name just makes
  // the string grow.
  name.reserve(binding_prefix.size() + 4);
  name += binding_prefix;
  name += '_';
  name += std::to_string(position);
  syntax::Ident binding{std::move(name), false, syntax::Span::call_site()};
  // `( * $b )`, or the bare name.
  TokenStream expr;
  // A packed type's binding holds the value itself, while otherwise it is a reference to be
  // followed. The parentheses keep the `*` applied first when a generator writes a method call or
  // field access after the expression.
  if (is_packed_) {
    expr.emplace_back(binding);
  } else {
    TokenStream deref;
    deref.reserve(2);
    push_alone(deref, '*');
    deref.emplace_back(binding);
    push_group(expr, syntax::Delimiter::Parenthesis, std::move(deref));
  }
  (this->*write_piece)(field, binding, binding_style_, acc.tokens);
  // Done last because the binding name is moved here, after the expression and the pattern piece
  // have copied it.
  acc.bindings.push_back(BindingInfo{std::move(expr), std::move(binding), &field});
}

void Matcher::named_field_piece(const ast::Field& field, const syntax::Ident& binding,
                                BindingStyle style, TokenStream& out) const {
  // Checked before the name is dereferenced below.
  if (!field.ident) syntax::fault("a field of a named struct or variant has no name");
  // `$fname :` before the tuple field's piece.
  out.emplace_back(*field.ident);
  push_alone(out, ':');
  tuple_field_piece(field, binding, style, out);
}

void Matcher::tuple_field_piece(const ast::Field& field, const syntax::Ident& binding,
                                BindingStyle style, TokenStream& out) const {
  // `$style $binding ,`, or `_ ,`.
  if (field_filter_(field)) {
    // The style's keywords are written only for an accepted field, since `ref _` is not a valid
    // pattern. The `_` binds nothing and so moves nothing out of the field.
    to_tokens(style, out);
    out.emplace_back(binding);
  } else {
    out.emplace_back(syntax::make_ident("_"));
  }
  // Written after the last field as well; Rust accepts a trailing comma in both pattern forms, so
  // no piece needs to know its position.
  push_alone(out, ',');
}

TokenStream Matcher::build_arms(const ast::Input& item, std::string_view binding_prefix,
                                ArmBody arm_body) && {
  TokenStream arms;
  std::vector<PatternEntry> entries = build_match_pattern(item, binding_prefix);
  for (std::size_t position = 0; position < entries.size(); ++position) {
    PatternEntry& entry = entries[position];
    const CommonVariant& variant = entry.variant;
    // The path and the bindings are moved out here, while the pattern tokens stay in the entry for
    // the next step. The other arguments are read through pointers into `item` or copied, so the
    // moves do not disturb them.
    TokenStream body = arm_body(std::move(entry.variant.path), position, *variant.ident,
                                variant.style, *variant.attrs, std::move(entry.pattern.bindings));
    // `$pattern => { $body }`
    syntax::extend(arms, std::move(entry.pattern.tokens));
    syntax::push_punct(arms, "=>");
    // The braces end the arm, which is why no comma follows. A whole arm reads `Shape :: Circle (
    // ref __arg_0 , ) => { ... }`.
    push_group(arms, syntax::Delimiter::Brace, std::move(body));
  }
  return arms;
}

// The `unreachable ! ( )` fallback panics at run time when the two values hold different variants,
// so this form fits only where the surrounding code has ruled that out.
TokenStream Matcher::build_2_arms(std::pair<TokenStream, TokenStream> exprs, MatchSide left,
                                  MatchSide right, ArmBody2 arm_body) && {
  return std::move(*this).build_2_arms(std::move(exprs), left, right, arm_body,
                                       quote("unreachable ! ( )"));
}

TokenStream Matcher::build_2_arms(std::pair<TokenStream, TokenStream> exprs, MatchSide left,
                                  MatchSide right, ArmBody2 arm_body, TokenStream fallback) && {
  // Both sides' names are in scope in one body, so the prefixes must differ. With equal ones the
  // nested form would shadow the left bindings, and the pair form would bind a name twice in one
  // pattern, which Rust rejects.
  std::vector<PatternEntry> lefts = build_match_pattern(left.item, left.binding_prefix);
  std::vector<PatternEntry> rights = build_match_pattern(right.item, right.binding_prefix);
  // The loop below indexes both lists by one position, so they must be equally long.
  if (lefts.size() != rights.size())
    syntax::fault("the two sides of a match over two values differ in their variants");

  // With a single variant a `_` arm could never be reached, so none is written. An enum with no
  // variants does not qualify: it falls through to the pair form, whose only arm is then the
  // fallback.
  if (lefts.size() == 1) {
    PatternEntry& l = lefts.front();
    PatternEntry& r = rights.front();
    TokenStream body =
        arm_body(0, std::move(l.variant), std::move(r.variant),
                 BindingPair{std::move(l.pattern.bindings), std::move(r.pattern.bindings)});
    // The body is placed without braces here, unlike in the pair form, so it has to read as one
    // expression.
    return quote(
        "match $left_expr { $left_pattern => match $right_expr { $right_pattern => $body , } , }",
        {{"left_expr", std::move(exprs.first)},
         {"left_pattern", std::move(l.pattern.tokens)},
         {"right_expr", std::move(exprs.second)},
         {"right_pattern", std::move(r.pattern.tokens)},
         {"body", std::move(body)}});
  }

  TokenStream arms;
  for (std::size_t position = 0; position < lefts.size(); ++position) {
    PatternEntry& l = lefts[position];
    PatternEntry& r = rights[position];
    TokenStream body =
        arm_body(position, std::move(l.variant), std::move(r.variant),
                 BindingPair{std::move(l.pattern.bindings), std::move(r.pattern.bindings)});
    // `( $left_pattern , $right_pattern ) => { $body }`
    TokenStream pair = std::move(l.pattern.tokens);
    push_alone(pair, ',');
    syntax::extend(pair, std::move(r.pattern.tokens));
    push_group(arms, syntax::Delimiter::Parenthesis, std::move(pair));
    syntax::push_punct(arms, "=>");
    push_group(arms, syntax::Delimiter::Brace, std::move(body));
  }
  // The values are matched by reference, so building the pair does not move them. Three variants
  // give three arms for nine combinations, and the six mixed ones reach the fallback.
  return quote("match ( & $left_expr , & $right_expr ) { $arms _ => $fallback , }",
               {{"left_expr", std::move(exprs.first)},
                {"right_expr", std::move(exprs.second)},
                {"arms", std::move(arms)},
                {"fallback", std::move(fallback)}});
}

}  // namespace zorbel::matcher
