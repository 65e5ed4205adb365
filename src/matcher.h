// Match patterns and match arms over one or two values of the input type: the
// binding styles, the matcher that binds each field of a struct or variant to
// a generated name, and the arm builders that generators hand their bodies to.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "ast.h"
#include "attr.h"
#include "field_filter.h"
#include "fn_ref.h"
#include "syntax/tokens.h"
#include "syntax/tree.h"

namespace zorbel::matcher {

// How a pattern binds each field. `BindingStyle::with_packed` is the free
// function `with_packed` below, an enum having no members.
enum class BindingStyle { Move, MoveMut, Ref, RefMut };

// A packed type's fields cannot be borrowed, so `Ref` becomes `Move` and
// `RefMut` becomes `MoveMut`; every other style is returned as given.
BindingStyle with_packed(BindingStyle style, bool is_packed);

// Appends the style's keywords at the call site: nothing, `mut`, `ref` or
// `ref mut`.
void to_tokens(BindingStyle style, syntax::TokenStream& out);

// What an arm learns of the struct or variant it matches. `path` is `Type`
// or `Type::Variant`, never with generic arguments; `attrs` are the type's
// options for a struct and the variant's own for a variant.
struct CommonVariant {
  syntax::Path path;
  const syntax::Ident* ident = nullptr;
  ast::FieldsStyle style = ast::FieldsStyle::Unit;
  const attr::Input* attrs = nullptr;
};

// One field binding: `expr` reaches the value (`( * __arg_0 )`, or the bare
// name for a packed type), `ident` is the binding name. A field the filter
// rejected has an entry too, though the pattern does not introduce its name.
struct BindingInfo {
  syntax::TokenStream expr;
  syntax::Ident ident;
  const ast::Field* field = nullptr;
};

// The tokens of one pattern and its bindings in field order; also the
// accumulator of build_inner_pattern.
struct Pattern {
  syntax::TokenStream tokens;
  std::vector<BindingInfo> bindings;
};

struct PatternEntry {
  CommonVariant variant;
  Pattern pattern;
};

// Accepts a field (it is bound) or rejects it (matched with `_`).
using FieldFilter = zorbel::FieldFilter;

// The body of one arm of a match over one value: (path, position, ident,
// style, attrs, bindings).
using ArmBody =
    FnRef<syntax::TokenStream(syntax::Path, std::size_t, const syntax::Ident&, ast::FieldsStyle,
                              const attr::Input&, std::vector<BindingInfo>)>;

// The left and the right bindings of one arm of a match over two values.
using BindingPair = std::pair<std::vector<BindingInfo>, std::vector<BindingInfo>>;

// The body of one arm of a match over two values: (position, left, right,
// bindings).
using ArmBody2 = FnRef<syntax::TokenStream(std::size_t, CommonVariant, CommonVariant, BindingPair)>;

// One side of a match over two values.
struct MatchSide {
  const ast::Input& item;
  std::string_view binding_prefix;
};

// The pattern builder. The constructor is the only way to make one; the arm
// builders consume it, so each match gets a fresh matcher.
class Matcher {
 public:
  // `style` as with_packed adjusts it; a filter that accepts every field.
  Matcher(BindingStyle style, bool is_packed);

  // The same matcher with `filter` in place of the previous one; the style
  // is not adjusted again. The matcher keeps `filter.context` by address.
  Matcher with_field_filter(FieldFilter filter) &&;

  BindingStyle binding_style() const { return binding_style_; }
  bool is_packed() const { return is_packed_; }
  const FieldFilter& field_filter() const { return field_filter_; }

  // The arms `$pattern => { $body }` of a match over one value, one per
  // variant in declaration order or one for a struct, without commas.
  syntax::TokenStream build_arms(const ast::Input& item, std::string_view binding_prefix,
                                 ArmBody arm_body) &&;

  // A whole match over two values of one type: the nested form for a struct
  // or a one-variant enum, else a match over the pair of references with one
  // arm per variant and a final `_ => unreachable ! ( ) ,`.
  syntax::TokenStream build_2_arms(std::pair<syntax::TokenStream, syntax::TokenStream> exprs,
                                   MatchSide left, MatchSide right, ArmBody2 arm_body) &&;

  // The same with `_ => $fallback ,` as the final arm, for values of two
  // different variants; the nested form of a struct or a one-variant enum
  // has no final arm and leaves `fallback` unused.
  syntax::TokenStream build_2_arms(std::pair<syntax::TokenStream, syntax::TokenStream> exprs,
                                   MatchSide left, MatchSide right, ArmBody2 arm_body,
                                   syntax::TokenStream fallback) &&;

  // One entry per variant in declaration order, or exactly one for a struct.
  std::vector<PatternEntry> build_match_pattern(const ast::Input& item,
                                                std::string_view binding_prefix) const;

  // `$name { $pieces }`, `$name ( $pieces )` or `$name`, by `style`.
  Pattern build_match_pattern_impl(syntax::TokenStream name, ast::FieldsStyle style,
                                   const std::vector<ast::Field>& fields,
                                   std::string_view binding_prefix) const;

  // Appends one field's pattern piece to `out`; calls the field filter once.
  using PieceWriter = void (Matcher::*)(const ast::Field&, const syntax::Ident&, BindingStyle,
                                        syntax::TokenStream& out) const;

  // The field step: the binding name `{prefix}_{position}`, its expression,
  // the piece that `write_piece` gives and the entry, appended to `acc`.
  void build_inner_pattern(Pattern& acc, std::size_t position, const ast::Field& field,
                           std::string_view binding_prefix, PieceWriter write_piece) const;

  // `$fname : $style $binding ,`, or `$fname : _ ,` for a rejected field.
  void named_field_piece(const ast::Field& field, const syntax::Ident& binding, BindingStyle style,
                         syntax::TokenStream& out) const;
  // `$style $binding ,`, or `_ ,` for a rejected field.
  void tuple_field_piece(const ast::Field& field, const syntax::Ident& binding, BindingStyle style,
                         syntax::TokenStream& out) const;

 private:
  BindingStyle binding_style_;
  bool is_packed_;
  FieldFilter field_filter_;
};

}  // namespace zorbel::matcher
