// Rust source text into token trees, agreeing with the compiler's own
// tokenizer: identifiers (raw and Unicode), lifetimes, punctuation with its
// spacing, every literal form, doc comments as `#[doc = "..."]`, groups.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "syntax/tokens.h"

namespace zorbel::syntax {

struct LexError {
  std::string message;  // rustc-like: lowercase, code in backticks
  std::size_t offset = 0;  // byte offset into the text where the fault lies
};

enum class LexMode : std::uint8_t {
  Source,    // exactly what the compiler's tokenizer accepts
  Template,  // also `$` as a lone punctuation character, for quote.h
};

using LexResult = std::variant<TokenStream, LexError>;

// Every token (groups included) takes `span`.
LexResult lex(std::string_view text, Span span = Span::call_site(),
              LexMode mode = LexMode::Source);

// XID_Start / XID_Continue, from the generated Unicode table.
bool is_xid_start(char32_t c);
bool is_xid_continue(char32_t c);

// True when `text` is one identifier the compiler's `Ident::new` accepts
// (`_` included; not a lifetime, not `r#`-prefixed).
bool is_ident_text(std::string_view text);

// True for the characters the compiler's `Punct::new` accepts.
bool is_punct_char(char32_t c);

}  // namespace zorbel::syntax
