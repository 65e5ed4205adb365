// Paths of standard items that generated code calls:
// `::std::mem::discriminant`, which the Hash and PartialEq generators use on
// enums.
#pragma once

#include "syntax/tree.h"

namespace zorbel::paths {

// `:: std :: mem :: discriminant`, every token at the call site; a new path at
// each call, copied from one read once.
syntax::Path discriminant_path();

}  // namespace zorbel::paths
