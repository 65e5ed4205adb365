// Golden expansions of the PartialOrd and Ord generators, token for token,
// and the report of an enum whose ordering the type does not allow.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cmp.h"
#include "lib.h"
#include "model_fixture.h"
#include "parse_test_support.h"
#include "syntax/print.h"

namespace zorbel {
namespace {

using syntax::TokenStream;
using test::model;
using test::same_tokens;

using Generator = TokenStream (*)(const ast::Input&, TokenStream&);

// Checks the PartialOrd and Ord generators against golden token text, with one signature,
// Generator, standing for both so that shared tests can loop over them. The derive helper runs a
// generator and drops what it reports, and method_body cuts out the method for the tables that
// compare bodies only. The long expected strings are joined from the constants below, which spell
// out the orderings in the form each trait returns. Later tests cover the impl headers, the
// nesting depth for wide structs, the error for enums, the bound predicates and the token spans.
struct Case {
  // Doubles as the trace text, so a failing row is named by its source.
  const char* source;
  // The tokens of the method body without its outer braces.
  std::string expected;
};

// Ends with a space so that a parenthesized argument can follow directly. The pieces built from it
// do not, so rows add their own spaces after them.
const std::string some = ":: std :: option :: Option :: Some ";
const std::string some_equal = some + "( :: std :: cmp :: Ordering :: Equal )";
const std::string some_less = some + "( :: std :: cmp :: Ordering :: Less )";
const std::string some_greater = some + "( :: std :: cmp :: Ordering :: Greater )";
// The bare orderings are what Ord returns, while the wrapped ones above belong to PartialOrd.
const std::string equal = ":: std :: cmp :: Ordering :: Equal";
const std::string less = ":: std :: cmp :: Ordering :: Less";
const std::string greater = ":: std :: cmp :: Ordering :: Greater";
// Ends with a space because the argument list comes next wherever it is used.
const std::string partial_cmp = ":: std :: cmp :: PartialOrd :: partial_cmp ";
// The arm binds whatever the comparison gave and returns it unchanged. For PartialOrd that covers
// None as well as Less and Greater: when a first field of type f32 holds NaN, the result is None
// and the later fields are not compared.
const std::string other_arm = "__derive_ordering_other => __derive_ordering_other ,";
// Both orderings open their impls with these two attributes, so one constant serves both tables.
const std::string header =
    "# [ allow ( unused_qualifications ) ] # [ allow ( clippy :: unneeded_field_pattern ) ] ";

// The body of the impl's one method, between its braces.
TokenStream method_body(const TokenStream& impl) {
  // Relies on the method being the only item and its body being the last token: the back of the
  // impl is the group of items, and the back of that group is the body.
  const syntax::Group* items = impl.empty() ? nullptr : impl.back().group();
  if (items == nullptr || items->stream.empty() || items->stream.back().group() == nullptr) {
    // Only records a failure. The empty stream returned next lets the caller's own comparison run.
    ADD_FAILURE() << "not an impl with a method: " << syntax::to_string(impl);
    return {};
  }
  return items->stream.back().group()->stream;
}

// The errors are dropped on return, so a test can look at the impl of an enum whose ordering is
// not allowed. Tests about the report call the generator themselves.
TokenStream derive(Generator generator, const ast::Input& input) {
  TokenStream errors;
  return generator(input, errors);
}

// Compares the whole impl, with each later field nested in the Equal arm of the one before. For P
// { x: 1, y: 5 } against P { x: 1, y: 7 }, the first match gives Some(Equal) and goes on to y,
// whose Some(Less) falls to the second arm and becomes the result. Only when the last field is
// equal too is Some(Equal) returned.
TEST(PartialOrdTest, TheWorkedExample) {
  test::Model m = model("#[zorbel(PartialOrd)] struct P { x: i32, y: i32 }");
  EXPECT_TRUE(same_tokens(
      derive(cmp::derive_partial_ord, *m),
      header +
          "impl :: std :: cmp :: PartialOrd for P { fn partial_cmp ( & self , other : & Self ) "
          "-> :: std :: option :: Option < :: std :: cmp :: Ordering > { "
          "match * self { P { x : ref __self_0 , y : ref __self_1 , } => { match * other { "
          "P { x : ref __other_0 , y : ref __other_1 , } => { "
          "match :: std :: cmp :: PartialOrd :: partial_cmp ( & ( * __self_0 ) , & ( * "
          "__other_0 ) ) { " +
          some_equal +
          " => match :: std :: cmp :: PartialOrd :: partial_cmp ( & ( * __self_1 ) , & ( * "
          "__other_1 ) ) { " +
          some_equal + " => " + some_equal + " , " + other_arm + " } , " + other_arm +
          " } } } } } } }"));
}

// Same input as the example above, so the differences are the trait, the method name and the
// missing Option.
TEST(OrdTest, TheSameShapeWithBareOrderings) {
  test::Model m = model("#[zorbel(Ord)] struct P { x: i32, y: i32 }");
  EXPECT_TRUE(same_tokens(
      derive(cmp::derive_ord, *m),
      header +
          "impl :: std :: cmp :: Ord for P { fn cmp ( & self , other : & Self ) -> :: std :: cmp "
          ":: Ordering { match * self { P { x : ref __self_0 , y : ref __self_1 , } => { "
          "match * other { P { x : ref __other_0 , y : ref __other_1 , } => { "
          "match :: std :: cmp :: Ord :: cmp ( & ( * __self_0 ) , & ( * __other_0 ) ) { " +
          equal +
          " => match :: std :: cmp :: Ord :: cmp ( & ( * __self_1 ) , & ( * __other_1 ) ) { " +
          equal + " => " + equal + " , " + other_arm + " } , " + other_arm + " } } } } } } }"));
}

// Bodies only, since the headers have their own table. An ignored field keeps its position, so in
// S the field b is bound as __self_1 although a is not bound at all.
TEST(PartialOrdTest, MethodBodies) {
  // Positions follow the order of declaration and start at 0: A against B compares 0usize with
  // 1usize and gives Less. The position of the other value is worked out only when there are two
  // variants or more. An enum without variants gets a match without arms, which Rust accepts
  // because no such value can exist.
  const Case cases[] = {
      // The position of the second value's variant first; the same variant
      // compares its fields, any other compares the two positions.
      {"#[zorbel(PartialOrd(feature_allow_slow_enum = \"true\"))] enum E { A, B }",
       "let __other_position = match * other { E :: A => { 0usize } E :: B => { 1usize } } ; "
       "match * self { E :: A => { match * other { E :: A => { " +
           some_equal + " } _ => " + partial_cmp +
           "( & 0usize , & __other_position ) , } } E :: B => { match * other { "
           "E :: B => { " +
           some_equal + " } _ => " + partial_cmp + "( & 1usize , & __other_position ) , } } }"},
      // One variant has no other to compare with.
      {"#[zorbel(PartialOrd(feature_allow_slow_enum = \"true\"))] enum E { A(u8) }",
       "match * self { E :: A ( ref __self_0 , ) => { match * other { E :: A ( ref __other_0 , ) "
       "=> { match " +
           partial_cmp + "( & ( * __self_0 ) , & ( * __other_0 ) ) { " + some_equal + " => " +
           some_equal + " , " + other_arm + " } } } } }"},
      {"#[zorbel(PartialOrd = \"feature_allow_slow_enum\")] enum E {}", "match * self { }"},
      {"#[zorbel(PartialOrd)] struct U;",
       "match * self { U => { match * other { U => { " + some_equal + " } } } }"},
      // An ignored field is matched with `_` and compared by nobody; a
      // compare function takes the place of `partial_cmp`.
      {"#[zorbel(PartialOrd)] struct S { #[zorbel(PartialOrd(ignore = \"true\"))] a: u8, "
       "#[zorbel(PartialOrd(compare_with = \"my::cmp\"))] b: u8 }",
       "match * self { S { a : _ , b : ref __self_1 , } => { match * other { S { a : _ , b : ref "
       "__other_1 , } => { match my :: cmp ( & ( * __self_1 ) , & ( * __other_1 ) ) { " +
           some_equal + " => " + some_equal + " , " + other_arm + " } } } } }"},
      {"#[zorbel(PartialOrd)] struct T(#[zorbel(PartialOrd = \"ignore\")] u8);",
       "match * self { T ( _ , ) => { match * other { T ( _ , ) => { " + some_equal + " } } } }"},
      // Ord's options play no part in PartialOrd.
      {"#[zorbel(PartialOrd)] struct T(#[zorbel(Ord(ignore = \"true\", compare_with = \"f\"))] "
       "u8);",
       "match * self { T ( ref __self_0 , ) => { match * other { T ( ref __other_0 , ) => { "
       "match :: std :: cmp :: PartialOrd :: partial_cmp ( & ( * __self_0 ) , & ( * __other_0 ) "
       ") { " +
           some_equal + " => " + some_equal + " , " + other_arm + " } } } } }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    test::Model m = model(c.source);
    EXPECT_TRUE(same_tokens(method_body(derive(cmp::derive_partial_ord, *m)), c.expected));
  }
}

// The first row mixes the three variant shapes, and each one is matched with its own pattern:
// parentheses for A, braces for B and the bare path for C.
TEST(OrdTest, MethodBodies) {
  const std::string ord_cmp = ":: std :: cmp :: Ord :: cmp ";
  // Opens the comparison of a field bound at position 0 and leaves the brace open, so a row has to
  // add the arms and the closing brace. It serves both A and B because the numbering starts again
  // in each variant.
  const std::string cmp0 = "match " + ord_cmp + "( & ( * __self_0 ) , & ( * __other_0 ) ) { ";
  // For B { x: 1 } against C, the inner match takes the wildcard arm and compares 1usize with
  // 2usize, so the value of x plays no part.
  const Case cases[] = {
      // One inner arm per variant and one for every other variant: the arms
      // bind the fields of one variant only, and the position match none.
      {"#[zorbel(Ord(feature_allow_slow_enum = \"true\"))] enum E { A(u8), B { x: u8 }, C }",
       "let __other_position = match * other { E :: A ( _ , ) => { 0usize } "
       "E :: B { x : _ , } => { 1usize } E :: C => { 2usize } } ; match * self { "
       "E :: A ( ref __self_0 , ) => { match * other { E :: A ( ref __other_0 , ) => { " +
           cmp0 + equal + " => " + equal + " , " + other_arm + " } } _ => " + ord_cmp +
           "( & 0usize , & __other_position ) , } } "
           "E :: B { x : ref __self_0 , } => { match * other { E :: B { x : ref __other_0 , } => "
           "{ " +
           cmp0 + equal + " => " + equal + " , " + other_arm + " } } _ => " + ord_cmp +
           "( & 1usize , & __other_position ) , } } "
           "E :: C => { match * other { E :: C => { " +
           equal + " } _ => " + ord_cmp + "( & 2usize , & __other_position ) , } } }"},
      // PartialOrd's options play no part in Ord.
      {"#[zorbel(Ord)] struct T(#[zorbel(PartialOrd(ignore = \"true\"))] u8, "
       "#[zorbel(Ord(ignore = \"true\"))] u8);",
       "match * self { T ( ref __self_0 , _ , ) => { match * other { T ( ref __other_0 , _ , ) "
       "=> { " +
           cmp0 + equal + " => " + equal + " , " + other_arm + " } } } } }"},
      {"#[zorbel(Ord)] struct T(#[zorbel(Ord(compare_with = \"by_len\"))] String);",
       "match * self { T ( ref __self_0 , ) => { match * other { T ( ref __other_0 , ) => { "
       "match by_len ( & ( * __self_0 ) , & ( * __other_0 ) ) { " +
           equal + " => " + equal + " , " + other_arm + " } } } } }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    test::Model m = model(c.source);
    EXPECT_TRUE(same_tokens(method_body(derive(cmp::derive_ord, *m)), c.expected));
  }
}

// The impl header: inferred, type-level and field-level bounds, and the
// `Copy` predicates of a packed type for the fields that the trait compares.
TEST(OrderingTest, ImplHeaders) {
  struct HeaderCase {
    // Also the trace text for the row.
    const char* source;
    // Chosen for each row, because both traits share this table.
    Generator generator;
    std::string expected;  // the impl up to its items
  };
  // In the first row V gets no predicate, as it occurs only inside PhantomData. In the second the
  // field's bound on U comes before the type-level bound on T, and the latter stops inference. In
  // the row with A to D, A is ignored by Ord but compared by Eq and PartialOrd, so it gets both. B
  // is compared by the equality traits alone and gets Eq, which already implies PartialEq. C is
  // compared by Ord. D is ignored once but compared in d2, so Ord alone covers it.
  const HeaderCase cases[] = {
      {"#[zorbel(PartialOrd)] struct S<'a, T: 'a, U, V> { a: &'a T, b: U, "
       "c: ::std::marker::PhantomData<V> }",
       cmp::derive_partial_ord,
       "impl < 'a , T : 'a , U , V > :: std :: cmp :: PartialOrd for S < 'a , T , U , V > where "
       "T : :: std :: cmp :: PartialOrd , U : :: std :: cmp :: PartialOrd"},
      {"#[zorbel(Ord(bound = \"T: ::std::cmp::Ord\"))] struct S<T, U> { a: T, "
       "#[zorbel(Ord(bound = \"U: Copy\"))] b: U, #[zorbel(Ord = \"ignore\")] c: U }",
       cmp::derive_ord,
       "impl < T , U > :: std :: cmp :: Ord for S < T , U > where U : Copy , T : :: std :: cmp "
       ":: Ord"},
      // An ignored field is not scanned for type parameters.
      {"#[zorbel(PartialOrd)] struct S<T, U> { a: T, #[zorbel(PartialOrd(ignore = \"true\"))] "
       "b: U }",
       cmp::derive_partial_ord,
       "impl < T , U > :: std :: cmp :: PartialOrd for S < T , U > where T : :: std :: cmp :: "
       "PartialOrd"},
      {"#[zorbel(Ord)] #[repr(packed)] struct Q { a: u16, #[zorbel(Ord(ignore = \"true\"))] "
       "b: u32, c: u8 }",
       cmp::derive_ord, "impl :: std :: cmp :: Ord for Q where u16 : Copy , u8 : Copy"},
      {"#[zorbel(PartialOrd)] #[repr(C, packed)] struct Q<T: Copy> { a: T, "
       "#[zorbel(Ord(ignore = \"true\"))] b: u32 }",
       cmp::derive_partial_ord,
       "impl < T : Copy > :: std :: cmp :: PartialOrd for Q < T > where T : :: std :: cmp :: "
       "PartialOrd , T : Copy , u32 : Copy"},
      // A field that the ordering ignores but a supertrait derived here
      // compares gives its type parameters that supertrait's predicate (its
      // type `Copy` on a packed type), unless the trait's own implies it.
      {"#[zorbel(PartialEq, PartialOrd)] struct S<X, Y> { "
       "#[zorbel(PartialOrd(ignore = \"true\"))] x: X, y: Y, "
       "#[zorbel(PartialOrd(ignore = \"true\"))] z: Y }",
       cmp::derive_partial_ord,
       "impl < X , Y > :: std :: cmp :: PartialOrd for S < X , Y > where X : :: std :: cmp :: "
       "PartialEq , Y : :: std :: cmp :: PartialOrd"},
      {"#[zorbel(PartialEq, PartialOrd)] #[repr(packed)] struct S<X: Copy> { "
       "#[zorbel(PartialOrd(ignore = \"true\"))] x: X, n: u8, "
       "#[zorbel(PartialOrd(ignore = \"true\"), PartialEq(ignore = \"true\"))] m: u16 }",
       cmp::derive_partial_ord,
       "impl < X : Copy > :: std :: cmp :: PartialOrd for S < X > where X : :: std :: cmp :: "
       "PartialEq , X : Copy , u8 : Copy"},
      // Not derived here, derived with its own type-level bound, or the
      // ordering's own type-level bound: nothing is added.
      {"#[zorbel(PartialOrd)] struct S<X> { #[zorbel(PartialOrd(ignore = \"true\"))] x: X }",
       cmp::derive_partial_ord, "impl < X > :: std :: cmp :: PartialOrd for S < X >"},
      {"#[zorbel(PartialEq(bound = \"\"), PartialOrd)] struct S<X> { "
       "#[zorbel(PartialOrd(ignore = \"true\"))] x: X }",
       cmp::derive_partial_ord, "impl < X > :: std :: cmp :: PartialOrd for S < X >"},
      {"#[zorbel(PartialEq, PartialOrd(bound = \"\"))] struct S<X> { "
       "#[zorbel(PartialOrd(ignore = \"true\"))] x: X }",
       cmp::derive_partial_ord, "impl < X > :: std :: cmp :: PartialOrd for S < X >"},
      // Ord relies on Eq and PartialOrd, and through PartialOrd on what it
      // adds for PartialEq; `T : Ord` implies them all, Eq or PartialOrd
      // implies PartialEq.
      {"#[zorbel(PartialEq, Eq, PartialOrd, Ord)] struct S<A, B, C, D> { "
       "#[zorbel(Ord(ignore = \"true\"))] a: A, "
       "#[zorbel(Ord(ignore = \"true\"), PartialOrd(ignore = \"true\"))] b: B, "
       "#[zorbel(PartialOrd(ignore = \"true\"))] c: C, "
       "#[zorbel(Ord(ignore = \"true\"))] d: D, d2: D }",
       cmp::derive_ord,
       "impl < A , B , C , D > :: std :: cmp :: Ord for S < A , B , C , D > where A : :: std :: "
       "cmp :: Eq , A : :: std :: cmp :: PartialOrd , B : :: std :: cmp :: Eq , C : :: std :: "
       "cmp :: Ord , D : :: std :: cmp :: Ord"},
      {"#[zorbel(PartialEq, PartialOrd, Ord)] struct S<B> { "
       "#[zorbel(Ord(ignore = \"true\"), PartialOrd(ignore = \"true\"))] b: B }",
       cmp::derive_ord,
       "impl < B > :: std :: cmp :: Ord for S < B > where B : :: std :: cmp :: PartialEq"},
      {"#[zorbel(PartialEq, Eq, Ord)] #[repr(packed)] struct S<B: Copy> { "
       "#[zorbel(Ord(ignore = \"true\"))] b: B }",
       cmp::derive_ord,
       "impl < B : Copy > :: std :: cmp :: Ord for S < B > where B : :: std :: cmp :: Eq , "
       "B : Copy"},
      // Without fields, no `Copy` predicate and no where clause.
      {"#[zorbel(Ord)] #[repr(packed)] struct E;", cmp::derive_ord,
       "impl :: std :: cmp :: Ord for E"},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.source);
    test::Model m = model(c.source);
    TokenStream impl = derive(c.generator, *m);
    // An assertion, because pop_back on an empty stream would be undefined.
    ASSERT_FALSE(impl.empty());
    // Drops the group of items, so what remains is the attributes and the header with its where
    // clause.
    impl.pop_back();
    EXPECT_TRUE(same_tokens(impl, header + c.expected));
  }
}

// The fields are bound without ref, so & __self_0 points to an aligned local copy. With ref the
// binding would point into the packed struct, which Rust rejects for a u16 that may be misaligned.
TEST(OrdTest, PackedTypesCompareTheirCopies) {
  test::Model m = model("#[zorbel(Ord)] #[repr(packed)] struct Q { a: u16 }");
  EXPECT_TRUE(same_tokens(method_body(derive(cmp::derive_ord, *m)),
                          "match * self { Q { a : __self_0 , } => { match * other { Q { a : "
                          "__other_0 , } => { match :: std :: cmp :: Ord :: cmp ( & __self_0 , & "
                          "__other_0 ) { " +
                              equal + " => " + equal + " , " + other_arm + " } } } } }"));
}

// Nesting depth of brace groups, the matches of a field chain among them.
std::size_t depth(const TokenStream& stream) {
  // A stream without groups has depth 0.
  std::size_t deepest = 0;
  // Each group counts one level plus whatever is inside it, and its delimiter is not looked at: in
  // { f ( a ) } the parentheses lie inside the braces, so the result is 2. Sibling groups do not
  // add up, since only the deepest counts.
  for (const syntax::TokenTree& token : stream)
    if (const syntax::Group* group = token.group())
      deepest = std::max(deepest, 1 + depth(group->stream));
  return deepest;
}

// Up to 64 compared fields, one chain; past it, chains of 64, each the
// scrutinee of the next level: 300 fields make five chains, the deepest the
// fourth, of 64, in the `Equal` arm of three matches.
TEST(OrderingTest, WideStructsNestLogarithmically) {
  // Builds a tuple struct source: wide(2) ends in W(u8, u8, ); and Rust allows the comma after the
  // last field.
  auto wide = [](std::size_t width) {
    std::string source = "#[zorbel(PartialOrd, Ord)] struct W(";
    for (std::size_t i = 0; i < width; ++i) source += "u8, ";
    return source + ");";
  };
  // The widest struct that still makes a single chain.
  test::Model at_64 = model(wide(64));
  // One field more, the smallest struct that needs a second chain.
  test::Model at_65 = model(wide(65));
  // 300 is 4 * 64 + 44, so the fifth chain is only partly filled.
  test::Model at_300 = model(wide(300));
  for (Generator generator : {cmp::derive_partial_ord, cmp::derive_ord}) {
    // The depth of one full chain is measured rather than written down, so the checks below depend
    // only on how chains are combined and not on how many groups one comparison takes.
    const std::size_t chain_of_64 = depth(method_body(derive(generator, *at_64)));
    // The first 64 fields are the scrutinee of the outer match, whose `Equal`
    // arm compares the last one.
    TokenStream body_65 = method_body(derive(generator, *at_65));
    // The full chain is now a scrutinee, which sits beside the braces of the outer match and not
    // inside them, so it gets no deeper. The chain for the last field is one match long and cannot
    // reach that depth.
    EXPECT_EQ(depth(body_65), chain_of_64);
    std::string text = syntax::to_string(body_65);
    // Two match keywords in a row show that a scrutinee is itself a match. The depth alone would
    // not prove that. The text printed on failure is cut to 400 characters because the body is
    // very long.
    EXPECT_NE(text.find("{ match match "), std::string::npos) << text.substr(0, 400);
    // The fourth chain adds 64 nested matches under three outer ones, 67 in all. The fifth lies
    // one level further in but is only 44 long, which makes 48, so the fourth decides the depth.
    EXPECT_EQ(depth(method_body(derive(generator, *at_300))), chain_of_64 + 3);
  }
}

// The escaped quotes belong to the text, since the expected token is a string literal and is
// printed with them.
const std::string partial_ord_message =
    "\"can't use `#[zorbel(PartialOrd)]` on an enumeration without `feature_allow_slow_enum`; "
    "see the documentation for more details\"";
// Names its own trait, so an enum that derives both orderings gets two messages that can be told
// apart.
const std::string ord_message =
    "\"can't use `#[zorbel(Ord)]` on an enumeration without `feature_allow_slow_enum`; see the "
    "documentation for more details\"";

// Only an enum is reported, whatever its variants, and only when the trait's
// own record does not allow it; the impl is the same either way.
TEST(OrderingTest, EnumsNeedTheirOrderingAllowed) {
  struct ErrorCase {
    // Numbered before it is modelled, so that the spans of the report can be checked.
    const char* source;
    const char* allowed;  // the same type with the ordering allowed
    // Only this generator runs for the row, even when the source lists both traits.
    Generator generator;
    std::string error;  // the message literal, or empty for none
  };
  // The option set to "false" is reported just like a missing one, even for an enum without
  // variants. In the third row PartialOrd is allowed but Ord is not, so the Ord generator still
  // reports. The two struct rows expect no error and leave allowed null.
  const ErrorCase cases[] = {
      {"#[zorbel(PartialOrd)] enum E { A(u8), B }",
       "#[zorbel(PartialOrd(feature_allow_slow_enum = \"true\"))] enum E { A(u8), B }",
       cmp::derive_partial_ord, partial_ord_message},
      {"#[zorbel(PartialOrd(feature_allow_slow_enum = \"false\"))] enum E {}",
       "#[zorbel(PartialOrd = \"feature_allow_slow_enum\")] enum E {}", cmp::derive_partial_ord,
       partial_ord_message},
      {"#[zorbel(Ord, PartialOrd(feature_allow_slow_enum = \"true\"))] enum E { A }",
       "#[zorbel(Ord(feature_allow_slow_enum = \"true\"))] enum E { A }", cmp::derive_ord,
       ord_message},
      {"#[zorbel(Ord)] pub enum E<T> { A(T) }",
       "#[zorbel(Ord(feature_allow_slow_enum = \"true\"))] pub enum E<T> { A(T) }", cmp::derive_ord,
       ord_message},
      {"#[zorbel(PartialOrd, Ord)] struct S(u8);", nullptr, cmp::derive_partial_ord, ""},
      {"#[zorbel(PartialOrd, Ord)] struct S {}", nullptr, cmp::derive_ord, ""},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.source);
    TokenStream source = test::numbered(c.source);
    test::Model m = test::model_of(source);
    // Starts the stream with two tokens, which shows that a generator appends and neither clears
    // nor replaces. The report therefore begins at index 2.
    TokenStream errors = test::tokens("first ;");
    TokenStream impl = c.generator(*m, errors);
    // Leaves the row before allowed is read, which is null in the rows without an error.
    if (c.error.empty()) {
      EXPECT_TRUE(same_tokens(errors, "first ;"));
      continue;
    }
    // Appended after what the stream held, every token at the definition's
    // first token.
    ASSERT_TRUE(same_tokens(errors, "first ; compile_error ! { " + c.error + " }"));
    // The first token of the source, here the # that opens the attribute.
    const syntax::Span definition = source.front().span();
    // Indexes 2, 3 and 4 are compile_error, the exclamation mark and the brace group. The
    // assertion above has already fixed this layout, so the indexes are within range.
    EXPECT_EQ(errors[2].span(), definition);
    EXPECT_EQ(errors[3].span(), definition);
    EXPECT_EQ(errors[4].span(), definition);
    // The literal inside the group is checked by itself, because a group's span says nothing about
    // the tokens it holds.
    EXPECT_EQ(errors[4].group()->stream.front().span(), definition);

    // Dereferenced without a check, so a row that expects an error must give the allowed form as
    // well.
    test::Model allowed = model(c.allowed);
    // Compared as printed text, since the two impls come from different sources and their spans
    // are not the point here. It shows that the report comes in addition to the full impl and not
    // in its place.
    EXPECT_EQ(syntax::to_string(impl), syntax::to_string(derive(c.generator, *allowed)));
  }
}

// Both impls first, then the PartialOrd message, then the Ord message.
TEST(OrderingTest, DiagnosticsFollowEveryImpl) {
  // Goes through the entry point instead of a single generator, which is where the impls and the
  // reports are joined. The attribute names Ord first, yet PartialOrd leads both among the impls
  // and among the messages.
  TokenStream output = zorbel::zorbel(test::tokens("#[zorbel(Ord, PartialOrd)] enum E { A }"));
  test::Model m = model("#[zorbel(Ord, PartialOrd)] enum E { A }");
  // The expected impls are made by the generators themselves, so this test fixes only the order
  // and the messages, while the exact impl text is left to the tables above.
  EXPECT_TRUE(same_tokens(output, syntax::to_string(derive(cmp::derive_partial_ord, *m)) + " " +
                                      syntax::to_string(derive(cmp::derive_ord, *m)) +
                                      " compile_error ! { " + partial_ord_message +
                                      " } compile_error ! { " + ord_message + " }"));
}

TEST(OrderingTest, PathsAndBoundPredicates) {
  // Covers the two trait paths and also the paths of the types that the method signatures name.
  const std::pair<syntax::Path, const char*> paths[] = {
      {cmp::partial_ord_trait_path(), ":: std :: cmp :: PartialOrd"},
      {cmp::ord_trait_path(), ":: std :: cmp :: Ord"},
      {cmp::ordering_path(), ":: std :: cmp :: Ordering"},
      {cmp::option_path(), ":: std :: option :: Option"},
  };
  for (const auto& [path, expected] : paths) {
    TokenStream tokens = syntax::tokens_of(path);
    EXPECT_TRUE(same_tokens(tokens, expected));
    // The span is checked token by token, so the colons count as well as the names.
    for (const syntax::TokenTree& token : tokens)
      EXPECT_EQ(token.span(), syntax::Span::call_site());
  }

  test::Model m = model(
      "struct S { a: u8, "
      "#[zorbel(PartialOrd(bound = \"\"))] b: u8, "
      "#[zorbel(PartialOrd(ignore = \"true\"), Ord(bound = \"\"))] c: u8, "
      "#[zorbel(Ord(ignore = \"true\"))] d: u8 }");
  const std::vector<ast::Field>& fields = m->body.as_struct()->fields;
  // One entry for each field from a to d. Field b is false for its own bound and c for being
  // ignored, while d is true because only Ord ignores it.
  const bool partial_ord[] = {true, false, false, true};
  // Field b is true because its bound is set for PartialOrd alone. Field c is false for its Ord
  // bound, a different reason than in the array above.
  const bool ord[] = {true, true, false, false};
  // Bounded by the number of fields, so both arrays need an entry for each field of the source.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    EXPECT_EQ(cmp::needs_partial_ord_bound(fields[i].attrs), partial_ord[i]) << "field " << i;
    EXPECT_EQ(cmp::needs_ord_bound(fields[i].attrs), ord[i]) << "field " << i;
  }
}

TEST(OrderingTest, InterpolatedPiecesKeepTheirSpans) {
  TokenStream source =
      test::numbered("#[zorbel(Ord)] struct S { #[zorbel(Ord(compare_with = \"f\"))] a: u8 }");
  test::Model m = test::model_of(source);
  TokenStream impl = derive(cmp::derive_ord, *m);
  // Zero can stand for not found, because the name comes after the word for and so has index 1 at
  // the least.
  std::size_t name = 0;
  for (std::size_t i = 0; i + 1 < impl.size(); ++i)
    if (impl[i].is_keyword("for")) name = i + 1;
  ASSERT_NE(name, 0u);
  // Runs to the end, so the span of the group of items is checked too. The spans of the tokens
  // inside that group are left to the steps below.
  for (std::size_t i = 0; i < impl.size(); ++i) {
    syntax::Span expected =
        i == name ? test::span_of_token(source, "S") : syntax::Span::call_site();
    EXPECT_EQ(impl[i].span(), expected) << "token " << i;
  }
  // match * self { S { a : ref __self_0 , } => { match * other { ... => { match f ( ...
  const TokenStream body = method_body(impl);
  // The four tokens are match, the star, self and the brace group of arms, which is why index 3 is
  // the group opened next.
  ASSERT_EQ(body.size(), 4u);
  // Holds the single arm for S: the name, the group of field patterns, the arrow and the block.
  const TokenStream& self_arms = body[3].group()->stream;
  // The arm's block is its last token, and it holds the match on other, again of four tokens.
  const TokenStream& inner = self_arms.back().group()->stream;
  const TokenStream& other_arms = inner[3].group()->stream;
  // The block that compares the fields, starting with match and the compare function.
  const TokenStream& compare = other_arms.back().group()->stream;
  // The size is tested before the index is used. A failure stops the test, as the span checks
  // below rely on the function's name being at index 1.
  ASSERT_TRUE(compare.size() > 2 && compare[1].is_keyword("f"));
  // The keyword is written by the generator, while the name after it comes from the user's
  // literal.
  EXPECT_EQ(compare[0].span(), syntax::Span::call_site());
  EXPECT_EQ(compare[1].span(), test::span_of_token(source, "\"f\""));
  // Index 1 is the pattern group and its first token the field's name, which keeps the span it has
  // in the definition even though the tokens around it are generated.
  EXPECT_EQ(self_arms[1].group()->stream[0].span(), test::span_of_token(source, "a"));
}

}  // namespace
}  // namespace zorbel
