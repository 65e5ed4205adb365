// PartialOrd and Ord. Both order two values by the declaration position of
// their variants, then field by field, the first field that does not compare
// equal deciding; one shape serves both traits, told apart by `Ordering`.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bound.h"
#include "cmp.h"
#include "matcher.h"
#include "paths.h"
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
  bool (attr::Input::*on_enum)() const;
  bool (attr::Field::*ignore)() const;
  const syntax::Path* (attr::Field::*compare_with)() const;
  attr::Bounds (attr::Field::*field_bound)() const;
  attr::Bounds (attr::Input::*input_bound)() const;
  bool (*needs_bound)(const attr::Field&);
  paths::Std trait;
  std::string_view method;
  bool returns_option;  // `Option<Ordering>` rather than `Ordering`
};

constexpr Ordering partial_ord{
    "can't use `#[zorbel(PartialOrd)]` on an enumeration without `feature_allow_slow_enum`; "
    "see the documentation for more details",
    &attr::Input::partial_ord_on_enum,
    &attr::Field::ignore_partial_ord,
    &attr::Field::partial_ord_compare_with,
    &attr::Field::partial_ord_bound,
    &attr::Input::partial_ord_bound,
    needs_partial_ord_bound,
    paths::Std::PartialOrd,
    "partial_cmp",
    true,
};

constexpr Ordering ord{
    "can't use `#[zorbel(Ord)]` on an enumeration without `feature_allow_slow_enum`; see the "
    "documentation for more details",
    &attr::Input::ord_on_enum,
    &attr::Field::ignore_ord,
    &attr::Field::ord_compare_with,
    &attr::Field::ord_bound,
    &attr::Input::ord_bound,
    needs_ord_bound,
    paths::Std::Ord,
    "cmp",
    false,
};

// What an ordering impl writes whatever the input, every token at the call
// site: built once per process for each trait, at its first use. `equal` is
// the result of two equal values and `result` the method's result type:
// `$option :: Some ( $ordering :: Equal )` and `$option < $ordering >` for
// PartialOrd, `$ordering :: Equal` and `$ordering` for Ord.
struct OrderingTokens {
  explicit OrderingTokens(const Ordering& ordering)
      : trait_path(paths::path(ordering.trait)),
        trait(paths::tokens(ordering.trait)),
        method(quote(ordering.method)),
        compare(quote("$trait :: $method", {{"trait", trait}, {"method", method}})) {
    const TokenStream& ordering_path = paths::tokens(paths::Std::Ordering);
    TokenStream bare = quote("$ordering :: Equal", {{"ordering", ordering_path}});
    if (ordering.returns_option) {
      const TokenStream& option = paths::tokens(paths::Std::Option);
      equal = quote("$option :: Some ( $bare )", {{"option", option}, {"bare", std::move(bare)}});
      result = quote("$option < $ordering >", {{"option", option}, {"ordering", ordering_path}});
    } else {
      equal = std::move(bare);
      result = ordering_path;
    }
  }

  const syntax::Path& trait_path;
  const TokenStream& trait;  // `$trait_path`
  TokenStream method;   // `partial_cmp` or `cmp`
  TokenStream compare;  // `$trait :: $method`
  TokenStream equal;
  TokenStream result;
};

const OrderingTokens& ordering_tokens(const Ordering& ordering) {
  if (&ordering == &partial_ord) {
    static const OrderingTokens tokens(partial_ord);
    return tokens;
  }
  static const OrderingTokens tokens(ord);
  return tokens;
}

// How many comparisons nest in one match chain. A wider struct would nest
// one match per field, and rustc overflows its stack at some hundreds of
// them; past this width the chain is cut into chains of this length, each
// the scrutinee of the next level, so the depth grows with the logarithm of
// the width. Up to this width the form is the plain chain.
constexpr std::size_t max_chain = 64;

// One field that two values compare: `$cmp ( & $x , & $y )`, with `cmp` the
// field's own function or `$trait :: $method`.
struct Comparison {
  const syntax::Path* compare_with;  // null for `$trait :: $method`
  TokenStream* x;
  TokenStream* y;
};

