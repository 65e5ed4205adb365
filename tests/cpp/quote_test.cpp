// The quasi-quoter: template spacing and spans, placeholders of every kind
// (stream, token, optional, repetition), inside groups, and the faults that
// catch a template and its arguments disagreeing.
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/fixture.h"
#include "syntax/fault.h"
#include "syntax/quote.h"

namespace zorbel::syntax {
namespace {

using test::same_tokens;
using test::tokens;

// Every token of the stream, groups and their contents alike, in order.
void flatten(const TokenStream& stream, std::vector<const TokenTree*>& out) {
  for (const TokenTree& t : stream) {
    out.push_back(&t);
    // A group is pushed before its contents, and its closing delimiter gets no entry. The pointers
    // lead into the stream itself, so it must outlive them and stay unchanged while they are used.
    if (const Group* g = t.group()) flatten(g->stream, out);
  }
}

// A group counts once, ahead of its contents: `a ( b )` yields three ids, for `a`, the parentheses
// and `b`.
std::vector<std::uint32_t> span_ids(const TokenStream& stream) {
  std::vector<const TokenTree*> all;
  flatten(stream, all);
  std::vector<std::uint32_t> ids;
  for (const TokenTree* t : all) ids.push_back(t->span().id);
  return ids;
}

// The token must be a Punct: the pointer from `as` is dereferenced unchecked, so a wrong index in
// a test is undefined behaviour, not a failed expectation.
Spacing spacing(const TokenTree& t) { return t.as<Punct>()->spacing; }

TEST(Quote, SpacingFollowsTheTemplateRules) {
  TokenStream s = quote("-> Self :: std '_zorbel & 'a # [ a ] a == b => c && d");
  EXPECT_EQ(to_string(s), "-> Self :: std '_zorbel & 'a # [ a ] a == b => c && d");
  // Indexes count one Punct per character, and a lifetime is a `'` followed by an identifier. So
  // `->` is 0 and 1, `Self` 2, `::` 3 and 4, `std` 5, `'_zorbel` 6 and 7, `&` 8, `'a` 9 and 10,
  // and `#` 11.
  EXPECT_EQ(spacing(s[0]), Spacing::Joint);   // -
  EXPECT_EQ(spacing(s[1]), Spacing::Alone);   // >
  EXPECT_EQ(spacing(s[3]), Spacing::Joint);   // first :
  EXPECT_EQ(spacing(s[4]), Spacing::Alone);   // second :
  EXPECT_EQ(spacing(s[6]), Spacing::Joint);   // '
  EXPECT_EQ(spacing(s[8]), Spacing::Alone);   // & before a lifetime
  EXPECT_EQ(spacing(s[11]), Spacing::Alone);  // #
}

TEST(Quote, TemplateTokensTakeTheQuoteSpanPlaceholdersKeepTheirs) {
  TokenStream name = tokens("Point", Span{9});
  TokenStream body = tokens("x ( y )", Span{8});
  // Three distinct ids tell the sources apart: 5 for the template, 9 for `$name`, 8 for `$body`.
  TokenStream s = quote_spanned(Span{5}, "impl $name { fn f ( ) { $body } }",
                                {{"name", name}, {"body", body}});
  EXPECT_TRUE(same_tokens(s, "impl Point { fn f ( ) { x ( y ) } }"));
  // In preorder: `impl` 5, `Point` 9, then the outer braces, `fn`, `f`, the empty parentheses and
  // the inner braces at 5, and last `x`, its parentheses and `y` at 8.
  EXPECT_EQ(span_ids(s), (std::vector<std::uint32_t>{5, 9, 5, 5, 5, 5, 5, 8, 8, 8}));
  EXPECT_EQ(span_ids(quote("a ( b )")), (std::vector<std::uint32_t>{0, 0, 0}));
  // Groups without placeholders, nested ones too, beside one with a placeholder.
  EXPECT_EQ(span_ids(quote_spanned(Span{5}, "( b [ c ] ) { $name ( d ) }", {{"name", name}})),
            (std::vector<std::uint32_t>{5, 5, 5, 5, 5, 9, 5, 5}));
}

TEST(Quote, ValuesOfEveryKind) {
  Ident ident{"T", false, Span{1}};
  TokenTree tree = Literal{"1", Span{2}};
  std::optional<TokenStream> absent;
  std::optional<TokenStream> present = tokens("where T : Copy");
  std::optional<Ident> some_ident = Ident{"U", false, Span{3}};
  // `$a` gets an optional without a value, so nothing stands between the `+` of `$p` and the
  // `where` of `$o`.
  TokenStream s = quote("$i $t $p $a $o $g",
                        {{"i", ident},
                         {"t", tree},
                         {"p", Punct{'+', Spacing::Alone, Span{4}}},
                         {"a", absent},
                         {"o", present},
                         {"g", some_ident}});
  EXPECT_TRUE(same_tokens(s, "T 1 + where T : Copy U"));
  // same_tokens compares printed text only; comparing the trees also covers the span, so the
  // identifier must still carry id 1.
  EXPECT_EQ(s.front(), TokenTree(ident));
  // An empty stream and a default-made value both write nothing, yet they count as arguments for
  // `$x`, so neither call faults.
  EXPECT_TRUE(same_tokens(quote("a $x b", {{"x", TokenStream{}}}), "a b"));
  EXPECT_TRUE(same_tokens(quote("a $x b", {{"x", QuoteValue()}}), "a b"));
}

TEST(Quote, RepetitionSeparatesItemsOnly) {
  std::vector<TokenStream> arms = {tokens("A => 1"), tokens("B => 2"), tokens("C => 3")};
  // Three items take two separators, with none after the last.
  EXPECT_TRUE(same_tokens(quote("match x { $arms }", {{"arms", Repeat{arms, ","}}}),
                          "match x { A => 1 , B => 2 , C => 3 }"));
  EXPECT_TRUE(same_tokens(quote("$b", {{"b", Repeat{arms, "+"}}}), "A => 1 + B => 2 + C => 3"));
  // With no separator given, the items simply follow each other.
  EXPECT_TRUE(same_tokens(quote("$b", {{"b", Repeat{arms}}}), "A => 1 B => 2 C => 3"));
  // A separator may be more than one token.
  EXPECT_TRUE(same_tokens(quote("$b", {{"b", Repeat{arms, "::"}}}), "A => 1 :: B => 2 :: C => 3"));

  std::vector<TokenStream> one = {tokens("A")};
  std::vector<TokenStream> none;
  // The edges of the count: one item brings no separator, and no items leave the group empty.
  EXPECT_TRUE(same_tokens(quote("( $x )", {{"x", Repeat{one, ","}}}), "( A )"));
  EXPECT_TRUE(same_tokens(quote("( $x )", {{"x", Repeat{none, ","}}}), "()"));

  // Separators are template tokens: they take the quote's span.
  TokenStream s = quote_spanned(Span{6}, "$x", {{"x", Repeat{std::vector<TokenStream>{tokens("a", Span{1}), tokens("b", Span{2})}, ","}}});
  // Item `a` keeps 1 and item `b` keeps 2; the comma between them gets 6 from the quote.
  EXPECT_EQ(span_ids(s), (std::vector<std::uint32_t>{1, 6, 2}));
}

TEST(Quote, APlaceholderUsedTwiceWritesTwice) {
  TokenStream a = tokens("x . y");
  EXPECT_TRUE(same_tokens(quote("$a == $a", {{"a", a}}), "x . y == x . y"));
  // An rvalue is copied for its first use and moved into its last.
  EXPECT_TRUE(same_tokens(quote("$a , $a", {{"a", tokens("z")}}), "z , z"));
  // The items are moved into the argument, so both uses of `$r` draw on the same list; the first
  // must leave it whole for the second.
  std::vector<TokenStream> items = {tokens("p"), tokens("q")};
  EXPECT_TRUE(same_tokens(quote("$r ; $r", {{"r", Repeat{std::move(items), ","}}}), "p , q ; p , q"));
}

TEST(Quote, PunctuationBeforeAPlaceholderStandsAlone) {
  // No blank separates `&` from the placeholder in the template, but what follows is an
  // identifier, not punctuation, so the `&` must not come out Joint.
  TokenStream s = quote("&$x", {{"x", tokens("self")}});
  EXPECT_EQ(spacing(s[0]), Spacing::Alone);
  TokenStream t = quote("::$x", {{"x", tokens("std")}});
  // Only the last character before the placeholder is affected: the first colon is still Joint to
  // the second.
  EXPECT_EQ(spacing(t[0]), Spacing::Joint);
  EXPECT_EQ(spacing(t[1]), Spacing::Alone);
}

TEST(Quote, AppendsWhereAsked) {
  TokenStream out = tokens("a");
  // The stream already holds `a`, so the new tokens start at index 1, where `b` must carry the
  // span given to this call.
  quote_into(out, Span{2}, "b $c", {{"c", tokens("c")}});
  EXPECT_TRUE(same_tokens(out, "a b c"));
  EXPECT_EQ(out[1].span(), Span{2});
}

TEST(Quote, DisagreementsAreFaults) {
  TokenStream x = tokens("x");
  EXPECT_THROW(quote("a $y", {{"x", x}}), InternalFault);     // no argument for $y
  EXPECT_THROW(quote("a $x", {{"x", x}, {"z", x}}), InternalFault);  // z unused
  // A template without placeholders still has its arguments checked.
  EXPECT_THROW(quote("a", {{"x", x}}), InternalFault);
  EXPECT_THROW(quote("$x $x", {{"x", x}, {"x", x}}), InternalFault);
  EXPECT_THROW(quote("a $"), InternalFault);
  EXPECT_THROW(quote("a $ + b"), InternalFault);
  // A raw identifier after `$` does not name a placeholder, even though an argument `x` is
  // supplied.
  EXPECT_THROW(quote("$r#x", {{"x", x}}), InternalFault);
  EXPECT_THROW(quote("a ( b"), InternalFault);  // does not lex
  try {
    quote("impl $trait for X", {});
    // Reached only if quote returns normally; without it a missing fault would pass unnoticed.
    ADD_FAILURE() << "no fault";
  } catch (const InternalFault& f) {
    EXPECT_NE(std::string(f.what()).find("`$trait`"), std::string::npos) << f.what();
  }
}

// Each disagreement is named; an argument given twice is reported as such
// whatever else is wrong with the call.
TEST(Quote, DisagreementsSayWhatIsWrong) {
  TokenStream x = tokens("x");
  struct Case {
    std::string_view tmpl;
    QuoteArgs args;
    std::string_view message;
  };
  // The fifth row has two faults, a dangling `$` and a repeated argument, and the repeated one
  // must be reported. The sixth drops the repetition, so the `$` is named instead. In the fourth,
  // `$x` also lacks an argument, but the repeated `y` comes first.
  const Case cases[] = {
      {"a $y", {{"x", x}}, "no argument for placeholder `$y`"},
      {"$y $x", {{"x", x}, {"y", x}, {"z", x}}, "argument `z` is used by no placeholder"},
      {"$x $x", {{"x", x}, {"x", x}}, "argument `x` given twice"},
      {"$x", {{"y", x}, {"y", x}}, "argument `y` given twice"},
      {"$x $", {{"x", x}, {"x", x}}, "argument `x` given twice"},
      {"$x $", {{"x", x}}, "a `$` must be followed by an identifier"},
  };
  for (const Case& c : cases) {
    try {
      quote(c.tmpl, c.args);
      ADD_FAILURE() << c.tmpl << ": no fault";
    } catch (const InternalFault& f) {
      // Only a part of the message has to match, so the text around it can change freely.
      EXPECT_NE(std::string(f.what()).find(c.message), std::string::npos) << c.tmpl << ": " << f.what();
    }
  }
}

// Templates are read once and kept; what a call finds must be its own text,
// whatever address the text had before and whichever thread read it first.
TEST(Quote, KeptTemplatesAreFoundByTheirText) {
  std::string text = "a ( $x )";
  EXPECT_TRUE(same_tokens(quote(text, {{"x", tokens("y")}}), "a ( y )"));
  // A lookup that compared only pointer and length would find the earlier template here and give
  // `a ( y )`.
  text[0] = 'b';  // same address and length, other text
  EXPECT_TRUE(same_tokens(quote(text, {{"x", tokens("y")}}), "b ( y )"));
  EXPECT_TRUE(same_tokens(quote_spanned(Span{3}, text, {{"x", tokens("y")}}), "b ( y )"));

  std::vector<std::thread> threads;
  // One counter per thread, each written by its own thread alone, so no lock is needed. The
  // elements must stay separate objects: a `std::vector<bool>` would pack them together and make
  // these writes race.
  std::vector<int> wrong(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &wrong] {
      // 200 rounds over 50 names ask for each template four times per thread, and all threads use
      // the same names, so first reads and repeated lookups can overlap.
      for (int i = 0; i < 200; ++i) {
        std::string name = "n" + std::to_string(i % 50);
        // The string is rebuilt each round, so its storage may be reused for a different text.
        std::string tmpl = "[ " + name + " $x ]";
        if (!same_tokens(quote(tmpl, {{"x", tokens("v")}}), "[ " + name + " v ]")) ++wrong[t];
      }
    });
  }
  // The joins must come before `wrong` is read, and before the vector is destroyed, since
  // destroying a joinable thread ends the program.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(8, 0));
}

}  // namespace
}  // namespace zorbel::syntax
