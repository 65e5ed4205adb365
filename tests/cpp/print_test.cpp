// Printing nodes that code built or changed rather than parsed: separators
// that Punctuated::push adds, an empty where clause, generics without their
// `<` `>`, qualified paths assembled from parts; spans of printed nodes.
#include <gtest/gtest.h>

#include "parse_test_support.h"
#include "syntax/parse.h"
#include "syntax/print.h"

namespace zorbel::syntax {
namespace {

using test::same_tokens;
using test::tokens;

WherePredicate predicate(std::string_view text) {
  return parse_where_predicate(tokens(text)).value();
}

// The comma rules of appended predicates: a trailing comma of the input is
// the separator, never doubled; nothing follows the last appended one; an
// invented comma is Alone at the call site.
TEST(Print, PushedSeparators) {
  struct Case {
    std::string_view clause;
    std::string_view printed;
  };
  const Case cases[] = {
      {"where", "where U: Y"},
      {"where T: X", "where T: X, U: Y"},
      {"where T: X,", "where T: X, U: Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clause);
    WhereClause clause = parse_where_clause(test::numbered(c.clause)).value();
    bool had_trailing = clause.predicates.trailing_punct();
    clause.predicates.push(predicate("U: Y"));
    EXPECT_TRUE(same_tokens(tokens_of(clause), c.printed));
    EXPECT_FALSE(clause.predicates.trailing_punct());
    if (clause.predicates.size() == 2) {
      const Punct& comma = *clause.predicates.punct(0);
      EXPECT_EQ(comma.spacing, Spacing::Alone);
      EXPECT_EQ(comma.span == Span::call_site(), !had_trailing);
    }
  }
}

TEST(Print, EmptyWhereClausePrintsNothing) {
  WhereClause clause;
  EXPECT_TRUE(tokens_of(clause).empty());
  EXPECT_TRUE(tokens_of(parse_where_clause(tokens("where")).value()).empty());
  // A definition prints its own `where` as written, even without predicates.
  EXPECT_TRUE(same_tokens(tokens_of(parse_derive_input(tokens("struct S where;")).value()),
                          "struct S where;"));
}

TEST(Print, GenericsGainTheirBrackets) {
  Generics generics;
  EXPECT_TRUE(tokens_of(generics).empty());
  generics.params.push(parse_generic_param(tokens("'a")).value());
  generics.params.push(parse_generic_param(tokens("T: X = u8")).value());
  EXPECT_TRUE(same_tokens(tokens_of(generics), "<'a, T: X = u8>"));
  TokenStream printed = tokens_of(generics);
  EXPECT_EQ(printed.front().punct()->spacing, Spacing::Alone);

  // Without its default, a type parameter prints no `=`.
  auto& param = *generics.params[1].as<TypeParam>();
  param.default_.reset();
  EXPECT_TRUE(same_tokens(tokens_of(generics), "<'a, T: X>"));
}

TEST(Print, QualifiedPathFromParts) {
  TypePath built;
  built.path = parse_path(tokens("a::Trait")).value();
  built.path.segments.push(PathSegment{make_ident("Item"), {}});
  built.qself = QSelf{Punct{'<', Spacing::Alone, {}}, parse_type(tokens("Vec<T>")).value(), 2,
                      make_ident("as"), Punct{'>', Spacing::Alone, {}}};
  // The invented `::` and the built `>` are Alone, hence the blanks.
  EXPECT_TRUE(same_tokens(tokens_of(built), "<Vec<T> as a::Trait > ::Item"));

  built.qself->position = 0;
  built.qself->as_token.reset();
  built.path = parse_path(tokens("::Item")).value();
  EXPECT_TRUE(same_tokens(tokens_of(built), "<Vec<T> > ::Item"));
}

TEST(Print, VariadicAfterBuiltInputs) {
  Type ty = parse_type(tokens("extern \"C\" fn(...)")).value();
  auto& fn = *ty.as<TypeBareFn>();
  fn.inputs.push(BareFnArg{{}, std::nullopt, std::nullopt, parse_type(tokens("u8")).value()});
  EXPECT_TRUE(same_tokens(tokens_of(ty), "extern \"C\" fn(u8, ...)"));
}

TEST(Print, SpanOfANodeIsItsFirstTokens) {
  TokenStream input = test::numbered("pub struct S<T> { a: Vec<T> }");
  DeriveInput parsed = parse_derive_input(input).value();
  EXPECT_EQ(span_of(parsed), input.front().span());
  const Field& field = parsed.data.as<DataStruct>()->fields.named()->named[0];
  EXPECT_EQ(span_of(field.ty), test::span_of_token(input, "Vec"));
  EXPECT_EQ(span_of(Generics{}), Span::call_site());
}

}  // namespace
}  // namespace zorbel::syntax
