// The spanned error: one or more messages, each with the span where it starts
// and the span where it ends, and its token form, a `compile_error! { "..." }`
// invocation per message, which the compiler reports at those spans.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "syntax/tokens.h"

namespace zorbel::syntax {

struct ErrorMessage {
  std::string text;
  Span start;
  Span end;
};

class Error {
 public:
  // One message whose start and end are `span`.
  Error(Span span, std::string text);
  Error(Span start, Span end, std::string text);

  // One message over a token form: from its first token's span to its last
  // token's (the call site for an empty stream).
  static Error spanned(const TokenStream& tokens, std::string text);

  // Appends the messages of `other` after this error's own.
  void combine(Error other);

  const std::vector<ErrorMessage>& messages() const { return messages_; }
  // The first message's text and start span: what a caller quotes in its own
  // diagnostic ("invalid attribute: {}").
  const std::string& message() const { return messages_.front().text; }
  Span span() const { return messages_.front().start; }

  // Per message: `compile_error` and a lone `!` at the start span, then a
  // brace group holding the message as one string literal, group and literal
  // at the end span.
  TokenStream to_compile_error() const;

 private:
  std::vector<ErrorMessage> messages_;
};

}  // namespace zorbel::syntax
