// The compiler's checks of one scanned literal (escapes, digits, raw string
// delimiters, suffix), shared by the lexer and literal.cpp.
#pragma once

#include <optional>
#include <string_view>

#include "syntax/escape.h"
#include "syntax/lexer.h"
#include "syntax/scanner.h"

namespace zorbel::syntax::lexing {

// Nullopt when the compiler accepts the literal token `t` of `text`; else
// its first fault, with an offset into `text`.
std::optional<LexError> check_literal(std::string_view text, const scan::Token& t);

// The text between the quotes of a quoted literal token (any kind but Int
// and Float), and the escape rules for it.
std::string_view literal_body(std::string_view text, const scan::Token& t);
escape::Mode escape_mode(LiteralKind kind);

}  // namespace zorbel::syntax::lexing
