// The spanned error and its compile-error token form.
#include "syntax/error.h"

#include <utility>

#include "syntax/fault.h"
#include "syntax/literal.h"
#include "syntax/result.h"

namespace zorbel::syntax {

void fault_result_value() { fault("Result::value on an error"); }
void fault_result_error() { fault("Result::error on a value"); }

Error::Error(Span span, std::string text) : Error(span, span, std::move(text)) {}

// A new error holds exactly one message; combine adds the rest.
Error::Error(Span start, Span end, std::string text) {
  messages_.push_back(ErrorMessage{std::move(text), start, end});
}

Error Error::spanned(const TokenStream& tokens, std::string text) {
  // An empty stream has no first or last token to take a span from.
  if (tokens.empty()) return Error(Span::call_site(), std::move(text));
  return Error(tokens.front().span(), tokens.back().span(), std::move(text));
}

// Appended after the messages already held, which is the order to_compile_error writes them in.
void Error::combine(Error other) {
  for (ErrorMessage& message : other.messages_) messages_.push_back(std::move(message));
}

TokenStream Error::to_compile_error() const {
  TokenStream out;
  // Three tokens a message: the name, the `!` and the group, so two messages take six.
  out.reserve(messages_.size() * 3);
  for (const ErrorMessage& message : messages_) {
    out.emplace_back(make_ident("compile_error", message.start));
    out.emplace_back(Punct{'!', Spacing::Alone, message.start});
    TokenStream body;
    body.emplace_back(make_string_literal(message.text, message.end));
    // The name and `!` carry the start span, the group and its literal the end span, so the
    // compiler can mark the whole range between them.
    out.emplace_back(Group{Delimiter::Brace, std::move(body), message.end});
  }
  return out;
}

}  // namespace zorbel::syntax
