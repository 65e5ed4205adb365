// Rust source text into token trees, agreeing with the compiler's own
// tokenizer (`str::parse::<proc_macro::TokenStream>()`, edition 2021):
// identifiers (raw and Unicode), lifetimes, punctuation with its spacing,
// every literal form, doc comments as `#[doc = "..."]`, groups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "syntax/tokens.h"

namespace zorbel::syntax {

struct LexError {
  std::string message;     // rustc-like: lowercase, code in backticks
  std::size_t offset = 0;  // byte offset into the text where the fault lies
};

enum class LexMode : std::uint8_t {
  // The text as the compiler reads a string into tokens: a leading byte order
  // mark and a first `#!` line that does not open an attribute are dropped.
  Source,
  // A template of quote.h: the same tokens, but the text is never taken for a
  // file, so nothing at its start is dropped. (`$` is a punctuation character
  // in both modes, as it is for the compiler.)
  Template,
};

// What `lex` gives back: the tokens, or the fault that refused the text.
class LexResult {
 public:
  explicit LexResult(TokenStream tokens) : tokens_(std::move(tokens)), ok_(true) {}
  explicit LexResult(LexError error) : error_(std::move(error)) {}

  bool ok() const { return ok_; }
  // Null when the text was refused.
  const TokenStream* tokens() const { return ok_ ? &tokens_ : nullptr; }
  TokenStream* tokens() { return ok_ ? &tokens_ : nullptr; }
  // Null when the text lexed.
  const LexError* error() const { return ok_ ? nullptr : &error_; }

 private:
  TokenStream tokens_;
  LexError error_;
  bool ok_ = false;
};

// Groups nest at most this deep; deeper text is refused rather than built
// into trees that recursive readers and destructors could not walk safely.
inline constexpr std::size_t kMaxGroupDepth = 512;

// Every token (groups included) takes `span`. Spacing is the compiler's: a
// punctuation character is Joint exactly when another punctuation character
// follows with nothing between them (so `&` in `&'a` or `&(` is Alone); the
// `'` of a lifetime is always Joint. Refuses (first fault in text order) what
// the compiler's tokenizer reports as an error.
LexResult lex(std::string_view text, Span span = Span::call_site(),
              LexMode mode = LexMode::Source);

// XID_Start / XID_Continue, from the generated Unicode table.
bool is_xid_start(char32_t c);
bool is_xid_continue(char32_t c);

// True when `text` is one identifier the compiler's `Ident::new` accepts
// (`_` and keywords included; not a lifetime, not `r#`-prefixed).
bool is_ident_text(std::string_view text);

// True for the characters the compiler's `Punct::new` accepts.
bool is_punct_char(char32_t c);

}  // namespace zorbel::syntax
