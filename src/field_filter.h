// Accepts or rejects a field: a function and the context it reads, so that a
// filter can be kept (by a matcher) without owning anything. The context is
// the caller's and must outlive every use of the filter; it is null where
// the function needs none.
#pragma once

namespace zorbel::ast {
struct Field;
}

namespace zorbel {

struct FieldFilter {
  bool (*accepts)(const void* context, const ast::Field& field);
  const void* context;

  bool operator()(const ast::Field& field) const { return accepts(context, field); }
};

}  // namespace zorbel
