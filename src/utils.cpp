// Impl generics and hygienic type-parameter names.
#include "utils.h"

#include <string>
#include <utility>

namespace zorbel::utils {

syntax::Generics build_impl_generics(const ast::Input& item, const syntax::Path& trait_path,
                                     bound::NeedsBound needs_bound, bound::FieldBound field_bound,
                                     bound::InputBound input_bound,
                                     const std::vector<bound::InferredBound>& relied_on) {
  syntax::Generics generics = bound::with_where_predicates_from_fields(
      item, bound::without_defaults(*item.generics), field_bound);
  if (attr::Bounds given = (item.attrs.*input_bound)())
    return bound::with_where_predicates(std::move(generics), *given);
  if (relied_on.empty())
    return bound::with_bound(item, std::move(generics), needs_bound, trait_path);
  std::vector<bound::InferredBound> inferred{{&trait_path, needs_bound, 0}};
  inferred.insert(inferred.end(), relied_on.begin(), relied_on.end());
  return bound::with_bounds(item, std::move(generics), inferred);
}

syntax::Ident hygienic_type_parameter(const ast::Input& item, std::string_view base) {
  // A raw parameter `r#type` adds `type`, without its `r#`: the identifier
  // stays one plain identifier, and since `r#type` and `type` name the same
  // parameter, it still contains every name and equals none.
  std::string text(base);
  for (const syntax::TypeParam* param : syntax::type_params(*item.generics))
    text += param->ident.text;
  // Const parameters share the type parameters' namespace. Should one be
  // named like the text so far (`const __H: usize`), every type and const
  // name goes in, in declaration order: longer than each, it equals none.
  bool clashes = false;
  for (const syntax::GenericParam& param : item.generics->params)
    if (const auto* konst = param.as<syntax::ConstParam>())
      clashes = clashes || konst->ident.text == text;
  if (clashes) {
    text = base;
    for (const syntax::GenericParam& param : item.generics->params) {
      if (const auto* type = param.as<syntax::TypeParam>()) text += type->ident.text;
      if (const auto* konst = param.as<syntax::ConstParam>()) text += konst->ident.text;
    }
  }
  return syntax::make_ident(text);
}

}  // namespace zorbel::utils
