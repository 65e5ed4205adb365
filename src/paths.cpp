// The standard paths, read from their templates into one table on first use.
#include "paths.h"

#include <cstddef>
#include <string_view>

#include "syntax/builtin.h"
#include "syntax/print.h"

namespace zorbel::paths {

namespace {

// In the order of Std.
constexpr std::string_view kTexts[] = {
    ":: std :: clone :: Clone",
    ":: std :: marker :: Copy",
    ":: std :: fmt :: Debug",
    ":: std :: fmt",
    ":: std :: marker :: PhantomData",
    ":: std :: default :: Default",
    ":: std :: hash :: Hash",
    ":: std :: hash :: Hasher",
    ":: std :: mem :: discriminant",
    ":: std :: cmp :: PartialEq",
    ":: std :: cmp :: Eq",
    ":: std :: cmp :: PartialOrd",
    ":: std :: cmp :: Ord",
    ":: std :: cmp :: Ordering",
    ":: std :: option :: Option",
};
constexpr std::size_t kCount = sizeof kTexts / sizeof kTexts[0];
static_assert(static_cast<std::size_t>(Std::Option) + 1 == kCount);

struct Table {
  syntax::Path paths[kCount];
  syntax::TokenStream tokens[kCount];

  Table() {
    for (std::size_t i = 0; i < kCount; ++i) {
      paths[i] = syntax::builtin_path(kTexts[i]);
      tokens[i] = syntax::tokens_of(paths[i]);
    }
  }
};

// Made once, thread-safely, and never destroyed: a thread still expanding
// at exit finds it intact.
const Table& table() {
  static const Table* instance = new Table;
  return *instance;
}

}  // namespace

const syntax::Path& path(Std which) { return table().paths[static_cast<std::size_t>(which)]; }

const syntax::TokenStream& tokens(Std which) {
  return table().tokens[static_cast<std::size_t>(which)];
}

syntax::Path discriminant_path() { return path(Std::Discriminant); }

}  // namespace zorbel::paths
