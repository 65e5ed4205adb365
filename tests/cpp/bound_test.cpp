// Impl generics with bound inference: which type parameters fields use, the
// order and commas of the predicates from the definition, the fields and the
// type, and what PhantomData, ignored fields and own bounds take out.
#include "bound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_fixture.h"
#include "support/fixture.h"
#include "syntax/generics.h"
#include "syntax/parse.h"
#include "syntax/print.h"
#include "utils.h"

namespace zorbel::bound {
namespace {

using syntax::TokenStream;
using test::model;
using test::same_tokens;

// Three traits whose inference differs: Clone has no ignore, Debug has its
// own, Eq follows PartialEq's.
enum class Trait { Clone, Debug, Eq };

syntax::Path trait_path(Trait trait) {
  const char* text = trait == Trait::Clone   ? ":: std :: clone :: Clone"
                     : trait == Trait::Debug ? ":: std :: fmt :: Debug"
                                             : ":: std :: cmp :: Eq";
  return syntax::parse_path(test::tokens(text)).value();
}

syntax::Generics impl_generics(const ast::Input& input, Trait trait) {
  switch (trait) {
    case Trait::Clone:
      return utils::build_impl_generics(
          input, trait_path(trait), [](const attr::Field& f) { return !f.clone_bound(); },
          &attr::Field::clone_bound, &attr::Input::clone_bound);
    case Trait::Debug:
      return utils::build_impl_generics(
          input, trait_path(trait),
          [](const attr::Field& f) { return !f.ignore_debug() && !f.debug_bound(); },
          &attr::Field::debug_bound, &attr::Input::debug_bound);
    case Trait::Eq:
      break;
  }
  return utils::build_impl_generics(
      input, trait_path(trait),
      [](const attr::Field& f) { return !f.ignore_partial_eq() && !f.eq_bound(); },
      &attr::Field::eq_bound, &attr::Input::eq_bound);
}

// `$impl_generics $where_clause` of the trait's impl.
TokenStream header(const ast::Input& input, Trait trait) {
  syntax::SplitGenerics split = syntax::split_for_impl(impl_generics(input, trait));
  TokenStream out = std::move(split.impl_generics);
  syntax::extend(out, std::move(split.where_clause));
  return out;
}

struct Case {
  std::string definition;
  Trait trait;
  std::string header;
};

constexpr const char* kClone = "::std::clone::Clone";

std::string cloned(const std::string& param) { return param + " : " + kClone; }

TEST(BuildImplGenerics, InferredPredicates) {
  const std::vector<Case> cases = {
      {"struct S<T> { x: T }", Trait::Clone, "< T > where " + cloned("T")},
      // Parameter order, one predicate however many fields use a parameter.
      {"struct S<A, B> { b: B, a: A, c: (A, B), d: Vec<A> }", Trait::Clone,
       "< A , B > where " + cloned("A") + " , " + cloned("B")},
      {"struct S<T, U> { a: Vec<T>, b: <U as Tr>::Item }", Trait::Clone,
       "< T , U > where " + cloned("T") + " , " + cloned("U")},
      {"struct S<T, U> { a: Box<dyn Fn(T) -> Option<U>> }", Trait::Clone,
       "< T , U > where " + cloned("T") + " , " + cloned("U")},
      {"struct S<T> { a: T::Item, b: ::T, c: m!(T) }", Trait::Clone, "< T >"},
      // PhantomData, as the field's type or anywhere inside it, marks nothing;
      // a field that is not itself a PhantomData path is still scanned.
      {"struct S<'a, T, U, V, W> { a: PhantomData<T>, b: ::std::marker::PhantomData<U>,"
       " c: &'a PhantomData<V>, d: Vec<marker::PhantomData<W>> }",
       Trait::Clone, "< 'a , T , U , V , W >"},
      {"struct S<T> { a: (PhantomData<T>, T) }", Trait::Clone, "< T > where " + cloned("T")},
      {"struct S<T> { a: <T as Tr>::PhantomData }", Trait::Clone, "< T >"},
      // Lifetime and const parameters get no predicate; defaults are dropped.
      {"struct S<'a, T = u8, const N: usize = 3> { a: &'a T, b: [u8; N] }", Trait::Clone,
       "< 'a , T , const N : usize > where " + cloned("T")},
      {"struct S<T> where T: X, { a: T }", Trait::Clone, "< T > where T : X , " + cloned("T")},
      // Nothing to scan, nothing to add: no `where` at all.
      {"struct S;", Trait::Clone, ""},
      {"struct S<T>;", Trait::Clone, "< T >"},
      {"struct S<T> {}", Trait::Clone, "< T >"},
      {"enum E<T> {}", Trait::Clone, "< T >"},
      {"enum E<T, U> { A, B(U), C { t: T } }", Trait::Clone,
       "< T , U > where " + cloned("T") + " , " + cloned("U")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.definition);
    test::Model m = model(c.definition);
    if (!m.input) continue;
    EXPECT_TRUE(same_tokens(header(*m, c.trait), c.header));
  }
}

TEST(BuildImplGenerics, IgnoredFieldsAndOwnBounds) {
  const std::vector<Case> cases = {
      // An ignored field is not scanned for the traits that ignore it.
      {R"(struct S<T, U> { #[zorbel(Debug(ignore = "true"))] a: T, b: U })", Trait::Debug,
       "< T , U > where U : ::std::fmt::Debug"},
      {R"(struct S<T> { #[zorbel(Debug(ignore = "true"))] a: T })", Trait::Clone,
       "< T > where " + cloned("T")},
      {R"(struct S<T> { #[zorbel(PartialEq(ignore = "true"))] a: T })", Trait::Eq, "< T >"},
      // A bound of its own, even an empty one, takes the field out; its
      // predicates count even when the field is ignored.
      {R"(struct S<T> { #[zorbel(Clone(bound = ""))] a: T })", Trait::Clone, "< T >"},
      {R"(struct S<T> { #[zorbel(Debug(bound = "T: X", ignore = "true"))] a: T })", Trait::Debug,
       "< T > where T : X"},
      {R"(struct S<T> { #[zorbel(Clone(bound = "T: X"))] a: T, b: T })", Trait::Clone,
       "< T > where T : X , " + cloned("T")},
      // Another trait's bound changes nothing.
      {R"(struct S<T> { #[zorbel(Debug(bound = "T: X"))] a: T })", Trait::Clone,
       "< T > where " + cloned("T")},
      // No de-duplication.
      {R"(struct S<T> { #[zorbel(Clone(bound = "T: X"))] a: T,
                        #[zorbel(Clone(bound = "T: X"))] b: T })",
       Trait::Clone, "< T > where T : X , T : X"},
      // An enum gives its fields' predicates variant by variant.
      {R"(enum E<T, U> { A(#[zorbel(Clone(bound = "U: B"))] U),
                         B { #[zorbel(Clone(bound = "T: A"))] t: T } })",
       Trait::Clone, "< T , U > where U : B , T : A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.definition);
    test::Model m = model(c.definition);
    if (!m.input) continue;
    EXPECT_TRUE(same_tokens(header(*m, c.trait), c.header));
  }
}

// The definition's predicates, then the fields', then the type's or the
// inferred ones, never both.
TEST(BuildImplGenerics, TypeLevelBoundReplacesInference) {
  const std::string fields = R"({ #[zorbel(Clone(bound = "T: X"))] a: T, b: T, c: U })";
  const std::vector<Case> cases = {
      {"struct S<T, U> where T: W " + fields, Trait::Clone,
       "< T , U > where T : W , T : X , " + cloned("T") + " , " + cloned("U")},
      {R"(#[zorbel(Clone(bound = ""))] struct S<T, U> where T: W )" + fields, Trait::Clone,
       "< T , U > where T : W , T : X"},
      {R"(#[zorbel(Clone(bound = "U: Y, T: Z,"))] struct S<T, U> where T: W, )" + fields,
       Trait::Clone, "< T , U > where T : W , T : X , U : Y , T : Z"},
      {R"(#[zorbel(Clone(bound = ""))] struct S<T> { a: T })", Trait::Clone, "< T >"},
      // A variant's `bound` does not reach the impl.
      {R"(enum E<T> { #[zorbel(Clone(bound = ""))] A(T) })", Trait::Clone,
       "< T > where " + cloned("T")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.definition);
    test::Model m = model(c.definition);
    if (!m.input) continue;
    EXPECT_TRUE(same_tokens(header(*m, c.trait), c.header));
  }
}

// The result always has a where clause, and the definition is left alone.
TEST(BuildImplGenerics, AlwaysAWhereClauseAndAFreshCopy) {
  test::Model m = model("struct S<T: A = u8> { a: T }");
  ASSERT_TRUE(m.input);
  EXPECT_TRUE(impl_generics(*m, Trait::Clone).where_clause.has_value());
  EXPECT_TRUE(same_tokens(syntax::tokens_of(*m->generics), "< T : A = u8 >"));
  EXPECT_FALSE(m->generics->where_clause.has_value());

  test::Model unit = model("struct S;");
  ASSERT_TRUE(unit.input);
  syntax::Generics g = impl_generics(*unit, Trait::Clone);
  ASSERT_TRUE(g.where_clause.has_value());
  EXPECT_TRUE(g.where_clause->predicates.empty());
}

// `$param` keeps the definition's span; the colon is the call site's and
// alone, so it does not join the `::` of the trait path.
TEST(WithBound, InferredPredicateTokens) {
  const syntax::Span def{7};
  test::Model m = test::model_of(test::tokens("struct S<T> { a: T }", def));
  ASSERT_TRUE(m.input);
  syntax::Generics g = with_bound(
      *m, *m->generics, [](const attr::Field&) { return true; }, trait_path(Trait::Clone));
  TokenStream where = syntax::where_clause_tokens(g);
  ASSERT_GE(where.size(), 3u);
  EXPECT_EQ(where[1].ident()->text, "T");
  EXPECT_EQ(where[1].span(), def);
  EXPECT_EQ(where[2].punct()->ch, ':');
  EXPECT_EQ(where[2].punct()->spacing, syntax::Spacing::Alone);
  EXPECT_EQ(where[2].span(), syntax::Span::call_site());
}

// Per parameter in declaration order, the entries in list order; an entry is
// left out where one of its implying entries uses the parameter too.
TEST(WithBounds, ParametersInOrderEntriesImpliedAway) {
  test::Model m = model(
      "struct S<A, B, C> { #[zorbel(Debug(ignore = \"true\"))] a: A, b: (B, C), "
      "#[zorbel(Debug(ignore = \"true\"))] c: C }");
  ASSERT_TRUE(m.input);
  const syntax::Path clone = trait_path(Trait::Clone);
  const syntax::Path debug = trait_path(Trait::Debug);
  const syntax::Path eq = trait_path(Trait::Eq);
  auto all = [](const attr::Field&) { return true; };
  auto ignored = [](const attr::Field& f) { return f.ignore_debug(); };
  syntax::Generics g =
      with_bounds(*m, *m->generics,
                  {{&debug, [](const attr::Field& f) { return !f.ignore_debug(); }, 0},
                   {&clone, ignored, 1},
                   {&eq, all, 0}});
  EXPECT_TRUE(same_tokens(syntax::where_clause_tokens(g),
                          "where A : :: std :: clone :: Clone , A : :: std :: cmp :: Eq , "
                          "B : :: std :: fmt :: Debug , B : :: std :: cmp :: Eq , "
                          "C : :: std :: fmt :: Debug , C : :: std :: cmp :: Eq"));
}

TEST(WithoutDefaults, DropsTypeDefaultsOnly) {
  test::Model m = model("struct S<'a: 'b, 'b, T: X = u8, const N: usize = 3> where T: Y;");
  ASSERT_TRUE(m.input);
  syntax::Generics g = without_defaults(*m->generics);
  EXPECT_TRUE(same_tokens(syntax::tokens_of(g), "< 'a : 'b , 'b , T : X , const N : usize = 3 >"));
  EXPECT_TRUE(same_tokens(syntax::where_clause_tokens(g), "where T : Y"));
}

TEST(WithWherePredicates, AppendsInOrder) {
  test::Model m = model("struct S<T> where T: W,;");
  ASSERT_TRUE(m.input);
  std::vector<syntax::WherePredicate> none;
  EXPECT_TRUE(same_tokens(syntax::where_clause_tokens(with_where_predicates(*m->generics, none)),
                          "where T : W ,"));
  std::vector<syntax::WherePredicate> two = {
      syntax::parse_where_predicate(test::tokens("T: A")).value(),
      syntax::parse_where_predicate(test::tokens("'a: 'b")).value()};
  EXPECT_TRUE(same_tokens(syntax::where_clause_tokens(with_where_predicates(*m->generics, two)),
                          "where T : W , T : A , 'a : 'b"));
}

TEST(IsPhantomData, LastSegmentNameOnly) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"PhantomData", true},
      {"PhantomData<T>", true},
      {"marker::PhantomData<T>", true},
      {"::std::marker::PhantomData<T>", true},
      {"PhantomData::Item", false},
      {"Phantom", false},
      {"phantomdata", false},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(is_phantom_data(syntax::parse_path(test::tokens(text)).value()), expected);
  }
  EXPECT_FALSE(is_phantom_data(syntax::Path{}));
}

}  // namespace
}  // namespace zorbel::bound
