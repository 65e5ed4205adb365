// Building the input model from the syntax tree, in the order that fixes the
// order of the attribute diagnostics, and its queries.
#include "ast.h"

#include <utility>

#include "syntax/error.h"
#include "syntax/print.h"

namespace zorbel::ast {

// Turns a parsed type definition into the model by walking down it: the type's options first, then
// the struct's fields or each enum variant, with every field list ending in fields_from_ast. All
// steps append to one shared errors stream and return nullopt at the first failure, which each
// caller passes straight up, so nothing after a failed item is read or reported. The queries only
// read the finished Body.
bool Variant::is_unit() const { return fields.empty(); }

// The move copies is_enum_ and empties the lists, so a moved-from Body still answers as the same
// kind.
Body::Body(Body&&) noexcept = default;
Body::~Body() = default;

// The pointers lead into the Body's own vectors and must not outlive them. For `enum E { A(x, y),
// B, C { z } }` the result is x, y, z; B adds nothing.
std::vector<const Field*> Body::all_fields() const {
  std::vector<const Field*> out;
  auto add = [&out](const std::vector<Field>& fields) {
    for (const Field& field : fields) out.push_back(&field);
  };
  if (const Enum* e = as_enum()) {
    for (const Variant& variant : e->variants) add(variant.fields);
  } else {
    add(as_struct()->fields);
  }
  return out;
}

// Not the same as having no fields: `enum E { A, B }` is not empty, though all_fields returns
// nothing for it.
bool Body::is_empty() const {
  if (const Enum* e = as_enum()) return e->variants.empty();
  return as_struct()->fields.empty();
}

bool Input::is_trivial_enum() const {
  const Body::Enum* e = body.as_enum();
  // A struct gives false even when it has no fields.
  if (e == nullptr) return false;
  for (const Variant& variant : e->variants)
    if (!variant.is_unit()) return false;
  return true;
}

std::optional<Input> Input::from_ast(const syntax::DeriveInput& input,
                                     syntax::TokenStream& errors) {
  // The type's options come first: when they fail the body is not read, so
  // a union with a malformed item draws no union message.
  std::optional<attr::Input> attrs = attr::Input::from_ast(input.attrs, errors);
  if (!attrs) return std::nullopt;

  // Body has no default constructor, so it waits in an optional that stays empty if a list failed
  // to read or the input is a union.
  std::optional<Body> body;
  if (const auto* s = input.data.as<syntax::DataStruct>()) {
    if (std::optional<Body::Struct> fields = struct_from_ast(s->fields, errors)) {
      body.emplace(std::move(*fields));
    }
  } else if (const auto* e = input.data.as<syntax::DataEnum>()) {
    if (std::optional<std::vector<Variant>> variants = enum_from_ast(e->variants, errors)) {
      body.emplace(Body::Enum{std::move(*variants)});
    }
  } else {
    syntax::Error error =
        syntax::Error::spanned(syntax::tokens_of(input), "zorbel does not support unions");
    syntax::extend(errors, error.to_compile_error());
  }
  if (!body) return std::nullopt;

  return Input{std::move(*attrs), std::move(*body), &input.generics, input.ident,
               syntax::span_of(input)};
}

std::optional<Body::Struct> struct_from_ast(const syntax::Fields& fields,
                                            syntax::TokenStream& errors) {
  // Must leave before the list is dereferenced below. `struct S;` is Unit, while `struct S {}`
  // goes on and becomes Named with no fields.
  if (fields.is_unit()) return Body::Struct{FieldsStyle::Unit, {}};
  FieldsStyle style = fields.named() != nullptr ? FieldsStyle::Named : FieldsStyle::Unnamed;
  std::optional<std::vector<Field>> list = fields_from_ast(*fields.list(), errors);
  if (!list) return std::nullopt;
  return Body::Struct{style, std::move(*list)};
}

std::optional<std::vector<Variant>> enum_from_ast(
    const syntax::Punctuated<syntax::Variant>& variants, syntax::TokenStream& errors) {
  std::vector<Variant> out;
  out.reserve(variants.size());
  for (const syntax::Variant& variant : variants) {
    // Fields before the variant's own attributes: that is the order of
    // their diagnostics.
    std::optional<Body::Struct> fields = struct_from_ast(variant.fields, errors);
    // Drops the variants already collected: if the second of three fails, the third is never read.
    if (!fields) return std::nullopt;
    std::optional<attr::Input> attrs = attr::Input::from_ast(variant.attrs, errors);
    if (!attrs) return std::nullopt;
    out.push_back(
        Variant{std::move(*attrs), std::move(fields->fields), variant.ident, fields->style});
  }
  return out;
}

std::optional<std::vector<Field>> fields_from_ast(const syntax::Punctuated<syntax::Field>& fields,
                                                  syntax::TokenStream& errors) {
  std::vector<Field> out;
  out.reserve(fields.size());
  for (const syntax::Field& field : fields) {
    std::optional<attr::Field> attrs = attr::Field::from_ast(field, errors);
    if (!attrs) return std::nullopt;
    // Keeps the address of the tree's own field type, so the loop must bind by reference; a copy
    // would leave ty dangling.
    out.push_back(Field{std::move(*attrs), field.ident, &field.ty});
  }
  return out;
}

}  // namespace zorbel::ast
