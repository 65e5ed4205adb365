// Printing paths, generic arguments, types, bounds and expressions.
#include "syntax/print_internal.h"

namespace zorbel::syntax {

// A lifetime is two tokens, the apostrophe and the name, and they must stay next to each other. If
// it was read out of a group, the pair goes back into that group and the early return keeps it
// from being written twice.
void to_tokens(const Lifetime& lifetime, TokenStream& out) {
  if (lifetime.group) {
    TokenStream inner;
    push(lifetime.apostrophe, inner);
    push(lifetime.ident, inner);
    push_group(*lifetime.group, std::move(inner), out);
    return;
  }
  push(lifetime.apostrophe, out);
  push(lifetime.ident, out);
}

// The literal is copied as one token, so its spelling is never rebuilt from a value.
void to_tokens(const Lit& lit, TokenStream& out) { out.push_back(lit.token); }

// The `::` between segments comes from the segment list's own printer, which writes it as two
// puncts; only the leading one is handled here.
void to_tokens(const Path& path, TokenStream& out) {
  push(path.leading_colon, out);
  to_tokens(path.segments, out);
}

void to_tokens(const PathSegment& segment, TokenStream& out) {
  push(segment.ident, out);
  to_tokens(segment.arguments, out);
}

// A segment without arguments matches neither test and ends after its identifier.
void to_tokens(const PathArguments& arguments, TokenStream& out) {
  if (const auto* angle = arguments.angle_bracketed()) to_tokens(*angle, out);
  if (const auto* paren = arguments.parenthesized()) to_tokens(*paren, out);
}

void to_tokens(const AngleBracketedGenericArguments& arguments, TokenStream& out) {
  push(arguments.colon2, out);
  push(arguments.lt, out);
  to_tokens(arguments.args, out);
  push(arguments.gt, out);
}

// For `Fn(A, B) -> C` the inputs form a group, and the return type follows outside it.
void to_tokens(const ParenthesizedGenericArguments& arguments, TokenStream& out) {
  push_group(arguments.paren, tokens_of(arguments.inputs), out);
  if (arguments.output) to_tokens(*arguments.output, out);
}

void to_tokens(const GenericArgument& argument, TokenStream& out) {
  ZORBEL_PRINT_ALTERNATIVE(argument, out, ZORBEL_GENERIC_ARGUMENT, GenericArgument);
}

// The generics belong to the associated name, so they go before the `=`, as in `Item<'a> = T`.
void to_tokens(const AssocType& binding, TokenStream& out) {
  push(binding.ident, out);
  if (binding.generics) to_tokens(*binding.generics, out);
  push(binding.eq, out);
  to_tokens(binding.ty, out);
}

void to_tokens(const AssocConst& binding, TokenStream& out) {
  push(binding.ident, out);
  if (binding.generics) to_tokens(*binding.generics, out);
  push(binding.eq, out);
  to_tokens(binding.value, out);
}

void to_tokens(const Constraint& constraint, TokenStream& out) {
  push(constraint.ident, out);
  if (constraint.generics) to_tokens(*constraint.generics, out);
  push(constraint.colon, out);
  to_tokens(constraint.bounds, out);
}

// Callers test their optional output first, so this always writes an arrow and a type.
void to_tokens(const ReturnType& output, TokenStream& out) {
  push(output.arrow, out);
  to_tokens(output.ty, out);
}

// `<T as a::Trait>::Item`: the trait's segments go inside the angle
// brackets, the `::` after the last of them outside (see QSelf).
void to_tokens(const TypePath& path, TokenStream& out) {
  if (!path.qself) {
    to_tokens(path.path, out);
    return;
  }
  const QSelf& qself = *path.qself;
  const auto& segments = path.path.segments;
  std::size_t position = std::min(qself.position, segments.size());
  push(qself.lt, out);
  to_tokens(qself.ty, out);
  if (qself.as_token) {
    push(*qself.as_token, out);
    push(path.path.leading_colon, out);
  }
  for (std::size_t i = 0; i < position; ++i) {
    to_tokens(segments[i], out);
    if (i + 1 < position) push(segments.punct(i), out);
  }
  push(qself.gt, out);
  if (position == 0) {
    if (!qself.as_token) push(path.path.leading_colon, out);
  } else if (position < segments.size()) {
    const PathSep* sep = segments.punct(position - 1);
    push(sep ? *sep : SeparatorOf<':'>::make(), out);
  }
  for (std::size_t i = position; i < segments.size(); ++i) {
    to_tokens(segments[i], out);
    push(segments.punct(i), out);
  }
}

void to_tokens(const Macro& mac, TokenStream& out) {
  to_tokens(mac.path, out);
  push(mac.bang, out);
  // The macro's input is copied as the group it came in, without being interpreted.
  out.emplace_back(mac.group);
}

// An expression is kept as a plain run of tokens, so printing it is a copy.
void to_tokens(const Expr& expr, TokenStream& out) { extend(out, expr.tokens); }

void to_tokens(const Type& ty, TokenStream& out) {
  ZORBEL_PRINT_ALTERNATIVE(ty, out, ZORBEL_TYPE, Type);
}

void to_tokens(const TypeReference& ty, TokenStream& out) {
  push(ty.and_token, out);
  if (ty.lifetime) to_tokens(*ty.lifetime, out);
  push(ty.mut_token, out);
  to_tokens(ty.elem, out);
}

void to_tokens(const TypePtr& ty, TokenStream& out) {
  push(ty.star, out);
  push(ty.const_or_mut, out);
  to_tokens(ty.elem, out);
}

void to_tokens(const TypeSlice& ty, TokenStream& out) {
  push_group(ty.bracket, tokens_of(ty.elem), out);
}

void to_tokens(const TypeArray& ty, TokenStream& out) {
  // The element, the `;` and the length share one stream, because all three sit inside the
  // brackets of `[T; N]`.
  TokenStream inner = tokens_of(ty.elem);
  push(ty.semi, inner);
  to_tokens(ty.len, inner);
  push_group(ty.bracket, std::move(inner), out);
}

// No comma is added here. A one-element tuple is told from a parenthesized type only by its
// trailing comma, so `(T,)` must carry that comma in `elems`.
void to_tokens(const TypeTuple& ty, TokenStream& out) {
  push_group(ty.paren, tokens_of(ty.elems), out);
}

void to_tokens(const TypeParen& ty, TokenStream& out) {
  push_group(ty.paren, tokens_of(ty.elem), out);
}

// The group is written back rather than flattened, so a type that arrived as a single token tree
// leaves as one.
void to_tokens(const TypeGroup& ty, TokenStream& out) {
  push_group(ty.group, tokens_of(ty.elem), out);
}

void to_tokens(const Abi& abi, TokenStream& out) {
  push(abi.extern_token, out);
  if (abi.name) out.emplace_back(*abi.name);
}

void to_tokens(const BareFnArg& arg, TokenStream& out) {
  push_all(arg.attrs, out);
  push(arg.name, out);
  push(arg.colon, out);
  to_tokens(arg.ty, out);
}

void to_tokens(const BareVariadic& variadic, TokenStream& out) {
  push_all(variadic.attrs, out);
  push(variadic.name, out);
  push(variadic.colon, out);
  push(variadic.dots, out);
  push(variadic.comma, out);
}

void to_tokens(const TypeBareFn& ty, TokenStream& out) {
  if (ty.lifetimes) to_tokens(*ty.lifetimes, out);
  push(ty.unsafe_token, out);
  if (ty.abi) to_tokens(*ty.abi, out);
  push(ty.fn_token, out);
  TokenStream inner = tokens_of(ty.inputs);
  if (ty.variadic) {
    // `...` needs a comma after the last input. Inputs `i32` without a trailing comma get one,
    // giving `i32, ...`; inputs `i32,` already have it, and an empty list must not start with one.
    if (!ty.inputs.empty() && !ty.inputs.trailing_punct()) push(SeparatorOf<','>::make(), inner);
    to_tokens(*ty.variadic, inner);
  }
  push_group(ty.paren, std::move(inner), out);
  if (ty.output) to_tokens(*ty.output, out);
}

void to_tokens(const TypeTraitObject& ty, TokenStream& out) {
  push(ty.dyn_token, out);
  to_tokens(ty.bounds, out);
}

void to_tokens(const TypeImplTrait& ty, TokenStream& out) {
  push(ty.impl_token, out);
  to_tokens(ty.bounds, out);
}

void to_tokens(const TypeNever& ty, TokenStream& out) { push(ty.bang, out); }

void to_tokens(const TypeInfer& ty, TokenStream& out) { push(ty.underscore, out); }

void to_tokens(const TypeMacro& ty, TokenStream& out) { to_tokens(ty.mac, out); }

void to_tokens(const TypeParamBound& bound, TokenStream& out) {
  ZORBEL_PRINT_ALTERNATIVE(bound, out, ZORBEL_TYPE_PARAM_BOUND, TypeParamBound);
}

void to_tokens(const TraitBound& bound, TokenStream& out) {
  TokenStream inner;
  // The parentheses enclose the whole bound, including the `?` and the `for<...>`, so everything
  // is collected in `inner` when they are present.
  TokenStream& target = bound.paren ? inner : out;
  push(bound.question, target);
  if (bound.lifetimes) to_tokens(*bound.lifetimes, target);
  to_tokens(bound.path, target);
  if (bound.paren) push_group(*bound.paren, std::move(inner), out);
}

void to_tokens(const CapturedParam& param, TokenStream& out) {
  if (const auto* lifetime = param.as<Lifetime>()) {
    to_tokens(*lifetime, out);
  } else {
    push(*param.as<Ident>(), out);
  }
}

void to_tokens(const PreciseCapture& capture, TokenStream& out) {
  push(capture.use_token, out);
  push(capture.lt, out);
  to_tokens(capture.params, out);
  push(capture.gt, out);
}

void to_tokens(const BoundLifetimes& lifetimes, TokenStream& out) {
  push(lifetimes.for_token, out);
  push(lifetimes.lt, out);
  to_tokens(lifetimes.lifetimes, out);
  push(lifetimes.gt, out);
}

}  // namespace zorbel::syntax
