// PartialOrd and Ord. Both order two values by the declaration position of
// their variants, then field by field, the first field that does not compare
// equal deciding; one shape serves both traits, told apart by `Ordering`.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cmp.h"
#include "matcher.h"
#include "syntax/builtin.h"
#include "syntax/error.h"
#include "syntax/generics.h"
#include "syntax/parse.h"
#include "syntax/print.h"
#include "syntax/quote.h"
#include "utils.h"

namespace zorbel::cmp {

using matcher::BindingInfo;
using matcher::BindingStyle;
using matcher::Matcher;
using syntax::quote;
using syntax::TokenStream;

namespace {

// What tells the two ordering traits apart; everything else is shared.
struct Ordering {
  std::string_view message;  // for an enum whose ordering is not allowed
  // The member pointers let `derive_ordering` and its helpers ask the same question for either
  // trait, written as `(attrs.*ordering.on_enum)()` on the attributes at hand.
  bool (attr::Input::*on_enum)() const;
  bool (attr::Field::*ignore)() const;
  const syntax::Path* (attr::Field::*compare_with)() const;
  attr::Bounds (attr::Field::*field_bound)() const;
  attr::Bounds (attr::Input::*input_bound)() const;
  bool (*needs_bound)(const attr::Field&);
  // A function rather than a stored path, since a path is made anew at each call; this also lets
  // the tables below be `constexpr`.
  syntax::Path (*trait_path)();
  // Used both as the name of the generated method and, after the trait path, as the default
  // comparison of a field.
  std::string_view method;
  bool returns_option;  // `Option<Ordering>` rather than `Ordering`
};

// The values are given by position, so their order must follow the fields of `Ordering`; a new
// field there needs a value in both tables.
constexpr Ordering partial_ord{
    "can't use `#[zorbel(PartialOrd)]` on an enumeration without `feature_allow_slow_enum`; "
    "see the documentation for more details",
    &attr::Input::partial_ord_on_enum,
    &attr::Field::ignore_partial_ord,
    &attr::Field::partial_ord_compare_with,
    &attr::Field::partial_ord_bound,
    &attr::Input::partial_ord_bound,
    needs_partial_ord_bound,
    partial_ord_trait_path,
    "partial_cmp",
    true,
};

// The result is a plain `Ordering`, so a field's own compare function must return that type here,
// where the table above calls for an `Option`.
constexpr Ordering ord{
    "can't use `#[zorbel(Ord)]` on an enumeration without `feature_allow_slow_enum`; see the "
    "documentation for more details",
    &attr::Input::ord_on_enum,
    &attr::Field::ignore_ord,
    &attr::Field::ord_compare_with,
    &attr::Field::ord_bound,
    &attr::Input::ord_bound,
    needs_ord_bound,
    ord_trait_path,
    "cmp",
    false,
};

// The method's result type and the three results it returns, written once
// per call with the paths of that call: `$option < $ordering >` and
// `$option :: Some ( $ordering :: Less )` for PartialOrd, `$ordering` and
// `$ordering :: Less` for Ord.
class Results {
 public:
  explicit Results(const Ordering& ordering) {
    TokenStream ordering_path_tokens = syntax::tokens_of(ordering_path());
    TokenStream option;
    // An empty `option` is the mark of `Ord` for the rest of the constructor: both `result` and
    // the choice of `type_` test it.
    if (ordering.returns_option) option = syntax::tokens_of(option_path());
    auto result = [&](std::string_view variant) {
      TokenStream bare = quote("$ordering :: $variant",
                               {{"ordering", ordering_path_tokens}, {"variant", quote(variant)}});
      if (option.empty()) return bare;
      return quote("$option :: Some ( $bare )", {{"option", option}, {"bare", std::move(bare)}});
    };
    // These tokens are spliced into every arm that needs them, so they are built once here and
    // handed out by reference.
    less_ = result("Less");
    equal_ = result("Equal");
    greater_ = result("Greater");
    type_ = option.empty() ? ordering_path_tokens
                           : quote("$option < $ordering >",
                                   {{"option", option}, {"ordering", ordering_path_tokens}});
  }

