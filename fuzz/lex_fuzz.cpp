// libFuzzer target: any bytes as Rust source text through the lexer, in both
// modes, and through the C entry that encodes its tokens. A refusal is fine;
// a crash, a sanitizer report, an escaping exception or a fault is a finding,
// and so is a token stream whose canonical text lexes otherwise.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "syntax/lexer.h"
#include "syntax/tokens.h"
#include "zorbel_abi.h"

namespace {

using zorbel::syntax::LexMode;
using zorbel::syntax::LexResult;
using zorbel::syntax::TokenStream;

[[noreturn]] void finding(const char* what, std::string_view detail) {
  std::fprintf(stderr, "%s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (LexMode mode : {LexMode::Source, LexMode::Template}) {
    LexResult result = zorbel::syntax::lex(text, zorbel::syntax::Span::call_site(), mode);
    const TokenStream* tokens = result.tokens();
    if (tokens == nullptr) continue;
    // The canonical text is what every golden compares: it must lex back to
    // the same trees. (Lexed with a blank before it: text that starts with
    // `#!` but no `[` is a shebang line, which the lexer skips.)
    std::string printed = zorbel::syntax::to_string(*tokens);
    LexResult again = zorbel::syntax::lex(" " + printed, zorbel::syntax::Span::call_site(), mode);
    const TokenStream* relexed = again.tokens();
    if (relexed == nullptr) finding("the canonical text does not lex", printed);
    if (zorbel::syntax::to_string(*relexed) != printed) finding("the canonical text lexes otherwise", printed);
  }

  zorbel_output out;
  zorbel_lex(data, size, &out);
  if (out.status == ZORBEL_STATUS_FAULT) {
    finding("zorbel_lex faults", std::string_view(reinterpret_cast<const char*>(out.data), out.len));
  }
  zorbel_output_free(&out);
  return 0;
}