// `match $cmp ( & $x , & $y ) { $equal => ... , __derive_ordering_other =>
// __derive_ordering_other , }` over the comparisons in [first, last), built
// from the last one outwards, so the first is the outermost match and
// `$equal` the innermost value: the first result that is not `$equal`
// decides. Each level is written with its comparison in one template, and
// the levels inside it are moved in, not copied.
TokenStream field_chain(const OrderingTokens& tokens, const Comparison* first,
                        const Comparison* last) {
  TokenStream acc = tokens.equal;
  TokenStream custom;
  while (last != first) {
    --last;
    const TokenStream* cmp = &tokens.compare;
    if (last->compare_with != nullptr) {
      custom = syntax::tokens_of(*last->compare_with);
      cmp = &custom;
    }
    acc = quote(
        "match $cmp ( & $x , & $y ) { $equal => $acc , "
        "__derive_ordering_other => __derive_ordering_other , }",
        {{"cmp", *cmp},
         {"x", std::move(*last->x)},
         {"y", std::move(*last->y)},
         {"equal", tokens.equal},
         {"acc", std::move(acc)}});
  }
  return acc;
}

// The same chain with whole chains as its scrutinees.
TokenStream chain_of_chains(const OrderingTokens& tokens, std::vector<TokenStream>::iterator first,
                            std::vector<TokenStream>::iterator last) {
  TokenStream acc = tokens.equal;
  while (last != first) {
    --last;
    acc = quote(
        "match $scrutinee { $equal => $acc , "
        "__derive_ordering_other => __derive_ordering_other , }",
        {{"scrutinee", std::move(*last)}, {"equal", tokens.equal}, {"acc", std::move(acc)}});
  }
  return acc;
}

// The chain over every comparison, cut as said at `max_chain`: a chain of
// chains evaluates the same comparisons in the same order and stops at the
// same first one that is not equal, with its result.
TokenStream bounded_chain(const OrderingTokens& tokens,
                          const std::vector<Comparison>& comparisons) {
  const Comparison* begin = comparisons.data();
  const std::size_t count = comparisons.size();
  if (count <= max_chain) return field_chain(tokens, begin, begin + count);
  std::vector<TokenStream> chains;
  chains.reserve((count + max_chain - 1) / max_chain);
  for (std::size_t start = 0; start < count; start += max_chain)
    chains.push_back(
        field_chain(tokens, begin + start, begin + (count - start < max_chain ? count : start + max_chain)));
  while (chains.size() > max_chain) {
    std::vector<TokenStream> outer;
    outer.reserve((chains.size() + max_chain - 1) / max_chain);
    for (std::size_t start = 0; start < chains.size(); start += max_chain) {
      std::size_t end = chains.size() - start < max_chain ? chains.size() : start + max_chain;
      outer.push_back(chain_of_chains(tokens, chains.begin() + static_cast<std::ptrdiff_t>(start),
                                      chains.begin() + static_cast<std::ptrdiff_t>(end)));
    }
    chains = std::move(outer);
  }
  return chain_of_chains(tokens, chains.begin(), chains.end());
}

// Two values of the same variant (or of the struct), compared field by field
// in declaration order, `$cmp ( & $x , & $y )` for each field the trait does
// not ignore. The bindings' expressions are moved into the result.
TokenStream compare_fields(const Ordering& ordering, const OrderingTokens& tokens,
                           std::vector<BindingInfo>& self_bindings,
                           std::vector<BindingInfo>& other_bindings) {
  std::vector<Comparison> comparisons;
  const std::size_t count = self_bindings.size() < other_bindings.size() ? self_bindings.size()
                                                                          : other_bindings.size();
  comparisons.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const attr::Field& options = self_bindings[i].field->attrs;
    if ((options.*ordering.ignore)()) continue;
    comparisons.push_back(
        {(options.*ordering.compare_with)(), &self_bindings[i].expr, &other_bindings[i].expr});
  }
  return bounded_chain(tokens, comparisons);
}

// The matcher keeps the filter's context: `ordering` is one of the two
// constants above, which outlive it.
Matcher ordering_matcher(const ast::Input& input, const Ordering& ordering) {
  return Matcher(BindingStyle::Ref, input.attrs.is_packed)
      .with_field_filter({[](const void* context, const ast::Field& field) {
                            return !(field.attrs.*static_cast<const Ordering*>(context)->ignore)();
                          },
                          &ordering});
}

