// Golden expansions of the Hash generator, token for token.
#include "hash.h"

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

// One row: the definition to derive for and the expected output as token text. Blanks in the
// expectation only separate tokens.
struct Case {
  const char* source;
  const char* expected;
};

// Shows the main rules in one output. The discriminant is hashed before the match, `T` gets a Hash
// bound while the ignored `i32` adds none, and the hasher type is called `__HT`, from `__H` plus
// the parameter `T`. The ignored field is bound as `__arg_1` but no call uses it.
TEST(HashTest, TheWorkedExample) {
  test::Model m =
      model("#[zorbel(Hash)] enum E<T> { A(T, #[zorbel(Hash(ignore = \"true\"))] i32), B }");
  EXPECT_TRUE(same_tokens(
      hash::derive(*m),
      "# [ allow ( unused_qualifications ) ] impl < T > ::std::hash::Hash for E < T > where T : "
      "::std::hash::Hash { fn hash < __HT > ( & self , __state : & mut __HT ) where __HT : "
      "::std::hash::Hasher { ::std::hash::Hash::hash ( & ::std::mem::discriminant ( self ) , "
      "__state ) ; match * self { E :: A ( ref __arg_0 , ref __arg_1 , ) => { "
      "::std::hash::Hash::hash ( & ( * __arg_0 ) , __state ) ; } E :: B => { } } } }"));
}

