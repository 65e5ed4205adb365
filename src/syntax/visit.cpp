// The default traversal of TypeVisitor.
#include "syntax/visit.h"

#include <type_traits>
#include <variant>

namespace zorbel::syntax {

// Finds the paths inside a type by recursion and hands each to the virtual visit_path. Control
// runs in a circle: visit_type picks the parts of a node, a path goes to the hook, and the hook's
// default calls walk_path, which sends the generic arguments back to visit_type. For `Vec<&T>` the
// hook gets `Vec`, then `T`. An override that doesn't call walk_path cuts off everything below
// that path. The walk only reads the tree and keeps no state of its own.
void TypeVisitor::visit_type(const Type& ty) {
  std::visit(
      [&](const auto& node) {
        using K = std::decay_t<decltype(node)>;
        if constexpr (std::is_same_v<K, TypePath>) {
          visit_type_path(node);
        } else if constexpr (std::is_same_v<K, TypeReference> || std::is_same_v<K, TypePtr> ||
                             std::is_same_v<K, TypeSlice> || std::is_same_v<K, TypeParen> ||
                             std::is_same_v<K, TypeGroup>) {
          visit_type(*node.elem);
        } else if constexpr (std::is_same_v<K, TypeArray>) {
          visit_type(*node.elem);
          // The length is an expression and may name paths too, as in `[u8; N]`; they reach the
          // hook after those of the element type.
          visit_expr(node.len);
        } else if constexpr (std::is_same_v<K, TypeTuple>) {
          for (const Type& elem : node.elems) visit_type(elem);
        } else if constexpr (std::is_same_v<K, TypeBareFn>) {
          for (const BareFnArg& arg : node.inputs) visit_type(*arg.ty);
          if (node.output) visit_type(*node.output->ty);
        } else if constexpr (std::is_same_v<K, TypeTraitObject> ||
                             std::is_same_v<K, TypeImplTrait>) {
          for (const TypeParamBound& bound : node.bounds) visit_bound(bound);
        } else if constexpr (std::is_same_v<K, TypeMacro>) {
          visit_path(node.mac.path);
        } else {
          // These two kinds hold no path. A kind added to Type without a branch above fails to
          // compile here instead of being skipped silently.
          static_assert(std::is_same_v<K, TypeNever> || std::is_same_v<K, TypeInfer>);
        }
      },
      static_cast<const Type::variant&>(ty));
}

// The self type comes first: for `<T as Trait>::Out` the hook gets `T` before the path itself.
void TypeVisitor::visit_type_path(const TypePath& path) {
  if (path.qself) visit_type(*path.qself->ty);
  visit_path(path.path);
}

// Lifetimes and `use<...>` captures name no path.
void TypeVisitor::visit_bound(const TypeParamBound& bound) {
  if (const auto* trait = std::get_if<TraitBound>(&bound)) visit_path(trait->path);
}

// The parser collected every path and type written in the expression, at any
// depth, so the walk is flat.
void TypeVisitor::visit_expr(const Expr& expr) {
  // All collected paths come before all collected types, so the hook must not rely on source order
  // within an expression.
  for (const TypePath& path : expr.paths) visit_type_path(path);
  for (const Type& ty : expr.types) visit_type(ty);
}

void TypeVisitor::visit_arguments(const AngleBracketedGenericArguments& arguments) {
  for (const GenericArgument& argument : arguments.args) {
    std::visit(
        [&](const auto& arg) {
          using K = std::decay_t<decltype(arg)>;
          if constexpr (std::is_same_v<K, Type>) {
            visit_type(arg);
          } else if constexpr (std::is_same_v<K, Expr>) {
            visit_expr(arg);
          } else if constexpr (std::is_same_v<K, AssocType>) {
            // The binding's name is no path and isn't reported, but its own arguments are walked,
            // before the bound type: in `Item<A> = B`, `A` comes before `B`.
            if (arg.generics) visit_arguments(*arg.generics);
            visit_type(arg.ty);
          } else if constexpr (std::is_same_v<K, AssocConst>) {
            if (arg.generics) visit_arguments(*arg.generics);
            visit_expr(arg.value);
          } else if constexpr (std::is_same_v<K, Constraint>) {
            if (arg.generics) visit_arguments(*arg.generics);
            for (const TypeParamBound& bound : arg.bounds) visit_bound(bound);
          } else {
            // Lifetimes are the only argument kind passed over; any other unhandled kind stops the
            // build.
            static_assert(std::is_same_v<K, Lifetime>);
          }
        },
        static_cast<const GenericArgument::variant&>(argument));
  }
}

// An override descends by calling this; calling visit_path on the same path would re-enter the
// override without end. Segments go left to right, and those without arguments add nothing. For
// `Fn(A) -> B` the input `A` is visited before the output `B`.
void TypeVisitor::walk_path(const Path& path) {
  for (const PathSegment& segment : path.segments) {
    if (const auto* angle = segment.arguments.angle_bracketed()) {
      visit_arguments(*angle);
    } else if (const auto* paren = segment.arguments.parenthesized()) {
      for (const Type& input : paren->inputs) visit_type(input);
      if (paren->output) visit_type(*paren->output->ty);
    }
  }
}

}  // namespace zorbel::syntax
