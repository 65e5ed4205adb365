// The discriminant path, read from its template.
#include "paths.h"

#include <utility>

#include "syntax/fault.h"
#include "syntax/parse.h"
#include "syntax/quote.h"

namespace zorbel::paths {

syntax::Path discriminant_path() {
  syntax::Result<syntax::Path> path =
      syntax::parse_path(syntax::quote(":: std :: mem :: discriminant"));
  if (!path) syntax::fault("the discriminant path does not read: " + path.error().message());
  return std::move(path).value();
}

}  // namespace zorbel::paths
