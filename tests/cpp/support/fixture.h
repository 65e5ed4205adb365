// Test fixtures: Rust text into tokens through our lexer, and comparisons in
// the canonical text form (tokens separated by one blank), so a test reads
// like the expansion it expects and formatting never matters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "syntax/tokens.h"

namespace zorbel::test {

// Lexes `text` (every span `span`); a lexer refusal fails the test and gives
// an empty stream.
syntax::TokenStream tokens(std::string_view text,
                           syntax::Span span = syntax::Span::call_site());

// Gives every token, groups included, its own span id from `next` on, in
// preorder.
void number_spans(syntax::TokenStream& stream, std::uint32_t& next);

// `text` lexed, every token at its own span (ids from 1, preorder), so a test
// can tell which token a span came from.
syntax::TokenStream numbered(std::string_view text);

// The canonical text of `text` after lexing it: what `to_string` of an equal
// stream gives.
std::string canonical(std::string_view text);

// Passes when `actual` prints as `expected` lexed and printed.
::testing::AssertionResult same_tokens(const syntax::TokenStream& actual,
                                       std::string_view expected);

}  // namespace zorbel::test
