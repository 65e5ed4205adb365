// Parse errors: their messages and spans, the token form of the spanned
// error, and nesting past the depth limit as an error rather than a crash.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "parse_test_support.h"
#include "syntax/lexer.h"
#include "syntax/parse.h"
#include "syntax/print.h"

namespace zorbel::syntax {
namespace {

using test::numbered;

// One malformed definition with the full text of its message. The match is exact, so rewording a
// message or reordering its alternatives means changing the rows here.
struct ErrorCase {
  std::string_view input;
  std::string_view message;
  // The token the error points at (a group by its opening delimiter), its
  // `nth` occurrence in preorder; empty for the call site.
  std::string_view at;
  // Counts from 0: in `struct S; struct T;` a value of 1 picks the second `struct`.
  int nth = 0;
};

// When the input runs out at the top level, the error points at the last token, as with `S` in
// `struct S`. When it runs out inside a group, it points at that group, as with `{` in `struct S {
// a }`. Empty input has no token to point at, so the call site is used. The alternatives shrink as
// parsing moves on: `<` is no longer offered after `struct S<T>`.
constexpr ErrorCase kErrors[] = {
    {"fn f() {}", "expected `struct`, `enum` or `union`", "fn"},
    {"", "unexpected end of input, expected `struct`, `enum` or `union`", ""},
    {"pub", "unexpected end of input, expected `struct`, `enum` or `union`", "pub"},
    {"struct S {} x", "unexpected token", "x"},
    {"struct S; struct T;", "unexpected token", "struct", 1},
    {"struct S", "unexpected end of input, expected `<`, `where`, `{`, `(` or `;`", "S"},
    {"struct S<T>", "unexpected end of input, expected `where`, `{`, `(` or `;`", ">"},
    {"struct S<T> where T: X", "unexpected end of input, expected `,`, `{` or `;`", "X"},
    {"struct S(u8)", "unexpected end of input, expected `where` or `;`", "("},
    {"enum E", "unexpected end of input, expected `<`, `where` or `{`", "E"},
    {"enum E;", "expected `<`, `where` or `{`", ";"},
    {"struct struct;", "expected identifier", "struct", 1},
    {"struct S { a: u8 b: u8 }", "expected `,` or `}`", "b"},
    {"struct S { 1: u8 }", "expected identifier", "1"},
    {"struct S { a }", "unexpected end of input, expected `:`", "{"},
    {"struct S { a: }", "unexpected end of input, expected type", "{"},
    {"struct S { a: fn }", "unexpected end of input, expected `(`", "{"},
    {"struct S { a: *u8 }", "expected `mut` or `const`", "u8"},
    {"struct S { a: Vec<u8 }", "unexpected end of input, expected `,` or `>`", "{"},
    {"struct S { a: [u8; 1 2] }", "unexpected token", "2"},
    {"struct S { a: [u8, 2] }", "expected `;` or `]`", ","},
    {"struct S(u8 u8);", "expected `,` or `)`", "u8", 1},
    {"enum E { A = }", "unexpected end of input, expected expression", "{"},
    {"enum E { A B }", "expected `,` or `}`", "B"},
    {"struct S<T: 'a + ?> { }", "expected identifier", ">"},
    {"struct S<1> { }", "expected generic parameter", "1"},
};

// The spans of the tokens whose text is `text`, in preorder; a group is
// named by its opening delimiter.
void spans_of(const TokenStream& stream, std::string_view text, std::vector<Span>& out) {
  for (const TokenTree& tree : stream) {
    if (const Group* g = tree.group()) {
      // The length is tested first, so an empty text is never indexed and a longer one cannot
      // match on its first character. The group is recorded before its content is searched, which
      // gives the preorder that `nth` counts in.
      if (text.size() == 1 && text[0] == open_char(g->delimiter)) out.push_back(tree.span());
      spans_of(g->stream, text, out);
    } else if (to_string(tree) == text) {
      out.push_back(tree.span());
    }
  }
}

Span expected_span(const TokenStream& input, const ErrorCase& c) {
  if (c.at.empty()) return Span::call_site();
  std::vector<Span> spans;
  spans_of(input, c.at, spans);
  // With too few occurrences, a fixed span is returned instead of reading past the end of the
  // vector. A negative `nth` would take the same path, since the cast turns it into a huge value.
  return static_cast<std::size_t>(c.nth) < spans.size() ? spans[static_cast<std::size_t>(c.nth)]
                                                        : Span{0xFFFFFFFF};
}

TEST(ParseError, MessagesAndSpans) {
  for (const ErrorCase& c : kErrors) {
    SCOPED_TRACE(c.input);
    // The expected span is looked up in the same stream that was parsed, so the two sides can be
    // compared by id.
    TokenStream input = numbered(c.input);
    Result<DeriveInput> parsed = parse_derive_input(input);
    // A failed ASSERT leaves the whole test, so the rows after it do not run. It has to stand
    // before the error is read, which exists only if parsing failed.
    ASSERT_FALSE(parsed.ok());
    ASSERT_EQ(parsed.error().messages().size(), 1u);
    const ErrorMessage& message = parsed.error().messages().front();
    EXPECT_EQ(message.text, c.message);
    Span span = expected_span(input, c);
    // Start and end are both checked against one token, so each error in the table covers a single
    // token or group, not a range.
    EXPECT_EQ(message.start.id, span.id);
    EXPECT_EQ(message.end.id, span.id);
  }
}

// `$crate`, which a macro_rules! expansion hands over as one identifier,
// starts a path but names nothing: not a parameter, a field or a variant.
// Each `X` of the text stands for it.
TokenStream with_dollar_crate(std::string_view text) {
  TokenStream input = test::tokens(text);
  // A lambda cannot refer to itself by name, so it receives itself as an argument in order to
  // descend into groups. Identifiers are changed in place and only in their text. The swap is done
  // on tokens so that `$crate` is a single identifier.
  auto replace = [](TokenStream& stream, auto& self) -> void {
    for (TokenTree& tree : stream) {
      if (Group* g = tree.group()) self(g->stream, self);
      if (Ident* id = tree.ident(); id != nullptr && id->text == "X") id->text = "$crate";
    }
  };
  replace(input, replace);
  return input;
}

TEST(ParseError, DollarCrateIsNoName) {
  struct Case {
    std::string_view input;
    std::string_view message;
  };
  const Case cases[] = {
      {"struct S<X> { }", "expected generic parameter"},
      {"struct S { X: u8 }", "expected identifier"},
      {"enum E { X }", "expected identifier"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Result<DeriveInput> parsed = parse_derive_input(with_dollar_crate(c.input));
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error().message(), c.message);
  }
  // The same identifier is accepted at the start of a path, so the refusals above concern the
  // position and not the token itself.
  EXPECT_TRUE(parse_derive_input(with_dollar_crate("struct S { a: X::Y }")).ok());
}

// The parser accepts unions and hands them on as DataUnion, so a caller that does not want them
// has to check the kind of data itself.
TEST(ParseError, UnionIsNotAnError) {
  Result<DeriveInput> parsed = parse_derive_input(test::tokens("union U { a: u8 }"));
  ASSERT_TRUE(parsed.ok());
  EXPECT_TRUE(parsed->data.is<DataUnion>());
}

// Each of these readers takes one item and fails if tokens are left over. A single predicate
// therefore does not accept a trailing comma, and a trailing `::` counts as leftover input rather
// than as a missing path segment.
TEST(ParseError, OtherReadersConsumeEverything) {
  EXPECT_EQ(parse_type(test::tokens("u8 u8")).error().message(), "unexpected token");
  EXPECT_EQ(parse_path(test::tokens("a::")).error().message(), "unexpected token");
  EXPECT_EQ(parse_where_clause(test::tokens("where T")).error().message(),
            "unexpected end of input, expected `:`");
  EXPECT_EQ(parse_where_clause(test::tokens("T: X")).error().message(), "expected `where`");
  EXPECT_EQ(parse_lifetime(test::tokens("a")).error().message(), "expected lifetime");
  EXPECT_EQ(parse_where_predicate(test::tokens("T: X,")).error().message(), "unexpected token");
}

TEST(ParseError, CompileErrorTokens) {
  // Start and end differ here, so the checks below can tell which token of the output takes which
  // span.
  Error error(Span{3}, Span{7}, "expected `,` or `}`");
  error.combine(Error(Span{9}, "x \"y\""));
  TokenStream out = error.to_compile_error();
  EXPECT_TRUE(test::same_tokens(out,
                                "compile_error! { \"expected `,` or `}`\" } compile_error! { \"x \\\"y\\\"\" }"));
  // Each message becomes three tokens, `compile_error`, `!` and a braced group, so two messages
  // give six. The name and the `!` carry the start span, 3, while the group and the literal in it
  // carry the end span, 7. The second message was made from one span, so its group has 9.
  ASSERT_EQ(out.size(), 6u);
  EXPECT_EQ(out[0].span().id, 3u);
  EXPECT_EQ(out[1].punct()->spacing, Spacing::Alone);
  EXPECT_EQ(out[1].span().id, 3u);
  EXPECT_EQ(out[2].span().id, 7u);
  EXPECT_EQ(out[2].group()->stream.front().span().id, 7u);
  EXPECT_EQ(out[5].span().id, 9u);
}

TEST(ParseError, SpannedOverTokens) {
  TokenStream tokens = numbered("union U { a: u8 }");
  Error error = Error::spanned(tokens, "zorbel does not support unions");
  EXPECT_EQ(error.messages().front().start.id, tokens.front().span().id);
  EXPECT_EQ(error.messages().front().end.id, tokens.back().span().id);
  // An empty stream has no first or last token to take spans from, so the error falls back to the
  // call site.
  EXPECT_EQ(Error::spanned({}, "x").messages().front().start, Span::call_site());
}

// Frees a deeply nested stream level by level: the destructors of the token
// model recurse once per level, too deep for the stack at 100,000 levels.
void dismantle(TokenStream stream) {
  std::vector<TokenStream> pending;
  pending.push_back(std::move(stream));
  while (!pending.empty()) {
    // The level is moved out of the list before its entry is removed. A reference into `pending`
    // would not do, because the pushes below can reallocate it. Each inner stream is moved out
    // before its group is destroyed, so no destructor has to descend.
    TokenStream level = std::move(pending.back());
    pending.pop_back();
    for (TokenTree& tree : level) {
      if (auto* group = tree.as<Group>()) pending.push_back(std::move(group->stream));
    }
  }
}

TEST(ParseError, NestingPastTheLimit) {
  auto repeat = [](std::string_view s, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
  };
  // Each text nests a different construct: references, generic arguments, parentheses and blocks
  // in an array length, macro input, attribute input and function bounds. Each count is well above
  // 128, so a recursive path that does not count its depth would show up here.
  const std::string cases[] = {
      "struct S { x: " + repeat("&", 100000) + "u8 }",
      "struct S { x: " + repeat("Vec<", 1000) + "u8" + repeat(">", 1000) + " }",
      "struct S { x: [u8; " + repeat("(", 300) + "1" + repeat(")", 300) + "] }",
      "struct S { x: [u8; " + repeat("{", 300) + "1" + repeat("}", 300) + "] }",
      "struct S { x: [u8; m!" + repeat("(", 300) + repeat(")", 300) + "] }",
      "#[a" + repeat("(", 300) + repeat(")", 300) + "] struct S;",
      "struct S<T: " + repeat("Fn(", 300) + repeat(")", 300) + ">;",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    LexResult lexed = lex(text);
    // The lexer has to accept these texts, so that the failure expected below is known to come
    // from the parser.
    ASSERT_TRUE(lexed.ok());
    Result<DeriveInput> parsed = parse_derive_input(*lexed.tokens());
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error().message(), "nesting deeper than 128 levels");
  }
  // 100,000 nested parentheses, as the compiler could hand them over (the
  // lexer refuses such text).
  TokenStream nested = test::tokens("u8");
  // Builds from the inside out: each pass moves the stream so far into a new group, so nothing
  // recurses and `nested` ends up holding exactly one token.
  for (int i = 0; i < 100000; ++i) {
    TokenStream outer;
    outer.emplace_back(Group{Delimiter::Parenthesis, std::move(nested), Span{1}});
    nested = std::move(outer);
  }
  TokenStream input = test::tokens("struct S { x: }");
  // The tokens are `struct`, `S` and the braced group, so index 2 is the body. The nested group is
  // appended after `x :` and becomes the type of the field.
  input[2].as<Group>()->stream.push_back(std::move(nested.front()));
  Result<DeriveInput> parsed = parse_derive_input(input);
  ASSERT_FALSE(parsed.ok());
  EXPECT_EQ(parsed.error().message(), "nesting deeper than 128 levels");
  dismantle(std::move(input));

  // Just below the limit still parses.
  std::string deep = "struct S { x: " + repeat("(", 100) + "u8" + repeat(")", 100) + " }";
  // The 100 parentheses and the braces around the fields stay under the limit of 128, so ordinary
  // deep nesting is not refused.
  EXPECT_TRUE(parse_derive_input(test::tokens(deep)).ok());
}

}  // namespace
}  // namespace zorbel::syntax
