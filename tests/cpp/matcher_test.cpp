// The matcher: binding styles, patterns with their bindings, and the arms of
// matches over one and two values, compared as printed tokens.
#include "matcher.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model_fixture.h"
#include "parse_test_support.h"
#include "syntax/print.h"
#include "syntax/quote.h"

namespace zorbel {
namespace {

using matcher::BindingInfo;
using matcher::BindingStyle;
using matcher::CommonVariant;
using matcher::Matcher;
using syntax::quote;
using syntax::TokenStream;
using test::model;
using test::same_tokens;

// A reference to a field of a packed struct could be misaligned, and Rust rejects it, so with the
// packed flag set the two reference styles fall back to binding by value while mutability is kept:
// Ref becomes Move and RefMut becomes MoveMut. The two value styles pass through unchanged, and
// without the flag no style changes.
TEST(BindingStyleTest, PackedTurnsReferencesIntoValues) {
  struct Case {
    BindingStyle asked;
    BindingStyle plain;
    BindingStyle packed;
    const char* tokens;
  };
  const Case cases[] = {
      {BindingStyle::Move, BindingStyle::Move, BindingStyle::Move, ""},
      {BindingStyle::MoveMut, BindingStyle::MoveMut, BindingStyle::MoveMut, "mut"},
      {BindingStyle::Ref, BindingStyle::Ref, BindingStyle::Move, "ref"},
      {BindingStyle::RefMut, BindingStyle::RefMut, BindingStyle::MoveMut, "ref mut"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matcher::with_packed(c.asked, false), c.plain);
    EXPECT_EQ(matcher::with_packed(c.asked, true), c.packed);
    // The stream already holds a token when the style is written, which shows that to_tokens
    // appends to the stream and does not replace its content. For Move nothing is appended, so
    // only `x` remains.
    TokenStream out = quote("x");
    matcher::to_tokens(c.asked, out);
    EXPECT_TRUE(same_tokens(out, std::string("x ") + c.tokens));
  }
}

// A filter that rejects the field named `reject`, or, for tuple fields, the
// field whose type prints as `reject`.
matcher::FieldFilter rejecting(const char* reject) {
  // The rejected name reaches the lambda through the context pointer and not through a capture, so
  // the string has to outlive each use of the filter. The callers in these tests pass string
  // literals.
  return {[](const void* context, const ast::Field& field) {
            std::string name =
                field.ident ? field.ident->text : syntax::to_string(syntax::tokens_of(*field.ty));
            // The left side is a std::string, so this compares characters and not pointers. A
            // tuple field has no ident and is compared by its printed type, which means one name
            // can reject several fields: `u8` turns both fields of `struct T(u8, u8)` into `_`.
            return name != static_cast<const char*>(context);
          },
          reject};
}

// Keeps only the printed pattern of each entry, in the order the matcher returned them: one for a
// struct, one per variant for an enum, and an empty list for an enum without variants.
std::vector<std::string> patterns(const Matcher& m, const ast::Input& input,
                                  std::string_view prefix) {
  std::vector<std::string> out;
  for (const matcher::PatternEntry& entry : m.build_match_pattern(input, prefix))
    out.push_back(syntax::to_string(entry.pattern.tokens));
  return out;
}

// Only the handwritten expectations go through test::canonical; the strings they are compared with
// come straight from to_string.
std::vector<std::string> canonical(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  for (const std::string& text : texts) out.push_back(test::canonical(text));
  return out;
}

// A bound name is the prefix followed by the field's index among all fields of its struct or
// variant, and rejected fields count too. Rejecting `x` in `P` with the prefix `__self` therefore
// gives `x : _` and `y : __self_1`, not `__self_0`. Numbering starts again at 0 for each variant,
// and patterns leave out generics, lifetimes and where clauses.
TEST(MatchPatternTest, PatternsPerStyleFilterAndPacking) {
  struct Case {
    const char* source;
    // The style as asked for, before packing is applied. A packed row that asks for Ref expects
    // plain names without `ref`.
    BindingStyle style;
    const char* reject;  // nullptr: every field accepted
    const char* prefix;
    std::vector<std::string> expected;
  };
  // The two sources differ only in the repr attribute, so rows that pair them with the same style
  // show the effect of packing alone.
  const char* p = "struct P { x: i32, y: i32 }";
  const char* packed_p = "#[repr(packed)] struct P { x: i32, y: i32 }";
  const Case cases[] = {
      {p, BindingStyle::Ref, nullptr, "__arg", {"P { x : ref __arg_0 , y : ref __arg_1 , }"}},
      {"enum E { A, B(i32, i32), C { x: i32 } }", BindingStyle::Ref, nullptr, "__arg",
       {"E :: A", "E :: B ( ref __arg_0 , ref __arg_1 , )", "E :: C { x : ref __arg_0 , }"}},
      {"enum E {}", BindingStyle::Ref, nullptr, "__arg", {}},
      {"struct U;", BindingStyle::Ref, nullptr, "__arg", {"U"}},
      {"struct S {}", BindingStyle::Ref, nullptr, "__arg", {"S {}"}},
      {"struct T();", BindingStyle::Ref, nullptr, "__arg", {"T ()"}},
      {"enum E<T> { A(T) }", BindingStyle::Ref, nullptr, "__arg", {"E :: A ( ref __arg_0 , )"}},
      {"struct S<'a, T: Clone> where T: Copy { a: &'a T }", BindingStyle::Ref, nullptr, "__arg",
       {"S { a : ref __arg_0 , }"}},
      {packed_p, BindingStyle::Ref, nullptr, "__arg", {"P { x : __arg_0 , y : __arg_1 , }"}},
      {packed_p, BindingStyle::RefMut, nullptr, "__arg",
       {"P { x : mut __arg_0 , y : mut __arg_1 , }"}},
      {p, BindingStyle::Move, nullptr, "__arg", {"P { x : __arg_0 , y : __arg_1 , }"}},
      {packed_p, BindingStyle::Move, nullptr, "__arg", {"P { x : __arg_0 , y : __arg_1 , }"}},
      {p, BindingStyle::MoveMut, nullptr, "__arg", {"P { x : mut __arg_0 , y : mut __arg_1 , }"}},
      {packed_p, BindingStyle::MoveMut, nullptr, "__arg",
       {"P { x : mut __arg_0 , y : mut __arg_1 , }"}},
      {p, BindingStyle::Ref, "y", "__arg", {"P { x : ref __arg_0 , y : _ , }"}},
      {p, BindingStyle::Ref, "x", "__self", {"P { x : _ , y : ref __self_1 , }"}},
      // The filter replaces the accept-all one but the packed style stays.
      {packed_p, BindingStyle::Ref, "y", "__arg", {"P { x : __arg_0 , y : _ , }"}},
      {"struct S { a: u8, b: u8 }", BindingStyle::Ref, "b", "__arg",
       {"S { a : ref __arg_0 , b : _ , }"}},
      {"#[repr(packed)] struct S { a: u8, b: u8 }", BindingStyle::Ref, "b", "__arg",
       {"S { a : __arg_0 , b : _ , }"}},
      {"enum E { V(u8, u8) }", BindingStyle::RefMut, nullptr, "__arg",
       {"E :: V ( ref mut __arg_0 , ref mut __arg_1 , )"}},
      {"struct T(u8, i32);", BindingStyle::RefMut, nullptr, "__other",
       {"T ( ref mut __other_0 , ref mut __other_1 , )"}},
      {"struct T(u8, i32);", BindingStyle::Ref, "u8", "__arg", {"T ( _ , ref __arg_1 , )"}},
      {"struct T(u8, u8);", BindingStyle::Ref, "u8", "__arg", {"T ( _ , _ , )"}},
      {"struct W(u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, i32);", BindingStyle::Ref, "u8",
       "__arg", {"W ( _ , _ , _ , _ , _ , _ , _ , _ , _ , _ , ref __arg_10 , )"}},
      {"enum E { r#A { r#type: u8 } }", BindingStyle::Ref, nullptr, "__arg",
       {"E :: r#A { r#type : ref __arg_0 , }"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    test::Model m = model(c.source);
    // The packed flag is read from the parsed attributes, so a row becomes packed through its
    // source text and needs no separate column.
    Matcher builder(c.style, m->attrs.is_packed);
    // The filter is set on an rvalue matcher, so the builder is moved into the call and takes the
    // result back. Rows with a null `reject` skip the call and run with the filter a new Matcher
    // starts with, which accepts every field.
    if (c.reject != nullptr) builder = std::move(builder).with_field_filter(rejecting(c.reject));
    EXPECT_EQ(patterns(builder, *m, c.prefix), canonical(c.expected));
  }
}

// Prints the expression next to the bare name because the two differ by style. A field bound by
// reference is used as `( * __arg_0 )`, while one bound by value is used as `__arg_0`, so a
// generated body can treat both as the field's value.
std::vector<std::string> binding_texts(const std::vector<BindingInfo>& bindings) {
  std::vector<std::string> out;
  for (const BindingInfo& b : bindings)
    out.push_back(syntax::to_string(b.expr) + " / " + b.ident.text);
  return out;
}

// The list of bindings runs parallel to the list of fields even where the pattern itself binds
// nothing.
TEST(MatchPatternTest, EveryFieldHasItsBindingInFieldOrder) {
  test::Model m = model("struct P { x: i32, y: i32 }");
  // The pattern has `_` for the rejected `x`, yet a binding named `__arg_0` is still expected for
  // it below. Code that walks the bindings has to leave out rejected fields itself, or it would
  // use a name the pattern never introduced.
  Matcher builder = Matcher(BindingStyle::Ref, false).with_field_filter(rejecting("x"));
  std::vector<matcher::PatternEntry> entries = builder.build_match_pattern(*m, "__arg");
  ASSERT_EQ(entries.size(), 1u);
  // This reference points into `entries`, so it may only be read before `entries` is assigned
  // again further down.
  const std::vector<BindingInfo>& bindings = entries[0].pattern.bindings;
  EXPECT_EQ(binding_texts(bindings),
            (std::vector<std::string>{"( * __arg_0 ) / __arg_0", "( * __arg_1 ) / __arg_1"}));
  const std::vector<ast::Field>& fields = m->body.as_struct()->fields;
  // Addresses are compared, not contents: a binding points at the field inside the model, so the
  // model has to outlive the bindings.
  EXPECT_EQ(bindings[0].field, &fields[0]);
  EXPECT_EQ(bindings[1].field, &fields[1]);

  test::Model packed = model("#[repr(packed)] struct T(u8, u16);");
  // RefMut is asked for, but the struct is packed, so the fields are bound by value and the
  // expressions carry no dereference.
  entries = Matcher(BindingStyle::RefMut, true).build_match_pattern(*packed, "__other");
  EXPECT_EQ(binding_texts(entries[0].pattern.bindings),
            (std::vector<std::string>{"__other_0 / __other_0", "__other_1 / __other_1"}));

  // The filter has to run exactly once per field. The counter goes 1, 2, 3 and the second field is
  // rejected, so a total of 3 also shows that a rejection neither ends the walk nor causes a
  // second call.
  int calls = 0;
  test::Model three = model("struct S(u8, u8, u8);");
  (void)Matcher(BindingStyle::Ref, false)
      .with_field_filter({[](const void* context, const ast::Field&) {
                            // Casting away const is valid here because the context points at
                            // `calls`, which is not a const object.
                            return ++*static_cast<int*>(const_cast<void*>(context)) != 2;
                          },
                          &calls})
      .build_match_pattern(*three, "__arg");
  EXPECT_EQ(calls, 3);

  // A unit variant contributes an entry with no bindings, and the next variant still starts at
  // index 0.
  test::Model unit = model("enum E { A, B(u8) }");
  entries = Matcher(BindingStyle::Ref, false).build_match_pattern(*unit, "__arg");
  EXPECT_TRUE(entries[0].pattern.bindings.empty());
  EXPECT_EQ(binding_texts(entries[1].pattern.bindings),
            (std::vector<std::string>{"( * __arg_0 ) / __arg_0"}));
}

TEST(MatchPatternTest, CommonVariantNamesTheStructOrVariant) {
  // The enum and its variant `B` both carry options while `A` and `C` carry none, so the checks
  // below can tell whose options an entry reports.
  test::Model e = model("#[zorbel(Debug)] enum E<T> { A(T), #[zorbel(Debug)] B { x: u8 }, C }");
  std::vector<matcher::PatternEntry> entries =
      Matcher(BindingStyle::Ref, false).build_match_pattern(*e, "__arg");
  const std::vector<ast::Variant>& variants = e->body.as_enum()->variants;
  const ast::FieldsStyle styles[] = {ast::FieldsStyle::Unnamed, ast::FieldsStyle::Named,
                                     ast::FieldsStyle::Unit};
  // The paths name the variant without the enum's type parameters: `E :: A`, although the enum is
  // declared as `E<T>`.
  const char* paths[] = {"E :: A", "E :: B", "E :: C"};
  ASSERT_EQ(entries.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const CommonVariant& v = entries[i].variant;
    EXPECT_TRUE(same_tokens(syntax::tokens_of(v.path), paths[i]));
    // The ident, and the attrs below it, are compared by address, so an entry has to borrow them
    // from the model rather than hold copies.
    EXPECT_EQ(v.ident, &variants[i].ident);
    EXPECT_EQ(v.style, styles[i]);
    EXPECT_EQ(v.attrs, &variants[i].attrs);
  }
  // Options written on the enum are not passed down: `A` reports none of its own, although the
  // enum has debug options.
  EXPECT_FALSE(entries[0].variant.attrs->debug_options.has_value());
  EXPECT_TRUE(entries[1].variant.attrs->debug_options.has_value());

  // A struct has no variant, so its single entry takes the ident and the attributes from the input
  // itself, and its path is the bare name.
  test::Model s = model("#[zorbel(Debug)] struct S<T>(T);");
  entries = Matcher(BindingStyle::Ref, false).build_match_pattern(*s, "__arg");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(same_tokens(syntax::tokens_of(entries[0].variant.path), "S"));
  EXPECT_EQ(entries[0].variant.ident, &s->ident);
  EXPECT_EQ(entries[0].variant.style, ast::FieldsStyle::Unnamed);
  EXPECT_EQ(entries[0].variant.attrs, &s->attrs);
}

// Spans decide where the Rust compiler reports an error and how it resolves a name. Names copied
// from the definition keep their own spans, while tokens the matcher adds carry the call site's.
TEST(MatchPatternTest, NamesKeepTheirSpansAndWrittenTokensTakeTheCallSite) {
  TokenStream source = test::numbered("enum E { A { x: u8 } }");
  test::Model m = test::model_of(source);
  std::vector<matcher::PatternEntry> entries =
      Matcher(BindingStyle::RefMut, false).build_match_pattern(*m, "__arg");
  const TokenStream& pattern = entries[0].pattern.tokens;
  ASSERT_TRUE(same_tokens(pattern, "E :: A { x : ref mut __arg_0 , }"));
  const syntax::Span call_site = syntax::Span::call_site();
  EXPECT_EQ(pattern[0].span(), test::span_of_token(source, "E"));
  // The path separator is two punctuation tokens, which puts the variant name at index 3 and the
  // group of fields at index 4.
  EXPECT_EQ(pattern[1].span(), call_site);
  EXPECT_EQ(pattern[2].span(), call_site);
  EXPECT_EQ(pattern[3].span(), test::span_of_token(source, "A"));
  const syntax::Group& fields = *pattern[4].group();
  EXPECT_EQ(pattern[4].span(), call_site);
  EXPECT_EQ(fields.stream[0].span(), test::span_of_token(source, "x"));
  // Index 0 is the field name taken from the source. The loop covers the rest, `: ref mut __arg_0
  // ,`, including the binding name, which the matcher makes up.
  for (std::size_t i = 1; i < fields.stream.size(); ++i)
    EXPECT_EQ(fields.stream[i].span(), call_site);
  EXPECT_EQ(syntax::tokens_of(entries[0].variant.path)[0].span(), test::span_of_token(source, "E"));
}

// An arm body that shows what it was given: the path, the position and the
// binding names.
TokenStream show_arm(syntax::Path path, std::size_t position, const syntax::Ident& /*ident*/,
                     ast::FieldsStyle /*style*/, const attr::Input& /*attrs*/,
                     std::vector<BindingInfo> bindings) {
  // Each name becomes a stream of its own so that Repeat can set them one after another. With no
  // bindings nothing follows the position: a unit struct `U` prints `U 0`.
  std::vector<TokenStream> names;
  for (BindingInfo& b : bindings) names.push_back(TokenStream{b.ident});
  return quote("$path $position $names", {{"path", syntax::tokens_of(path)},
                                          {"position", syntax::Literal{std::to_string(position)}},
                                          {"names", syntax::Repeat(std::move(names))}});
}

// Arms have braced bodies, and Rust needs no comma after those, so they can simply be joined. The
// position counts variants from 0 and is 0 for a struct. An enum without variants gives an empty
// stream, so the caller has to cope with a match that has no arms.
TEST(BuildArmsTest, OneArmPerVariantWithoutCommas) {
  struct Case {
    const char* source;
    const char* expected;
  };
  const Case cases[] = {
      {"struct S { a: u8 }", "S { a : ref __arg_0 , } => { S 0 __arg_0 }"},
      {"struct U;", "U => { U 0 }"},
      {"enum E {}", ""},
      {"enum E { A, B(u8, u8), C { x: u8 } }",
       "E :: A => { E :: A 0 } "
       "E :: B ( ref __arg_0 , ref __arg_1 , ) => { E :: B 1 __arg_0 __arg_1 } "
       "E :: C { x : ref __arg_0 , } => { E :: C 2 __arg_0 }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    test::Model m = model(c.source);
    EXPECT_TRUE(same_tokens(Matcher(BindingStyle::Ref, false).build_arms(*m, "__arg", show_arm),
                            c.expected));
  }
}

TEST(BuildArmsTest, ArmBodyLearnsEachArmsOwnOptions) {
  test::Model m = model("#[zorbel(Debug)] enum E { A, #[zorbel(Debug)] B(u8) }");
  std::vector<const attr::Input*> seen;
  std::vector<ast::FieldsStyle> styles;
  std::vector<std::string> idents;
  // Stores the address of the attributes it is given, which matches the model's own only if
  // build_arms passes them on by reference without a copy. The empty body does no harm, as the
  // arms are thrown away.
  auto record = [&](syntax::Path, std::size_t, const syntax::Ident& ident, ast::FieldsStyle style,
                    const attr::Input& attrs, std::vector<BindingInfo>) {
    seen.push_back(&attrs);
    styles.push_back(style);
    idents.push_back(ident.text);
    return TokenStream{};
  };
  (void)Matcher(BindingStyle::Ref, false).build_arms(*m, "__arg", record);
  const std::vector<ast::Variant>& variants = m->body.as_enum()->variants;
  EXPECT_EQ(seen, (std::vector<const attr::Input*>{&variants[0].attrs, &variants[1].attrs}));
  EXPECT_EQ(styles,
            (std::vector<ast::FieldsStyle>{ast::FieldsStyle::Unit, ast::FieldsStyle::Unnamed}));
  EXPECT_EQ(idents, (std::vector<std::string>{"A", "B"}));

  test::Model s = model("#[zorbel(Debug)] struct S;");
  // The recorder keeps appending, so the addresses from the enum are dropped before the struct is
  // checked.
  seen.clear();
  (void)Matcher(BindingStyle::Ref, false).build_arms(*s, "__arg", record);
  EXPECT_EQ(seen, (std::vector<const attr::Input*>{&s->attrs}));
}

TokenStream show_pair(std::size_t position, CommonVariant left, CommonVariant right,
                      matcher::BindingPair bindings) {
  // Names from the left side come before those from the right, so swapped or mixed sides show up
  // in the printed arm: `__self_0 __self_1 __other_0 __other_1`.
  std::vector<TokenStream> names;
  for (BindingInfo& b : bindings.first) names.push_back(TokenStream{b.ident});
  for (BindingInfo& b : bindings.second) names.push_back(TokenStream{b.ident});
  return quote("$left $right $position $names",
               {{"left", syntax::tokens_of(left.path)},
                {"right", syntax::tokens_of(right.path)},
                {"position", syntax::Literal{std::to_string(position)}},
                {"names", syntax::Repeat(std::move(names))}});
}

// A struct or an enum with one variant has a pattern that cannot fail, so two nested matches are
// enough and no final arm is needed. Otherwise both values are matched as a pair of references,
// with one arm per variant. With `A` and `B`, the pairs of differing variants match neither arm,
// and the `_` arm makes the match exhaustive. An enum without variants also takes the pair form
// and keeps only that arm.
TEST(Build2ArmsTest, NestedFormOrPairArms) {
  struct Case {
    const char* source;
    const char* expected;
  };
  const Case cases[] = {
      {"struct S { a: u8, b: u8 }",
       "match * self { S { a : ref __self_0 , b : ref __self_1 , } => match * other { "
       "S { a : ref __other_0 , b : ref __other_1 , } => S S 0 __self_0 __self_1 __other_0 "
       "__other_1 , } , }"},
      {"struct U;", "match * self { U => match * other { U => U U 0 , } , }"},
      {"enum E { A(u8) }",
       "match * self { E :: A ( ref __self_0 , ) => match * other { E :: A ( ref __other_0 , ) "
       "=> E :: A E :: A 0 __self_0 __other_0 , } , }"},
      {"enum E { A, B { x: u8 } }",
       "match ( & * self , & * other ) { ( E :: A , E :: A ) => { E :: A E :: A 0 } "
       "( E :: B { x : ref __self_0 , } , E :: B { x : ref __other_0 , } ) => "
       "{ E :: B E :: B 1 __self_0 __other_0 } _ => unreachable ! ( ) , }"},
      {"enum E {}", "match ( & * self , & * other ) { _ => unreachable ! ( ) , }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    test::Model m = model(c.source);
    // The same input stands on both sides, and only the prefixes differ. They have to, because
    // both sets of names are in scope together in the arm body.
    TokenStream match = Matcher(BindingStyle::Ref, false)
                            .build_2_arms({quote("* self"), quote("* other")},
                                          {*m, "__self"}, {*m, "__other"}, show_pair);
    EXPECT_TRUE(same_tokens(match, c.expected));
  }
}

// The pair form still prints a final arm for an empty enum, so the count makes sure that this arm
// does not come from the callback.
TEST(Build2ArmsTest, EmptyEnumNeverCallsTheArmBody) {
  test::Model m = model("enum E {}");
  int calls = 0;
  (void)Matcher(BindingStyle::Ref, false)
      .build_2_arms({quote("* self"), quote("* other")}, {*m, "__self"}, {*m, "__other"},
                    [&](std::size_t, CommonVariant, CommonVariant, matcher::BindingPair) {
                      ++calls;
                      return TokenStream{};
                    });
  EXPECT_EQ(calls, 0);
}

// The `u8` field becomes `_` in both patterns, but `__self_0` and `__other_0` still reach the arm
// body through the bindings. As with a single value, the body has to skip rejected fields itself.
TEST(Build2ArmsTest, TheFilterAppliesToBothSides) {
  test::Model m = model("enum E { A(u8, i32), B }");
  TokenStream match = Matcher(BindingStyle::Ref, false)
                          .with_field_filter(rejecting("u8"))
                          .build_2_arms({quote("* self"), quote("* other")}, {*m, "__self"},
                                        {*m, "__other"}, show_pair);
  EXPECT_TRUE(same_tokens(
      match,
      "match ( & * self , & * other ) { ( E :: A ( _ , ref __self_1 , ) , E :: A ( _ , ref "
      "__other_1 , ) ) => { E :: A E :: A 0 __self_0 __self_1 __other_0 __other_1 } "
      "( E :: B , E :: B ) => { E :: B E :: B 1 } _ => unreachable ! ( ) , }"));
}

TEST(Build2ArmsTest, AGivenFallbackEndsTheMatchOverThePair) {
  test::Model e = model("enum E { A(u8), B }");
  // The last argument takes the place of `unreachable ! ( )` in the final arm and leaves the arms
  // for equal variants as they are.
  TokenStream match = Matcher(BindingStyle::Ref, false)
                          .build_2_arms({quote("* self"), quote("* other")}, {*e, "__self"},
                                        {*e, "__other"}, show_pair, quote("f ( )"));
  EXPECT_TRUE(same_tokens(match,
                          "match ( & * self , & * other ) { ( E :: A ( ref __self_0 , ) , E :: A "
                          "( ref __other_0 , ) ) => { E :: A E :: A 0 __self_0 __other_0 } "
                          "( E :: B , E :: B ) => { E :: B E :: B 1 } _ => f ( ) , }"));
  // A struct's nested match has no final arm.
  test::Model s = model("struct S;");
  // The fallback is passed here as well but leaves no trace in the output, so a caller may give
  // one without first checking which form will be built.
  match = Matcher(BindingStyle::Ref, false)
              .build_2_arms({quote("* self"), quote("* other")}, {*s, "__self"}, {*s, "__other"},
                            show_pair, quote("f ( )"));
  EXPECT_TRUE(same_tokens(match, "match * self { S => match * other { S => S S 0 , } , }"));
}

}  // namespace
}  // namespace zorbel
