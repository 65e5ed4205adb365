// Lexing fixtures for the unit tests.
#include "support/fixture.h"

#include "syntax/lexer.h"

namespace zorbel::test {

syntax::TokenStream tokens(std::string_view text, syntax::Span span) {
  syntax::LexResult result = syntax::lex(text, span);
  // ADD_FAILURE records the failure without leaving the function, so the caller carries on with
  // the empty stream.
  if (const syntax::LexError* error = result.error()) {
    ADD_FAILURE() << "fixture does not lex: " << error->message << " at byte "
                  << error->offset << " of: " << text;
    return {};
  }
  return std::move(*result.tokens());
}

void number_spans(syntax::TokenStream& stream, std::uint32_t& next) {
  for (syntax::TokenTree& tree : stream) {
    // `next` is shared by reference through the recursion, so numbering runs on after a group: in
    // `a ( b ) c` the ids are 1, 2 for the group, 3 for `b` and 4 for `c`.
    tree.set_span(syntax::Span{next++});
    if (auto* group = tree.as<syntax::Group>()) number_spans(group->stream, next);
  }
}

syntax::TokenStream numbered(std::string_view text) {
  syntax::TokenStream stream = tokens(text);
  // Ids start at 1 because span_of_token takes id 0 to mean that no token matched.
  std::uint32_t next = 1;
  number_spans(stream, next);
  return stream;
}

std::string canonical(std::string_view text) { return syntax::to_string(tokens(text)); }

::testing::AssertionResult same_tokens(const syntax::TokenStream& actual,
                                       std::string_view expected) {
  std::string got = syntax::to_string(actual);
  // Lexing the expected text too lets a test write it with any blanks that lex alike.
  std::string want = canonical(expected);
  if (got == want) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\n  actual:   " << got << "\n  expected: " << want;
}

}  // namespace zorbel::test