// A struct, or an enum of at most one variant: `match * self { ... }`, each
// arm holding `match * other { ... }` with an arm per variant. There being at
// most one of each, an outer arm's bindings serve one inner arm only.
TokenStream compare_each_pair(const ast::Input& input, const Ordering& ordering,
                              const OrderingTokens& tokens) {
  auto outer_arm = [&](syntax::Path, std::size_t, const syntax::Ident&, ast::FieldsStyle,
                       const attr::Input&, std::vector<BindingInfo> self_bindings) {
    auto inner_arm = [&](syntax::Path, std::size_t, const syntax::Ident&, ast::FieldsStyle,
                         const attr::Input&, std::vector<BindingInfo> other_bindings) {
      return compare_fields(ordering, tokens, self_bindings, other_bindings);
    };
    TokenStream arms = ordering_matcher(input, ordering).build_arms(input, "__other", inner_arm);
    return quote("match * other { $arms }", {{"arms", std::move(arms)}});
  };
  TokenStream arms = ordering_matcher(input, ordering).build_arms(input, "__self", outer_arm);
  return quote("match * self { $arms }", {{"arms", std::move(arms)}});
}

// An enum of two or more variants, in code linear in their number: the
// position of `*other`'s variant first, then for each variant of `*self` an
// inner match with one arm for the same variant (its fields compared) and a
// last arm that compares the two positions, which differ there:
//   let __other_position = match * other { E :: A ( _ , ) => { 0usize } ... } ;
//   match * self { E :: A ( ref __self_0 , ) => { match * other {
//     E :: A ( ref __other_0 , ) => { ... }
//     _ => $trait :: $method ( & 0usize , & __other_position ) , } } ... }
// An earlier variant is the lesser, as with an arm for every pair.
TokenStream compare_positions(const ast::Input& input, const Ordering& ordering,
                              const OrderingTokens& tokens) {
  auto position = [](std::size_t n) {
    return syntax::Literal{std::to_string(n) + "usize", syntax::Span::call_site()};
  };
  TokenStream position_arms =
      Matcher(BindingStyle::Ref, input.attrs.is_packed)
          .with_field_filter({[](const void*, const ast::Field&) { return false; }, nullptr})
          .build_arms(input, "__other",
                      [&](syntax::Path, std::size_t n, const syntax::Ident&, ast::FieldsStyle,
                          const attr::Input&,
                          std::vector<BindingInfo>) { return TokenStream{position(n)}; });

  std::vector<matcher::PatternEntry> other_patterns =
      ordering_matcher(input, ordering).build_match_pattern(input, "__other");
  // Each variant's pattern of `*other` serves its own arm only, and is moved there.
  auto outer_arm = [&](syntax::Path, std::size_t n, const syntax::Ident&, ast::FieldsStyle,
                       const attr::Input&, std::vector<BindingInfo> self_bindings) {
    matcher::Pattern& same = other_patterns[n].pattern;
    return quote(
        "match * other { $pattern => { $fields } "
        "_ => $cmp ( & $n , & __other_position ) , }",
        {{"pattern", std::move(same.tokens)},
         {"fields", compare_fields(ordering, tokens, self_bindings, same.bindings)},
         {"cmp", tokens.compare},
         {"n", position(n)}});
  };
  TokenStream arms = ordering_matcher(input, ordering).build_arms(input, "__self", outer_arm);
  return quote("let __other_position = match * other { $positions } ; match * self { $arms }",
               {{"positions", std::move(position_arms)}, {"arms", std::move(arms)}});
}

// An earlier variant is the lesser, the same variant compares its fields.
TokenStream compare_values(const ast::Input& input, const Ordering& ordering,
                           const OrderingTokens& tokens) {
  const auto* variants = input.body.as_enum();
  if (variants != nullptr && variants->variants.size() >= 2)
    return compare_positions(input, ordering, tokens);
  return compare_each_pair(input, ordering, tokens);
}

bool compared_for_partial_ord(const ast::Field& field) { return !field.attrs.ignore_partial_ord(); }

// An ordering impl relies on the impls of its supertraits (PartialOrd on
// PartialEq; Ord on Eq and PartialOrd), and its predicates must imply theirs.
// Where the supertrait is derived here with inferred bounds, a field that the
// ordering ignores but the supertrait compares still gives its type
// parameters the supertrait's predicate, and on a packed type its `Copy`
// predicate. Where no field is ignored that way, nothing changes.
struct Supertraits {
  const syntax::Path& partial_eq_path = paths::path(paths::Std::PartialEq);
  const syntax::Path& eq_path = paths::path(paths::Std::Eq);
  const syntax::Path& partial_ord_path = paths::path(paths::Std::PartialOrd);
  bool infers_partial_eq = false;  // derived here, without a type-level bound
  bool infers_eq = false;
  bool infers_partial_ord = false;

