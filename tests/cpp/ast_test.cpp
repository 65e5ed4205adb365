// The input model: shapes of bodies and their queries, what the model
// borrows and copies, the order in which options are read (so the order of
// their diagnostics), where a failure stops the build, and the union refusal.
#include "ast.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diagnostics_support.h"
#include "syntax/print.h"

namespace zorbel::test {
namespace {

// The empty text for a unit style keeps `struct S;` ("struct") apart from `struct S();`
// ("struct()") in the expected shapes. The switch has no default, so a compiler that warns about
// unhandled enumerators can point here when a style is added.
const char* style_text(ast::FieldsStyle style) {
  switch (style) {
    case ast::FieldsStyle::Named: return "{}";
    case ast::FieldsStyle::Unnamed: return "()";
    case ast::FieldsStyle::Unit: return "";
  }
  return "?";
}

// Puts a space before each name, so a non-empty result starts with one: `x, y` gives " x y", two
// tuple fields give " _ _". shape() relies on it, as the separator after a struct's style and as
// the character it cuts off for a variant.
std::string fields_text(const std::vector<ast::Field>& fields) {
  std::string out;
  for (const ast::Field& field : fields) out += " " + (field.ident ? field.ident->text : "_");
  return out;
}

// `struct()` a b`, `enum A B(_ _) C{}`: the style, names and field names.
std::string shape(const ast::Body& body) {
  if (const auto* s = body.as_struct())
    return std::string("struct") + style_text(s->style) + fields_text(s->fields);
  // A body that is not a struct is taken for an enum without a check; from_ast builds no model for
  // a union, so no third kind gets here.
  std::string out = "enum";
  for (const ast::Variant& v : body.as_enum()->variants) {
    out += " " + v.ident.text + style_text(v.style);
    // The test for fields is needed because substr(1) throws on an empty string. `B(bool)` gives
    // "B()(_)", the style and then the fields, while `B()` stays "B()".
    if (!v.fields.empty()) out += "(" + fields_text(v.fields).substr(1) + ")";
  }
  return out;
}

// The model points into `def.input` for generics and types, so the definition has to outlive the
// result. A definition that did not parse gives the same empty result as a refused one, which is
// why tests that expect no model compare the diagnostics too.
std::optional<ast::Input> model(const Definition& def, syntax::TokenStream& errors) {
  if (!def.input) return std::nullopt;
  return ast::Input::from_ast(*def.input, errors);
}

TEST(AstInput, ShapesAndQueries) {
  struct Case {
    const char* source;
    const char* shape;
    bool empty;
    bool trivial_enum;
  };
  // An enum is empty only without variants, so `{ A, B(), C {} }` is not. It is trivial when no
  // variant has a field: `enum E {}`, the bare brackets of `B()` and explicit discriminants all
  // pass. A struct is not trivial even without fields.
  const Case cases[] = {
      {"struct S;", "struct", true, false},
      {"struct S {}", "struct{}", true, false},
      {"struct S();", "struct()", true, false},
      {"struct S { a: u8, pub b: (u8, u16) }", "struct{} a b", false, false},
      {"pub struct S<T>(pub T, u8) where T: Copy;", "struct() _ _", false, false},
      {"enum E {}", "enum", true, true},
      {"enum E { A, B(), C {} }", "enum A B() C{}", false, true},
      {"enum E { A = 3, B = 1 + 1 }", "enum A B", false, true},
      {"enum E { A, B(bool) }", "enum A B()(_)", false, false},
      {"enum E { A { x: u8, y: u8 }, B(u8) }", "enum A{}(x y) B()(_)", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Definition def(c.source);
    syntax::TokenStream errors;
    std::optional<ast::Input> input = model(def, errors);
    ASSERT_TRUE(input);
    EXPECT_EQ(shape(input->body), c.shape);
    EXPECT_EQ(input->body.is_empty(), c.empty);
    EXPECT_EQ(input->is_trivial_enum(), c.trivial_enum);
    EXPECT_TRUE(errors.empty());
  }
}

TEST(AstInput, AllFieldsInDeclarationOrder) {
  Definition def("enum E { A(u8, u16), B, C { x: u32 }, D(u64) }");
  syntax::TokenStream errors;
  std::optional<ast::Input> input = model(def, errors);
  ASSERT_TRUE(input);
  std::string types;
  // Tuple fields have no names, so the types serve as labels for the order. The variants' fields
  // come as one flat list, to which `B` adds nothing.
  for (const ast::Field* field : input->body.all_fields()) {
    types += syntax::to_string(syntax::tokens_of(*field->ty)) + " ";
  }
  EXPECT_EQ(types, "u8 u16 u32 u64 ");
}

// The model copies names with their spans and borrows generics and types.
TEST(AstInput, BorrowsAndCopies) {
  struct Case {
    const char* source;
    const char* first;  // the definition's first token
  };
  const Case cases[] = {
      {"#[doc = \"x\"] pub struct S<T> { a: T }", "#"},
      {"pub(crate) struct S<T> { a: T }", "pub"},
      {"struct S<T> { a: T }", "struct"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Definition def(c.source);
    syntax::TokenStream errors;
    std::optional<ast::Input> input = model(def, errors);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->span, def.at(c.first));
    EXPECT_EQ(input->ident, def.input->ident);
    // Compares addresses, not contents: an equal copy of the generics would fail here.
    EXPECT_EQ(input->generics, &def.input->generics);
    // Neither dereference is checked, so each source in the table must be a struct with at least
    // one field.
    const auto& syntax_field = def.input->data.as<syntax::DataStruct>()->fields.list()->front();
    const ast::Field& field = input->body.as_struct()->fields.front();
    EXPECT_EQ(field.ty, &syntax_field.ty);
    EXPECT_EQ(field.ident->span, def.at("a"));
  }
}

TEST(AstInput, VariantOptions) {
  Definition def(
      R"(#[zorbel(Default, Debug)] enum E { A, #[zorbel(Default, Debug(transparent = "true"))] B(u8) })");
  syntax::TokenStream errors;
  std::optional<ast::Input> input = model(def, errors);
  ASSERT_TRUE(input);
  const auto& variants = input->body.as_enum()->variants;
  // Options on the type do not pass down to its variants: `A` has neither, although the enum
  // itself asks for both traits.
  EXPECT_FALSE(variants[0].attrs.default_options);
  EXPECT_FALSE(variants[0].attrs.debug_transparent());
  EXPECT_TRUE(variants[1].attrs.default_options);
  EXPECT_TRUE(variants[1].attrs.debug_transparent());
  EXPECT_TRUE(input->attrs.default_options && input->attrs.debug_options);
}

// The options are read type first, then field by field; in an enum, per
// variant, its fields before its own attributes. A malformed item stops
// the build where it stands.
TEST(AstInput, ReadingOrderAndWhereAFailureStops) {
  // An unsupported name is reported but does not stop the reading, so the made-up names act as
  // markers: the order of their diagnostics is the order in which the attributes were read.
  auto unsupported = [](const Definition& def, const char* name) {
    return formatted(std::string("deriving `") + name + "` is not supported by zorbel",
                     def.at(name));
  };
  struct Case {
    const char* source;
    bool builds;
    std::vector<const char*> reported;   // names reported unsupported, in order
    bool ends_with_named_value = false;  // at `bad`
  };
  // In the third row variant `A` is done in full (F1, V1); in `B` the second field fails after F2,
  // so F3, V2 and everything of `C` go unread. The fourth row shows the same inside one attribute:
  // F2 stands before the bad item and is reported, F3 after it is not.
  const Case cases[] = {
      {"#[zorbel(T1)] enum E { #[zorbel(V1)] A(#[zorbel(F1)] u8, #[zorbel(F2)] u8),"
       " #[zorbel(V2)] B { #[zorbel(F3)] b: u8 } }",
       true,
       {"T1", "F1", "F2", "V1", "F3", "V2"}},
      {"#[zorbel(T1)] #[zorbel(T2)] struct S { #[zorbel(F1)] a: u8, #[zorbel(F2)] b: u8 }",
       true,
       {"T1", "T2", "F1", "F2"}},
      {"#[zorbel(T1)] enum E { #[zorbel(V1)] A(#[zorbel(F1)] u8),"
       " #[zorbel(V2)] B(#[zorbel(F2)] u8, #[zorbel(Debug(bad))] u8, #[zorbel(F3)] u8),"
       " #[zorbel(V3)] C(#[zorbel(F4)] u8) }",
       false,
       {"T1", "F1", "V1", "F2"},
       true},
      {"struct S { #[zorbel(F1)] a: u8, #[zorbel(F2, Debug(bad), F3)] b: u8, #[zorbel(F4)] c: u8 }",
       false,
       {"F1", "F2"},
       true},
      {"#[zorbel(T1, Debug(bad))] enum E { #[zorbel(V1)] A }", false, {"T1"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Definition def(c.source);
    syntax::TokenStream errors;
    std::optional<ast::Input> input = model(def, errors);
    EXPECT_EQ(input.has_value(), c.builds);
    std::vector<Diagnostic> want;
    for (const char* name : c.reported) want.push_back(unsupported(def, name));
    if (c.ends_with_named_value) want.push_back(fixed("expected named value", def.at("bad")));
    EXPECT_EQ(diagnostics(errors), want);
  }
}

// A union is refused over the whole definition, after the type-level
// diagnostics; a malformed type-level item refuses it before its body is
// looked at.
TEST(AstInput, UnionRefused) {
  const char* message = "zorbel does not support unions";
  {
    // An unsupported trait name does not end the reading, so the refusal of the union follows it.
    // The span of the refusal starts at the first `#`, not at `pub` or `union`.
    Definition def("#[zorbel(Display)] #[zorbel(Debug)] pub union U { a: u8 }");
    syntax::TokenStream errors;
    EXPECT_FALSE(model(def, errors));
    EXPECT_EQ(diagnostics(errors),
              (std::vector<Diagnostic>{
                  formatted("deriving `Display` is not supported by zorbel", def.at("Display")),
                  spanned(message, def.at("#"), def.at("{"))}));
  }
  {
    // The bad item on field `b` would give "expected named value" if it were read; the single
    // diagnostic shows that a union's fields are not.
    Definition def("union U<T: Copy> where T: Clone { a: T, #[zorbel(Debug(bad))] b: T }");
    syntax::TokenStream errors;
    EXPECT_FALSE(model(def, errors));
    EXPECT_EQ(diagnostics(errors),
              (std::vector<Diagnostic>{spanned(message, def.at("union"), def.at("{"))}));
  }
  {
    Definition def("#[zorbel(Debug(bad))] union U { a: u8 }");
    syntax::TokenStream errors;
    EXPECT_FALSE(model(def, errors));
    EXPECT_EQ(diagnostics(errors),
              (std::vector<Diagnostic>{fixed("expected named value", def.at("bad"))}));
  }
}

}  // namespace
}  // namespace zorbel::test
