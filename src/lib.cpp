// The derive entry.
#include "lib.h"

namespace zorbel {

syntax::TokenStream zorbel(const syntax::TokenStream& /*input*/) { return {}; }

}  // namespace zorbel
