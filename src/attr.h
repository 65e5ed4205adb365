// The `zorbel` attribute language: the option records of the type, its
// variants and its fields, their accessors, and the reader that fills them
// from the attributes and reports every fault in them to the errors stream.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "syntax/tokens.h"
#include "syntax/tree.h"

namespace zorbel::attr {

// The predicates of a `bound = "..."` option, in the order written. Three
// states: nullopt when `bound` was not given or its text did not parse; an
// empty vector for `bound = ""`; else the predicates.
using BoundList = std::optional<std::vector<syntax::WherePredicate>>;

// Accessors hand a bound list out as a borrowed view: nullptr when absent,
// else the (possibly empty) predicates.
using Bounds = const std::vector<syntax::WherePredicate>*;

inline Bounds view(const BoundList& list) { return list ? &*list : nullptr; }

// ---------------------------------------------------------------------------
// Type- and variant-level records: a present record requests its trait.

struct InputClone {
  BoundList bounds;
  bool emit_clone_from = false;
};

struct InputCopy {
  BoundList bounds;
};

struct InputDebug {
  BoundList bounds;
  bool transparent = false;
};

struct InputDefault {
  BoundList bounds;
  bool emit_new = false;
};

struct InputEq {
  BoundList bounds;
};

struct InputHash {
  BoundList bounds;
};

struct InputPartialEq {
  BoundList bounds;
};

struct InputPartialOrd {
  BoundList bounds;
  bool on_enum = false;
};

struct InputOrd {
  BoundList bounds;
  bool on_enum = false;
};

// ---------------------------------------------------------------------------
// Field-level records: always there; they change how a requested trait
// treats the field, never request one. Paths and token sequences carry the
// span of the string literal they were read from.

struct FieldClone {
  BoundList bounds;
  std::optional<syntax::Path> clone_fn;
};

struct FieldDebug {
  BoundList bounds;
  std::optional<syntax::Path> format_fn;
  bool ignore = false;
};

struct FieldDefault {
  BoundList bounds;
  std::optional<syntax::TokenStream> value;
};

struct FieldHash {
  BoundList bounds;
  std::optional<syntax::Path> hash_fn;
  bool ignore = false;
};

struct FieldPartialEq {
  BoundList bounds;
  std::optional<syntax::Path> compare_fn;
  bool ignore = false;
};

struct FieldPartialOrd {
  BoundList bounds;
  std::optional<syntax::Path> compare_fn;
  bool ignore = false;
};

struct FieldOrd {
  BoundList bounds;
  std::optional<syntax::Path> compare_fn;
  bool ignore = false;
};

// ---------------------------------------------------------------------------

// The options of the type or of one variant. On a variant only a present
// `default_options` (the variant `Default` builds) and `debug_transparent()`
// take effect.
struct Input {
  ZORBEL_NODE_MEMBERS(Input)
  std::optional<InputClone> clone_options;
  std::optional<InputCopy> copy_options;
  std::optional<InputDebug> debug_options;
  std::optional<InputDefault> default_options;
  std::optional<InputEq> eq_options;
  std::optional<InputHash> hash_options;
  std::optional<InputPartialEq> partial_eq_options;
  std::optional<InputPartialOrd> partial_ord_options;
  std::optional<InputOrd> ord_options;
  bool is_packed = false;  // a `#[repr(...)]` lists `packed`

  // Reads every `zorbel` attribute of the list; nullopt when a malformed item
  // stopped the reading (its diagnostic and all earlier ones are in `errors`).
  static std::optional<Input> from_ast(const std::vector<syntax::Attribute>& attrs,
                                       syntax::TokenStream& errors);

  Bounds clone_bound() const;
  bool clone_from() const;
  Bounds copy_bound() const;
  Bounds debug_bound() const;
  bool debug_transparent() const;
  Bounds default_bound() const;
  Bounds eq_bound() const;
  Bounds hash_bound() const;
  Bounds partial_eq_bound() const;
  Bounds partial_ord_bound() const;
  bool partial_ord_on_enum() const;
  Bounds ord_bound() const;
  bool ord_on_enum() const;
};

// The options of one field.
struct Field {
  ZORBEL_NODE_MEMBERS(Field)
  FieldClone clone_options;
  BoundList copy_bounds;
  FieldDebug debug_options;
  FieldDefault default_options;
  BoundList eq_bounds;
  FieldHash hash_options;
  FieldPartialEq partial_eq_options;
  FieldPartialOrd partial_ord_options;
  FieldOrd ord_options;

