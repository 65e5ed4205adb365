// Golden expansions of the Clone and Copy generators, token for token.
#include "clone.h"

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

// Feeds small Rust type definitions to the Copy and Clone generators and compares the tokens that
// come out with the tokens of an expected text. A definition becomes a model through model(), the
// generator turns the model into an impl, and same_tokens does the comparison, so the layout of
// the expected strings is free. Tests about headers compare the whole impl, while tests about
// method bodies first cut the items out with items_of. The last test looks at spans instead of
// text and therefore builds its model from numbered tokens.
struct Case {
  const char* source;
  const char* expected;
};

// A Copy impl has no items, so what varies between the rows is the header: the impl generics, the
// type's arguments and the where clause.
TEST(CopyTest, EmptyImplWithCopyBounds) {
  // The rows go from inferred predicates to a type-level bound, a field's bound and mixed
  // parameters. In the last row the bound belongs to Clone, so Copy still infers T :
  // ::std::marker::Copy. There the default 3 of N is dropped from the impl generics, and the
  // type's arguments are the bare names 'a, T and N.
  const Case cases[] = {
      {"#[zorbel(Copy)] struct S<T> { a: T, b: u8 }",
       "# [ allow ( unused_qualifications ) ] impl < T > ::std::marker::Copy for S < T > "
       "where T : ::std::marker::Copy { }"},
      {"#[zorbel(Copy)] struct U;",
       "# [ allow ( unused_qualifications ) ] impl ::std::marker::Copy for U { }"},
      {"#[zorbel(Copy(bound = \"\"))] struct S<T> { a: T }",
       "# [ allow ( unused_qualifications ) ] impl < T > ::std::marker::Copy for S < T > { }"},
      {"#[zorbel(Copy(bound = \"T: Default\"))] struct S<T> where T: Clone { a: T }",
       "# [ allow ( unused_qualifications ) ] impl < T > ::std::marker::Copy for S < T > "
       "where T : Clone , T : Default { }"},
      // A field's own bound joins the where clause and keeps the field out of
      // the inference.
      {"#[zorbel(Copy)] struct S<T, U> { a: T, #[zorbel(Copy(bound = \"U: Copy\"))] b: Vec<U> }",
       "# [ allow ( unused_qualifications ) ] impl < T , U > ::std::marker::Copy for S < T , U > "
       "where U : Copy , T : ::std::marker::Copy { }"},
      {"#[zorbel(Copy, Clone(bound = \"\"))] "
       "enum E<'a, T: 'a, const N: usize = 3> { A(&'a [T; N]) }",
       "# [ allow ( unused_qualifications ) ] impl < 'a , T : 'a , const N : usize > "
       "::std::marker::Copy for E < 'a , T , N > where T : ::std::marker::Copy { }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    test::Model m = model(c.source);
    EXPECT_TRUE(same_tokens(clone::derive_copy(*m), c.expected));
  }
}

TEST(CloneTest, TheWorkedExample) {
  test::Model m = model("#[zorbel(Clone(clone_from = \"true\"))] struct S<T> { a: T, b: i32 }");
  EXPECT_TRUE(same_tokens(
      clone::derive_clone(*m),
      "# [ allow ( unused_qualifications ) ] "
      "impl < T > ::std::clone::Clone for S < T > where T : ::std::clone::Clone { "
      "fn clone ( & self ) -> Self { match * self { S { a : ref __arg_0 , b : ref __arg_1 , } "
      "=> { S { a : ::std::clone::Clone::clone ( & ( * __arg_0 ) ) , b : "
      "::std::clone::Clone::clone ( & ( * __arg_1 ) ) } } } } "
      "# [ allow ( clippy :: needless_return ) ] fn clone_from ( & mut self , other : & Self ) { "
      "match * self { S { a : ref mut __arg_0 , b : ref mut __arg_1 , } => { match * other { "
      "S { a : ref __other_0 , b : ref __other_1 , } => { ( * __arg_0 ) . clone_from ( & ( * "
      "__other_0 ) ) ; ( * __arg_1 ) . clone_from ( & ( * __other_1 ) ) ; return ; } } } } } }"));
}

// The items of each impl, between the header's braces.
TokenStream items_of(const TokenStream& impl) {
  // The items are the last token tree of an impl whatever the length of its header, so no search
  // is needed. The impl must not be empty, since back() is called on it directly.
  const syntax::Group* body = impl.back().group();
  // group() gives null when the last tree is not a group, so that test has to come before the
  // delimiter is read.
  if (body == nullptr || body->delimiter != syntax::Delimiter::Brace) {
    // ADD_FAILURE rather than an ASSERT macro, because those return without a value and cannot
    // stand in a function that returns a stream.
    ADD_FAILURE() << "not an impl block: " << syntax::to_string(impl);
    return {};
  }
  // Returned by value: callers pass a temporary impl, and a reference into it would dangle.
  return body->stream;
}

// When Copy is derived too and there are no type parameters, clone is just a copy of *self. The
// shortcut wins over clone_with on a field and over a requested clone_from, which then yields no
// method of its own. Lifetime and const parameters do not prevent it.
TEST(CloneTest, ShortcutForCopyTypesWithoutTypeParameters) {
  const Case cases[] = {
      {"#[zorbel(Clone, Copy)] struct U;", "fn clone ( & self ) -> Self { * self }"},
      {"#[zorbel(Clone(clone_from = \"true\"), Copy)] struct S { #[zorbel(Clone(clone_with = "
       "\"f\"))] a: u8 }",
       "fn clone ( & self ) -> Self { * self }"},
      {"#[zorbel(Copy, Clone = \"clone_from\")] struct S<'a, const N: usize> { a: &'a [u8; N] }",
       "fn clone ( & self ) -> Self { * self }"},
      {"#[zorbel(Clone, Copy)] enum E { A(u8), B }", "fn clone ( & self ) -> Self { * self }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    test::Model m = model(c.source);
    EXPECT_TRUE(same_tokens(items_of(clone::derive_clone(*m)), c.expected));
  }

  // The header is the usual one: bounds still stand in its where clause.
  test::Model m = model(
      "#[zorbel(Clone(bound = \"'a: 'static\"), Copy)] struct S<'a> { #[zorbel(Clone(bound = "
      "\"u8: Copy\"))] a: &'a u8 }");
  // The whole impl is compared here, since the where clause is the point: the field's predicate u8
  // : Copy comes first, then the type's 'a : 'static.
  EXPECT_TRUE(same_tokens(clone::derive_clone(*m),
                          "# [ allow ( unused_qualifications ) ] impl < 'a > ::std::clone::Clone "
                          "for S < 'a > where u8 : Copy , 'a : 'static { fn clone ( & self ) -> "
                          "Self { * self } }"));
}

TEST(CloneTest, GeneralFormItems) {
  const Case cases[] = {
      // A type parameter rules the shortcut out, also for a Copy type.
      {"#[zorbel(Clone(clone_from = \"true\"), Copy)] struct W<T>(T);",
       "fn clone ( & self ) -> Self { match * self { W ( ref __arg_0 , ) => { W ( "
       "::std::clone::Clone::clone ( & ( * __arg_0 ) ) ) } } } # [ allow ( clippy :: "
       "needless_return ) ] fn clone_from ( & mut "
       "self , other : & Self ) { match * self { W ( ref mut __arg_0 , ) => { match * other { W "
       "( ref __other_0 , ) => { ( * __arg_0 ) . clone_from ( & ( * __other_0 ) ) ; return ; } "
       "} } } }"},
      {"#[zorbel(Clone)] struct U;", "fn clone ( & self ) -> Self { match * self { U => { U } } }"},
      {"#[zorbel(Clone)] struct P(A, B);",
       "fn clone ( & self ) -> Self { match * self { P ( ref __arg_0 , ref __arg_1 , ) => { P ( "
       "::std::clone::Clone::clone ( & ( * __arg_0 ) ) , ::std::clone::Clone::clone ( & ( * "
       "__arg_1 ) ) ) } } }"},
      {"#[zorbel(Clone)] struct S {}",
       "fn clone ( & self ) -> Self { match * self { S {} => { S {} } } }"},
      // A clone_with field is assigned its function's result in clone_from.
      {"#[zorbel(Clone(clone_from = \"true\"))] struct S { #[zorbel(Clone(clone_with = "
       "\"my::copy\"))] a: u8, b: u8 }",
       "fn clone ( & self ) -> Self { match * self { S { a : ref __arg_0 , b : ref __arg_1 , } "
       "=> { S { a : my :: copy ( & ( * __arg_0 ) ) , b : ::std::clone::Clone::clone ( & ( * "
       "__arg_1 ) ) } } } } # [ "
       "allow ( clippy :: needless_return ) ] fn clone_from ( & mut self , other : & Self ) { "
       "match * self { S { a : ref mut __arg_0 , b : ref mut __arg_1 , } => { match * other { S "
       "{ a : ref __other_0 , b : ref __other_1 , } => { ( * __arg_0 ) = my :: copy ( & ( * "
       "__other_0 ) ) ; ( * __arg_1 ) . clone_from ( & ( * __other_1 ) ) ; return ; } } } } }"},
      // Nothing falls through the match of an enum with fewer than two
      // variants: no fallback.
      {"#[zorbel(Clone(clone_from = \"true\"))] enum E {}",
       "fn clone ( & self ) -> Self { match * self { } } # [ allow ( clippy :: needless_return "
       ") ] fn clone_from ( & mut self , other : & Self ) { match * self { } }"},
      {"#[zorbel(Clone(clone_from = \"true\"))] enum E { A }",
       "fn clone ( & self ) -> Self { match * self { E :: A => { E :: A } } } # [ allow ( clippy "
       ":: needless_return ) ] fn clone_from ( & mut self , other : & Self ) { match * self { E "
       ":: A => { match * other { E :: A => { return ; } } } } }"},
      {"#[zorbel(Clone(clone_from = \"true\"))] enum E { A(X), B }",
       "fn clone ( & self ) -> Self { match * self { E :: A ( ref __arg_0 , ) => { E :: A ( "
       "::std::clone::Clone::clone ( & ( * __arg_0 ) ) ) } E :: B => { E :: B } } } # [ allow ( "
       "clippy :: needless_return ) ] fn clone_from ( & mut self , other : & Self ) { match * self { "
       "E :: A ( ref mut __arg_0 , ) => { match * other { E :: A ( ref __other_0 , ) => { ( * "
       "__arg_0 ) . clone_from ( & ( * __other_0 ) ) ; return ; } E :: B => { } } } "
       "E :: B => { match * other { E :: A ( ref __other_0 , ) => { } E :: B => { return ; } } "
       "} } * self = other . clone ( ) ; }"},
      {"#[zorbel(Clone)] enum E { C { x: u8, y: u8 } }",
       "fn clone ( & self ) -> Self { match * self { E :: C { x : ref __arg_0 , y : ref __arg_1 "
       ", } => { E :: C { x : ::std::clone::Clone::clone ( & ( * __arg_0 ) ) , y : "
       "::std::clone::Clone::clone ( & ( * __arg_1 ) ) } } } }"},
      // Packed: bound by value, and clone_from replaces the value whole.
      {"#[zorbel(Clone(clone_from = \"true\"))] #[repr(packed)] struct P { a: u8, b: u32 }",
       "fn clone ( & self ) -> Self { match * self { P { a : __arg_0 , b : __arg_1 , } => { P { "
       "a : ::std::clone::Clone::clone ( & __arg_0 ) , b : ::std::clone::Clone::clone ( & "
       "__arg_1 ) } } } } # [ allow ( clippy :: "
       "needless_return ) ] fn clone_from ( & mut self , other : & Self ) { * self = other . "
       "clone ( ) ; }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    test::Model m = model(c.source);
    EXPECT_TRUE(same_tokens(items_of(clone::derive_clone(*m)), c.expected));
  }
}

TEST(CloneTest, TraitPathsAndBoundPredicate) {
  // The path is turned into tokens once and kept, as both its text and its spans are checked.
  TokenStream clone_path = syntax::tokens_of(clone::clone_trait_path());
  EXPECT_TRUE(same_tokens(clone_path, "::std::clone::Clone"));
  EXPECT_TRUE(same_tokens(syntax::tokens_of(clone::copy_trait_path()), "::std::marker::Copy"));
  // The trait path is written by the generator, so none of its tokens may carry a span from the
  // user's definition.
  for (const syntax::TokenTree& token : clone_path)
    EXPECT_EQ(token.span(), syntax::Span::call_site());

  test::Model m = model("struct S { #[zorbel(Clone(bound = \"\"))] a: u8, b: u8 }");
  // A reference into the model, so m has to outlive it.
  const std::vector<ast::Field>& fields = m->body.as_struct()->fields;
  // A field with its own Clone bound is left out of inference, while the plain field b next to it
  // takes part.
  EXPECT_FALSE(clone::needs_clone_bound(fields[0].attrs));
  EXPECT_TRUE(clone::needs_clone_bound(fields[1].attrs));
}

// Spans decide where the Rust compiler reports an error and how names resolve, and a comparison of
// token text alone would not notice a wrong one.
TEST(CloneTest, InterpolatedPiecesKeepTheirSpans) {
  // The tokens come from test::numbered so that span_of_token can later tell which source token an
  // output token was taken from.
  TokenStream source = test::numbered(
      "#[zorbel(Clone)] struct S { #[zorbel(Clone(clone_with = \"f\"))] a: u8 }");
  test::Model m = test::model_of(source);
  TokenStream impl = clone::derive_clone(*m);
  // `# [ ... ] impl ::std::clone::Clone for S { ... }`: the name is the
  // definition's, every other token the call site's.
  std::size_t name = 0;
  // Finds the type's name as the token after `for`. Stopping one short of the end keeps name a
  // valid index.
  for (std::size_t i = 0; i + 1 < impl.size(); ++i)
    if (impl[i].is_keyword("for")) name = i + 1;
  // A hit stores i + 1, which is at least 1, so 0 can only mean that no `for` was found.
  ASSERT_NE(name, 0u);
  // Checks the top level of the impl, the item group's own span included; what lies inside that
  // group is reached below.
  for (std::size_t i = 0; i < impl.size(); ++i) {
    syntax::Span expected =
        i == name ? test::span_of_token(source, "S") : syntax::Span::call_site();
    EXPECT_EQ(impl[i].span(), expected) << "token " << i;
  }
  // fn clone ( & self ) -> Self { match * self { $pattern => { S { a : f ( & ... ) } } } }
  const TokenStream body = items_of(impl);
  // Each step down takes the last tree: the method's body, then the arms of its match, then the
  // value built by the single arm. The references point into body, which is why it is a named
  // local.
  const TokenStream& fn_body = body.back().group()->stream;
  const TokenStream& arms = fn_body.back().group()->stream;
  const TokenStream& value = arms.back().group()->stream;  // S { a : f ( ... ) }
  // Fatal on a mismatch, because the indexing below relies on exactly this shape: value[1] is the
  // brace group, and its first three tokens are a, the colon and f.
  ASSERT_TRUE(same_tokens(value, "S { a : f ( & ( * __arg_0 ) ) }"));
  const TokenStream& fields = value[1].group()->stream;
  EXPECT_EQ(fields[0].span(), test::span_of_token(source, "a"));
  EXPECT_EQ(fields[1].span(), syntax::Span::call_site());
  // The function path is parsed from a string literal, so f takes the span of the whole literal,
  // quotes included.
  EXPECT_EQ(fields[2].span(), test::span_of_token(source, "\"f\""));
}

}  // namespace
}  // namespace zorbel
