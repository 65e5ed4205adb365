// The one exception type: a broken internal invariant. The C boundary catches
// it (and anything else) and reports its message as a fault of the derive.
#pragma once

#include <stdexcept>
#include <string>

namespace zorbel::syntax {

class InternalFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] inline void fault(const std::string& message) { throw InternalFault(message); }

}  // namespace zorbel::syntax