// Compares whole impls, so a change to any generated token, even a trailing comma in a pattern,
// has to be made here too. Fields of concrete types such as `i32` or `[u8; __H]` give the impl no
// where clause; the one on the method belongs to the hasher and is there in every row.
TEST(HashTest, WholeImpls) {
  const Case cases[] = {
      // A struct hashes no discriminant; its one arm hashes each field.
      {"#[zorbel(Hash)] struct P { x: i32, y: i32 }",
       "# [ allow ( unused_qualifications ) ] impl ::std::hash::Hash for P { fn hash < __H > ( & "
       "self , __state : & mut __H ) where __H : ::std::hash::Hasher { match * self { P { x : "
       "ref __arg_0 , y : ref __arg_1 , } => { ::std::hash::Hash::hash ( & ( * __arg_0 ) , "
       "__state ) ; ::std::hash::Hash::hash ( & ( * __arg_1 ) , __state ) ; } } } }"},
      // An enum without variants still hashes its discriminant.
      {"#[zorbel(Hash)] enum Never {}",
       "# [ allow ( unused_qualifications ) ] impl ::std::hash::Hash for Never { fn hash < __H > "
       "( & self , __state : & mut __H ) where __H : ::std::hash::Hasher { "
       "::std::hash::Hash::hash ( & ::std::mem::discriminant ( self ) , __state ) ; match * self "
       "{ } } }"},
      {"#[zorbel(Hash)] struct U;",
       "# [ allow ( unused_qualifications ) ] impl ::std::hash::Hash for U { fn hash < __H > ( & "
       "self , __state : & mut __H ) where __H : ::std::hash::Hasher { match * self { U => { } } "
       "} }"},
      // The hasher's name holds every type parameter; lifetimes, const
      // parameters and defaults stay out of it.
      {"#[zorbel(Hash)] struct M<'a, K, const N: usize, V = u8> { k: &'a [K; N], v: V }",
       "# [ allow ( unused_qualifications ) ] impl < 'a , K , const N : usize , V > "
       "::std::hash::Hash for M < 'a , K , N , V > where K : ::std::hash::Hash , V : "
       "::std::hash::Hash { fn hash < __HKV > ( & self , __state : & mut __HKV ) where __HKV : "
       "::std::hash::Hasher { match * self { M { k : ref __arg_0 , v : ref __arg_1 , } => { "
       "::std::hash::Hash::hash ( & ( * __arg_0 ) , __state ) ; ::std::hash::Hash::hash ( & ( * "
       "__arg_1 ) , __state ) ; } } } }"},
      // A const parameter named like the hasher brings the const names in.
      {"#[zorbel(Hash)] struct C<const __H: usize>([u8; __H]);",
       "# [ allow ( unused_qualifications ) ] impl < const __H : usize > ::std::hash::Hash for C "
       "< __H > { fn hash < __H__H > ( & self , __state : & mut __H__H ) where __H__H : "
       "::std::hash::Hasher { match * self { C ( ref __arg_0 , ) => { ::std::hash::Hash::hash ( "
       "& ( * __arg_0 ) , __state ) ; } } } }"},
      // Packed: bound by value, hashed through the bare binding.
      {"#[zorbel(Hash)] #[repr(packed)] struct P(u8, #[zorbel(Hash(hash_with = \"h::f\"))] u32);",
       "# [ allow ( unused_qualifications ) ] impl ::std::hash::Hash for P { fn hash < __H > ( & "
       "self , __state : & mut __H ) where __H : ::std::hash::Hasher { match * self { P ( "
       "__arg_0 , __arg_1 , ) => { ::std::hash::Hash::hash ( & __arg_0 , __state ) ; h :: f ( & "
       "__arg_1 , __state ) ; } } } }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // The model is kept in a variable because derive works on the object it holds.
    test::Model m = model(c.source);
    EXPECT_TRUE(same_tokens(hash::derive(*m), c.expected));
  }
}

// `match * self { ... }`: the last group of the method's body.
TokenStream arms_of(const TokenStream& impl) {
  // Walks down by last tokens: the impl ends with the braces around its items, the items end with
  // the body of `hash`, and the body ends with the braces of the match. Generated code that put
  // anything after one of these groups would break this helper.
  const TokenStream& items = impl.back().group()->stream;
  const TokenStream& body = items.back().group()->stream;
  // Returns the stream by value, so the result stays valid when the argument was a temporary, as
  // in `arms_of(hash::derive(*m))`.
  return body.back().group()->stream;
}

// `hash_with` swaps the called path and keeps the arguments, so `my::hash` also receives a
// reference to the field and `__state`. Numbering of the bindings starts again at `__arg_0` in
// each variant, and a variant whose only field is ignored keeps its arm with an empty body.
TEST(HashTest, FieldOptions) {
  const Case cases[] = {
      {"#[zorbel(Hash)] struct S { #[zorbel(Hash(hash_with = \"my::hash\"))] a: u8, b: u8 }",
       "S { a : ref __arg_0 , b : ref __arg_1 , } => { my :: hash ( & ( * __arg_0 ) , __state ) "
       "; ::std::hash::Hash::hash ( & ( * __arg_1 ) , __state ) ; }"},
      // Ignored wins over hash_with; the ignored field is still bound.
      {"#[zorbel(Hash)] struct S { #[zorbel(Hash(ignore = \"true\", hash_with = \"f\"))] a: u8, "
       "b: u8 }",
       "S { a : ref __arg_0 , b : ref __arg_1 , } => { ::std::hash::Hash::hash ( & ( * __arg_1 ) "
       ", __state ) ; }"},
      {"#[zorbel(Hash)] enum E { A { #[zorbel(Hash = \"ignore\")] x: u8 }, B(), C(u8) }",
       "E :: A { x : ref __arg_0 , } => { } E :: B ( ) => { } E :: C ( ref __arg_0 , ) => { "
       "::std::hash::Hash::hash ( & ( * __arg_0 ) , __state ) ; }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    test::Model m = model(c.source);
    EXPECT_TRUE(same_tokens(arms_of(hash::derive(*m)), c.expected));
  }
}

// The impl's where clause: from `where` up to the items.
TEST(HashTest, Bounds) {
  // A bound written on a field replaces the one derived from its type, and a bound on the whole
  // type replaces them all. The empty string counts as written: `bound = ""` on `Vec<T>` leaves no
  // clause. Written field bounds come before derived ones, as in `U : Eq , T : ::std::hash::Hash`.
  const Case cases[] = {
      // An ignored field is not scanned, but its own bound still counts.
      {"#[zorbel(Hash)] struct S<T, U> { a: T, #[zorbel(Hash(ignore = \"true\"))] b: U }",
       "where T : ::std::hash::Hash"},
      {"#[zorbel(Hash)] struct S<T, U> { a: T, #[zorbel(Hash(ignore = \"true\", bound = \"U: "
       "Eq\"))] b: U }",
       "where U : Eq , T : ::std::hash::Hash"},
      {"#[zorbel(Hash(bound = \"\"))] struct S<T> { a: Vec<T> }", ""},
      {"#[zorbel(Hash(bound = \"T: Copy\"))] struct S<T> { a: T }", "where T : Copy"},
      {"#[zorbel(Hash)] struct S<T> { #[zorbel(Hash(bound = \"\"))] a: T }", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    test::Model m = model(c.source);
    TokenStream impl = hash::derive(*m);
    TokenStream where;
    bool in_where = false;
    // Leaves out the last token, the braces with the items. Writing `i + 1 < size` instead of `i <
    // size - 1` avoids wrapping around when an unsigned size is zero.
    for (std::size_t i = 0; i + 1 < impl.size(); ++i) {
      // From the first `where` on, everything is collected, the keyword included. An impl without
      // a clause leaves the stream empty, which is what the rows with an empty expectation ask
      // for. The method's own `where` lies inside the skipped group and is not seen.
      if (impl[i].is_keyword("where")) in_where = true;
      if (in_where) where.push_back(impl[i]);
    }
    EXPECT_TRUE(same_tokens(where, c.expected));
  }

  // Asks the predicate directly, without deriving; the struct itself needs no Hash attribute for
  // that, as only the attributes of the fields are passed in.
  test::Model m = model(
      "struct S { #[zorbel(Hash(ignore = \"true\"))] a: u8, #[zorbel(Hash(bound = \"\"))] b: u8, "
      "c: u8 }");
  const std::vector<ast::Field>& fields = m->body.as_struct()->fields;
  // Ignored fields and fields with a bound of their own, even an empty one, need no derived bound.
  // The field without options is the one that does.
  EXPECT_FALSE(hash::needs_hash_bound(fields[0].attrs));
  EXPECT_FALSE(hash::needs_hash_bound(fields[1].attrs));
  EXPECT_TRUE(hash::needs_hash_bound(fields[2].attrs));
}

TEST(HashTest, PathsAndSpans) {
  EXPECT_TRUE(same_tokens(syntax::tokens_of(hash::hash_trait_path()), "::std::hash::Hash"));
  EXPECT_TRUE(same_tokens(syntax::tokens_of(hash::hasher_trait_path()), "::std::hash::Hasher"));

  // The source tokens must carry spans that can be told apart, or the checks below could not show
  // which token a derived one took its span from.
  TokenStream source = test::numbered(
      "#[zorbel(Hash)] struct S { #[zorbel(Hash(hash_with = \"f\"))] a: u8 }");
  test::Model m = test::model_of(source);
  TokenStream impl = hash::derive(*m);
  // Up to the items, only the name is the definition's.
  for (std::size_t i = 0; i + 1 < impl.size(); ++i) {
    // Generated tokens take the call site's span, while the type's name keeps the span it has in
    // the definition.
    syntax::Span expected = syntax::to_string(impl[i]) == "S" ? test::span_of_token(source, "S")
                                                              : syntax::Span::call_site();
    EXPECT_EQ(impl[i].span(), expected) << "token " << i;
  }
  const TokenStream& items = impl.back().group()->stream;
  // The last item token is the method's body, which is left out because it does hold tokens with
  // spans of the definition.
  for (std::size_t i = 0; i + 1 < items.size(); ++i)  // fn hash < __H > ( ... ) where __H : ...
    EXPECT_EQ(items[i].span(), syntax::Span::call_site()) << "item token " << i;
  // `f ( & ( * __arg_0 ) , __state ) ;`: the function keeps its literal's span.
  const TokenStream arms = arms_of(impl);
  // The struct has a single arm, so the last token of the arms is the braces around its
  // statements.
  const TokenStream& statements = arms.back().group()->stream;
  // Pins the layout before the indexes are used: token 0 is `f`, token 1 the parenthesised
  // arguments, token 2 the semicolon.
  ASSERT_TRUE(same_tokens(statements, "f ( & ( * __arg_0 ) , __state ) ;"));
  // The path was parsed out of the string literal, so it carries the literal's span, and a
  // compiler error about `f` points at the attribute's value.
  EXPECT_EQ(statements[0].span(), test::span_of_token(source, "\"f\""));
  EXPECT_EQ(statements[1].span(), syntax::Span::call_site());
  EXPECT_EQ(statements[2].span(), syntax::Span::call_site());
}

}  // namespace
}  // namespace zorbel
