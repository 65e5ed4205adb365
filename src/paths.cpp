// The discriminant path, read from its template.
#include "paths.h"

#include "syntax/builtin.h"

namespace zorbel::paths {

syntax::Path discriminant_path() { return syntax::builtin_path(":: std :: mem :: discriminant"); }

}  // namespace zorbel::paths
