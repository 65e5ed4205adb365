// Golden expansions of the Default generator and its `new` constructor,
// token for token.
#include "default.h"

#include <string>

#include <gtest/gtest.h>

#include "model_fixture.h"
#include "parse_test_support.h"
#include "syntax/print.h"

namespace zorbel {
namespace {

using syntax::TokenStream;
using test::model;
using test::same_tokens;

// One input and its expected output. The expected text is compared as tokens, so its line breaks
// and indentation carry no meaning, and paths may be written as `::std::default::Default` next to
// spaced-out punctuation.
struct Case {
  const char* source;
  const char* expected;
};

// Takes the options from the type's own record and dereferences them unchecked, so a source passed
// here needs a Default attribute on the type itself; one on a field or variant does not fill
// `input.attrs`.
TokenStream derive_default(const ast::Input& input) {
  return default_::derive(input, *input.attrs.default_options);
}

// The body of `fn default ( ) -> Self { ... }`: the last group of the
// Default impl, which ends the stream when no error follows it.
TokenStream default_body(const TokenStream& impl) {
  // Two steps down: the stream's last token is the braces of the impl, and the last token inside
  // those is the function's body. For `impl ... for U { fn default ( ) -> Self { U } }` the result
  // is `U`. A stream ending in `compile_error ! { "..." }` fails the check, since the last token
  // in those braces is a literal and not a group; tests that expect such a tail compare the whole
  // output.
  const syntax::Group* items = impl.back().group();
  if (items == nullptr || items->stream.empty() || items->stream.back().group() == nullptr) {
    ADD_FAILURE() << "not a Default impl: " << syntax::to_string(impl);
    // The failure is recorded without stopping the caller, which goes on with an empty stream.
    // Callers that index into the result therefore assert its size or its tokens first.
    return {};
  }
  return items->stream.back().group()->stream;
}

// Compares everything around the body as well: the `allow` attribute, the generics with parameter
// defaults dropped (`T: Copy = u8` becomes `T : Copy`), the where clause with its inferred bounds
// placed after the written ones, and the separate inherent impl for `new`.
TEST(DefaultTest, WholeImpls) {
  const Case cases[] = {
      {"#[zorbel(Default)] struct S { a: u32, #[zorbel(Default(value = \"7\"))] b: u32 }",
       "# [ allow ( unused_qualifications ) ] impl ::std::default::Default for S { fn default ( "
       ") -> Self { S { a : ::std::default::Default::default ( ) , b : 7 } } }"},
      // `new` comes first, with the same generics and where clause.
      {"#[zorbel(Default(new = \"true\"))] struct W<'a, T: Copy = u8> where T: 'a { a: &'a T, "
       "b: T }",
       R"(# [ allow ( unused_qualifications ) ] impl < 'a , T : Copy > W < 'a , T > where T : 'a ,
          T : ::std::default::Default { # [ doc = r" Creates a default value for this type." ]
          # [ inline ] pub fn new ( ) -> Self { < Self as ::std::default::Default > :: default ( )
          } } # [ allow ( unused_qualifications ) ] impl < 'a , T : Copy >
          ::std::default::Default for W < 'a , T > where T : 'a , T : ::std::default::Default {
          fn default ( ) -> Self { W { a : ::std::default::Default::default ( ) , b :
          ::std::default::Default::default ( ) } } })"},
      {"#[zorbel(Default = \"new\")] struct U;",
       R"(# [ allow ( unused_qualifications ) ] impl U {
          # [ doc = r" Creates a default value for this type." ]
          # [ inline ] pub fn new ( ) -> Self { < Self as ::std::default::Default >
          :: default ( ) } } # [ allow ( unused_qualifications ) ] impl ::std::default::Default
          for U { fn default ( ) -> Self { U } })"},
      // The inferred bound, none with `bound = ""`, and a `value` of type T
      // that still brings it.
      {"#[zorbel(Default)] struct S<T> { a: T }",
       "# [ allow ( unused_qualifications ) ] impl < T > ::std::default::Default for S < T > "
       "where T : ::std::default::Default { fn default ( ) -> Self { S { a : "
       "::std::default::Default::default ( ) } } }"},
      {"#[zorbel(Default(bound = \"\"))] struct S<T> { a: Option<T> }",
       "# [ allow ( unused_qualifications ) ] impl < T > ::std::default::Default for S < T > { "
       "fn default ( ) -> Self { S { a : ::std::default::Default::default ( ) } } }"},
      {"#[zorbel(Default)] struct S<T> { #[zorbel(Default(value = \"T::MAX\"))] a: T }",
       "# [ allow ( unused_qualifications ) ] impl < T > ::std::default::Default for S < T > "
       "where T : ::std::default::Default { fn default ( ) -> Self { S { a : T :: MAX } } }"},
      // A field's own bound: its predicates, and the field out of inference.
      {"#[zorbel(Default)] struct S<T, U> { a: T, #[zorbel(Default(bound = \"U: Copy\"))] b: U }",
       "# [ allow ( unused_qualifications ) ] impl < T , U > ::std::default::Default for S < T , "
       "U > where U : Copy , T : ::std::default::Default { fn default ( ) -> Self { S { a : "
       "::std::default::Default::default ( ) , b : ::std::default::Default::default ( ) } } }"},
  };
  for (const Case& c : cases) {
    // Puts the definition into any failure message, as the cases share one expectation and could
    // not be told apart otherwise.
    SCOPED_TRACE(c.source);
    test::Model m = model(c.source);
    EXPECT_TRUE(same_tokens(derive_default(*m), c.expected));
  }
}

