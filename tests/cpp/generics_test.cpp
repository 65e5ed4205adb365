// The generics operations: the split into impl parameters, type arguments,
// turbofish and where clause; the comma rules of appended predicates and
// parameters; the extension a `format_with` wrapper makes.
#include "syntax/generics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixture.h"
#include "syntax/fault.h"
#include "syntax/parse.h"
#include "syntax/print.h"

namespace zorbel::syntax {
namespace {

using test::same_tokens;
using test::tokens;

// The generics of `struct S<text>;`, with `where` text after them.
Generics generics_of(const std::string& params, const std::string& where = "") {
  // The where text lands between the parameter list and the semicolon, where a unit struct takes
  // its clause: `<T>` with `where T: X,` gives `struct S<T> where T: X,;`. With both texts empty
  // the source is still a valid `struct S ;`, so rows without generics need no special case.
  std::string source = "struct S" + params + " " + where + ";";
  Result<DeriveInput> input = parse_derive_input(tokens(source));
  // ADD_FAILURE records the failure and carries on, unlike the ASSERT macros, which return and so
  // cannot stand in a function with a result. The empty Generics lets the caller finish its row.
  if (!input) {
    ADD_FAILURE() << input.error().message() << " in: " << source;
    return {};
  }
  return std::move(input).value().generics;
}

// Parses one predicate without the word `where` and without a comma, so whatever separators show
// up in the printed clause were put there by the operation under test.
WherePredicate predicate(const std::string& text) {
  Result<WherePredicate> p = parse_where_predicate(tokens(text));
  if (!p) ADD_FAILURE() << p.error().message() << " in: " << text;
  return std::move(p).value();
}

// Parses a lone parameter without angle brackets; the brackets and commas seen later come from
// push_generic_param and the printing functions.
GenericParam param(const std::string& text) {
  Result<GenericParam> p = parse_generic_param(tokens(text));
  if (!p) ADD_FAILURE() << p.error().message() << " in: " << text;
  return std::move(p).value();
}

// The first line holds source text, the second the expected tokens of the impl list, the type
// list, the turbofish and the where clause. An empty expectation means that no token is printed,
// so `<>` must vanish and not come out as `< >`.
struct SplitCase {
  std::string params, where;
  std::string impl, ty, turbofish, where_out;
};

// One definition yields three lists that must agree in order. Bounds and const types stay in the
// impl list, the type list keeps bare names, and the turbofish is the type list behind `::`. For
// `T: Clone, U = bool` that is `T : Clone , U` in the first and `T , U` in the others.
TEST(Generics, SplitForms) {
  const std::vector<SplitCase> cases = {
      {"", "", "", "", "", ""},
      {"<>", "", "", "", "", ""},
      {"<T>", "", "< T >", "< T >", ":: < T >", ""},
      {"<'a, T: Clone, U = bool>", "where U: Copy", "< 'a , T : Clone , U >", "< 'a , T , U >",
       ":: < 'a , T , U >", "where U : Copy"},
      // Lifetimes first, each parameter with its bounds; defaults of type and
      // const parameters left out.
      {"<T: ?Sized + 'a = u8, 'a: 'b, const N: usize = 3, 'b>", "",
       "< 'a : 'b , 'b , T : ? Sized + 'a , const N : usize >", "< 'a , 'b , T , N >",
       ":: < 'a , 'b , T , N >", ""},
      // A trailing comma of the definition is not carried over.
      {"<T,>", "where T: X,", "< T >", "< T >", ":: < T >", "where T : X ,"},
      // `where` alone prints nothing.
      {"<T>", "where", "< T >", "< T >", ":: < T >", ""},
      {"<T: for<'x> Fn(&'x u8) -> T>", "where for<'x> &'x T: Y",
       "< T : for < 'x > Fn ( & 'x u8 ) -> T >", "< T >", ":: < T >",
       "where for < 'x > & 'x T : Y"},
  };
  for (const SplitCase& c : cases) {
    // Names the row in each failure message, since the rows share the same expectation lines.
    SCOPED_TRACE(c.params + " " + c.where);
    Generics generics = generics_of(c.params, c.where);
    SplitGenerics split = split_for_impl(generics);
    EXPECT_TRUE(same_tokens(split.impl_generics, c.impl));
    EXPECT_TRUE(same_tokens(split.ty_generics, c.ty));
    EXPECT_TRUE(same_tokens(turbofish_tokens(generics), c.turbofish));
    EXPECT_TRUE(same_tokens(split.where_clause, c.where_out));
  }
}

TEST(Generics, TurbofishColonsAreJoint) {
  TokenStream fish = turbofish_tokens(generics_of("<T>"));
  // Stops here if the stream is too short, because the next lines index tokens 0 and 1.
  ASSERT_GE(fish.size(), 2u);
  // The path separator is two colon tokens. The first must be joint to be read as one `::` with
  // the second; the second stands alone, as `<` is not part of that operator.
  EXPECT_EQ(fish[0].punct()->spacing, Spacing::Joint);
  EXPECT_EQ(fish[1].punct()->spacing, Spacing::Alone);
}

// The predicates are pushed in the order listed, onto the clause that `where` leaves behind, which
// may be missing, empty, or end with a comma.
struct PushCase {
  std::string params, where;
  std::vector<std::string> predicates;
  std::string where_out;
};

// The rule is one comma between neighbours whatever the clause looked like before: `where T: X`
// and `where T: X,` both become `where T : X , T : A` after pushing `T: A`.
TEST(Generics, PushedPredicatesAreSeparatedOnce) {
  const std::vector<PushCase> cases = {
      {"<T>", "", {}, ""},
      {"<T>", "", {"T: A"}, "where T : A"},
      {"<T>", "where", {"T: A", "T: B"}, "where T : A , T : B"},
      {"<T>", "where T: X", {"T: A"}, "where T : X , T : A"},
      {"<T>", "where T: X,", {"T: A", "'a: 'b"}, "where T : X , T : A , 'a : 'b"},
  };
  for (const PushCase& c : cases) {
    SCOPED_TRACE(c.params + " " + c.where);
    Generics generics = generics_of(c.params, c.where);
    // Runs before any push, so the first row checks that a clause which exists but has no
    // predicates prints nothing, not a bare `where`.
    make_where_clause(generics);
    for (const std::string& text : c.predicates) push_where_predicate(generics, predicate(text));
    ASSERT_TRUE(generics.where_clause.has_value());
    EXPECT_TRUE(same_tokens(where_clause_tokens(generics), c.where_out));
  }
}

TEST(Generics, MakeWhereClauseKeepsAnExistingOne) {
  Generics generics = generics_of("<T>", "where T: X");
  // The call hands back the clause held in the generics, not a copy: a predicate pushed through
  // the result shows up when the generics are printed below.
  make_where_clause(generics).predicates.push(predicate("T: Y"));
  EXPECT_TRUE(same_tokens(where_clause_tokens(generics), "where T : X , T : Y"));
}

// The new parameter goes to the end of the stored list, and the definition's trailing comma serves
// as its separator. Printing in stored order gives `T , 'x , U : Y`; the impl list moves `'x` to
// the front, so callers need not push lifetimes at a particular place.
TEST(Generics, PushedParameterGoesLast) {
  Generics generics = generics_of("<T,>");
  push_generic_param(generics, param("'x"));
  push_generic_param(generics, param("U: Y"));
  EXPECT_TRUE(same_tokens(tokens_of(generics), "< T , 'x , U : Y >"));
  EXPECT_TRUE(same_tokens(impl_generics_tokens(generics), "< 'x , T , U : Y >"));

  // Starting from no parameters, the push must also bring the angle brackets into being.
  Generics none = generics_of("");
  push_generic_param(none, param("'x"));
  EXPECT_TRUE(same_tokens(ty_generics_tokens(none), "< 'x >"));
}

TEST(Generics, TypeParamsInDeclarationOrder) {
  // type_params points into the generics: they must outlive the loop.
  const Generics generics = generics_of("<B, 'a, A, const N: u8, C>");
  std::vector<std::string> names;
  // Lifetimes and const parameters are passed over, so `'a` and `N` leave no gap in the names:
  // `B`, `A`, `C`, in source order and not sorted.
  for (const TypeParam* p : type_params(generics))
    names.push_back(p->ident.text);
  EXPECT_EQ(names, (std::vector<std::string>{"B", "A", "C"}));
}

// What a `format_with` wrapper makes of `<'a, T: Clone, U = bool> where U:
// Copy` with a field bound `T: X` and a type-level bound `U: Y`.
TEST(Generics, FormatWithExtension) {
  const Generics definition = generics_of("<'a, T: Clone, U = bool>", "where U: Copy");
  // Works on a copy, since the definition is needed unchanged for the loop below and for the last
  // checks.
  Generics generics = definition;
  push_where_predicate(generics, predicate("T: X"));
  push_generic_param(generics, param("'_zorbel"));
  // Walks the parameters of the definition while the copy is being changed, so the pointers from
  // type_params never point into the object that grows.
  for (const TypeParam* p : type_params(definition))
    push_where_predicate(generics, predicate(p->ident.text + ": '_zorbel"));
  push_where_predicate(generics, predicate("U: Y"));

  SplitGenerics split = split_for_impl(generics);
  // `'_zorbel` was pushed after `U` but prints right behind `'a`, because the lifetimes come first
  // and keep their order among themselves. The default `bool` is gone here, yet remains in the
  // definition.
  EXPECT_TRUE(same_tokens(split.impl_generics, "< 'a , '_zorbel , T : Clone , U >"));
  EXPECT_TRUE(same_tokens(split.ty_generics, "< 'a , '_zorbel , T , U >"));
  EXPECT_TRUE(same_tokens(split.where_clause,
                          "where U : Copy , T : X , T : '_zorbel , U : '_zorbel , U : Y"));

  Generics fish = generics;
  // Replaces the most recently pushed lifetime, `'_zorbel`, and leaves `'a` alone. It works on a
  // further copy because the impl's own generics must keep the named lifetime.
  replace_last_lifetime(fish, parse_lifetime(tokens("'_")).value());
  EXPECT_TRUE(same_tokens(turbofish_tokens(fish), ":: < 'a , '_ , T , U >"));
  // The copies are independent of each other and of the definition.
  EXPECT_TRUE(same_tokens(ty_generics_tokens(generics), "< 'a , '_zorbel , T , U >"));
  EXPECT_TRUE(same_tokens(tokens_of(definition), "< 'a , T : Clone , U = bool >"));
  EXPECT_TRUE(same_tokens(where_clause_tokens(definition), "where U : Copy"));
}

// Having no lifetime to replace is a broken precondition, reported by throwing InternalFault and
// not by leaving the list as it was.
TEST(Generics, ReplaceLastLifetimeNeedsOne) {
  Generics generics = generics_of("<T>");
  EXPECT_THROW(replace_last_lifetime(generics, parse_lifetime(tokens("'_")).value()),
               InternalFault);
}

}  // namespace
}  // namespace zorbel::syntax
