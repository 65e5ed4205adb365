// The derive entry and the dispatch: what the output holds for input that
// does not parse, a union, a malformed attribute and a well-formed one, where
// the diagnostics stand, and the fixed order of the impls.
#include "lib.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ast.h"
#include "diagnostics_support.h"

namespace zorbel::test {
namespace {

TEST(Derive, NoOptionsNoOutput) {
  EXPECT_TRUE(zorbel(numbered("#[derive(Zorbel)] struct S { a: u8 }")).empty());
  EXPECT_TRUE(zorbel(numbered("#[zorbel] enum E { A }")).empty());
}

// Input the parser refuses yields its spanned errors and nothing else.
TEST(Derive, ParseFailure) {
  const char* sources[] = {"fn f() {}", "struct S { a }", "enum E { A(,) }", ""};
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    syntax::TokenStream input = numbered(source);
    std::vector<Diagnostic> got = diagnostics(zorbel(input));
    ASSERT_FALSE(got.empty());
    for (const Diagnostic& d : got) EXPECT_FALSE(d.attribute_form);
  }
  syntax::TokenStream input = numbered("fn f() {}");
  EXPECT_EQ(diagnostics(zorbel(input)),
            (std::vector<Diagnostic>{spanned("expected `struct`, `enum` or `union`",
                                             span_at(input, "fn"), span_at(input, "fn"))}));
}

// A structural fault suppresses every impl: the output is the diagnostics.
TEST(Derive, StructuralFaultsGiveOnlyDiagnostics) {
  struct Case {
    const char* source;
    std::size_t diagnostics;
  };
  const Case cases[] = {
      {"#[zorbel(Clone, Debug, Display)] union U { a: u8 }", 2},
      {"#[zorbel(Clone, Debug)] struct S { #[zorbel(Debug(ignore))] a: u8 }", 1},
      {"#[zorbel(Clone, Display)] enum E { A(#[zorbel(\"x\")] u8) }", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    syntax::TokenStream output = zorbel(numbered(c.source));
    EXPECT_EQ(diagnostics(output).size(), c.diagnostics);  // fails on any non-diagnostic token
  }
}

// The non-fatal diagnostics follow the impls.
TEST(Derive, DiagnosticsComeLast) {
  syntax::TokenStream input = numbered("#[zorbel(Display, Clone, Debug(k = \"\"))] struct S;");
  syntax::TokenStream output = zorbel(input);
  ASSERT_GE(output.size(), 8u);
  syntax::TokenStream tail(output.end() - 8, output.end());
  EXPECT_EQ(
      diagnostics(tail),
      (std::vector<Diagnostic>{
          formatted("deriving `Display` is not supported by zorbel", span_at(input, "Display")),
          formatted("Unknown attribute `k` for trait `Debug`", span_at(input, "k"))}));
}

TEST(Derive, DeriveImplsEmptiesTheErrors) {
  Definition def("#[zorbel(Debug)] struct S;");
  ASSERT_TRUE(def.input);
  syntax::TokenStream errors;
  std::optional<ast::Input> input = ast::Input::from_ast(*def.input, errors);
  ASSERT_TRUE(input);
  syntax::TokenStream marker = numbered("compile_error ! { \"m\" }");
  errors = marker;
  syntax::TokenStream output = derive_impls(*input, errors);
  EXPECT_TRUE(errors.empty());
  ASSERT_GE(output.size(), marker.size());
  EXPECT_TRUE(std::equal(marker.begin(), marker.end(), output.end() - marker.size()));
}

// The trait names of the top-level `impl ... Trait for ...` blocks, in order.
std::vector<std::string> implemented_traits(const syntax::TokenStream& output) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (!output[i].is_keyword("impl")) continue;
    std::string last;
    for (std::size_t j = i + 1; j < output.size() && !output[j].group(); ++j) {
      if (output[j].is_keyword("for")) {
        out.push_back(last);
        break;
      }
      if (const syntax::Ident* ident = output[j].ident()) last = ident->text;
    }
  }
  return out;
}

// The impls follow the fixed order whatever the attribute's order, one per
// trait. Traits whose generator has not joined the dispatch yet give no impl.
TEST(Derive, DispatchOrder) {
  constexpr std::array<std::string_view, 9> order = {
      "Clone", "Copy", "Debug", "Default", "Eq", "Hash", "PartialEq", "PartialOrd", "Ord"};
  const char* sources[] = {
      "#[zorbel(PartialEq, Debug, Clone)] struct S;",
      "#[zorbel(Ord, PartialOrd, Hash, Eq, PartialEq, Default, Debug, Copy, Clone)] struct S;",
      "#[zorbel(Debug)] #[zorbel(Debug(bound = \"\"), Clone)] #[zorbel(Debug)] struct S;",
  };
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    std::vector<std::string> traits = implemented_traits(zorbel(numbered(source)));
    std::vector<std::size_t> positions;
    for (const std::string& trait : traits) {
      auto at = std::find(order.begin(), order.end(), trait);
      ASSERT_NE(at, order.end()) << trait;
      positions.push_back(static_cast<std::size_t>(at - order.begin()));
    }
    EXPECT_TRUE(std::adjacent_find(positions.begin(), positions.end(),
                                   [](std::size_t a, std::size_t b) { return a >= b; }) ==
                positions.end());
  }
}

}  // namespace
}  // namespace zorbel::test