// Looks only at the constructor expression. Its shape follows the declared style and not the
// number of fields: `N {}` gives `N { }`, `P();` gives `P ( )` and `U;` gives a bare `U`. For an
// enum the path gains the variant's name, and fields of unmarked variants leave no trace in the
// body.
TEST(DefaultTest, Bodies) {
  const Case cases[] = {
      {"#[zorbel(Default)] struct T(bool, String);",
       "T ( ::std::default::Default::default ( ) , ::std::default::Default::default ( ) )"},
      {"#[zorbel(Default)] struct U;", "U"},
      {"#[zorbel(Default)] struct N {}", "N { }"},
      {"#[zorbel(Default)] struct P();", "P ( )"},
      {"#[zorbel(Default)] struct T(#[zorbel(Default(value = \"vec![1, 2]\"))] Vec<u8>, u8);",
       "T ( vec ! [ 1 , 2 ] , ::std::default::Default::default ( ) )"},
      {"#[zorbel(Default)] enum E { A(u8), #[zorbel(Default)] B(bool), C }",
       "E :: B ( ::std::default::Default::default ( ) )"},
      {"#[zorbel(Default)] enum E { A, #[zorbel(Default)] B { x: u8, #[zorbel(Default(value = "
       "\"3\"))] y: u8 } }",
       "E :: B { x : ::std::default::Default::default ( ) , y : 3 }"},
      {"#[zorbel(Default)] enum E { #[zorbel(Default)] A, B }", "E :: A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    test::Model m = model(c.source);
    EXPECT_TRUE(same_tokens(default_body(derive_default(*m)), c.expected));
  }
}

// Only the type's record asks for `new` and gives bounds; a variant's record
// only marks the variant.
TEST(DefaultTest, VariantOptionsOnlyMark) {
  // On the type, `new` would add an inherent impl and an empty `bound` would remove the where
  // clause. Here neither happens. The bound on `T` is there although only the unmarked variant `A`
  // uses `T`, so inference looks at more than the variant being built.
  test::Model m = model(
      "#[zorbel(Default)] enum E<T> { A(T), #[zorbel(Default(new = \"true\", bound = \"\"))] B }");
  EXPECT_TRUE(same_tokens(derive_default(*m),
                          "# [ allow ( unused_qualifications ) ] impl < T > "
                          "::std::default::Default for E < T > where T : ::std::default::Default "
                          "{ fn default ( ) -> Self { E :: B } }"));
}

// With no variant marked, or several, the compiler is told so at the enum's
// or the extra variant's name; the impl stays, so nothing else is reported.
TEST(DefaultTest, MarkedVariantsOtherThanOne) {
  // With nothing marked, the error takes the place of the body, and an enum without variants is
  // treated the same way. With several marked, the first one is built and each further one adds an
  // error after the impl: `A`, `B` and `C` marked gives `E :: A` and two errors.
  const Case cases[] = {
      {"#[zorbel(Default)] enum E { A, B }",
       "# [ allow ( unused_qualifications ) ] impl ::std::default::Default for E { fn default ( "
       ") -> Self { compile_error ! { \"no variant is marked `#[zorbel(Default)]`\" } } }"},
      {"#[zorbel(Default)] enum Never {}",
       "# [ allow ( unused_qualifications ) ] impl ::std::default::Default for Never { fn "
       "default ( ) -> Self { compile_error ! { \"no variant is marked `#[zorbel(Default)]`\" } "
       "} }"},
      {"#[zorbel(Default)] enum E { #[zorbel(Default)] A, #[zorbel(Default)] B(u8), "
       "#[zorbel(Default)] C }",
       "# [ allow ( unused_qualifications ) ] impl ::std::default::Default for E { fn default ( "
       ") -> Self { E :: A } } compile_error ! { \"only one variant can be marked "
       "`#[zorbel(Default)]`\" } compile_error ! { \"only one variant can be marked "
       "`#[zorbel(Default)]`\" }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    test::Model m = model(c.source);
    EXPECT_TRUE(same_tokens(derive_default(*m), c.expected));
  }

  // Numbered tokens have spans that can be told apart, so this part can check where an error
  // points, which the token comparison above does not show.
  TokenStream source = test::numbered(
      "#[zorbel(Default)] enum E { #[zorbel(Default)] A, #[zorbel(Default)] B }");
  test::Model several = test::model_of(source);
  TokenStream output = derive_default(*several);
  // Must stop the test here: the size is unsigned, so subtracting 3 from a shorter stream would
  // wrap round to a huge index. The three tokens are `compile_error`, `!` and the group.
  ASSERT_GE(output.size(), 3u);
  for (std::size_t i = output.size() - 3; i < output.size(); ++i)
    EXPECT_EQ(output[i].span(), test::span_of_token(source, "B")) << "token " << i;

  source = test::numbered("#[zorbel(Default)] enum E { A }");
  test::Model none = test::model_of(source);
  TokenStream body = default_body(derive_default(*none));
  // Without this, an empty body would pass the loop below with nothing checked.
  ASSERT_EQ(body.size(), 3u);
  for (const syntax::TokenTree& token : body)
    EXPECT_EQ(token.span(), test::span_of_token(source, "E"));
}

TEST(DefaultTest, SpansAndTraitPath) {
  TokenStream trait = syntax::tokens_of(default_::default_trait_path());
  EXPECT_TRUE(same_tokens(trait, "::std::default::Default"));
  // The path is generated and not copied from the definition, so none of its tokens may point into
  // the user's source.
  for (const syntax::TokenTree& token : trait) EXPECT_EQ(token.span(), syntax::Span::call_site());

  // `E :: V { a : 1 , b : ::std::default::Default::default ( ) }`: names and
  // the value's tokens keep their spans, the rest is the call site's.
  TokenStream source = test::numbered(
      "#[zorbel(Default)] enum E { #[zorbel(Default)] V { #[zorbel(Default(value = \"1\"))] a: "
      "u8, b: u8 } }");
  test::Model m = test::model_of(source);
  TokenStream body = default_body(derive_default(*m));
  // The positions used below hold only for exactly this shape, so a mismatch has to end the test
  // before any indexing.
  ASSERT_TRUE(same_tokens(body, "E :: V { a : 1 , b : ::std::default::Default::default ( ) }"));
  // Positions in the body: 0 is `E`, 1 and 2 are the two colons, 3 is `V` and 4 is the group of
  // fields. The names come from the definition; the colons and the group are generated.
  EXPECT_EQ(body[0].span(), test::span_of_token(source, "E"));
  EXPECT_EQ(body[1].span(), syntax::Span::call_site());
  EXPECT_EQ(body[3].span(), test::span_of_token(source, "V"));
  EXPECT_EQ(body[4].span(), syntax::Span::call_site());
  // Positions inside the group: 0 to 2 are `a : 1`, 3 is the comma, 4 is `b`, and from 5 on come
  // the colon and the default call.
  const TokenStream& fields = body[4].group()->stream;
  EXPECT_EQ(fields[0].span(), test::span_of_token(source, "a"));
  EXPECT_EQ(fields[1].span(), syntax::Span::call_site());
  // The `1` is parsed out of the string literal `"1"` and takes that literal's span, so a compiler
  // error about the value points at the attribute where it was written.
  EXPECT_EQ(fields[2].span(), test::span_of_token(source, "\"1\""));
  EXPECT_EQ(fields[4].span(), test::span_of_token(source, "b"));
  for (std::size_t i = 5; i < fields.size(); ++i)
    EXPECT_EQ(fields[i].span(), syntax::Span::call_site()) << "field token " << i;
}

TEST(DefaultTest, MakeVariantDataOverAnyPath) {
  // The struct has no Default attribute of its own, only its field has one, so this test calls the
  // builder directly instead of going through `derive_default`.
  test::Model m = model("struct S(u8, #[zorbel(Default(value = \"'x'\"))] char);");
  // `s` refers into the model, so `m` has to stay alive for as long as `s` is used.
  const ast::Body::Struct& s = *m->body.as_struct();
  // The path is placed in front as given, even when it has several segments and names something
  // other than the struct the fields came from.
  EXPECT_TRUE(same_tokens(default_::make_variant_data(test::tokens("a :: B"), s.style, s.fields),
                          "a :: B ( ::std::default::Default::default ( ) , 'x' )"));
  EXPECT_TRUE(same_tokens(
      default_::make_variant_data(test::tokens("X"), ast::FieldsStyle::Unit, {}), "X"));
}

}  // namespace
}  // namespace zorbel