  const TokenStream& type() const { return type_; }
  const TokenStream& less() const { return less_; }
  const TokenStream& equal() const { return equal_; }
  const TokenStream& greater() const { return greater_; }

 private:
  TokenStream type_;
  TokenStream less_;
  TokenStream equal_;
  TokenStream greater_;
};

// Two values of the same variant (or of the struct), compared field by field.
// Built from the last field outwards, so the first compared field's match is
// the outermost and `$equal` the innermost value:
//   match $cmp ( & $x , & $y ) {
//     $equal => ... , __derive_ordering_other => __derive_ordering_other ,
//   }
TokenStream compare_fields(const Ordering& ordering, const Results& results,
                           const std::vector<BindingInfo>& self_bindings,
                           const std::vector<BindingInfo>& other_bindings) {
  // The same tokens serve as a pattern and as a value, which works because `Some ( Ordering ::
  // Equal )` and `Ordering :: Equal` are valid as both.
  const TokenStream& equal = results.equal();
  TokenStream acc = equal;
  // The index is tested before it is decremented, so the unsigned counter runs from the last field
  // to 0 and an empty list skips the loop. With fields 0 and 1, field 1 wraps `$equal` first, then
  // field 0 wraps that match, so field 0 is compared first at run time.
  for (std::size_t i = std::min(self_bindings.size(), other_bindings.size()); i-- > 0;) {
    const attr::Field& options = self_bindings[i].field->attrs;
    // An ignored field adds no level of nesting; when all are ignored, the result stays `$equal`.
    if ((options.*ordering.ignore)()) continue;
    TokenStream cmp;
    // The function's result is matched against `$equal` and otherwise returned as it is, so it
    // must have the return type of the generated method.
    if (const syntax::Path* compare_fn = (options.*ordering.compare_with)()) {
      cmp = syntax::tokens_of(*compare_fn);
    } else {
      // The trait's method is called by its full path, so a method of the same name on the field's
      // type cannot be picked instead.
      cmp = quote("$trait :: $method", {{"trait", syntax::tokens_of(ordering.trait_path())},
                                        {"method", quote(ordering.method)}});
    }
    // The old `acc` is moved into the new match as the value of its equal arm. For PartialOrd, a
    // `None` lands in the other arm like `Less` or `Greater` and ends the comparison there.
    acc = quote(
        "match $cmp ( & $x , & $y ) { $equal => $acc , "
        "__derive_ordering_other => __derive_ordering_other , }",
        {{"cmp", std::move(cmp)},
         {"x", self_bindings[i].expr},
         {"y", other_bindings[i].expr},
         {"equal", equal},
         {"acc", std::move(acc)}});
  }
  return acc;
}

// The filter keeps a reference to `ordering`, which must outlive the matcher; the two tables in
// use are constants, so it does. Both match levels take their matcher from here and so bind the
// same fields.
Matcher ordering_matcher(const ast::Input& input, const Ordering& ordering) {
  return Matcher(BindingStyle::Ref, input.attrs.is_packed)
      .with_field_filter(
          [&ordering](const ast::Field& field) { return !(field.attrs.*ordering.ignore)(); });
}

// `match * self { ... }`, each arm holding `match * other { ... }`: an
// earlier variant is the lesser, the same variant compares its fields.
TokenStream compare_values(const ast::Input& input, const Ordering& ordering,
                           const Results& results) {
  // `n` is the position of the variant of `self`. Each call writes a whole inner match over
  // `other`, so the output grows with the square of the variant count: three variants give nine
  // inner arms.
  auto outer_arm = [&](syntax::Path, std::size_t n, const syntax::Ident&, ast::FieldsStyle,
                       const attr::Input&, std::vector<BindingInfo> self_bindings) {
    auto inner_arm = [&](syntax::Path, std::size_t m, const syntax::Ident&, ast::FieldsStyle,
                         const attr::Input&, std::vector<BindingInfo> other_bindings) {
      // With variants A, B and C at positions 0, 1 and 2, a `self` of B gives `Greater` against A,
      // compares fields against B, and gives `Less` against C.
      if (n < m) return results.less();
      if (n > m) return results.greater();
      return compare_fields(ordering, results, self_bindings, other_bindings);
    };
    // The inner arms sit inside the outer one and use its bindings, so the prefix must differ from
    // `__self`; with the same prefix, `other`'s bindings would shadow those of `self`.
    TokenStream arms = ordering_matcher(input, ordering).build_arms(input, "__other", inner_arm);
    return quote("match * other { $arms }", {{"arms", std::move(arms)}});
  };
  TokenStream arms = ordering_matcher(input, ordering).build_arms(input, "__self", outer_arm);
  return quote("match * self { $arms }", {{"arms", std::move(arms)}});
}

TokenStream derive_ordering(const ast::Input& input, TokenStream& errors,
                            const Ordering& ordering) {
  // A struct passes without this check, since it has one shape and needs no ordering of variants.
  // The error is appended to `errors`, so anything already reported there is kept.
  if (input.body.as_enum() != nullptr && !(input.attrs.*ordering.on_enum)())
    syntax::extend(errors,
                   syntax::Error(input.span, std::string(ordering.message)).to_compile_error());

  // The arm builders hold references to `results`, so it has to live until `compare_values`
  // returns.
  Results results(ordering);
  TokenStream body = compare_values(input, ordering, results);

  syntax::Path trait_path = ordering.trait_path();
  // The bounds inferred here come from the same table as the body, so the impl asks for the trait
  // that its field comparisons call.
  syntax::Generics generics = utils::build_impl_generics(
      input, trait_path, ordering.needs_bound, ordering.field_bound, ordering.input_bound);
  syntax::SplitGenerics split = syntax::split_for_impl(generics);
  return quote(
      "# [ allow ( unused_qualifications ) ] # [ allow ( clippy :: unneeded_field_pattern ) ] "
      "impl $impl_generics $trait for $name $ty_generics $where_clause { "
      "fn $method ( & self , other : & Self ) -> $result { $body } }",
      {{"impl_generics", std::move(split.impl_generics)},
       {"trait", syntax::tokens_of(trait_path)},
       {"name", input.ident},
       {"ty_generics", std::move(split.ty_generics)},
       {"where_clause", packed_where_clause(input, generics, std::move(split.where_clause),
                                            [&ordering](const ast::Field& field) {
                                              // The same test as the matcher's filter: a packed
                                              // type asks for `Copy` on the fields it compares and
                                              // leaves ignored ones free.
                                              return !(field.attrs.*ordering.ignore)();
                                            })},
       {"method", quote(ordering.method)},
       {"result", results.type()},
       {"body", std::move(body)}});
}

}  // namespace

syntax::Path partial_ord_trait_path() {
  return syntax::builtin_path(":: std :: cmp :: PartialOrd");
}

syntax::Path ord_trait_path() { return syntax::builtin_path(":: std :: cmp :: Ord"); }

syntax::Path ordering_path() { return syntax::builtin_path(":: std :: cmp :: Ordering"); }

syntax::Path option_path() { return syntax::builtin_path(":: std :: option :: Option"); }

bool needs_partial_ord_bound(const attr::Field& field) {
  // A field left out of the comparison puts no inferred bound on the type parameters, and a bound
  // written on the field replaces the inferred one.
  return !field.ignore_partial_ord() && field.partial_ord_bound() == nullptr;
}

bool needs_ord_bound(const attr::Field& field) {
  // This asks Ord's own ignore option, unlike `needs_eq_bound`, which goes by the option of
  // PartialEq.
  return !field.ignore_ord() && field.ord_bound() == nullptr;
}

TokenStream derive_partial_ord(const ast::Input& input, TokenStream& errors) {
  return derive_ordering(input, errors, partial_ord);
}

TokenStream derive_ord(const ast::Input& input, TokenStream& errors) {
  return derive_ordering(input, errors, ord);
}

}  // namespace zorbel::cmp
