// Helpers for the parser tests: finding the span of a token in a fixture
// numbered by `numbered` (support/fixture.h), and exact comparison of
// streams (text, spacing and spans).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/fixture.h"
#include "syntax/tokens.h"

namespace zorbel::test {

// The span of the first token (preorder) whose text is `text`; a group
// matches its opening delimiter. Span 0 when none does.
inline syntax::Span span_of_token(const syntax::TokenStream& stream, std::string_view text) {
  for (const syntax::TokenTree& tree : stream) {
    if (const auto* group = tree.group()) {
      if (text.size() == 1 && text[0] == syntax::open_char(group->delimiter)) return tree.span();
      syntax::Span inner = span_of_token(group->stream, text);
      if (inner.id != 0) return inner;
    } else if (syntax::to_string(tree) == text) {
      return tree.span();
    }
  }
  return syntax::Span{};
}

// Equal texts, spacing and spans, with both texts shown when not.
inline ::testing::AssertionResult identical(const syntax::TokenStream& actual,
                                            const syntax::TokenStream& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\n  actual:   " << syntax::to_string(actual)
                                       << "\n  expected: " << syntax::to_string(expected)
                                       << "\n  (equal text means different spans or spacing)";
}

}  // namespace zorbel::test
