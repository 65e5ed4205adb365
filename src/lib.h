// The derive entry: one type definition's tokens in, the generated impls
// followed by every diagnostic out.
#pragma once

#include "syntax/tokens.h"

namespace zorbel {

syntax::TokenStream zorbel(const syntax::TokenStream& input);

}  // namespace zorbel