  explicit Supertraits(const attr::Input& attrs)
      : infers_partial_eq(attrs.partial_eq_options && attrs.partial_eq_bound() == nullptr),
        infers_eq(attrs.eq_options && attrs.eq_bound() == nullptr),
        infers_partial_ord(attrs.partial_ord_options && attrs.partial_ord_bound() == nullptr) {}

  // What the PartialOrd impl adds for the fields it ignores.
  static bool partial_ord_adds_partial_eq(const attr::Field& field) {
    return field.ignore_partial_ord() && needs_partial_eq_bound(field);
  }

  // The entries of bound::with_bounds after the trait's own, which comes
  // first: the entry pushed k-th here is bit k of `implied_by`.
  std::vector<bound::InferredBound> relied_on(const Ordering& ordering) const {
    std::vector<bound::InferredBound> entries;
    if (&ordering == &partial_ord) {
      if (infers_partial_eq) entries.push_back({&partial_eq_path, partial_ord_adds_partial_eq, 1});
      return entries;
    }
    unsigned implying = 1;  // the Ord predicate implies every other
    if (infers_eq) {
      entries.push_back(
          {&eq_path,
           [](const attr::Field& field) { return field.ignore_ord() && needs_eq_bound(field); },
           1});
      implying |= 1u << entries.size();
    }
    if (infers_partial_ord) {
      entries.push_back({&partial_ord_path,
                         [](const attr::Field& field) {
                           return field.ignore_ord() && needs_partial_ord_bound(field);
                         },
                         1});
      implying |= 1u << entries.size();
      if (infers_partial_eq)
        entries.push_back({&partial_eq_path, partial_ord_adds_partial_eq, implying});
    }
    return entries;
  }

  // The fields whose type a packed type's impl asks to be Copy.
  bool copied(const Ordering& ordering, const ast::Field& field) const {
    if (!(field.attrs.*ordering.ignore)()) return true;
    bool by_partial_eq = infers_partial_eq && compared_for_partial_eq(field);
    if (&ordering == &partial_ord) return by_partial_eq;
    return (infers_eq && compared_for_partial_eq(field)) ||
           (infers_partial_ord && (compared_for_partial_ord(field) || by_partial_eq));
  }
};

// Supertraits::copied as a filter, over a CopiedContext.
struct CopiedContext {
  const Supertraits* supertraits;
  const Ordering* ordering;
};

bool copied(const void* context, const ast::Field& field) {
  const CopiedContext& c = *static_cast<const CopiedContext*>(context);
  return c.supertraits->copied(*c.ordering, field);
}

TokenStream derive_ordering(const ast::Input& input, TokenStream& errors,
                            const Ordering& ordering) {
  if (input.body.as_enum() != nullptr && !(input.attrs.*ordering.on_enum)())
    syntax::extend(errors,
                   syntax::Error(input.span, std::string(ordering.message)).to_compile_error());

  const OrderingTokens& tokens = ordering_tokens(ordering);
  TokenStream body = compare_values(input, ordering, tokens);

  Supertraits supertraits(input.attrs);
  syntax::Generics generics = utils::build_impl_generics(
      input, tokens.trait_path, ordering.needs_bound, ordering.field_bound, ordering.input_bound,
      supertraits.relied_on(ordering));
  syntax::SplitGenerics split = syntax::split_for_impl(generics);
  const CopiedContext copied_context{&supertraits, &ordering};
  return quote(
      "# [ allow ( unused_qualifications ) ] # [ allow ( clippy :: unneeded_field_pattern ) ] "
      "impl $impl_generics $trait for $name $ty_generics $where_clause { "
      "fn $method ( & self , other : & Self ) -> $result { $body } }",
      {{"impl_generics", std::move(split.impl_generics)},
       {"trait", tokens.trait},
       {"name", input.ident},
       {"ty_generics", std::move(split.ty_generics)},
       {"where_clause", packed_where_clause(input, generics, std::move(split.where_clause),
                                            {copied, &copied_context})},
       {"method", tokens.method},
       {"result", tokens.result},
       {"body", std::move(body)}});
}

}  // namespace

syntax::Path partial_ord_trait_path() {
  return paths::path(paths::Std::PartialOrd);
}

syntax::Path ord_trait_path() { return paths::path(paths::Std::Ord); }

syntax::Path ordering_path() { return paths::path(paths::Std::Ordering); }

syntax::Path option_path() { return paths::path(paths::Std::Option); }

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
