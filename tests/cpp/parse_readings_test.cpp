// What the parsers read, piece by piece: paths and the path questions,
// generic arguments, qualified paths, type forms, bounds, where clauses,
// generic parameters, where-clause placement, and the paths and types an
// expression collects.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "parse_test_support.h"
#include "syntax/parse.h"
#include "syntax/print.h"

namespace zorbel::syntax {
namespace {

using test::tokens;

Path path(std::string_view text) { return parse_path(tokens(text)).value(); }
Type type(std::string_view text) {
  Result<Type> ty = parse_type(tokens(text));
  // Text that does not parse is reported together with the error, and `!` stands in for the type
  // so that callers still have a value to look at.
  if (!ty) ADD_FAILURE() << text << ": " << ty.error().message();
  return ty ? *ty : Type(TypeNever{});
}

TEST(Readings, SingleIdent) {
  struct Case {
    std::string_view path;
    const char* ident;  // nullptr: not a single identifier
  };
  // A leading `::`, a second segment or any arguments, even the empty `()`, disqualify a path.
  // `r#type` qualifies, and its text comes without the `r#`.
  const Case cases[] = {
      {"zorbel", "zorbel"}, {"r#type", "type"}, {"::zorbel", nullptr},
      {"a::zorbel", nullptr}, {"zorbel<T>", nullptr}, {"Fn()", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The path needs a name of its own so that it outlives the pointer taken from it.
    Path parsed = path(c.path);
    const Ident* ident = single_ident(parsed);
    if (c.ident == nullptr) {
      EXPECT_EQ(ident, nullptr);
    } else {
      ASSERT_NE(ident, nullptr);
      EXPECT_EQ(ident->text, c.ident);
    }
  }
}

TEST(Readings, PathsEqual) {
  Path a = parse_path(test::numbered("::std::fmt::Debug")).value();
  // The whitespace differs, and only `a` was made by `numbered`, yet the paths are equal: tokens
  // count, not where they came from.
  EXPECT_TRUE(paths_equal(a, path(":: std :: fmt :: Debug")));
  EXPECT_FALSE(paths_equal(a, path("std::fmt::Debug")));
  EXPECT_FALSE(paths_equal(path("Vec<T>"), path("Vec<U>")));
  // Both identifiers have the text `a`, so the comparison must look at rawness as well as text.
  EXPECT_FALSE(paths_equal(path("r#a"), path("a")));
}

TEST(Readings, PathStructure) {
  Path p = path("::std::collections::HashMap<K, V>");
  // The leading `::` is a field of the path and not an empty first segment, which is why three
  // segments follow and not four.
  EXPECT_TRUE(p.leading_colon.has_value());
  ASSERT_EQ(p.segments.size(), 3u);
  EXPECT_EQ(p.segments[2].ident.text, "HashMap");
  EXPECT_EQ(p.segments[2].arguments.angle_bracketed()->args.size(), 2u);

  Path turbofish = path("Vec::<u8>::new");
  // The `::` before `<` belongs to the arguments of `Vec`; it does not start a new segment.
  EXPECT_TRUE(turbofish.segments[0].arguments.angle_bracketed()->colon2.has_value());

  Path fn = path("FnMut(A, B) -> C");
  const auto* parens = fn.segments[0].arguments.parenthesized();
  ASSERT_NE(parens, nullptr);
  EXPECT_EQ(parens->inputs.size(), 2u);
  EXPECT_TRUE(parens->output.has_value());
}

TEST(Readings, GenericArgumentKinds) {
  Path p = path("Foo<'a, T, 3, -1, {N}, true, Item = u8, Item: Clone + 'a, Item<'b> = &'b T, N = 3, X<u8>>");
  const auto& args = p.segments[0].arguments.angle_bracketed()->args;
  ASSERT_EQ(args.size(), 11u);
  // What follows a name decides its kind. `Item = u8` is an AssocType but `N = 3` an AssocConst,
  // and `Item<'b>` followed by `=` is an AssocType while `X<u8>` with nothing behind it is a Type.
  // A lone `T` is read as a Type.
  std::vector<std::size_t> kinds;
  for (const GenericArgument& arg : args) kinds.push_back(arg.index());
  // Lifetime, Type, Expr, AssocType, AssocConst, Constraint.
  EXPECT_EQ(kinds, (std::vector<std::size_t>{0, 1, 2, 2, 2, 2, 3, 5, 3, 4, 1}));
  EXPECT_TRUE(args[8].as<AssocType>()->generics.has_value());
  EXPECT_EQ(args[7].as<Constraint>()->bounds.size(), 2u);
  // The text ends in `>>`: the first closes `X`, the second closes `Foo` and must not show up in
  // the argument.
  EXPECT_TRUE(test::same_tokens(tokens_of(*args[10].as<Type>()), "X<u8>"));
}

TEST(Readings, Lifetime) {
  Lifetime lifetime = parse_lifetime(tokens("'static")).value();
  EXPECT_EQ(lifetime.ident.text, "static");
  // The apostrophe is a punctuation token of its own, marked Joint because the name follows it
  // directly; the name's text leaves it out.
  EXPECT_EQ(lifetime.apostrophe.spacing, Spacing::Joint);
}

TEST(Readings, QualifiedPaths) {
  Type qualified = type("<Vec<T> as a::Trait<U>>::Item");
  const auto* p = qualified.as<TypePath>();
  ASSERT_NE(p, nullptr);
  ASSERT_TRUE(p->qself.has_value());
  // The position counts the path segments that lie before the closing `>`. Of `a`, `Trait<U>` and
  // `Item`, the first two belong to the trait, so it is 2.
  EXPECT_EQ(p->qself->position, 2u);
  EXPECT_EQ(p->path.segments.size(), 3u);
  EXPECT_FALSE(p->path.leading_colon.has_value());

  Type bare = type("<T>::Item");
  // Without `as` no segment lies inside the brackets, so the position is 0 and the `::` after `>`
  // is stored as the path's leading colon.
  EXPECT_EQ(bare.as<TypePath>()->qself->position, 0u);
  EXPECT_TRUE(bare.as<TypePath>()->path.leading_colon.has_value());
  EXPECT_EQ(bare.as<TypePath>()->path.segments.size(), 1u);
}

TEST(Readings, TypeForms) {
  struct Case {
    std::string_view text;
    std::size_t index;  // in Type's list of kinds
  };
  // Several near misses sit here. `(T,)` is a tuple (5) but `(T)` a parenthesized type (6).
  // `for<'a>` starts a function pointer (8) or a trait object (9), depending on what comes next.
  // `A + B` is a trait object without `dyn`, and in `dyn::a::B` the `dyn` is just the first path
  // segment.
  const Case cases[] = {
      {"a::B<T>", 0},         {"&'a mut T", 1},     {"*const T", 2},
      {"[T]", 3},             {"[T; 3]", 4},        {"()", 5},
      {"(T,)", 5},            {"(T)", 6},           {"unsafe extern \"C\" fn(u8, ...)", 8},
      {"for<'a> fn(&'a u8)", 8}, {"dyn A + B", 9},  {"A + B", 9},
      {"for<'a> Tr<'a>", 9},  {"?Sized", 9},        {"impl A + use<'a>", 10},
      {"!", 11},              {"_", 12},            {"m!(x)", 13},
      {"dyn::a::B", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(type(c.text).index(), c.index);
  }
}

TEST(Readings, BoundsAndObjects) {
  Type boxed = type("Box<dyn Fn(u8) -> u8 + Send + 'a>");
  const auto& arg = boxed.as<TypePath>()->path.segments[0].arguments.angle_bracketed()->args[0];
  const auto* dyn = arg.as<Type>()->as<TypeTraitObject>();
  ASSERT_NE(dyn, nullptr);
  // The return type in `Fn(u8) -> u8` stops before the `+`, so `Send` and `'a` are bounds of the
  // object: three in all.
  EXPECT_EQ(dyn->bounds.size(), 3u);

  // `&dyn A` takes one bound: `+` after it is not the reference's.
  EXPECT_FALSE(parse_type(tokens("&dyn A + B")).ok());
  // The parentheses stay in the tree as a type of their own (6) around the object.
  EXPECT_EQ(type("&(dyn A + B)").as<TypeReference>()->elem->index(), 6u);

  WherePredicate predicate = parse_where_predicate(tokens("T: ?Sized + (Send) + for<'a> Tr<'a> + 'b +")).value();
  const auto& bounds = predicate.as<PredicateType>()->bounds;
  // The last `+` has no bound behind it. It is kept as trailing punctuation, and the count stays
  // at four.
  ASSERT_EQ(bounds.size(), 4u);
  EXPECT_TRUE(bounds.trailing_punct());
  EXPECT_TRUE(bounds[0].as<TraitBound>()->question.has_value());
  EXPECT_TRUE(bounds[1].as<TraitBound>()->paren.has_value());
  EXPECT_TRUE(bounds[2].as<TraitBound>()->lifetimes.has_value());
  // Kind 1 is a lifetime bound; the first three are trait bounds.
  EXPECT_EQ(bounds[3].index(), 1u);
}

TEST(Readings, WhereClauses) {
  WhereClause clause =
      parse_where_clause(tokens("where T: Clone + 'a, 'a: 'b + 'c, for<'x> F: Fn(&'x u8),")).value();
  ASSERT_EQ(clause.predicates.size(), 3u);
  EXPECT_TRUE(clause.predicates.trailing_punct());
  // Kind 0 is a lifetime predicate, chosen because `'a` stands before the colon.
  EXPECT_EQ(clause.predicates[1].index(), 0u);
  EXPECT_EQ(clause.predicates[1].as<PredicateLifetime>()->bounds.size(), 2u);
  EXPECT_TRUE(clause.predicates[2].as<PredicateType>()->lifetimes.has_value());

  // `for<'a> fn(...)` is the bounded type itself.
  WherePredicate fn_pointer = parse_where_predicate(tokens("for<'a> fn(&'a u8): Copy")).value();
  // Unlike `for<'x> F: ...` above, where the lifetimes belong to the predicate, a `for` before
  // `fn` is left to the type. Storing it in the predicate would leave the function pointer without
  // its own lifetimes.
  EXPECT_FALSE(fn_pointer.as<PredicateType>()->lifetimes.has_value());
  EXPECT_EQ(fn_pointer.as<PredicateType>()->bounded_ty.index(), 8u);

  // A `where` with nothing after it is valid and gives an empty list, not an error.
  EXPECT_TRUE(parse_where_clause(tokens("where")).value().predicates.empty());
}

TEST(Readings, GenericParams) {
  Result<DeriveInput> input =
      parse_derive_input(tokens("struct S<'a: 'b, #[x] T: X = u8, const N: usize = 3, U> where T: Y;"));
  ASSERT_TRUE(input.ok()) << input.error().message();
  const Punctuated<GenericParam>& params = input->generics.params;
  ASSERT_EQ(params.size(), 4u);
  EXPECT_EQ(params[0].as<LifetimeParam>()->bounds.size(), 1u);
  const auto& t = *params[1].as<TypeParam>();
  // The `#[x]` belongs to the parameter it precedes, not to the struct.
  EXPECT_EQ(t.attrs.size(), 1u);
  EXPECT_TRUE(t.default_.has_value());
  const auto& n = *params[2].as<ConstParam>();
  EXPECT_TRUE(test::same_tokens(tokens_of(n.ty), "usize"));
  EXPECT_TRUE(test::same_tokens(tokens_of(*n.default_), "3"));
  // A parameter without bounds has no colon at all, which keeps `U` apart from `U:`.
  EXPECT_FALSE(params[3].as<TypeParam>()->colon.has_value());
  EXPECT_EQ(input->generics.where_clause->predicates.size(), 1u);
}

TEST(Readings, WherePlacement) {
  struct Case {
    std::string_view text;
    std::size_t fields;  // in Fields' kinds: Named, Unnamed, Unit
  };
  const Case cases[] = {
      {"struct S<T>(T) where T: X;", 1},
      {"struct S<T> where T: X { t: T }", 0},
      {"struct S<T> where T: X;", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Result<DeriveInput> input = parse_derive_input(tokens(c.text));
    ASSERT_TRUE(input.ok()) << input.error().message();
    const auto& data = *input->data.as<DataStruct>();
    EXPECT_EQ(data.fields.index(), c.fields);
    // Tuple and unit structs end in `;`, a struct with braces does not, so the semicolon is
    // expected for every kind but Named (0).
    EXPECT_EQ(data.semi.has_value(), c.fields != 0);
    // Whether the clause stands before the fields or after them, it ends up in the same place in
    // the generics.
    EXPECT_EQ(input->generics.where_clause->predicates.size(), 1u);
  }
}

TEST(Readings, Variants) {
  Result<DeriveInput> input =
      parse_derive_input(tokens("enum E { A, B(u8, u16), C { x: u8 }, D = 1 << 2, E() }"));
  ASSERT_TRUE(input.ok()) << input.error().message();
  const auto& variants = input->data.as<DataEnum>()->variants;
  ASSERT_EQ(variants.size(), 5u);
  // `A` has no fields part at all, while `E()` below has an empty unnamed list; the two must not
  // be merged.
  EXPECT_TRUE(variants[0].fields.is_unit());
  EXPECT_EQ(variants[1].fields.unnamed()->unnamed.size(), 2u);
  EXPECT_EQ(variants[2].fields.named()->named[0].ident->text, "x");
  EXPECT_TRUE(test::same_tokens(tokens_of(variants[3].discriminant->expr), "1 << 2"));
  EXPECT_TRUE(variants[4].fields.unnamed()->unnamed.empty());
}

// Every path and type an expression writes, for the type visitor.
TEST(Readings, ExpressionPathsAndTypes) {
  struct Case {
    std::string_view expr;
    std::vector<std::string> paths;
    std::vector<std::string> types;
  };
  // Only uses are collected, in source order. Names being bound (`let a`, closure parameters, the
  // pattern `P(q)`), field names and method names are left out. The `T` in `size_of::<T>` stays
  // inside its path, while a method's `T` in `x.f::<T, 3>()` is listed as a type. For `m!(U)` the
  // macro's path is taken but not its input.
  const Case cases[] = {
      {"N + size_of::<T>() as usize", {"N", "size_of::<T>"}, {"usize"}},
      {"(|x: A, y| x + y)(1, B)", {"x", "y", "B"}, {"A"}},
      {"x.f::<T, 3>().0[I]", {"x", "I"}, {"T"}},
      {"{ let a: A = S { f: C }; a.f }", {"S", "C", "a"}, {"A"}},
      {"<T as Tr>::N + m!(U)", {"<T as Tr>::N", "m"}, {}},
      {"if X { Y } else { match Z { P(q) if G => R, _ => W } }", {"X", "Y", "Z", "G", "R", "W"}, {}},
      {"[A; B].len() + (C..=D).end + [E, F][0]", {"A", "B", "C", "D", "E", "F"}, {}},
      // An item inside a block is skipped whole, and what follows it is read:
      // `=` and braces inside `<...>` do not end the item early.
      {"{ type Z = W; struct X<const N: usize = 3> {} A; impl X<Item = u8> for Y {} B; "
       "fn f() -> impl I<Item = u8> {} size_of::<T>() }",
       {"A", "B", "size_of::<T>"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    Result<Expr> expr = parse_expr(tokens(c.expr));
    ASSERT_TRUE(expr.ok()) << expr.error().message();
    std::vector<std::string> paths;
    for (const TypePath& p : expr->paths) paths.push_back(to_string(tokens_of(p)));
    std::vector<std::string> types;
    for (const Type& t : expr->types) types.push_back(to_string(tokens_of(t)));
    std::vector<std::string> want_paths;
    // Both sides need the same spacing: the parsed pieces are printed from tokens, so the
    // hand-written texts are brought into that form first.
    for (const std::string& p : c.paths) want_paths.push_back(test::canonical(p));
    std::vector<std::string> want_types;
    for (const std::string& t : c.types) want_types.push_back(test::canonical(t));
    // Whole lists are compared, so an extra entry, a missing one or a changed order fails.
    EXPECT_EQ(paths, want_paths);
    EXPECT_EQ(types, want_types);
  }
}

// The extent of an expression: where a discriminant ends.
TEST(Readings, ExpressionExtent) {
  const std::string_view cases[] = {
      "f::<A, B>()", "a < b", "(|a, b| a)(1, 2)", "{ f(1, 2) }", "X { a: 1, b: 2 }.a", "1..", "..",
  };
  for (std::string_view expr : cases) {
    SCOPED_TRACE(expr);
    // The `, B` behind the expression shows where parsing stopped. The comma in `f::<A, B>()` is
    // not inside a delimited group, so it must be recognized as part of the arguments, whereas `a
    // < b` must not open an argument list and swallow the comma. `1..` and `..` have to end
    // without an upper operand.
    std::string text = "enum E { A = " + std::string(expr) + ", B }";
    Result<DeriveInput> input = parse_derive_input(tokens(text));
    ASSERT_TRUE(input.ok()) << input.error().message();
    const auto& variants = input->data.as<DataEnum>()->variants;
    // More than two variants would mean that a comma inside the expression ended it early.
    ASSERT_EQ(variants.size(), 2u);
    EXPECT_TRUE(test::same_tokens(tokens_of(variants[0].discriminant->expr), expr));
  }
}

}  // namespace
}  // namespace zorbel::syntax
