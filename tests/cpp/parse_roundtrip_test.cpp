// Round trips: a definition (or type, path, where clause) parsed and printed
// back gives exactly its input tokens, text, spacing and spans.
#include <string_view>

#include <gtest/gtest.h>

#include "parse_test_support.h"
#include "syntax/parse.h"
#include "syntax/print.h"

namespace zorbel::syntax {
namespace {

using test::identical;
using test::numbered;

// Each entry is one complete struct, enum or union. Many carry punctuation that is optional and
// would be lost if the tree kept only the meaning: an empty `where`, `T: 'static +`, `B<>`, the
// comma before `;` in `where T: X, ;`. Others use words such as `union`, `default` and `auto` as
// field names, or close three lists at once with `>>>`. The table checks only that parsing and
// printing agree, not how the tree looks.
constexpr std::string_view kDefinitions[] = {
    // Struct shapes and where-clause positions.
    "struct S;",
    "struct S {}",
    "struct S();",
    "pub struct S<T> where T: Clone;",
    "struct S<T> where T: Clone, { x: T }",
    "struct S<T>(T) where T: X;",
    "struct S<T>(pub T, pub(crate) u8,) where T: X, ;",
    "struct S<T> where { x: T }",
    "pub(in crate::a) struct S { pub(super) a: u8, pub(self) b: (u8,) }",
    "struct S(pub (u8, u8));",
    // Attributes, doc comments, visibility.
    "#[derive(Zorbel)] #[zorbel(Debug, Clone(bound = \"T: X\"))] /// doc\n struct S { #[zorbel(Debug(ignore))] a: u8 }",
    "#[unsafe(no_mangle)] #[cfg_attr(x, repr(C, packed(2)))] struct S;",
    // Generic parameters of every kind.
    "struct S<'a, 'b: 'a + 'static, T: ?Sized + Send + 'a = u8, const N: usize = 3, const M: bool = { true }, U = Vec<T>,> { x: &'a T }",
    "struct S<#[cfg(x)] 'a, #[may_dangle] T: for<'b> Fn(&'b u8) -> u8 + (?Sized), const N: i8 = -1>(T);",
    "struct S<T: Iterator<Item = u8> + Deref<Target: Clone>, U: Lending<Item<'a> = &'a u8>>(T, U);",
    "struct S<T> where for<'a> &'a T: IntoIterator, T: 'static +, 'a: 'b + 'c, { x: T }",
    // Types of every form.
    "struct S { a: &'a mut &&T, b: *const u8, c: *mut [u8], d: [u8; 4], e: [T; N + 1 << 2], f: (), g: (u8,), h: (A, B), i: (u8), j: ! }",
    "struct S { a: fn(), b: unsafe extern \"C\" fn(x: u8, _: u8, ...) -> u8, c: for<'a> fn(&'a u8) -> &'a u8, d: extern fn(u8, ...), e: fn(#[attr] u8) }",
    "struct S { a: Box<dyn Fn(u8) -> u8 + Send + 'a>, b: &'a (dyn Any + Send), c: Box<Error + Send>, d: dyn for<'a> Tr<'a> }",
    "struct S { a: impl Iterator<Item = u8> + use<'a, T>, b: _, c: <T as Trait>::Item, d: <T>::Item, e: <Vec<T> as ::a::b::Trait<u8>>::X::Y }",
    "struct S { a: m!(u8), b: a::m![x, y], c: ::std::collections::HashMap::<K, V>, d: Self, e: self::A, f: super::B, g: crate::C }",
    "struct S { a: Foo<'a, u8, 3, -3, { N }, true, 'x', \"s\">, b: Vec<Vec<Vec<u8>>>, c: A<B<>>, d: Option<<T as X>::Y> }",
    "struct S { a: PhantomData<fn() -> T>, b: [u8; { const X: usize = 2; X * 2 }], c: [u8; f::<A, B>(1, 2)], d: [u8; size_of::<T>()] }",
    "struct S { a: [u8; (|x: usize, y| x + y)(1, 2)], b: [u8; if A { 1 } else if B { 2 } else { 3 }], c: [u8; match X { Y | Z => 1, _ if a => { 2 } _ => 3 }] }",
    "struct S { a: [u8; <T as Tr>::N as usize], b: [u8; u8::MAX as usize + 1], c: [u8; a.b.0.c(1)[2]?], d: [u8; [1, 2].len()], e: [u8; [0u8; 3].len()] }",
    "struct S { a: [u8; { let x: u8 = 1; let (a, b) = (1, 2); x as usize }], b: [u8; 'a: loop { break 'a 1; }], c: [u8; { fn f() {} 1 }] }",
    "struct S { a: [u8; X { a: 1, b }.a], b: [u8; !0 & -1 | *p ^ &x % 2 / 3], c: [u8; (1..2).len() + (..=3).end], d: [u8; m!(x) + n![y]] }",
    "struct S { a: [u8; { for i in 0..3 {} while x {} 1 }], b: [u8; unsafe { 1 }], c: [u8; const { 1 }], d: [u8; x.iter().map(|&x| x).sum::<usize>()] }",
    "struct S { r#type: u8, r#struct: r#u8, union: u8, default: u8, auto: u8, macro_rules: u8 }",
    // Enums.
    "enum E {}",
    "enum E { A, B(), C {}, D(u8, #[a] pub T), E { x: u8, }, }",
    "pub enum E<T: X> where T: Y { #[a] A = 1, B = 1 << 3, C = f::<A, B>(), D = (1, 2).0, E = -1 as isize, F = { 3 } }",
    "enum E { A = 1 + 2 * 3 - 4 / 5 % 6, B = X::Y as u8, C = b'c' as isize, D = 0x_ff_u8 as isize, E = A || B && !C }",
    // Unions.
    "union U { a: u8, b: f32 }",
    "#[repr(C)] pub union U<'a, T: Copy> where T: 'a { a: &'a T, b: ManuallyDrop<T>, }",
    // Invisible groups as macros hand them over are tested in the typed
    // tests below, since text cannot write them.
};

TEST(RoundTrip, Definitions) {
  for (std::string_view text : kDefinitions) {
    SCOPED_TRACE(text);
    // The input is kept, because it is also the expected output.
    TokenStream input = numbered(text);
    Result<DeriveInput> parsed = parse_derive_input(input);
    // A definition that does not parse ends the whole test, so later entries are not tried. A
    // wrong print below is only recorded, and the loop goes on.
    ASSERT_TRUE(parsed.ok()) << parsed.error().message();
    EXPECT_TRUE(identical(tokens_of(*parsed), input));
  }
}

TEST(RoundTrip, Pieces) {
  struct Case {
    std::string_view text;
    // A plain function pointer, so the lambdas put here must capture nothing; one with a capture
    // would not convert.
    TokenStream (*reparse)(const TokenStream&);
  };
  // Each lambda parses with the entry point for one kind of piece and prints the result, so one
  // loop can serve six kinds.
  auto type = [](const TokenStream& t) { return tokens_of(parse_type(t).value()); };
  auto path = [](const TokenStream& t) { return tokens_of(parse_path(t).value()); };
  auto where = [](const TokenStream& t) { return tokens_of(parse_where_clause(t).value()); };
  auto predicate = [](const TokenStream& t) { return tokens_of(parse_where_predicate(t).value()); };
  auto param = [](const TokenStream& t) { return tokens_of(parse_generic_param(t).value()); };
  auto expr = [](const TokenStream& t) { return tokens_of(parse_expr(t).value()); };
  // The two predicates that start with `for<'a>` store it in different places: before `F` it
  // belongs to the predicate, before `fn` to the type. Printing must put it back in front either
  // way.
  const Case cases[] = {
      {"::std::fmt::Debug", path},
      {"Vec<T>::new", path},
      {"Fn(A, B) -> C", path},
      {"dyn A + B", type},
      {"<T as a::Tr>::X", type},
      {"where T: X, U: Y,", where},
      {"where 'a: 'b", where},
      {"for<'a> F: Fn(&'a u8)", predicate},
      {"for<'a> fn(&'a u8): Copy", predicate},
      {"#[a] const N: usize = 3", param},
      {"'a: 'b", param},
      {"a + b * c as u8", expr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TokenStream input = numbered(c.text);
    // The output is compared with the full input, so a parser that stopped early and dropped the
    // remaining tokens would fail here.
    EXPECT_TRUE(identical(c.reparse(input), input));
  }
}

// `$t:ty`, `$vis:vis` and `$e:expr` fragments arrive in invisible groups.
TEST(RoundTrip, InvisibleGroups) {
  // Wraps the tokens of `text` in a group without delimiters. The span is given by hand, a
  // different one for each group, so that a lost or swapped group span shows up in the comparison.
  auto invisible = [](std::string_view text, std::uint32_t span) {
    return TokenTree(Group{Delimiter::None, test::tokens(text), Span{span}});
  };
  // The body is token 2, after `struct` and `S`. It is filled piece by piece in source order and
  // ends up as `pub a: Vec<u8>, b: [u8; 1 + 2], c: u8`, with `pub`, `Vec<u8>` and `1 + 2` each in
  // a group and an empty group before `c`.
  TokenStream input = test::tokens("struct S { }");
  auto& body = input[2].as<Group>()->stream;
  body.push_back(invisible("pub", 91));
  extend(body, test::tokens("a:"));
  body.push_back(invisible("Vec<u8>", 92));
  extend(body, test::tokens(", b: [u8; ],"));
  // The last token is now the comma after the array, so the `[u8; ]` group is the second from the
  // end. The length goes in behind its `;`. Anything appended to the body before this line would
  // shift that index.
  body[body.size() - 2].as<Group>()->stream.push_back(invisible("1 + 2", 93));
  // A visibility fragment that matched nothing still arrives as a group, only an empty one.
  body.push_back(invisible("", 94));
  extend(body, test::tokens("c: u8"));

  Result<DeriveInput> parsed = parse_derive_input(input);
  ASSERT_TRUE(parsed.ok()) << parsed.error().message();
  EXPECT_TRUE(identical(tokens_of(*parsed), input));
  const auto& fields = parsed->data.as<DataStruct>()->fields.named()->named;
  // A type fragment is not unwrapped: the group stays in the tree as a node around `Vec<u8>`.
  EXPECT_TRUE(fields[0].ty.as<TypeGroup>() != nullptr);
  EXPECT_TRUE(fields[0].vis.group.has_value());
  // The empty group means no visibility was written, yet it must be remembered, or printing would
  // lose a token.
  EXPECT_TRUE(fields[2].vis.is_inherited() && fields[2].vis.group.has_value());
}

// `#[$m]` with `$m:meta`: the attribute's path and tokens arrive in an
// invisible group inside the brackets, also one inside another.
TEST(RoundTrip, InvisibleMetaGroups) {
  // The tokens are `#`, `[]`, `#`, `[]` and then the struct, so the bracket groups to fill are 1
  // and 3. They start out empty because the text cannot express their contents.
  TokenStream input = test::tokens("#[] #[] struct S;");
  input[1].as<Group>()->stream.push_back(
      TokenTree(Group{Delimiter::None, test::tokens("zorbel(Debug)"), Span{91}}));
  // Built from the inside out: group 93 holds `repr(C)`, and group 92 around it goes into the
  // brackets.
  TokenStream nested{TokenTree(Group{Delimiter::None, test::tokens("repr(C)"), Span{93}})};
  input[3].as<Group>()->stream.push_back(
      TokenTree(Group{Delimiter::None, std::move(nested), Span{92}}));

  Result<DeriveInput> parsed = parse_derive_input(input);
  ASSERT_TRUE(parsed.ok()) << parsed.error().message();
  EXPECT_TRUE(identical(tokens_of(*parsed), input));
  ASSERT_EQ(parsed->attrs.size(), 2u);
  // One entry is kept for each invisible layer, one for the first attribute and two for the
  // second, so that printing can wrap the contents again.
  EXPECT_EQ(parsed->attrs[0].meta_groups.size(), 1u);
  EXPECT_EQ(parsed->attrs[1].meta_groups.size(), 2u);
  // The path is read through the group, so code that looks for an attribute by name finds `zorbel`
  // as if it had been written directly in the brackets.
  const Ident* name = single_ident(parsed->attrs[0].path);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text, "zorbel");
  Result<Meta> meta = parse_meta(parsed->attrs[0]);
  ASSERT_TRUE(meta.ok()) << meta.error().message();
  // `parse_meta` works from the attribute's path and tokens, so the layer around them does not
  // change the shape it reports.
  EXPECT_TRUE(meta->is<MetaList>());
}

}  // namespace
}  // namespace zorbel::syntax
