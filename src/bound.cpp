// Bound inference over the fields' types and the where-clause operations.
#include "bound.h"

#include <cstddef>
#include <string>
#include <utility>

#include "syntax/generics.h"
#include "syntax/visit.h"

namespace zorbel::bound {

namespace {

// Looks at the outermost type only. A PhantomData nested deeper, as in `Vec<PhantomData<T>>`, is
// left to FindTyParams::visit_path.
bool is_phantom_type(const syntax::Type& ty) {
  const auto* path = ty.as<syntax::TypePath>();
  return path != nullptr && is_phantom_data(path->path);
}

// `param : trait_path`, the colon alone at the call site: joint, it would
// read as `::` with the trait path's leading colons.
syntax::WherePredicate inferred_predicate(const syntax::Ident& param,
                                          const syntax::Path& trait_path) {
  syntax::Path bounded;
  bounded.segments.push(syntax::PathSegment{param, {}});
  syntax::PredicateType predicate;
  predicate.bounded_ty = syntax::Type(syntax::TypePath{std::nullopt, std::move(bounded)});
  predicate.bounds.push(syntax::TraitBound(trait_path));
  return predicate;
}

// Marks the type parameters that the walked types use. A use is a path of
// one segment, without a leading `::`, named like a parameter (`T`, `T<X>`);
// `T::Item` and `::T` are not, and nothing inside a PhantomData path is.
// Names are compared by text: every parameter of the name is marked.
class FindTyParams : public syntax::TypeVisitor {
 public:
  explicit FindTyParams(const std::vector<const syntax::TypeParam*>& params)
      : params_(&params), used(params.size(), 0) {}

  void visit_path(const syntax::Path& path) override {
    if (is_phantom_data(path)) return;
    if (!path.leading_colon && path.segments.size() == 1) {
      const std::string& name = path.segments.front().ident.text;
      for (std::size_t i = 0; i < params_->size(); ++i)
        if ((*params_)[i]->ident.text == name) used[i] = 1;
    }
    walk_path(path);
  }

 private:
  const std::vector<const syntax::TypeParam*>* params_;

 public:
  std::vector<char> used;  // by position in the parameter list
};

}  // namespace

syntax::Generics without_defaults(const syntax::Generics& generics) {
  syntax::Generics copy = generics;
  for (syntax::GenericParam& param : copy.params) {
    if (auto* type = param.as<syntax::TypeParam>()) {
      type->eq.reset();
      type->default_.reset();
    }
  }
  return copy;
}

syntax::Generics with_where_predicates_from_fields(const ast::Input& item,
                                                   syntax::Generics generics,
                                                   FieldBound field_bound) {
  syntax::make_where_clause(generics);
  for (const ast::Field* field : item.body.all_fields()) {
    if (attr::Bounds predicates = (field->attrs.*field_bound)())
      for (const syntax::WherePredicate& predicate : *predicates)
        syntax::push_where_predicate(generics, predicate);
  }
  return generics;
}

syntax::Generics with_where_predicates(syntax::Generics generics,
                                       const std::vector<syntax::WherePredicate>& predicates) {
  syntax::make_where_clause(generics);
  for (const syntax::WherePredicate& predicate : predicates)
    syntax::push_where_predicate(generics, predicate);
  return generics;
}

syntax::Generics with_bound(const ast::Input& item, syntax::Generics generics,
                            NeedsBound needs_bound, const syntax::Path& trait_path) {
  return with_bounds(item, std::move(generics), {InferredBound{&trait_path, needs_bound, 0}});
}

syntax::Generics with_bounds(const ast::Input& item, syntax::Generics generics,
                             const std::vector<InferredBound>& bounds) {
  syntax::make_where_clause(generics);
  // Without type parameters no field can use one.
  bool has_type_param = false;
  for (const syntax::GenericParam& param : generics.params)
    has_type_param = has_type_param || param.is<syntax::TypeParam>();
  if (!has_type_param) return generics;
  // The predicates go to the where clause and leave the parameters, which
  // the list of type parameters points into, where they are.
  const std::vector<const syntax::TypeParam*> params = syntax::type_params(generics);
  std::vector<FindTyParams> visitors;
  visitors.reserve(bounds.size());
  for (const InferredBound& entry : bounds) {
    FindTyParams& visitor = visitors.emplace_back(params);
    for (const ast::Field* field : item.body.all_fields()) {
      if (is_phantom_type(*field->ty) || !entry.needs_bound(field->attrs)) continue;
      visitor.visit_type(*field->ty);
    }
  }
  for (std::size_t p = 0; p < params.size(); ++p) {
    const syntax::TypeParam* param = params[p];
    unsigned used = 0;
    for (std::size_t i = 0; i < bounds.size(); ++i)
      if (visitors[i].used[p] != 0) used |= 1u << i;
    for (std::size_t i = 0; i < bounds.size(); ++i) {
      if ((used & (1u << i)) == 0 || (used & bounds[i].implied_by) != 0) continue;
      syntax::push_where_predicate(generics, inferred_predicate(param->ident, *bounds[i].trait_path));
    }
  }
  return generics;
}

bool is_phantom_data(const syntax::Path& path) {
  // The empty test guards `back()`, which has no defined result on a path without segments.
  return !path.segments.empty() && path.segments.back().ident.text == "PhantomData";
}

}  // namespace zorbel::bound
