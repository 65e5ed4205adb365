// Helpers for the tests of the entry, the input model and the attribute
// reader: definitions whose every token has its own span, and the errors
// stream read back into messages with the spans they carry.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/fixture.h"
#include "syntax/literal.h"
#include "syntax/parse.h"
#include "syntax/tokens.h"

namespace zorbel::test {

namespace detail {
inline std::optional<syntax::Span> find(const syntax::TokenStream& stream, std::string_view text,
                                        int& skip) {
  for (const syntax::TokenTree& tree : stream) {
    const syntax::Group* group = tree.group();
    bool match = group != nullptr
                     ? text.size() == 1 && text[0] == syntax::open_char(group->delimiter)
                     : syntax::to_string(tree) == text;
    if (match && skip-- == 0) return tree.span();
    if (group != nullptr) {
      if (auto inner = find(group->stream, text, skip)) return inner;
    }
  }
  return std::nullopt;
}
}  // namespace detail

// The span of the `nth` token (from 0, preorder) that prints as `text`; a
// group matches its opening delimiter. Fails the test when there is none.
inline syntax::Span span_at(const syntax::TokenStream& stream, std::string_view text, int nth = 0) {
  int skip = nth;
  if (auto span = detail::find(stream, text, skip)) return *span;
  ADD_FAILURE() << "no token `" << text << "` #" << nth << " in " << syntax::to_string(stream);
  return syntax::Span{9999};
}

// The definition parsed from numbered tokens; a parse error fails the test.
struct Definition {
  syntax::TokenStream tokens;
  std::optional<syntax::DeriveInput> input;

  explicit Definition(std::string_view text) : tokens(numbered(text)) {
    syntax::Result<syntax::DeriveInput> parsed = syntax::parse_derive_input(tokens);
    if (parsed) {
      input = std::move(parsed).value();
    } else {
      ADD_FAILURE() << "does not parse: " << parsed.error().message() << "\n  " << text;
    }
  }
  syntax::Span at(std::string_view text, int nth = 0) const { return span_at(tokens, text, nth); }
};

// One compile-error invocation of an errors stream.
struct Diagnostic {
  std::string message;
  syntax::Span span;          // compile_error and `!`
  syntax::Span literal_span;  // the message literal
  syntax::Span group_span;
  bool attribute_form = false;  // `compile_error ! ( "..." ) ;`, else `compile_error ! { "..." }`

  friend bool operator==(const Diagnostic&, const Diagnostic&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Diagnostic& d) {
    return os << (d.attribute_form ? "(" : "{") << '"' << d.message << "\" at " << d.span.id
              << ", group " << d.group_span.id << ", literal " << d.literal_span.id;
  }
};

// The attribute diagnostic: four tokens at `span`, the literal at `span` for
// a fixed message and at the call site for one with inserted text.
inline Diagnostic fixed(std::string message, syntax::Span span) {
  return Diagnostic{std::move(message), span, span, span, true};
}
inline Diagnostic formatted(std::string message, syntax::Span span) {
  return Diagnostic{std::move(message), span, syntax::Span::call_site(), span, true};
}
// The spanned error: `compile_error !` at `start`, group and literal at `end`.
inline Diagnostic spanned(std::string message, syntax::Span start, syntax::Span end) {
  return Diagnostic{std::move(message), start, end, end, false};
}

// Reads the errors stream back; anything but the two invocation forms
// fails the test. The `;` of an attribute diagnostic must share its span.
inline std::vector<Diagnostic> diagnostics(const syntax::TokenStream& errors) {
  std::vector<Diagnostic> out;
  std::size_t i = 0;
  auto bad = [&](const char* why) {
    ADD_FAILURE() << why << " at token " << i << " of " << syntax::to_string(errors);
    return out;
  };
  while (i < errors.size()) {
    if (i + 2 >= errors.size()) return bad("truncated invocation");
    const syntax::Ident* name = errors[i].ident();
    const syntax::Punct* bang = errors[i + 1].punct();
    const syntax::Group* group = errors[i + 2].group();
    if (name == nullptr || name->text != "compile_error" || bang == nullptr || bang->ch != '!' ||
        bang->spacing != syntax::Spacing::Alone || group == nullptr || group->stream.size() != 1 ||
        group->stream[0].literal() == nullptr) {
      return bad("not a compile_error invocation");
    }
    if (bang->span != name->span) return bad("`!` not at the span of `compile_error`");
    const syntax::Literal& literal = *group->stream[0].literal();
    Diagnostic d{syntax::string_value(literal).value_or("<not a string>"), name->span, literal.span,
                 group->span, group->delimiter == syntax::Delimiter::Parenthesis};
    i += 3;
    if (d.attribute_form) {
      if (i >= errors.size() || !errors[i].is_punct(';') || errors[i].span() != d.span) {
        return bad("attribute diagnostic without `;` at its span");
      }
      ++i;
    } else if (group->delimiter != syntax::Delimiter::Brace) {
      return bad("unexpected delimiter");
    }
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace zorbel::test
