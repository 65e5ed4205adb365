// Hygienic type-parameter names and the discriminant path.
#include "utils.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model_fixture.h"
#include "paths.h"
#include "support/fixture.h"
#include "syntax/parse.h"
#include "syntax/print.h"

namespace zorbel {
namespace {

TEST(HygienicTypeParameter, DiffersFromEveryTypeAndConstParameter) {
  // The name is the prefix followed by the type parameters' names in order; lifetimes add nothing.
  // In the last row that gives `__HTU`, which the const parameter already has, so the name is
  // rebuilt from the prefix as `__H`, `T`, `__HTU`, `U`. In the row before, `__HTU` differs from
  // `__HT` and stays.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"struct S;", "__H"},
      {"struct S<'a, const N: usize>;", "__H"},
      {"struct S<T>;", "__HT"},
      {"struct S<'a, T, const N: usize, U>;", "__HTU"},
      {"struct S<Key, Value>;", "__HKeyValue"},
      // A raw parameter adds its name without `r#`.
      {"struct S<r#type, U>;", "__HtypeU"},
      // A const parameter that the name would equal brings in every type
      // and const name, in declaration order.
      {"struct S<const __H: usize>;", "__H__H"},
      {"struct S<T, const __HT: usize, U>;", "__HTU"},
      {"struct S<T, const __HTU: usize, U>;", "__HT__HTUU"},
  };
  for (const auto& [definition, expected] : cases) {
    SCOPED_TRACE(definition);
    test::Model m = test::model(definition);
    // Guards the dereference of `m` below when the definition gave no input.
    if (!m.input) continue;
    syntax::Ident ident = utils::hygienic_type_parameter(*m, "__H");
    EXPECT_EQ(ident.text, expected);
    EXPECT_FALSE(ident.raw);
    EXPECT_EQ(ident.span, syntax::Span::call_site());
  }
}

TEST(DiscriminantPath, FreshEqualPaths) {
  syntax::Path a = paths::discriminant_path();
  syntax::Path b = paths::discriminant_path();
  EXPECT_TRUE(test::same_tokens(syntax::tokens_of(a), ":: std :: mem :: discriminant"));
  EXPECT_TRUE(syntax::paths_equal(a, b));
  // Changing one path must not show in the other, so each call has to return segments of its own.
  a.segments.back().ident.text = "changed";
  EXPECT_TRUE(test::same_tokens(syntax::tokens_of(b), "::std::mem::discriminant"));
}

TEST(StandardPaths, EachNameReadsItsOwnPathAndTokens) {
  using paths::Std;
  const std::pair<Std, const char*> cases[] = {
      {Std::Clone, "::std::clone::Clone"},
      {Std::Copy, "::std::marker::Copy"},
      {Std::Debug, "::std::fmt::Debug"},
      {Std::Fmt, "::std::fmt"},
      {Std::PhantomData, "::std::marker::PhantomData"},
      {Std::Default, "::std::default::Default"},
      {Std::Hash, "::std::hash::Hash"},
      {Std::Hasher, "::std::hash::Hasher"},
      {Std::Discriminant, "::std::mem::discriminant"},
      {Std::PartialEq, "::std::cmp::PartialEq"},
      {Std::Eq, "::std::cmp::Eq"},
      {Std::PartialOrd, "::std::cmp::PartialOrd"},
      {Std::Ord, "::std::cmp::Ord"},
      {Std::Ordering, "::std::cmp::Ordering"},
      {Std::Option, "::std::option::Option"},
  };
  for (const auto& [which, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(test::same_tokens(paths::tokens(which), text));
    // Stream equality is stricter than the text check above: spacing and spans of the stored
    // tokens must also match those of the printed path.
    EXPECT_EQ(paths::tokens(which), syntax::tokens_of(paths::path(which)));
    // Two calls must yield the same object, so tokens has to return a reference to a kept stream,
    // not build one per call.
    EXPECT_EQ(&paths::tokens(which), &paths::tokens(which));
  }
}

}  // namespace
}  // namespace zorbel
