// The attribute reader's diagnostic form and helpers.
#include "attr_internal.h"

#include <optional>
#include <utility>

#include "syntax/literal.h"
#include "syntax/parse.h"
#include "syntax/quote.h"

namespace zorbel::attr {
namespace {

// Both reporters end here and differ only in the span their literal already carries: `span` goes
// to the template's own tokens, while the message keeps its own.
void push_diagnostic(syntax::TokenStream& errors, syntax::Span span, syntax::Literal message) {
  syntax::quote_into(errors, span, "compile_error ! ( $message ) ;",
                     {{"message", std::move(message)}});
}

}  // namespace

void report(syntax::TokenStream& errors, syntax::Span span, std::string_view message) {
  push_diagnostic(errors, span, syntax::make_string_literal(message, span));
}

void report_formatted(syntax::TokenStream& errors, syntax::Span span, std::string_view message) {
  push_diagnostic(errors, span, syntax::make_string_literal(message, syntax::Span::call_site()));
}

std::string ident_text(const syntax::Ident& ident) {
  // `text` lacks the prefix, so an option key written `r#bound` comes out as `r#bound` and does
  // not match `bound` in read_bound.
  return ident.raw ? "r#" + ident.text : ident.text;
}

bool is_ident(const syntax::Path& path, std::string_view name) {
  const syntax::Ident* ident = syntax::single_ident(path);
  // Leaves `raw` out of the comparison; a path that is no single identifier, such as `a::repr`,
  // gives null and so false.
  return ident != nullptr && ident->text == name;
}

std::optional<std::string> str_value(const syntax::Literal& literal, syntax::TokenStream& errors) {
  std::string error;
  std::optional<std::string> value = syntax::string_value(literal, &error);
  // An empty literal is a value, not a failure, so callers test the optional and not the text.
  if (!value) report_formatted(errors, literal.span, "could not parse string literal: " + error);
  return value;
}

}  // namespace zorbel::attr
