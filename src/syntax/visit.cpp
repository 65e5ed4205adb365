// The default traversal of TypeVisitor.
#include "syntax/visit.h"

namespace zorbel::syntax {

// Walks a type depth first, switching on its kind and recursing into the types it contains. Paths
// met on the way go to the virtual visit_path, the one step of the walk a derived class can
// replace. Its default calls walk_path, which leads back here through the generic arguments, so an
// override that skips walk_path prunes whatever is nested in that path. The walk itself stores
// nothing; results are the derived class's to keep.
void TypeVisitor::visit_type(const Type& ty) {
  switch (ty.kind()) {
    case Type::Kind::Path:
      visit_type_path(*ty.as<TypePath>());
      break;
    case Type::Kind::Reference:
      visit_type(*ty.as<TypeReference>()->elem);
      break;
    case Type::Kind::Ptr:
      visit_type(*ty.as<TypePtr>()->elem);
      break;
    case Type::Kind::Slice:
      visit_type(*ty.as<TypeSlice>()->elem);
      break;
    case Type::Kind::Paren:
      visit_type(*ty.as<TypeParen>()->elem);
      break;
    case Type::Kind::Group:
      visit_type(*ty.as<TypeGroup>()->elem);
      break;
    case Type::Kind::Array:
      visit_type(*ty.as<TypeArray>()->elem);
      visit_expr(ty.as<TypeArray>()->len);
      break;
    case Type::Kind::Tuple:
      for (const Type& elem : ty.as<TypeTuple>()->elems) visit_type(elem);
      break;
    case Type::Kind::BareFn: {
      const auto& fn = *ty.as<TypeBareFn>();
      for (const BareFnArg& arg : fn.inputs) visit_type(*arg.ty);
      // The output is absent when no return type is written; `fn(A) -> B` visits A, then B.
      if (fn.output) visit_type(*fn.output->ty);
      break;
    }
    case Type::Kind::TraitObject:
      for (const TypeParamBound& bound : ty.as<TypeTraitObject>()->bounds) visit_bound(bound);
      break;
    case Type::Kind::ImplTrait:
      for (const TypeParamBound& bound : ty.as<TypeImplTrait>()->bounds) visit_bound(bound);
      break;
    case Type::Kind::Macro:
      visit_path(ty.as<TypeMacro>()->mac.path);
      break;
    case Type::Kind::Never:
    case Type::Kind::Infer:
      break;
  }
}

void TypeVisitor::visit_type_path(const TypePath& path) {
  // For `<T as Trait>::Out`, T is visited as a type before the hook gets the path.
  if (path.qself) visit_type(*path.qself->ty);
  visit_path(path.path);
}

// Lifetimes and `use<...>` captures name no path.
void TypeVisitor::visit_bound(const TypeParamBound& bound) {
  if (const auto* trait = bound.as<TraitBound>()) visit_path(trait->path);
}

// The parser collected every path and type written in the expression, at any
// depth, so the walk is flat.
void TypeVisitor::visit_expr(const Expr& expr) {
  // All paths come before all types, so the hook may not see them in source order.
  for (const TypePath& path : expr.paths) visit_type_path(path);
  for (const Type& ty : expr.types) visit_type(ty);
}

void TypeVisitor::visit_arguments(const AngleBracketedGenericArguments& arguments) {
  for (const GenericArgument& argument : arguments.args) {
    if (const auto* ty = argument.as<Type>()) {
      visit_type(*ty);
    } else if (const auto* expr = argument.as<Expr>()) {
      visit_expr(*expr);
    } else if (const auto* assoc = argument.as<AssocType>()) {
      // The binding's own arguments precede its value: `Item<A> = B` visits A, then B. The name
      // `Item` never reaches the hook.
      if (assoc->generics) visit_arguments(*assoc->generics);
      visit_type(assoc->ty);
    } else if (const auto* assoc = argument.as<AssocConst>()) {
      if (assoc->generics) visit_arguments(*assoc->generics);
      visit_expr(assoc->value);
    } else if (const auto* constraint = argument.as<Constraint>()) {
      if (constraint->generics) visit_arguments(*constraint->generics);
      // Trait bounds go to the hook, so in `Item: Tr<B>` it sees Tr first, and B only if it walks
      // on.
      for (const TypeParamBound& bound : constraint->bounds) visit_bound(bound);
    }  // a lifetime names no path
  }
}

void TypeVisitor::walk_path(const Path& path) {
  for (const PathSegment& segment : path.segments) {
    // A segment with no arguments matches neither form and adds nothing: `a::B<C>::D` yields only
    // C.
    if (const auto* angle = segment.arguments.angle_bracketed()) {
      visit_arguments(*angle);
    } else if (const auto* paren = segment.arguments.parenthesized()) {
      // Handles the `Fn(A) -> B` form, whose inputs are plain types rather than generic arguments.
      for (const Type& input : paren->inputs) visit_type(input);
      if (paren->output) visit_type(*paren->output->ty);
    }
  }
}

}  // namespace zorbel::syntax
