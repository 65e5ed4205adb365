// libFuzzer target: the C entry. The bytes go in twice: as a raw token buffer,
// which may be malformed (the entry must then report a fault, not crash), and
// as source text lexed into a buffer, which the derive must answer with
// tokens: any token stream gets tokens back, never a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "zorbel_abi.h"

namespace {

[[noreturn]] void finding(const char* what, const zorbel_output& out) {
  std::fprintf(stderr, "%s (status %u): %.*s\n", what, static_cast<unsigned>(out.status),
               static_cast<int>(out.len), reinterpret_cast<const char*>(out.data));
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zorbel_output raw;
  zorbel_derive(data, size, &raw);
  if (raw.status != ZORBEL_STATUS_TOKENS && raw.status != ZORBEL_STATUS_FAULT) {
    finding("zorbel_derive returns an unknown status", raw);
  }
  zorbel_output_free(&raw);

  zorbel_output lexed;
  zorbel_lex(data, size, &lexed);
  if (lexed.status == ZORBEL_STATUS_TOKENS) {
    zorbel_output derived;
    zorbel_derive(lexed.data, lexed.len, &derived);
    if (derived.status != ZORBEL_STATUS_TOKENS) finding("the derive faults on lexed tokens", derived);
    zorbel_output_free(&derived);
  }
  zorbel_output_free(&lexed);
  return 0;
}
