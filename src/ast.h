// The input model: one type definition as the generators read it, with the
// options of the type, of each variant and of each field already read.
// Borrows the generics and the field types from the syntax tree, which must
// outlive it; owns everything else. FieldsStyle lives here, as ast::FieldsStyle.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "attr.h"
#include "syntax/tokens.h"
#include "syntax/tree.h"

namespace zorbel::ast {

// `{ a: A }` (also `{}`), `(A)` (also `()`), or no field list at all.
enum class FieldsStyle { Named, Unnamed, Unit };

struct Field {
  attr::Field attrs;
  std::optional<syntax::Ident> ident;  // absent for a tuple field
  const syntax::Type* ty = nullptr;
};

struct Variant {
  attr::Input attrs;  // read with the type-level grammar
  std::vector<Field> fields;
  syntax::Ident ident;
  FieldsStyle style = FieldsStyle::Unit;

  // No field, whatever the style: `V`, `V()` and `V {}`.
  bool is_unit() const;
};

// The variants of an enum or the fields of a struct, in declaration order.
struct Body {
  struct Enum {
    std::vector<Variant> variants;
  };
  struct Struct {
    FieldsStyle style = FieldsStyle::Unit;
    std::vector<Field> fields;
  };

  explicit Body(Enum e) : enum_(std::move(e)), is_enum_(true) {}
  explicit Body(Struct s) : struct_(std::move(s)) {}
  // Defined in ast.cpp: each moves or destroys both lists, too much code to
  // inline at every use. (Nothing in the core assigns a Body.)
  Body(Body&&) noexcept;
  Body& operator=(Body&&) noexcept = default;
  ~Body();

  // Exactly one of the two is non-null.
  const Enum* as_enum() const { return is_enum_ ? &enum_ : nullptr; }
  const Struct* as_struct() const { return is_enum_ ? nullptr : &struct_; }

  // Every field in declaration order; for an enum the first variant's
  // fields, then the second's, and so on.
  std::vector<const Field*> all_fields() const;
  // No variant, or no field.
  bool is_empty() const;

 private:
  Enum enum_;      // empty for a struct
  Struct struct_;  // empty for an enum
  bool is_enum_ = false;
};

struct Input {
  attr::Input attrs;
  Body body;
  const syntax::Generics* generics = nullptr;
  syntax::Ident ident;
  syntax::Span span;  // the whole definition's: its first token's span

  // The model, or nullopt when a malformed attribute item or a union stopped
  // the build (the diagnostics are in `errors`). The type's attributes are
  // read first, then each field's and, per variant, its fields' before its
  // own; diagnostics land in that order.
  static std::optional<Input> from_ast(const syntax::DeriveInput& input,
                                       syntax::TokenStream& errors);

  // An enum all of whose variants are unit (also one without variants).
  bool is_trivial_enum() const;
};

std::optional<Body::Struct> struct_from_ast(const syntax::Fields& fields,
                                            syntax::TokenStream& errors);

std::optional<std::vector<Variant>> enum_from_ast(
    const syntax::Punctuated<syntax::Variant>& variants, syntax::TokenStream& errors);

std::optional<std::vector<Field>> fields_from_ast(const syntax::Punctuated<syntax::Field>& fields,
                                                  syntax::TokenStream& errors);

}  // namespace zorbel::ast
