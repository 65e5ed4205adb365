// The token model: canonical text (the form every golden compares), hand-made
// punctuation, respanning, keyword tests and equality.
#include <gtest/gtest.h>

#include "syntax/tokens.h"

namespace zorbel::syntax {
namespace {

TEST(Tokens, CanonicalText) {
  TokenStream s;
  s.emplace_back(make_ident("a"));
  // Adds two tokens, a joint colon and a lone one, so they print as `::` with a blank only after
  // the second.
  push_punct(s, "::");
  s.emplace_back(Ident{"type", true, Span{}});
  s.emplace_back(Group{Delimiter::Parenthesis, {}, Span{}});
  s.emplace_back(Group{Delimiter::Bracket, {Literal{"1", Span{}}, Punct{'+', Spacing::Joint, Span{}}}, Span{}});
  // A group with no delimiters leaves no mark in the text: only its contents `b c` show.
  s.emplace_back(Group{Delimiter::None, {make_ident("b"), make_ident("c")}, Span{}});
  s.emplace_back(Group{Delimiter::Brace, {make_ident("d")}, Span{}});
  // No blank after a joint character inside a stream; a group's delimiters
  // stand apart from its contents all the same.
  EXPECT_EQ(to_string(s), "a :: r#type () [ 1 + ] b c { d }");
  // Index 3, because the two colons fill places 1 and 2 after `a` at 0.
  EXPECT_EQ(to_string(s[3]), "r#type");
  TokenStream joint = {Punct{'&', Spacing::Joint, Span{}}, make_ident("a")};
  EXPECT_EQ(to_string(joint), "&a");
  EXPECT_EQ(to_string(TokenStream{}), "");
}

TEST(Tokens, PushPunctJoinsAllButTheLast) {
  TokenStream s;
  push_punct(s, "..=", Span{4});
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0], TokenTree(Punct{'.', Spacing::Joint, Span{4}}));
  EXPECT_EQ(s[1], TokenTree(Punct{'.', Spacing::Joint, Span{4}}));
  EXPECT_EQ(s[2], TokenTree(Punct{'=', Spacing::Alone, Span{4}}));
}

TEST(Tokens, RespanReachesNestedTokens) {
  // Four different spans, none of them 9, so a token that respan misses keeps its old number and
  // fails one of the checks below.
  TokenStream s = {make_ident("a", Span{1}),
                   Group{Delimiter::Brace, {Group{Delimiter::Parenthesis, {make_ident("b", Span{2})}, Span{3}}}, Span{4}}};
  respan(s, Span{9});
  EXPECT_EQ(s[0].span(), Span{9});
  const Group& outer = *s[1].group();
  const Group& inner = *outer.stream[0].group();
  EXPECT_EQ(outer.span, Span{9});
  EXPECT_EQ(inner.span, Span{9});
  EXPECT_EQ(inner.stream[0].span(), Span{9});
}

TEST(Tokens, KeywordsArePlainIdentsOnly) {
  EXPECT_TRUE(TokenTree(make_ident("self")).is_keyword("self"));
  // The raw flag decides here: `r#self` has the same text as the keyword but does not count as
  // one.
  EXPECT_FALSE(TokenTree(Ident{"self", true, Span{}}).is_keyword("self"));
  EXPECT_FALSE(TokenTree(Literal{"self", Span{}}).is_keyword("self"));
  EXPECT_TRUE(TokenTree(Punct{'#', Spacing::Alone, Span{}}).is_punct('#'));
  EXPECT_FALSE(TokenTree(make_ident("a")).is_punct('a'));
}

TEST(Tokens, EqualityComparesSpansAndContents) {
  Group a{Delimiter::Brace, {make_ident("x")}, Span{1}};
  Group b = a;
  EXPECT_EQ(a, b);
  b.span = Span{2};
  EXPECT_FALSE(a == b);
  // Starts again from `a`, so that the next check differs in the contents alone and not in the
  // span as well.
  b = a;
  b.stream.emplace_back(make_ident("y"));
  EXPECT_FALSE(a == b);
  b = a;
  b.delimiter = Delimiter::Bracket;
  EXPECT_FALSE(a == b);
  // Equal text does not make an ident equal to a literal; the kind of token counts too.
  EXPECT_FALSE(TokenTree(make_ident("x")) == TokenTree(Literal{"x", Span{}}));
}

TEST(Tokens, ExtendAppendsInOrder) {
  TokenStream head = {make_ident("a")};
  TokenStream tail = {make_ident("b"), make_ident("c")};
  // Takes `tail` as an lvalue and must leave it whole: the move below still needs `b c` in it.
  extend(head, tail);
  extend(head, TokenStream{make_ident("d")});
  TokenStream empty;
  extend(empty, std::move(tail));
  EXPECT_EQ(to_string(head), "a b c d");
  EXPECT_EQ(to_string(empty), "b c");
}

}  // namespace
}  // namespace zorbel::syntax
