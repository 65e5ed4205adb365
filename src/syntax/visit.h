// A visitor over types that hands every path it meets to one hook. Derive
// from TypeVisitor and override visit_path to decide, per path, whether to
// look into its generic arguments (call walk_path) or not.
#pragma once

#include "syntax/tree.h"

namespace zorbel::syntax {

class TypeVisitor {
 public:
  virtual ~TypeVisitor() = default;

  // Walks `ty`: referents of references and pointers; slice and array
  // elements and an array's length (every path written in it); tuple
  // elements; parenthesised and invisible groups; function pointer
  // parameters and return type; the bounds of `dyn` and `impl` types (each
  // trait bound's path to the hook); a path type's qualified self type (as a
  // type) and then its path (to the hook); a macro's path alone (to the
  // hook), never its tokens.
  void visit_type(const Type& ty);

  // The hook. By default it walks into the path.
  virtual void visit_path(const Path& path) { walk_path(path); }

 protected:
  TypeVisitor() = default;
  TypeVisitor(const TypeVisitor&) = default;
  TypeVisitor& operator=(const TypeVisitor&) = default;

  // The descent into a path: per segment its generic arguments (types,
  // bindings with their arguments, constraints' bounds, const expressions)
  // or its parenthesised inputs and output. A segment's own name is not
  // visited: it is the hook's to judge.
  void walk_path(const Path& path);

  void visit_type_path(const TypePath& path);
  void visit_bound(const TypeParamBound& bound);
  void visit_expr(const Expr& expr);
  void visit_arguments(const AngleBracketedGenericArguments& arguments);
};

}  // namespace zorbel::syntax