  // Reads the field's `zorbel` attributes (nothing else of the field);
  // nullopt as for Input::from_ast.
  static std::optional<Field> from_ast(const syntax::Field& field, syntax::TokenStream& errors);

  Bounds clone_bound() const;
  const syntax::Path* clone_with() const;
  Bounds copy_bound() const;
  Bounds debug_bound() const;
  const syntax::Path* debug_format_with() const;
  bool ignore_debug() const;
  Bounds default_bound() const;
  const syntax::TokenStream* default_value() const;
  Bounds eq_bound() const;
  Bounds hash_bound() const;
  const syntax::Path* hash_with() const;
  bool ignore_hash() const;
  Bounds partial_eq_bound() const;
  const syntax::Path* partial_eq_compare_with() const;
  bool ignore_partial_eq() const;
  Bounds partial_ord_bound() const;
  const syntax::Path* partial_ord_compare_with() const;
  bool ignore_partial_ord() const;
  Bounds ord_bound() const;
  const syntax::Path* ord_compare_with() const;
  bool ignore_ord() const;
};

// ---------------------------------------------------------------------------
// The reader's steps, each appending its diagnostics to `errors`.

// One option of an item: `key = "literal"`, or the short form's lone literal
// (`Debug = "transparent"`, no key). Both borrowed from the item.
struct OptionValue {
  const syntax::Ident* key = nullptr;
  const syntax::Literal* literal = nullptr;
};

// One item of a `zorbel` attribute whose shape was accepted: `Debug`,
// `Debug(bound = "...", ...)` or `Debug = "..."`. Borrows from the nested
// item it was read from.
struct TraitItem {
  const syntax::Ident* name = nullptr;
  std::vector<OptionValue> values;
};

// The nested items of a `#[zorbel(...)]` attribute, in order. Empty for an
// attribute of another name, `#[zorbel]`, `#[zorbel = ...]`, `#[zorbel()]`,
// and for one that does not read as a meta item (reported as "invalid
// attribute: {}").
std::vector<syntax::NestedMeta> zorbel_attribute(const syntax::Attribute& attr,
                                                 syntax::TokenStream& errors);

// The shape of one item; nullopt (after its diagnostic) for a malformed one.
std::optional<TraitItem> read_items(const syntax::NestedMeta& item, syntax::TokenStream& errors);

// The two sides of `key = value` or `Trait = value`: a single identifier and
// a string literal (`key` set), or nullopt after the diagnostic.
std::optional<OptionValue> ensure_str_lit(const syntax::Path& path, const syntax::Lit& lit,
                                          syntax::TokenStream& errors);

// Overwrites `target`: empty for "", the predicates of `where <text>`, or
// absent when that does not parse.
void parse_bound(BoundList& target, const syntax::Literal& literal, syntax::TokenStream& errors);

// The literal's value read, whole, as one `Piece`: syntax::WhereClause,
// syntax::Path or syntax::TokenStream (the value's tokens). Every token takes
// the literal's span. nullopt after "could not parse string literal: {}".
template <class Piece>
std::optional<Piece> parse_str_lit(const syntax::Literal& literal, syntax::TokenStream& errors);

extern template std::optional<syntax::WhereClause> parse_str_lit(const syntax::Literal&,
                                                                 syntax::TokenStream&);
extern template std::optional<syntax::Path> parse_str_lit(const syntax::Literal&,
                                                          syntax::TokenStream&);
extern template std::optional<syntax::TokenStream> parse_str_lit(const syntax::Literal&,
                                                                 syntax::TokenStream&);

// "true" and `name` give true, "false" gives false; any other text is
// reported and gives `default_value`.
bool parse_boolean_meta_item(const syntax::Literal& literal, bool default_value,
                             std::string_view name, syntax::TokenStream& errors);

// `#[repr(..., packed, ...)]`, `#[repr(packed(N))]`; never reports.
bool has_repr_packed_attr(const syntax::Attribute& attr);

}  // namespace zorbel::attr
