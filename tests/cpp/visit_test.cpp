// The type visitor's default traversal: which paths of a type reach the hook,
// seen through a hook that collects single-segment paths.
#include "syntax/visit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixture.h"
#include "syntax/parse.h"

namespace zorbel::syntax {
namespace {

// Collects every path of one segment without a leading `::`, in the order
// met; descends into the path's arguments unless told not to.
class Collector : public TypeVisitor {
 public:
  explicit Collector(bool descend) : descend_(descend) {}

  std::vector<std::string> names;

  void visit_path(const Path& path) override {
    if (!path.leading_colon && path.segments.size() == 1)
      names.push_back(path.segments.front().ident.text);
    if (descend_) walk_path(path);
  }

 private:
  bool descend_;
};

std::vector<std::string> collect(const std::string& text, bool descend = true) {
  Result<Type> ty = parse_type(test::tokens(text));
  if (!ty) {
    ADD_FAILURE() << ty.error().message() << " in: " << text;
    return {};
  }
  Collector collector(descend);
  collector.visit_type(*ty);
  return collector.names;
}

using Names = std::vector<std::string>;

struct Case {
  std::string type;
  Names names;
};

TEST(TypeVisitor, ReachesEveryPathOfTheType) {
  const std::vector<Case> cases = {
      {"T", {"T"}},
      {"Vec<T>", {"Vec", "T"}},
      {"Option<Box<T>>", {"Option", "Box", "T"}},
      {"Box<dyn Fn(T) -> U>", {"Box", "Fn", "T", "U"}},
      {"&'a [T]", {"T"}},
      {"*const *mut T", {"T"}},
      {"(T, u8)", {"T", "u8"}},
      {"((T))", {"T"}},
      {"[T; 4]", {"T"}},
      {"[u8; N]", {"u8", "N"}},
      {"[u8; size_of::<T>() * M]", {"u8", "size_of", "T", "M"}},
      {"[u8; { N as usize }]", {"u8", "N", "usize"}},
      {"Iterator<Item = T>", {"Iterator", "T"}},
      {"impl Iterator<Item: Tr<T>> + 'a", {"Iterator", "Tr", "T"}},
      {"A<'a, { N }, 3>", {"A", "N"}},
      {"for<'x> unsafe extern \"C\" fn(x: &'x A, ...) -> B", {"A", "B"}},
      {"<T as Trait>::Output", {"T"}},
      {"<Vec<T>>::Item", {"Vec", "T"}},
      // Not uses: two segments, a leading `::`, a macro's tokens.
      {"T::Output", {}},
      {"::T", {}},
      {"m!(T)", {"m"}},
      {"a::m!{ T }", {}},
      {"!", {}},
      {"_", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(collect(c.type), c.names);
  }
}

// The hook decides whether a path's arguments are walked; a qualified self
// type is walked either way.
TEST(TypeVisitor, HookControlsTheDescent) {
  const std::vector<Case> cases = {
      {"Vec<T>", {"Vec"}},
      {"(Vec<T>, U)", {"Vec", "U"}},
      {"<T as Trait<U>>::Output", {"T"}},
      {"[u8; f::<T>()]", {"u8", "f"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(collect(c.type, /*descend=*/false), c.names);
  }
}

}  // namespace
}  // namespace zorbel::syntax
