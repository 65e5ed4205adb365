// Golden expansions of the PartialEq and Eq generators, token for token, and
// the Copy predicates that a packed type's comparison impls carry.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cmp.h"
#include "lib.h"
#include "model_fixture.h"
#include "parse_test_support.h"
#include "syntax/parse.h"
#include "syntax/print.h"

namespace zorbel {
namespace {

using syntax::TokenStream;
using test::model;
using test::same_tokens;

// Runs the PartialEq and Eq generators over Rust type definitions held as strings and checks the
// tokens they emit against golden text. Most tests loop over a table: model turns a row's source
// into the generators' input, a generator builds the impl, and same_tokens compares it with the
// row. Where a table is about one part of the impl, eq_body or clause_of cuts that part out first.
// The other tests call maybe_add_copy, the trait paths and the bound predicates directly, or check
// token spans and the order in which derive_impls emits the two impls.
struct Case {
  // The definition to derive for, also used as the trace text, so a failure inside a loop names
  // its row.
  const char* source;
  // Tokens separated by spaces. It is a std::string because rows are joined from the shared pieces
  // below.
  std::string expected;
};

// The trailing space lets a row append the impl directly. The Eq impl opens with this attribute
// alone.
const std::string allow = "# [ allow ( unused_qualifications ) ] ";
// Built from allow, so it has to stay below it: constants of one source file are initialized in
// the order they are written.
const std::string allow_both = allow + "# [ allow ( clippy :: unneeded_field_pattern ) ] ";
// Opens the expected body of an enum. It ends without a space, so rows continue it with a piece
// such as " && true".
const std::string discriminants =
    "( :: std :: mem :: discriminant ( & * self ) == :: std :: mem :: discriminant ( & * other "
    ") )";

// The body of `fn eq`, between its braces.
TokenStream eq_body(const TokenStream& impl) {
  // The last token of an impl is the brace group of its items, and the last token of that group is
  // the method's own brace group. The conditions below run from left to right, so back() is not
  // called on an empty stream.
  const syntax::Group* items = impl.empty() ? nullptr : impl.back().group();
  if (items == nullptr || items->stream.empty() || items->stream.back().group() == nullptr) {
    // ADD_FAILURE records the failure but does not leave the function, so an empty stream is
    // returned and the caller's comparison goes on with it.
    ADD_FAILURE() << "not an impl with a method: " << syntax::to_string(impl);
    return {};
  }
  return items->stream.back().group()->stream;
}

// The discriminants are compared before the match, and && stops at the first false. Two values
// that reach a match on the pair therefore hold the same variant, which is why its last arm can be
// unreachable. For A(1) against B the match is not run at all.
TEST(PartialEqTest, MethodBodies) {
  // Each chain starts from true, so a field adds its "&& ..." in the same way whether it is the
  // first or a later one. Binding names count the field's position with ignored fields included:
  // in S, where a is ignored, b is still __self_1 and c is __self_2.
  const Case cases[] = {
      {"#[zorbel(PartialEq)] struct P { x: i32, y: i32 }",
       "true && match * self { P { x : ref __self_0 , y : ref __self_1 , } => match * other { "
       "P { x : ref __other_0 , y : ref __other_1 , } => true && & ( * __self_0 ) == & ( * "
       "__other_0 ) && & ( * __self_1 ) == & ( * __other_1 ) , } , }"},
      {"#[zorbel(PartialEq)] enum E { A(i32), B }",
       discriminants +
           " && match ( & * self , & * other ) { ( E :: A ( ref __self_0 , ) , E :: A ( ref "
           "__other_0 , ) ) => { true && & ( * __self_0 ) == & ( * __other_0 ) } ( E :: B , E "
           ":: B ) => { true } _ => unreachable ! ( ) , }"},
      {"#[zorbel(PartialEq)] struct U;",
       "true && match * self { U => match * other { U => true , } , }"},
      {"#[zorbel(PartialEq)] struct T(u8, String);",
       "true && match * self { T ( ref __self_0 , ref __self_1 , ) => match * other { T ( ref "
       "__other_0 , ref __other_1 , ) => true && & ( * __self_0 ) == & ( * __other_0 ) && & ( "
       "* __self_1 ) == & ( * __other_1 ) , } , }"},
      // No field anywhere: the discriminants decide, and no match is made.
      {"#[zorbel(PartialEq)] enum Never {}", discriminants + " && true"},
      {"#[zorbel(PartialEq)] enum E { A, B(), C {} }", discriminants + " && true"},
      // One variant with fields: the nested form.
      {"#[zorbel(PartialEq)] enum E { A { x: u8 } }",
       discriminants +
           " && match * self { E :: A { x : ref __self_0 , } => match * other { E :: A { x : "
           "ref __other_0 , } => true && & ( * __self_0 ) == & ( * __other_0 ) , } , }"},
      // An ignored field is matched with `_` and compared not at all; a
      // compare function takes both references.
      {"#[zorbel(PartialEq)] struct S { #[zorbel(PartialEq(ignore = \"true\"))] a: u8, "
       "#[zorbel(PartialEq(compare_with = \"my::same\"))] b: f32, c: u8 }",
       "true && match * self { S { a : _ , b : ref __self_1 , c : ref __self_2 , } => match * "
       "other { S { a : _ , b : ref __other_1 , c : ref __other_2 , } => true && my :: same ( "
       "& ( * __self_1 ) , & ( * __other_1 ) ) && & ( * __self_2 ) == & ( * __other_2 ) , } , "
       "}"},
      {"#[zorbel(PartialEq)] enum E { A(#[zorbel(PartialEq(ignore = \"true\"))] u8), B(u8) }",
       discriminants +
           " && match ( & * self , & * other ) { ( E :: A ( _ , ) , E :: A ( _ , ) ) => { true "
           "} ( E :: B ( ref __self_0 , ) , E :: B ( ref __other_0 , ) ) => { true && & ( * "
           "__self_0 ) == & ( * __other_0 ) } _ => unreachable ! ( ) , }"},
      // Packed: bound by value, compared through references to the copies.
      {"#[zorbel(PartialEq)] #[repr(packed)] struct Q { a: u16, b: u32 }",
       "true && match * self { Q { a : __self_0 , b : __self_1 , } => match * other { Q { a : "
       "__other_0 , b : __other_1 , } => true && & __self_0 == & __other_0 && & __self_1 == & "
       "__other_1 , } , }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    test::Model m = model(c.source);
    EXPECT_TRUE(same_tokens(eq_body(cmp::derive_partial_eq(*m)), c.expected));
  }
}

// Compares whole impls. In the second row the default of N is dropped, since Rust allows no
// defaults in impl generics, while the bound T : 'a stays there and only the bare names follow S.
// T gets its predicate although it occurs only inside & 'a [T; N], and N, a constant, gets none.
TEST(PartialEqTest, ImplHeaders) {
  const Case cases[] = {
      {"#[zorbel(PartialEq)] struct U;",
       allow_both +
           "impl :: std :: cmp :: PartialEq for U { fn eq ( & self , other : & Self ) -> bool { "
           "true && match * self { U => match * other { U => true , } , } } }"},
      {"#[zorbel(PartialEq)] struct S<'a, T: 'a, const N: usize = 2> { a: &'a [T; N] }",
       allow_both +
           "impl < 'a , T : 'a , const N : usize > :: std :: cmp :: PartialEq for S < 'a , T , N "
           "> where T : :: std :: cmp :: PartialEq { fn eq ( & self , other : & Self ) -> bool { "
           "true && match * self { S { a : ref __self_0 , } => match * other { S { a : ref "
           "__other_0 , } => true && & ( * __self_0 ) == & ( * __other_0 ) , } , } } }"},
      // A compared field is scanned even with a compare function; an ignored
      // one and one with its own bound are not.
      {"#[zorbel(PartialEq)] struct S<T, U, V> { #[zorbel(PartialEq(compare_with = \"f\"))] a: "
       "T, #[zorbel(PartialEq(ignore = \"true\"))] b: U, #[zorbel(PartialEq(bound = \"\"))] c: V "
       "}",
       allow_both +
           "impl < T , U , V > :: std :: cmp :: PartialEq for S < T , U , V > where T : :: std :: "
           "cmp :: PartialEq { fn eq ( & self , other : & Self ) -> bool { true && match * self "
           "{ S { a : ref __self_0 , b : _ , c : ref __self_2 , } => match * other { S { a : ref "
           "__other_0 , b : _ , c : ref __other_2 , } => true && f ( & ( * __self_0 ) , & ( * "
           "__other_0 ) ) && & ( * __self_2 ) == & ( * __other_2 ) , } , } } }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    test::Model m = model(c.source);
    EXPECT_TRUE(same_tokens(cmp::derive_partial_eq(*m), c.expected));
  }
}

// Eq has no methods of its own to write, so an impl is its header and empty braces. A where clause
// written on the type comes first and the inferred predicates follow it, as the row with T : Clone
// shows.
TEST(EqTest, EmptyImpls) {
  // In the fourth row T gets no predicate because its field is ignored, U gets the field's own
  // bound in place of the inferred one, and V is still inferred because the empty bound belongs to
  // PartialEq alone.
  const Case cases[] = {
      {"#[zorbel(Eq)] struct U;", allow + "impl :: std :: cmp :: Eq for U { }"},
      {"#[zorbel(Eq)] enum Never {}", allow + "impl :: std :: cmp :: Eq for Never { }"},
      {"#[zorbel(Eq)] struct S<T> where T: Clone { a: T }",
       allow + "impl < T > :: std :: cmp :: Eq for S < T > where T : Clone , T : :: std :: cmp :: "
               "Eq { }"},
      // Eq follows PartialEq's ignore, and a field's own Eq bound.
      {"#[zorbel(Eq)] struct S<T, U, V> { #[zorbel(PartialEq(ignore = \"true\"))] a: T, "
       "#[zorbel(Eq(bound = \"U: Eq\"))] b: U, #[zorbel(PartialEq(bound = \"\"))] c: V }",
       allow + "impl < T , U , V > :: std :: cmp :: Eq for S < T , U , V > where U : Eq , V : :: "
               "std :: cmp :: Eq { }"},
      {"#[zorbel(Eq(bound = \"\"))] struct S<T> { a: T }",
       allow + "impl < T > :: std :: cmp :: Eq for S < T > { }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    test::Model m = model(c.source);
    EXPECT_TRUE(same_tokens(cmp::derive_eq(*m), c.expected));
  }
}

// The impl's where clause: from `where` to the items, or nothing.
TokenStream clause_of(const TokenStream& impl) {
  // Stays empty for an impl without a where clause, which is what the rows with an empty string
  // expect.
  TokenStream clause;
  bool in_clause = false;
  // Leaves out the last token, the group of items. Writing the test as i + 1 < size also keeps an
  // empty impl out of the loop, where size - 1 would wrap around.
  for (std::size_t i = 0; i + 1 < impl.size(); ++i) {
    // Once set, the flag stays set, so the keyword itself and all tokens after it are copied. Only
    // top-level tokens are looked at.
    in_clause = in_clause || impl[i].is_keyword("where");
    if (in_clause) clause.push_back(impl[i]);
  }
  return clause;
}

// The where clauses of both impls.
struct ClauseCase {
  // Written without the list of derived traits, which the loop puts in front.
  const char* source;
  // The expected clause including the word where, or an empty string for no clause.
  const char* partial_eq;
  const char* eq;
};

// Rust rejects references to packed fields that may be misaligned, so the method binds such fields
// by value. Moving them out from behind a reference needs Copy, hence one predicate for each
// compared field.
TEST(PackedTest, BothImplsAskCompareFieldTypesToBeCopy) {
  // The Copy predicates name field types, not type parameters, so even the concrete u16 gets one.
  // They are not merged: two fields of type T give T : Copy twice.
  const ClauseCase cases[] = {
      {"#[repr(packed)] struct Q { a: u16, b: u32 }", "where u16 : Copy , u32 : Copy",
       "where u16 : Copy , u32 : Copy"},
      // After the inferred predicates; twice for two fields of one type.
      {"#[repr(C, packed(2))] struct Q<T> { a: T, b: T }",
       "where T : :: std :: cmp :: PartialEq , T : Copy , T : Copy",
       "where T : :: std :: cmp :: Eq , T : Copy , T : Copy"},
      // After a type-level bound too, which replaces the inferred ones.
      {"#[repr(packed)] #[zorbel(PartialEq(bound = \"T: Sized\"), Eq(bound = \"\"))] "
       "struct Q<T> where T: Clone, { a: T }",
       "where T : Clone , T : Sized , T : Copy", "where T : Clone , T : Copy"},
      // PartialEq's ignore keeps a field out of both impls' predicates.
      {"#[repr(packed)] struct Q { #[zorbel(PartialEq(ignore = \"true\"))] a: String, b: u8 }",
       "where u8 : Copy", "where u8 : Copy"},
      {"#[repr(packed)] struct Q { #[zorbel(PartialEq(ignore = \"true\"))] a: String }", "", ""},
      {"#[repr(packed)] struct Q;", "", ""},
      // Not packed: the clause of the generics alone.
      {"struct S { a: u16 }", "", ""},
      {"#[repr(C)] struct S<T> { a: T }", "where T : :: std :: cmp :: PartialEq",
       "where T : :: std :: cmp :: Eq"},
  };
  for (const ClauseCase& c : cases) {
    SCOPED_TRACE(c.source);
    // The row that sets its own bounds thus carries two zorbel attributes, and its expected
    // clauses hold only if the options of both are taken together.
    test::Model m = model(std::string("#[zorbel(PartialEq, Eq)] ") + c.source);
    EXPECT_TRUE(same_tokens(clause_of(cmp::derive_partial_eq(*m)), c.partial_eq));
    EXPECT_TRUE(same_tokens(clause_of(cmp::derive_eq(*m)), c.eq));
  }
}

TEST(MaybeAddCopyTest, AClauseOnlyForPackedTypesWithFields) {
  // The lambdas ignore their first argument, so the pointer stored beside them can be null.
  const FieldFilter all{[](const void*, const ast::Field&) { return true; }, nullptr};
  syntax::Result<syntax::WhereClause> given =
      syntax::parse_where_clause(test::tokens("where 'a : 'static"));
  // Ends the test here if the clause did not parse, because it is dereferenced below.
  ASSERT_TRUE(given);

  // The first source has a field but is not packed, and the other three are packed but have no
  // field. Each lacks one of the two conditions, so the result is nullopt even when a clause is
  // passed in. A caller then has to go on using its own clause.
  for (const char* source : {"struct S { a: u8 }", "#[repr(packed)] struct S;",
                             "#[repr(packed)] struct S {}", "#[repr(packed)] struct S();"}) {
    SCOPED_TRACE(source);
    test::Model m = model(source);
    EXPECT_FALSE(cmp::maybe_add_copy(*m, &*given, all).has_value());
    EXPECT_FALSE(cmp::maybe_add_copy(*m, nullptr, all).has_value());
  }

  // The array type of b is unlike the types of a and c, so its absence shows that the filter was
  // asked.
  test::Model m = model("#[repr(packed)] struct S<'a> { a: &'a u8, b: [u8; 2], c: u8 }");
  // Reads the field's name through ident, so it suits only structs with named fields.
  const FieldFilter not_b{
      [](const void*, const ast::Field& field) { return field.ident->text != "b"; }, nullptr};
  std::optional<syntax::WhereClause> from_given = cmp::maybe_add_copy(*m, &*given, not_b);
  ASSERT_TRUE(from_given);
  EXPECT_TRUE(same_tokens(syntax::tokens_of(*from_given),
                          "where 'a : 'static , & 'a u8 : Copy , u8 : Copy"));
  // The given clause is copied, not changed.
  EXPECT_TRUE(same_tokens(syntax::tokens_of(*given), "where 'a : 'static"));

  // With no clause to start from, a new one is made and holds just the Copy predicates, in field
  // order.
  std::optional<syntax::WhereClause> fresh = cmp::maybe_add_copy(*m, nullptr, all);
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(same_tokens(syntax::tokens_of(*fresh),
                          "where & 'a u8 : Copy , [ u8 ; 2 ] : Copy , u8 : Copy"));
  // A packed type with fields whose filter rejects them all gives a clause without predicates, not
  // nullopt. Such a clause prints as nothing, so no stray where reaches the impl.
  const FieldFilter none{[](const void*, const ast::Field&) { return false; }, nullptr};
  std::optional<syntax::WhereClause> none_passes = cmp::maybe_add_copy(*m, nullptr, none);
  ASSERT_TRUE(none_passes);
  EXPECT_TRUE(none_passes->predicates.empty());
  EXPECT_TRUE(same_tokens(syntax::tokens_of(*none_passes), ""));
}

TEST(CmpEqTest, TraitPathsAndBoundPredicates) {
  // Each path starts with ::, so it is resolved from the crate roots and a local module named std
  // cannot take its place.
  for (const auto& [path, text] :
       {std::pair{cmp::partial_eq_trait_path(), ":: std :: cmp :: PartialEq"},
        std::pair{cmp::eq_trait_path(), ":: std :: cmp :: Eq"}}) {
    TokenStream tokens = syntax::tokens_of(path);
    EXPECT_TRUE(same_tokens(tokens, text));
    for (const syntax::TokenTree& token : tokens)
      EXPECT_EQ(token.span(), syntax::Span::call_site());
  }

  test::Model m = model(
      "struct S { a: u8, #[zorbel(PartialEq(ignore = \"true\", bound = \"\"), Eq(bound = "
      "\"\"))] b: u8, #[zorbel(PartialEq(bound = \"\"))] c: u8, #[zorbel(Eq(bound = \"\"))] d: "
      "u8, #[zorbel(PartialEq(compare_with = \"f\"))] e: u8 }");
  const std::vector<ast::Field>& fields = m->body.as_struct()->fields;
  // One entry for each field from a to e, in order. The loop runs to fields.size(), so a field
  // added to the source needs an entry in both arrays.
  const bool partial_eq[] = {true, false, false, true, true};
  // Field c is true here and false above because its empty bound is set for PartialEq only, and d
  // is the reverse. Field e is true in both, since a compare function does not take the inferred
  // bound away.
  const bool eq[] = {true, false, true, false, true};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cmp::needs_partial_eq_bound(fields[i].attrs), partial_eq[i]);
    EXPECT_EQ(cmp::needs_eq_bound(fields[i].attrs), eq[i]);
  }
}

TEST(CmpEqTest, InterpolatedPiecesKeepTheirSpans) {
  // The source tokens are kept because the expected spans are looked up in them.
  TokenStream source = test::numbered(
      "#[zorbel(PartialEq)] #[repr(packed)] struct S { "
      "#[zorbel(PartialEq(compare_with = \"f\"))] a: u8 }");
  test::Model m = test::model_of(source);
  TokenStream impl = cmp::derive_partial_eq(*m);
  // An assertion, because the checks below find tokens by their neighbours and mean little if the
  // tokens themselves differ.
  ASSERT_TRUE(same_tokens(
      impl, allow_both +
                "impl :: std :: cmp :: PartialEq for S where u8 : Copy { fn eq ( & self , other : "
                "& Self ) -> bool { true && match * self { S { a : __self_0 , } => match * other "
                "{ S { a : __other_0 , } => true && f ( & __self_0 , & __other_0 ) , } , } } }"));
  // Header: the name and the field type are the definition's, the rest the
  // call site's.
  const syntax::Span name = test::span_of_token(source, "S");
  const syntax::Span ty = test::span_of_token(source, "u8");
  for (std::size_t i = 0; i + 1 < impl.size(); ++i) {
    syntax::Span expected = syntax::Span::call_site();
    // At the top level of this impl the words for and where occur once each, so the token after
    // them is the type's name or the type of its one field.
    if (i > 0 && impl[i - 1].is_keyword("for")) expected = name;
    if (i > 0 && impl[i - 1].is_keyword("where")) expected = ty;
    EXPECT_EQ(impl[i].span(), expected) << "token " << i << ": " << syntax::to_string(impl[i]);
  }
  // `... => true && f ( & __self_0 , & __other_0 ) , } , }`: the compare
  // function keeps the literal's span.
  const TokenStream body = eq_body(impl);
  // Counts the hits. Without it the span check in the lambda would pass unnoticed if the walk
  // never met the function's name.
  std::size_t f = 0;
  // A std::function, so that the lambda can call itself by name for nested groups.
  std::function<void(const TokenStream&)> find = [&](const TokenStream& stream) {
    for (const syntax::TokenTree& tree : stream) {
      if (const syntax::Group* group = tree.group()) find(group->stream);
      else if (syntax::to_string(tree) == "f") {
        // The name was parsed out of a string literal, so the literal, quotes included, is the
        // source token to compare with.
        EXPECT_EQ(tree.span(), test::span_of_token(source, "\"f\""));
        ++f;
      }
    }
  };
  find(body);
  EXPECT_EQ(f, 1u);
}

// The Eq impl comes first although the attribute lists PartialEq first, so the output order does
// not follow the attribute.
TEST(CmpEqTest, EqImplPrecedesPartialEqImpl) {
  test::Model m = model("#[zorbel(PartialEq, Eq)] struct U;");
  TokenStream errors;
  EXPECT_TRUE(same_tokens(
      derive_impls(*m, errors),
      allow + "impl :: std :: cmp :: Eq for U { } " + allow_both +
          "impl :: std :: cmp :: PartialEq for U { fn eq ( & self , other : & Self ) -> bool { "
          "true && match * self { U => match * other { U => true , } , } } }"));
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace zorbel
