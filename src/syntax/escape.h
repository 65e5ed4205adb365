// The bodies of quoted literals: checks their escapes as the compiler does
// (with its messages) and, on request, decodes them to their value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorbel::syntax::escape {

enum class Mode : std::uint8_t { Char, Byte, Str, ByteStr, CStr, RawStr, RawByteStr, RawCStr };

struct Error {
  std::string message;
  std::size_t offset = 0;  // into the body
};

// Checks `body`, the text between the quotes of a literal of this mode, and
// appends its value to `out` when given: UTF-8 text for Char, Str and RawStr;
// bytes for the byte and C forms. The first fault found wins.
std::optional<Error> unescape(std::string_view body, Mode mode, std::string* out = nullptr);

}  // namespace zorbel::syntax::escape
