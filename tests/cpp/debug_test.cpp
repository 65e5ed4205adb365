// Golden expansions of the Debug generator, token for token, and the spans
// that its tokens carry.
#include "debug.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model_fixture.h"
#include "parse_test_support.h"
#include "syntax/print.h"

namespace zorbel {
namespace {

using syntax::Span;
using syntax::TokenStream;
using test::model;
using test::same_tokens;

// One golden pair. Both members point at string literals, so nothing here owns memory and the
// arrays of cases can be plain constants. A failing comparison is traced back to its entry through
// `source`, which the loops hand to `SCOPED_TRACE`.
struct Case {
  // Rust source of the definition to expand, attributes included. In `PathsAndBoundPredicate` it
  // is not parsed at all and only labels the failing path.
  const char* source;
  // The tokens wanted, written out as text. How much of the expansion they cover depends on the
  // test: the whole impl, the body of its first arm, or a bare path.
  const char* expected;
};

// The arms of the impl's match, between the braces after `match * self`.
TokenStream arms_of(const TokenStream& impl) {
  // The walk goes inwards by taking the last token at each level, so it does not depend on how
  // long the attributes, generics or where clause before it are. In `# [ .. ] impl .. for E { ..
  // }` the last token is the brace group with the impl's items.
  const syntax::Group* items = impl.back().group();
  // Two levels are checked here: the impl must end in a group, and that group must be non-empty
  // and itself end in a group, the body of `fmt`.
  if (items == nullptr || items->stream.empty() || items->stream.back().group() == nullptr) {
    // `ADD_FAILURE` records the failure without leaving the function, so an empty stream is
    // returned for the caller to carry on with.
    ADD_FAILURE() << "not an impl block: " << syntax::to_string(impl);
    return {};
  }
  // `fmt` is the item the impl ends with, and a function ends with its body, so the last token
  // inside the impl's braces is that body.
  const TokenStream& fn_body = items->stream.back().group()->stream;
  // The body is the single expression `match * self { .. }`: four tokens, the last being the brace
  // group with the arms. For `enum E {}` that group is empty, and so is the result.
  return fn_body.back().group()->stream;
}

// The body of the first arm: the brace group after the first `=>`.
TokenStream first_arm_body(const TokenStream& impl) {
  // The arms are a flat stream in which a group counts as one token. A `=>` nested in an arm's
  // body, such as `this => f ( .. )` in a `format_with` wrapper, is therefore not seen by the
  // search below.
  TokenStream arms = arms_of(impl);
  // `=>` is two punctuation tokens, and the body follows them. For `W ( .. ) => { .. }` the tokens
  // are `W`, the group, `=`, `>` and the braces, so the match comes at `i` = 2 and the body is
  // token 4. Writing the bound as `i + 2 < size` keeps that third token in range and avoids the
  // unsigned wraparound that `size - 2` would give on an empty stream.
  for (std::size_t i = 0; i + 2 < arms.size(); ++i)
    if (arms[i].is_punct('=') && arms[i + 1].is_punct('>')) return arms[i + 2].group()->stream;
  // Reached when there is no `=>`, as with an enum without variants or after `arms_of` has already
  // failed. In the latter case the test reports both failures.
  ADD_FAILURE() << "no arm in " << syntax::to_string(arms);
  return {};
}

// The attributes that open a derived impl. `WholeImpls` puts them before each expected text, which
// is why the string ends in a space: the `impl` of the case follows directly. Tests that go
// through `arms_of` never reach these tokens.
const char* const allowances =
    "# [ allow ( unused_qualifications ) ] # [ allow ( clippy :: unneeded_field_pattern ) ] ";

// Pins everything around the arms: generics, where clause, signature and patterns. In the `G` case
// the default `= u8` is dropped from the parameters, the where clause lists the definition's own
// predicate, then the field's bound, then the inferred one, and `c` is bound as `__arg_2` because
// bindings are numbered by field position even when a field before is ignored. In the `W` case the
// empty bound on the type suppresses the inferred `T : ::std::fmt::Debug`.
TEST(DebugTest, WholeImpls) {
  const Case cases[] = {
      {"#[zorbel(Debug)] struct S { a: u8, b: u8 }",
       "impl ::std::fmt::Debug for S { fn fmt ( & self , __f : & mut ::std::fmt :: Formatter ) "
       "-> ::std::fmt :: Result { match * self { S { a : ref __arg_0 , b : ref __arg_1 , } => { "
       "let mut __debug_trait_builder = __f . debug_struct ( \"S\" ) ; let _ = "
       "__debug_trait_builder . field ( \"a\" , && ( * __arg_0 ) ) ; let _ = "
       "__debug_trait_builder . field ( \"b\" , && ( * __arg_1 ) ) ; __debug_trait_builder . "
       "finish ( ) } } } }"},
      {"#[zorbel(Debug)] enum E {}",
       "impl ::std::fmt::Debug for E { fn fmt ( & self , __f : & mut ::std::fmt :: Formatter ) "
       "-> ::std::fmt :: Result { match * self { } } }"},
      // Inferred bounds skip ignored fields and fields with a bound of their
      // own; the own bound joins the where clause.
      {"#[zorbel(Debug)] struct G<'a, T, U, V: Copy = u8> where T: 'a { a: &'a T, "
       "#[zorbel(Debug(ignore = \"true\"))] b: U, #[zorbel(Debug(bound = \"V: Clone\"))] c: V }",
       "impl < 'a , T , U , V : Copy > ::std::fmt::Debug for G < 'a , T , U , V > where T : 'a "
       ", V : Clone , T : ::std::fmt::Debug { fn fmt ( & self , __f : & mut ::std::fmt :: "
       "Formatter ) -> ::std::fmt :: Result { match * self { G { a : ref __arg_0 , b : _ , c : "
       "ref __arg_2 , } => { let mut __debug_trait_builder = __f . debug_struct ( \"G\" ) ; let "
       "_ = __debug_trait_builder . field ( \"a\" , && ( * __arg_0 ) ) ; let _ = "
       "__debug_trait_builder . field ( \"c\" , && ( * __arg_2 ) ) ; __debug_trait_builder . "
       "finish ( ) } } } }"},
      {"#[zorbel(Debug(bound = \"\"))] struct W<T>(Vec<T>);",
       "impl < T > ::std::fmt::Debug for W < T > { fn fmt ( & self , __f : & mut ::std::fmt :: "
       "Formatter ) -> ::std::fmt :: Result { match * self { W ( ref __arg_0 , ) => { let mut "
       "__debug_trait_builder = __f . debug_tuple ( \"W\" ) ; let _ = __debug_trait_builder . "
       "field ( && ( * __arg_0 ) ) ; __debug_trait_builder . finish ( ) } } } }"},
  };
  for (const Case& c : cases) {
    // The trace lasts until the end of the iteration, so a mismatch names the definition that
    // caused it.
    SCOPED_TRACE(c.source);
    test::Model m = model(c.source);
    // The explicit `std::string` is needed because both operands are `const char*`, which `+`
    // cannot join.
    EXPECT_TRUE(same_tokens(debug::derive(*m), std::string(allowances) + c.expected));
  }
}

// Pins the statements inside one arm for the different field shapes and attributes. A field is
// passed as `&& ( * __arg_0 )`: the binding is a reference, so it is dereferenced and then
// borrowed twice, and the outer borrow points at a sized `&T`, which can become a trait object
// even where `T` itself is unsized. A packed type binds by value, since Rust rejects references to
// misaligned fields, so the dereference disappears. A unit struct goes through `debug_tuple`,
// while an empty `{}` struct keeps `debug_struct`.
TEST(DebugTest, ArmBodies) {
  const Case cases[] = {
      {"#[zorbel(Debug)] struct S { a: u8, #[zorbel(Debug(ignore = \"true\"))] b: u8 }",
       "let mut __debug_trait_builder = __f . debug_struct ( \"S\" ) ; let _ = "
       "__debug_trait_builder . field ( \"a\" , && ( * __arg_0 ) ) ; __debug_trait_builder . "
       "finish ( )"},
      {"#[zorbel(Debug)] struct T(u8, u16);",
       "let mut __debug_trait_builder = __f . debug_tuple ( \"T\" ) ; let _ = "
       "__debug_trait_builder . field ( && ( * __arg_0 ) ) ; let _ = __debug_trait_builder . "
       "field ( && ( * __arg_1 ) ) ; __debug_trait_builder . finish ( )"},
      {"#[zorbel(Debug)] struct U;",
       "let mut __debug_trait_builder = __f . debug_tuple ( \"U\" ) ; __debug_trait_builder . "
       "finish ( )"},
      {"#[zorbel(Debug)] struct S {}",
       "let mut __debug_trait_builder = __f . debug_struct ( \"S\" ) ; __debug_trait_builder . "
       "finish ( )"},
      // The name literal of a variant is its bare name.
      {"#[zorbel(Debug)] enum E { A { x: u8 } }",
       "let mut __debug_trait_builder = __f . debug_struct ( \"A\" ) ; let _ = "
       "__debug_trait_builder . field ( \"x\" , && ( * __arg_0 ) ) ; __debug_trait_builder . "
       "finish ( )"},
      // Raw identifiers print with their prefix.
      {"#[zorbel(Debug)] struct r#type { r#fn: u8 }",
       "let mut __debug_trait_builder = __f . debug_struct ( \"r#type\" ) ; let _ = "
       "__debug_trait_builder . field ( \"r#fn\" , && ( * __arg_0 ) ) ; __debug_trait_builder "
       ". finish ( )"},
      // Packed: bound by value.
      {"#[zorbel(Debug)] #[repr(packed)] struct P { a: u8, b: u32 }",
       "let mut __debug_trait_builder = __f . debug_struct ( \"P\" ) ; let _ = "
       "__debug_trait_builder . field ( \"a\" , && __arg_0 ) ; let _ = __debug_trait_builder . "
       "field ( \"b\" , && __arg_1 ) ; __debug_trait_builder . finish ( )"},
      // Transparent: the one printed field's own fmt, also past an ignored
      // field, and whatever its format_with.
      {"#[zorbel(Debug = \"transparent\")] struct S { #[zorbel(Debug(format_with = \"f\"))] a: "
       "u8 }",
       "::std::fmt::Debug :: fmt ( __arg_0 , __f )"},
      {"#[zorbel(Debug(transparent = \"true\"))] struct S(u8, #[zorbel(Debug(ignore = \"true\"))] "
       "u16);",
       "::std::fmt::Debug :: fmt ( __arg_0 , __f )"},
      // ... through the binding of that field wherever it stands, and lent
      // when a packed type binds it by value.
      {"#[zorbel(Debug(transparent = \"true\"))] struct S(#[zorbel(Debug = \"ignore\")] u8, "
       "u16);",
       "::std::fmt::Debug :: fmt ( __arg_1 , __f )"},
      {"#[zorbel(Debug(transparent = \"true\"))] #[repr(packed)] struct S(u8);",
       "::std::fmt::Debug :: fmt ( & __arg_0 , __f )"},
      // Nothing to print through, or more than one field: a precise error.
      {"#[zorbel(Debug(transparent = \"true\"))] struct S(u8, u16);",
       "compile_error ! ( \"`transparent` needs exactly one field that `Debug` prints\" )"},
      {"#[zorbel(Debug(transparent = \"true\"))] struct U;",
       "compile_error ! ( \"`transparent` needs exactly one field that `Debug` prints\" )"},
      {"#[zorbel(Debug(transparent = \"true\"))] struct S { #[zorbel(Debug(ignore = \"true\"))] a: "
       "u8 }",
       "compile_error ! ( \"`transparent` needs exactly one field that `Debug` prints\" )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    test::Model m = model(c.source);
    // Looking at the first arm is enough because each definition above is a struct or an enum with
    // one variant.
    EXPECT_TRUE(same_tokens(first_arm_body(debug::derive(*m)), c.expected));
  }
}

TEST(DebugTest, TransparencyIsPerArm) {
  // On the enum it changes nothing; on a variant it rules that arm alone.
  test::Model m = model(
      "#[zorbel(Debug(transparent = \"true\"))] enum E { A(u8), "
      "#[zorbel(Debug = \"transparent\")] B(u16), C }");
  // The arms are compared as a whole because the contrast between them is the point. `A` keeps its
  // builder despite the attribute on the enum, `B` forwards to its field, and `C`, which has no
  // field to forward to, gets an ordinary builder instead of the `transparent` error. Numbering
  // restarts in each arm, so `A` and `B` both bind `__arg_0`.
  EXPECT_TRUE(same_tokens(
      arms_of(debug::derive(*m)),
      "E :: A ( ref __arg_0 , ) => { let mut __debug_trait_builder = __f . debug_tuple ( \"A\" "
      ") ; let _ = __debug_trait_builder . field ( && ( * __arg_0 ) ) ; __debug_trait_builder . "
      "finish ( ) } E :: B ( ref __arg_0 , ) => { ::std::fmt::Debug :: fmt ( __arg_0 , __f ) } "
      "E :: C => { let mut __debug_trait_builder = __f . debug_tuple ( \"C\" ) ; "
      "__debug_trait_builder . finish ( ) }"));
}

// Pins the block that adapts a user function to the builder, which accepts only values that
// implement `Debug`. A local struct `Dummy` holds a reference to the field, its `fmt` calls the
// function, and the new `__arg_0` shadows the binding, so the builder receives `& __arg_0`. An
// item inside a function cannot use the generics of the enclosing impl, so `Dummy` declares them
// again, plus `'_zorbel` for the borrow. The `PhantomData` tuple names the parameters because Rust
// rejects a struct with an unused type or lifetime parameter.
TEST(DebugTest, FormatWithWrappers) {
  const Case cases[] = {
      {"#[zorbel(Debug)] struct S { #[zorbel(Debug(format_with = \"my::f\"))] a: u8 }",
       "let mut __debug_trait_builder = __f . debug_struct ( \"S\" ) ; let __arg_0 = { struct "
       "Dummy < '_zorbel > ( & '_zorbel u8 , ::std::marker::PhantomData < ( ) > ) ; impl < "
       "'_zorbel > ::std::fmt::Debug for Dummy < '_zorbel > { fn fmt ( & self , __f : & mut "
       "::std::fmt :: Formatter ) -> ::std::fmt :: Result { match self . 0 { this => my :: f ( "
       "this , __f ) } } } Dummy :: < '_ > ( && ( * __arg_0 ) , ::std::marker::PhantomData ) } "
       "; let _ = __debug_trait_builder . field ( \"a\" , & __arg_0 ) ; __debug_trait_builder "
       ". finish ( )"},
      // Parameters lifetimes first and without defaults; the where clause
      // holds the definition's, the field's, the outlives and the type's
      // predicates, in this order; no inferred bound.
      {"#[zorbel(Debug(bound = \"U: Y\"))] struct S<'a, T: Clone, U = bool> where U: Copy { "
       "#[zorbel(Debug(format_with = \"f\", bound = \"T: X\"))] a: &'a T, b: U }",
       "let mut __debug_trait_builder = __f . debug_struct ( \"S\" ) ; let __arg_0 = { struct "
       "Dummy < 'a , '_zorbel , T : Clone , U > ( & '_zorbel & 'a T , "
       "::std::marker::PhantomData < ( T , U , ) > ) where U : Copy , T : X , T : '_zorbel , U "
       ": '_zorbel , U : Y ; impl < 'a , '_zorbel , T : Clone , U > ::std::fmt::Debug for Dummy "
       "< 'a , '_zorbel , T , U > where U : Copy , T : X , T : '_zorbel , U : '_zorbel , U : Y "
       "{ fn fmt ( & self , __f : & mut ::std::fmt :: Formatter ) -> ::std::fmt :: Result { "
       "match self . 0 { this => f ( this , __f ) } } } Dummy :: < 'a , '_ , T , U > ( && ( * "
       "__arg_0 ) , ::std::marker::PhantomData ) } ; let _ = __debug_trait_builder . field ( "
       "\"a\" , & __arg_0 ) ; let _ = __debug_trait_builder . field ( \"b\" , && ( * __arg_1 ) "
       ") ; __debug_trait_builder . finish ( )"},
      // A lifetime that the field's type does not name is used by the marker,
      // or `Dummy` would not compile; const parameters need no use. Packed:
      // the by-value binding is borrowed twice as usual.
      {"#[zorbel(Debug)] #[repr(packed)] struct S<'a, const N: usize>(#[zorbel(Debug(format_with "
       "= \"f\"))] [u8; N], &'a u8);",
       "let mut __debug_trait_builder = __f . debug_tuple ( \"S\" ) ; let __arg_0 = { struct "
       "Dummy < 'a , '_zorbel , const N : usize > ( & '_zorbel [ u8 ; N ] , "
       "::std::marker::PhantomData < ( & 'a ( ) , ) > ) ; impl < 'a , '_zorbel , const N : "
       "usize > ::std::fmt::Debug for Dummy < 'a , '_zorbel , N > { fn fmt ( & self , __f : & "
       "mut ::std::fmt :: Formatter ) -> ::std::fmt :: Result { match self . 0 { this => f ( "
       "this , __f ) } } } Dummy :: < 'a , '_ , N > ( && __arg_0 , ::std::marker::PhantomData ) "
       "} ; let _ = __debug_trait_builder . field ( & __arg_0 ) ; let _ = __debug_trait_builder "
       ". field ( && __arg_1 ) ; __debug_trait_builder . finish ( )"},
      // Inside the wrapper `Self` would name `Dummy`: the type's own name and
      // arguments stand in its place, in the field's type and in the clause.
      {"#[zorbel(Debug)] struct N<T> where Self: Sized { "
       "#[zorbel(Debug(format_with = \"f\"))] next: Option<Box<Self>>, v: T }",
       "let mut __debug_trait_builder = __f . debug_struct ( \"N\" ) ; let __arg_0 = { struct "
       "Dummy < '_zorbel , T > ( & '_zorbel Option < Box < N < T > >>, "
       "::std::marker::PhantomData < ( T , ) > ) where N < T > : Sized , T : '_zorbel ; impl < "
       "'_zorbel , T > ::std::fmt::Debug for Dummy < '_zorbel , T > where N < T > : Sized , T : "
       "'_zorbel { fn fmt ( & self , __f : & mut ::std::fmt :: Formatter ) -> ::std::fmt :: "
       "Result { match self . 0 { this => f ( this , __f ) } } } Dummy :: < '_ , T > ( && ( * "
       "__arg_0 ) , ::std::marker::PhantomData ) } ; let _ = __debug_trait_builder . field ( "
       "\"next\" , & __arg_0 ) ; let _ = __debug_trait_builder . field ( \"v\" , && ( * "
       "__arg_1 ) ) ; __debug_trait_builder . finish ( )"},
      // Two wrapped fields: a block each, each before its own statement.
      {"#[zorbel(Debug)] enum E<T> { A(#[zorbel(Debug(format_with = \"f\"))] T, "
       "#[zorbel(Debug(format_with = \"g\"))] u8) }",
       "let mut __debug_trait_builder = __f . debug_tuple ( \"A\" ) ; let __arg_0 = { struct "
       "Dummy < '_zorbel , T > ( & '_zorbel T , ::std::marker::PhantomData < ( T , ) > ) where "
       "T : '_zorbel ; impl < '_zorbel , T > ::std::fmt::Debug for Dummy < '_zorbel , T > where "
       "T : '_zorbel { fn fmt ( & self , __f : & mut ::std::fmt :: Formatter ) -> ::std::fmt :: "
       "Result { match self . 0 { this => f ( this , __f ) } } } Dummy :: < '_ , T > ( && ( * "
       "__arg_0 ) , ::std::marker::PhantomData ) } ; let _ = __debug_trait_builder . field ( & "
       "__arg_0 ) ; let __arg_1 = { struct Dummy < '_zorbel , T > ( & '_zorbel u8 , "
       "::std::marker::PhantomData < ( T , ) > ) where T : '_zorbel ; impl < '_zorbel , T > "
       "::std::fmt::Debug for Dummy < '_zorbel , T > where T : '_zorbel { fn fmt ( & self , __f "
       ": & mut ::std::fmt :: Formatter ) -> ::std::fmt :: Result { match self . 0 { this => g "
       "( this , __f ) } } } Dummy :: < '_ , T > ( && ( * __arg_1 ) , "
       "::std::marker::PhantomData ) } ; let _ = __debug_trait_builder . field ( & __arg_1 ) ; "
       "__debug_trait_builder . finish ( )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    test::Model m = model(c.source);
    // The wrapper contains a `match` of its own, but it sits inside the arm's braces, so the first
    // arm found is still that of `match * self`.
    EXPECT_TRUE(same_tokens(first_arm_body(debug::derive(*m)), c.expected));
  }
}

// Checks the small building blocks apart from a full expansion: the three paths with their spans,
// then the predicate that decides whether a field asks for an inferred bound.
TEST(DebugTest, PathsAndBoundPredicate) {
  const Case paths[] = {
      {"debug", "::std::fmt::Debug"},
      {"fmt", "::std::fmt"},
      {"phantom", "::std::marker::PhantomData"},
  };
  // Parallel to `paths`: entry `i` here is compared with `paths[i]`, so the order and the number
  // of entries must agree, as must the 3 in the loop.
  const TokenStream made[] = {syntax::tokens_of(debug::debug_trait_path()),
                              syntax::tokens_of(debug::fmt_path()),
                              syntax::tokens_of(debug::phantom_path())};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(paths[i].source);
    EXPECT_TRUE(same_tokens(made[i], paths[i].expected));
    // Comparing tokens says nothing about where they point, so the spans are checked separately. A
    // flat loop is enough because these paths contain no groups.
    for (const syntax::TokenTree& token : made[i]) EXPECT_EQ(token.span(), Span::call_site());
  }

  // One field for each situation, in this order: plain, ignored, with a bound of its own, and with
  // a `format_with`.
  test::Model m = model(
      "struct S { a: u8, #[zorbel(Debug(ignore = \"true\"))] b: u8, #[zorbel(Debug(bound = \"\"))] "
      "c: u8, "
      "#[zorbel(Debug(format_with = \"f\"))] d: u8 }");
  // A reference into the model, so `m` has to stay alive until the loop below is done.
  const std::vector<ast::Field>& fields = m->body.as_struct()->fields;
  // Indexed by field position. Field `c` gives false although its bound is the empty string, so
  // having a bound counts, not what it contains. Field `d` gives true: `format_with` alone does
  // not exempt a field. A field added to the source needs an entry here, because the loop runs to
  // the number of fields.
  const bool expected[] = {true, false, false, true};
  for (std::size_t i = 0; i < fields.size(); ++i)
    EXPECT_EQ(debug::needs_debug_bound(fields[i].attrs), expected[i]) << "field " << i;
}

// ---------------------------------------------------------------------------
// Spans. `spans` prints each token as `text@label`, the label naming the
// span it carries (a group's label follows its opening delimiter), so one
// golden shows where every token points.

using Labels = std::map<std::uint32_t, std::string>;

// Appends to `out` and recurses into groups with the same string, so nesting needs no joining
// afterwards. A group with one token comes out as `(@c x@a )`, and an empty one as `(@c )`.
void write_spans(const TokenStream& stream, const Labels& labels, std::string& out) {
  auto label = [&](Span span) {
    auto found = labels.find(span.id);
    // A span without a label prints as `?` and its number, such as `?7`, so an unexpected origin
    // shows up in the diff instead of passing unnoticed.
    return found == labels.end() ? "?" + std::to_string(span.id) : found->second;
  };
  for (const syntax::TokenTree& tree : stream) {
    // The separator goes before a token rather than after it, and only when something has been
    // written, so the text has no space at either end.
    if (!out.empty()) out += ' ';
    if (const syntax::Group* group = tree.group()) {
      out += std::string(1, syntax::open_char(group->delimiter)) + "@" + label(tree.span());
      write_spans(group->stream, labels, out);
      // The closing delimiter has no label: the group's one span has already been printed at the
      // opening.
      out += std::string(" ") + syntax::close_char(group->delimiter);
    } else {
      out += syntax::to_string(tree) + "@" + label(tree.span());
    }
  }
}

// Starts the recursion with an empty string, which is what keeps the first token free of a leading
// space.
std::string spans(const TokenStream& stream, const Labels& labels) {
  std::string out;
  write_spans(stream, labels, out);
  return out;
}

// Shows which part of the definition each generated token points at. The source tokens are
// numbered so that they can be told apart, and the model must be built from this same stream for
// the ids looked up below to match.
TEST(DebugSpansTest, ImplArmAndFieldTokens) {
  TokenStream source = test::numbered("#[zorbel(Debug)] enum E<T> { V { a: T } }");
  test::Model m = test::model_of(source);
  // Maps span ids to short names. Id 0 is the call site: the `::std` paths, which are made with
  // call-site spans, print as `@c`. The others are looked up by the token's text in the numbered
  // source.
  const Labels labels = {{0, "c"},
                         {test::span_of_token(source, "#").id, "I"},
                         {test::span_of_token(source, "E").id, "E"},
                         {test::span_of_token(source, "T").id, "T"},
                         {test::span_of_token(source, "V").id, "V"},
                         {test::span_of_token(source, "a").id, "a"},
                         {test::span_of_token(source, "<").id, "lt"},
                         {test::span_of_token(source, ">").id, "gt"}};
  // Reading the golden: `impl`, `fn` and the allowances point at the `#` of the attribute, the
  // builder statements at the variant's name, and the type's name, parameter and angle brackets at
  // their own tokens. The `__f` used in the arm carries `I`, the same span as the parameter it
  // refers to, while `self` is at the call site in both places.
  EXPECT_EQ(spans(debug::derive(*m), labels),
            "#@I [@I allow@I (@I unused_qualifications@I ) ] #@I [@I allow@I (@I clippy@I :@I :@I "
            "unneeded_field_pattern@I ) ] impl@I <@lt T@T >@gt :@c :@c std@c :@c :@c fmt@c :@c :@c "
            "Debug@c for@I E@E <@lt T@T >@gt where@c T@T :@c :@c :@c std@c :@c :@c fmt@c :@c :@c "
            "Debug@c {@I fn@I fmt@I (@I &@I self@c ,@I __f@I :@I &@I mut@I :@c :@c std@c :@c :@c "
            "fmt@c :@I :@I Formatter@I ) -@I >@I :@c :@c std@c :@c :@c fmt@c :@I :@I Result@I {@I "
            "match@c *@c self@c {@I E@E :@c :@c V@V {@c a@a :@c ref@c __arg_0@c ,@c } =@c >@c {@c "
            "let@V mut@V __debug_trait_builder@V =@V __f@I .@V debug_struct@c (@V \"V\"@c ) ;@V "
            "let@V _@V =@V __debug_trait_builder@V .@V field@V (@V \"a\"@c ,@V &@V &@V (@c *@c "
            "__arg_0@c ) ) ;@V __debug_trait_builder@V .@V finish@V (@V ) } } } }");
}

// Covers both outcomes of a transparent variant. `A` has one field and forwards to it; `B` has
// none and gets the error.
TEST(DebugSpansTest, TransparentCallsAndTheirError) {
  TokenStream source = test::numbered(
      "#[zorbel(Debug)] enum E { #[zorbel(Debug(transparent = \"true\"))] A(u8), "
      "#[zorbel(Debug(transparent = \"true\"))] B }");
  test::Model m = test::model_of(source);
  const Labels labels = {{0, "c"},
                         {test::span_of_token(source, "#").id, "I"},
                         {test::span_of_token(source, "A").id, "A"},
                         {test::span_of_token(source, "B").id, "B"},
                         {test::span_of_token(source, "E").id, "E"}};
  // In the forwarding call the `::`, `fmt` and the parentheses point at the variant, while
  // `__arg_0` stays at the call site like its binding, and `__f` keeps the span of the parameter.
  // All tokens of the `compile_error` call, its message included, carry the span of `B`, so the
  // compiler reports the error at the variant that caused it.
  EXPECT_EQ(spans(arms_of(debug::derive(*m)), labels),
            "E@E :@c :@c A@A (@c ref@c __arg_0@c ,@c ) =@c >@c {@c :@c :@c std@c :@c :@c "
            "fmt@c :@c :@c Debug@c :@A :@A fmt@A (@A __arg_0@c ,@A __f@I ) } E@E :@c :@c B@B "
            "=@c >@c {@c compile_error@B !@B (@B \"`transparent` needs exactly one field that "
            "`Debug` prints\"@B ) }");
}

// Follows the spans through the wrapper block, where tokens from several origins meet: the two
// attribute strings, the type's generics, the field's type and the generated frame.
TEST(DebugSpansTest, FormatWithWrapper) {
  TokenStream source = test::numbered(
      "#[zorbel(Debug(bound = \"T: Y\"))] struct S<T> { #[zorbel(Debug(format_with = "
      "\"f\"))] a: T }");
  test::Model m = test::model_of(source);
  const Labels labels = {{0, "c"},
                         {test::span_of_token(source, "#").id, "I"},
                         {test::span_of_token(source, "\"T: Y\"").id, "Y"},
                         {test::span_of_token(source, "S").id, "S"},
                         {test::span_of_token(source, "T").id, "T"},
                         {test::span_of_token(source, "\"f\"").id, "F"},
                         {test::span_of_token(source, "<").id, "lt"},
                         {test::span_of_token(source, ">").id, "gt"}};
  // `a : T`: the field type's `T` is the one after `a`.
  const syntax::Group& fields = *source[source.size() - 1].group();
  // A copy, because `labels` is constant and one more name has to be added. The parameter's
  // declaration and its use in the field are both spelled `T`, so looking it up by text cannot
  // separate them.
  Labels with_field = labels;
  // This relies on the field's type being the last token between the braces: a trailing comma in
  // the source would be labelled `t` instead.
  with_field[fields.stream.back().span().id] = "t";
  // The slice below counts top-level tokens, with a group as one. The nine skipped in front are
  // `let mut __debug_trait_builder = __f . debug_struct ( .. ) ;` and the four dropped at the end
  // are `__debug_trait_builder . finish ( )`. If either statement changes length, its offset must
  // change too.
  TokenStream body = first_arm_body(debug::derive(*m));
  // From `let __arg_0 = { ... } ;` to the statement after it.
  TokenStream wrapper(body.begin() + 9, body.end() - 4);
  // In the golden, the wrapper's frame and the call to `f` point at the `format_with` string, and
  // the predicate `T : Y` at the bound string it was read from. The declared parameter appears as
  // `T@T` and the field's type as `T@t`, and the closing `let _` statement returns to the struct's
  // name. A lifetime prints as two tokens, `'` and its name, each with its own label.
  EXPECT_EQ(
      spans(wrapper, with_field),
      "let@F __arg_0@c =@F {@F struct@F Dummy@F <@lt '@F _zorbel@F ,@c T@T >@gt (@F &@F '@F "
      "_zorbel@F T@t ,@F :@c :@c std@c :@c :@c marker@c :@c :@c PhantomData@c <@F (@F T@T ,@F "
      ") >@F ) where@c T@T :@c '@F _zorbel@F ,@c T@Y :@Y Y@Y ;@F impl@F <@lt '@F _zorbel@F ,@c "
      "T@T >@gt :@c :@c std@c :@c :@c fmt@c :@c :@c Debug@c for@F Dummy@F <@lt '@F _zorbel@F ,@c "
      "T@T >@gt where@c T@T :@c '@F _zorbel@F ,@c T@Y :@Y Y@Y {@F fn@F fmt@F (@F &@F self@F ,@F "
      "__f@F :@F &@F mut@F :@c :@c std@c :@c :@c fmt@c :@F :@F Formatter@F ) -@F >@F :@c :@c "
      "std@c :@c :@c fmt@c :@F :@F Result@F {@F match@c self@F .@c 0@c {@F this@F =@F >@F "
      "f@F (@F this@F ,@F __f@F ) } } } Dummy@F :@c :@c <@lt '@c _@c ,@c T@T >@gt (@F &@F &@F "
      "(@c *@c __arg_0@c ) ,@F :@c :@c std@c :@c :@c marker@c :@c :@c PhantomData@c ) } ;@F "
      "let@S _@S =@S __debug_trait_builder@S .@S field@S (@S \"a\"@c ,@S &@S __arg_0@c ) ;@S");
}

}  // namespace
}  // namespace zorbel
