// Internal to the attribute reader's files: its diagnostic form,
// `compile_error ! ( "message" ) ;`, and the small questions it asks of
// identifiers, paths and literals.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "syntax/tokens.h"
#include "syntax/tree.h"

namespace zorbel::attr {

// Appends `compile_error ! ( "message" ) ;` with every token at `span`: the
// form for a fixed message, which points at the offending tokens whole.
void report(syntax::TokenStream& errors, syntax::Span span, std::string_view message);

// The same four tokens at `span`, but the message literal at the call site:
// the form for a message with inserted text.
void report_formatted(syntax::TokenStream& errors, syntax::Span span, std::string_view message);

// The identifier as written: `r#` before a raw one.
std::string ident_text(const syntax::Ident& ident);

// True when the path is exactly the identifier `name`, written raw or not:
// the compiler takes `#[r#zorbel]` and `#[r#repr(r#packed)]` for the plain
// names. For the names of attributes only; trait names and option keys are
// compared as written.
bool is_ident(const syntax::Path& path, std::string_view name);

// The value of a string literal that ensure_str_lit accepted; nullopt, with
// "could not parse string literal: {}" reported at it, when the compiler
// refuses its content (`"\q"`: the compiler has said so too).
std::optional<std::string> str_value(const syntax::Literal& literal, syntax::TokenStream& errors);

}  // namespace zorbel::attr
