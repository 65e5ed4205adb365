// Types of every form a field may have, trait bounds, `for<'a>` and function
// pointer types.
#include "syntax/parse_internal.h"

namespace zorbel::syntax {

namespace {

// Recursive descent over token trees: the next token picks a form, and the helper for that form
// consumes its tokens and returns a Type node. parse_type and parse_type_no_bounds both enter
// parse_type_impl and differ only in AllowPlus, which is handed down so that a `+` is consumed
// just where more bounds may follow. Contents of a parenthesis or bracket group get a parser of
// their own and start over with parse_type, so `+` is allowed again inside them. The peek
// functions only look ahead. An error returns at once through Result, and tokens already consumed
// are not put back.
Result<Type> parse_type_impl(Parser& p, AllowPlus allow_plus);

// The bounds after a trait object's first one: `+ B + 'a`, a trailing `+`
// allowed, when `+` may follow at all.
Result<void> parse_more_bounds(Parser& p, Punctuated<TypeParamBound, '+'>& bounds,
                               AllowPlus allow_plus) {
  // A `+` is left unread here, not rejected. In `&dyn A + B` the reference's element is parsed
  // with No, so it ends after `A` and the caller finds `+ B` still waiting.
  if (allow_plus == AllowPlus::No) return {};
  while (p.peek_punct('+')) {
    bounds.push_punct(*p.next().punct());
    // This is what permits a trailing `+`. Callers have already pushed the first bound, so `A + B
    // +` ends with two values and two separators, and the last `+` is kept for printing.
    if (!peek_bound_start(p)) break;
    ZORBEL_ASSIGN_OR_RETURN(TypeParamBound bound, parse_type_param_bound(p));
    bounds.push_value(std::move(bound));
  }
  return {};
}

// `dyn B + C` / `impl B + C`: at least one bound.
Result<Punctuated<TypeParamBound, '+'>> parse_object_bounds(Parser& p, AllowPlus allow_plus) {
  Punctuated<TypeParamBound, '+'> bounds;
  // An empty list is an error for `dyn` and `impl`, while parse_bounds accepts one.
  if (!peek_bound_start(p)) return p.error_expected("trait bound");
  ZORBEL_ASSIGN_OR_RETURN(TypeParamBound first, parse_type_param_bound(p));
  bounds.push_value(std::move(first));
  ZORBEL_RETURN_IF_ERROR(parse_more_bounds(p, bounds, allow_plus));
  return bounds;
}

// `(...)`: `()`, `(T)`, `(T,)`, `(A, B)`
Result<Type> parse_paren_type(Parser& p) {
  const Group* group = p.next().group();
  Delim paren{group->delimiter, group->span};
  Parser inner = p.inside(*group);
  TypeTuple tuple;
  tuple.paren = paren;
  // `()` is the tuple with no elements, not an empty parenthesised type.
  if (inner.eof()) return Type(std::move(tuple));
  ZORBEL_ASSIGN_OR_RETURN(Type first, parse_type(inner));
  // The comma decides between the two forms: `(T)` reaches the end right after its type and
  // becomes a TypeParen, while `(T,)` goes on and becomes a tuple of one value and one comma.
  if (inner.eof()) return Type(TypeParen{paren, std::move(first)});
  tuple.elems.push_value(std::move(first));
  while (!inner.eof()) {
    ZORBEL_ASSIGN_OR_RETURN(Punct comma, inner.expect_punct(','));
    tuple.elems.push_punct(comma);
    // A trailing comma ends the tuple. For `(A, B,)` the loop pushes a comma, `B` and a comma,
    // then stops here instead of asking for a third type.
    if (inner.eof()) break;
    ZORBEL_ASSIGN_OR_RETURN(Type elem, parse_type(inner));
    tuple.elems.push_value(std::move(elem));
  }
  return Type(std::move(tuple));
}

// `[T]`, `[T; N]`
Result<Type> parse_bracket_type(Parser& p) {
  const Group* group = p.next().group();
  Delim bracket{group->delimiter, group->span};
  Parser inner = p.inside(*group);
  // `[]` fails here, because parse_type finds no token and reports that a type was expected.
  ZORBEL_ASSIGN_OR_RETURN(Type elem, parse_type(inner));
  if (inner.eof()) return Type(TypeSlice{bracket, std::move(elem)});
  if (!inner.peek_punct(';')) return inner.error_expected("`;` or `]`");
  Punct semi = *inner.next().punct();
  ZORBEL_ASSIGN_OR_RETURN(Expr len, parse_expr(inner));
  // The length must use up the rest of the group, so leftover tokens are an error and are not
  // silently dropped.
  ZORBEL_RETURN_IF_ERROR(inner.expect_end());
  return Type(TypeArray{bracket, std::move(elem), semi, std::move(len)});
}

// `&'a mut T`; `&&T` is two references, one per `&` token.
Result<Type> parse_reference_type(Parser& p) {
  // TypeNever only fills the element slot until the real type is parsed below. If that parse
  // fails, the whole node is discarded, so the filler never gets out.
  TypeReference ref{*p.next().punct(), std::nullopt, std::nullopt, Type(TypeNever{})};
  if (p.peek_lifetime()) {
    ZORBEL_ASSIGN_OR_RETURN(ref.lifetime, parse_lifetime(p));
  }
  if (p.peek_keyword("mut")) ref.mut_token = *p.next().ident();
  // Without bounds, so that a `+` after the referenced type stays with whatever encloses the
  // reference. Writing `&(dyn A + B)` brings both bounds inside, since the parentheses start over
  // with parse_type.
  ZORBEL_ASSIGN_OR_RETURN(ref.elem, parse_type_no_bounds(p));
  return Type(std::move(ref));
}

// `*const T`, `*mut T`
Result<Type> parse_pointer_type(Parser& p) {
  Punct star = *p.next().punct();
  // Checked before anything more is consumed, because a raw pointer has no default: `*T` is an
  // error.
  if (!p.peek_keyword("const") && !p.peek_keyword("mut")) {
    return p.error_expected("`mut` or `const`");
  }
  Ident const_or_mut = *p.next().ident();
  ZORBEL_ASSIGN_OR_RETURN(Type elem, parse_type_no_bounds(p));
  return Type(TypePtr{star, std::move(const_or_mut), std::move(elem)});
}

// Tells `x: u8` from a bare type. The second token must be a lone `:`, so in `io::Error` the `::`
// rules out a name and the whole is read as a path. Keywords cannot be names, with `_` as the
// exception.
bool peek_named_arg(const Parser& p) {
  const TokenTree* t = p.peek();
  return t != nullptr && t->ident() != nullptr && (!is_keyword(*t->ident()) || t->is_keyword("_")) &&
         p.peek_punct(':', 1) && !p.peek_op("::", 1);
}

// One parameter of a function pointer type, or the variadic `...` that ends
// them: attrs (name `:`)? (type | `...`)
Result<void> parse_bare_fn_arg(Parser& p, TypeBareFn& fn) {
  ZORBEL_ASSIGN_OR_RETURN(std::vector<Attribute> attrs, parse_outer_attributes(p));
  std::optional<Ident> name;
  std::optional<Punct> colon;
  if (peek_named_arg(p)) {
    name = *p.next().ident();
    colon = *p.next().punct();
  }
  if (p.peek_op("...")) {
    BareVariadic variadic;
    variadic.attrs = std::move(attrs);
    variadic.name = std::move(name);
    variadic.colon = colon;
    ZORBEL_ASSIGN_OR_RETURN(variadic.dots, p.expect_op<3>("..."));
    if (p.peek_punct(',')) variadic.comma = *p.next().punct();
    // Nothing may follow the variadic except one comma, which is stored in the variadic itself and
    // not among the separators of `inputs`.
    ZORBEL_RETURN_IF_ERROR(p.expect_end());
    fn.variadic = std::move(variadic);
    return {};
  }
  ZORBEL_ASSIGN_OR_RETURN(Type ty, parse_type(p));
  // `name` and `colon` are either both set or both empty, as they are only read together.
  fn.inputs.push_value(BareFnArg{std::move(attrs), std::move(name), colon, std::move(ty)});
  return {};
}

// bare_fn := for<...>? `unsafe`? (`extern` ABI?)? `fn` `(` args `)` (`->` type)?
Result<Type> parse_bare_fn(Parser& p, std::optional<BoundLifetimes> lifetimes) {
  TypeBareFn fn;
  fn.lifetimes = std::move(lifetimes);
  if (p.peek_keyword("unsafe")) fn.unsafe_token = *p.next().ident();
  if (p.peek_keyword("extern")) {
    Abi abi;
    abi.extern_token = *p.next().ident();
    // The ABI string is optional: plain `extern fn()` keeps an Abi whose name is unset.
    if (p.peek_literal()) abi.name = *p.next().literal();
    fn.abi = std::move(abi);
  }
  ZORBEL_ASSIGN_OR_RETURN(fn.fn_token, p.expect_keyword("fn"));
  ZORBEL_ASSIGN_OR_RETURN(const Group* group, p.expect_group(Delimiter::Parenthesis));
  fn.paren = Delim{group->delimiter, group->span};
  Parser inner = p.inside(*group);
  while (!inner.eof() && !fn.variadic) {
    ZORBEL_RETURN_IF_ERROR(parse_bare_fn_arg(inner, fn));
    // After an argument comes either the end or a comma. For `fn(A, B,)` the last comma is pushed
    // and the loop condition then sees the end, so a trailing comma is fine.
    if (fn.variadic || inner.eof()) break;
    if (!inner.peek_punct(',')) return inner.error_expected("`,` or `)`");
    fn.inputs.push_punct(*inner.next().punct());
  }
  // Read from `p`, not `inner`, as the arrow stands after the parentheses.
  ZORBEL_ASSIGN_OR_RETURN(fn.output, parse_return_type(p));
  return Type(std::move(fn));
}

// `unsafe` or `extern` alone is enough to commit to a function pointer; parse_bare_fn then reports
// an error if `fn` does not follow.
bool peek_bare_fn(const Parser& p) {
  return p.peek_keyword("fn") || p.peek_keyword("unsafe") || p.peek_keyword("extern");
}

// `for<'a>` then a function pointer, or a trait object's first bound.
Result<Type> parse_for_type(Parser& p, AllowPlus allow_plus) {
  // The lifetimes come first in both forms, and only the token after `>` shows whether they belong
  // to a function pointer or to a trait bound, so they are read before the choice is made.
  ZORBEL_ASSIGN_OR_RETURN(BoundLifetimes lifetimes, parse_bound_lifetimes(p));
  if (peek_bare_fn(p)) return parse_bare_fn(p, std::move(lifetimes));
  TraitBound bound;
  bound.lifetimes = std::move(lifetimes);
  ZORBEL_ASSIGN_OR_RETURN(bound.path, parse_path(p, PathStyle::Type));
  TypeTraitObject object;
  object.bounds.push_value(std::move(bound));
  ZORBEL_RETURN_IF_ERROR(parse_more_bounds(p, object.bounds, allow_plus));
  return Type(std::move(object));
}

// The keyword-led types: `dyn`, `impl`, `_`, function pointers, `for<>`.
// nullopt when the identifier does not lead one.
std::optional<Result<Type>> parse_keyword_type(Parser& p, AllowPlus allow_plus) {
  if (p.peek_keyword("_")) return Result<Type>(Type(TypeInfer{*p.next().ident()}));
  // `dyn` is a keyword only before a bound: `dyn::x` is a path of 2015 code.
  if (p.peek_keyword("dyn") && !p.peek_op("::", 1)) {
    Ident dyn_token = *p.next().ident();
    auto bounds = parse_object_bounds(p, allow_plus);
    // The optional and the Result carry different answers. An empty optional sends the caller on
    // to try a path, so a failure after `dyn` has been consumed must come back as a Result holding
    // the error.
    if (!bounds) return Result<Type>(std::move(bounds).error());
    TypeTraitObject object;
    object.dyn_token = std::move(dyn_token);
    object.bounds = std::move(*bounds);
    return Result<Type>(Type(std::move(object)));
  }
  if (p.peek_keyword("impl")) {
    Ident impl_token = *p.next().ident();
    auto bounds = parse_object_bounds(p, allow_plus);
    if (!bounds) return Result<Type>(std::move(bounds).error());
    TypeImplTrait impl;
    impl.impl_token = std::move(impl_token);
    impl.bounds = std::move(*bounds);
    return Result<Type>(Type(std::move(impl)));
  }
  if (peek_bare_fn(p)) return parse_bare_fn(p, std::nullopt);
  if (p.peek_keyword("for")) return parse_for_type(p, allow_plus);
  return std::nullopt;
}

Result<Type> parse_type_impl(Parser& p, AllowPlus allow_plus) {
  // Nested types come back through this function, so the nesting guard is taken here, before any
  // token is looked at, and held until the call returns.
  ZORBEL_ASSIGN_OR_RETURN(auto guard, p.nest());
  const TokenTree* t = p.peek();
  if (t == nullptr) return p.error_expected("type");
  if (const Group* group = t->group()) {
    switch (group->delimiter) {
      case Delimiter::Parenthesis: return parse_paren_type(p);
      case Delimiter::Bracket: return parse_bracket_type(p);
      // An invisible group, such as a macro leaves around a substituted type, must hold exactly
      // one type. It is kept as a TypeGroup so that the group can be printed back.
      case Delimiter::None: {
        p.advance();
        Parser inner = p.inside(*group);
        ZORBEL_ASSIGN_OR_RETURN(Type elem, parse_type(inner));
        ZORBEL_RETURN_IF_ERROR(inner.expect_end());
        return Type(TypeGroup{Delim{group->delimiter, group->span}, std::move(elem)});
      }
      case Delimiter::Brace: return p.error_expected("type");
    }
  }
  if (const Punct* punct = t->punct()) {
    switch (punct->ch) {
      case '&': return parse_reference_type(p);
      case '*': return parse_pointer_type(p);
      case '!': return Type(TypeNever{*p.next().punct()});
      case '<': {
        ZORBEL_ASSIGN_OR_RETURN(TypePath path, parse_qualified_path(p, PathStyle::Type));
        return Type(std::move(path));
      }
      // A leading `?` can only open a bound, so `?Sized + A` is read as a trait object without
      // `dyn`.
      case '?': {
        TypeTraitObject object;
        ZORBEL_ASSIGN_OR_RETURN(TypeParamBound bound, parse_type_param_bound(p));
        object.bounds.push_value(std::move(bound));
        ZORBEL_RETURN_IF_ERROR(parse_more_bounds(p, object.bounds, allow_plus));
        return Type(std::move(object));
      }
      case ':':
        // `::std::fmt::Debug` starts with punctuation but is a path, so it leaves the switch and
        // goes on to the path code below. A single `:` is an error.
        if (p.peek_op("::")) break;
        return p.error_expected("type");
      default: return p.error_expected("type");
    }
  }
  if (t->literal() != nullptr) return p.error_expected("type");
  if (t->ident() != nullptr) {
    // A set optional is final, whether it holds a type or an error. Only an empty one falls
    // through to the path below.
    if (auto keyword_type = parse_keyword_type(p, allow_plus)) return std::move(*keyword_type);
  }
  if (!peek_path_start(p)) return p.error_expected("type");
  ZORBEL_ASSIGN_OR_RETURN(Path path, parse_path(p, PathStyle::Type));
  return parse_type_after_path(p, std::move(path), allow_plus);
}

}  // namespace

// type := type_no_bounds | bare trait object `A + B` | `dyn A + B` | `impl A + B`
Result<Type> parse_type(Parser& p) { return parse_type_impl(p, AllowPlus::Yes); }

// For places where a following `+` belongs to something further out, such as reference and pointer
// targets and return types. It still accepts `dyn A` and `impl A`, with a single bound.
Result<Type> parse_type_no_bounds(Parser& p) { return parse_type_impl(p, AllowPlus::No); }

// Finishes a type whose leading path has already been read: a macro call if `!` follows, a bare
// trait object if an allowed `+` follows, otherwise the path itself.
Result<Type> parse_type_after_path(Parser& p, Path path, AllowPlus allow_plus) {
  // In `A != b` the `!` is half of an operator, so it must not start a macro call.
  if (p.peek_punct('!') && !p.peek_op("!=")) {
    Punct bang = *p.next().punct();
    const TokenTree* body = p.peek();
    if (body == nullptr || body->group() == nullptr || body->group()->delimiter == Delimiter::None) {
      return p.error_expected("`(`, `[` or `{`");
    }
    // The macro body is stored as raw tokens and not parsed, so the nesting guards of the type
    // parser do not see it and its depth is checked separately.
    ZORBEL_RETURN_IF_ERROR(p.check_depth(*body));
    Group group = *p.next().group();
    return Type(TypeMacro{Macro{std::move(path), bang, std::move(group)}});
  }
  // Only now is the path known to be a bound. `A + B` moves `A` into the list first, and
  // parse_more_bounds adds `+` and `B`.
  if (allow_plus == AllowPlus::Yes && p.peek_punct('+')) {
    TypeTraitObject object;
    object.bounds.push_value(TraitBound(std::move(path)));
    ZORBEL_RETURN_IF_ERROR(parse_more_bounds(p, object.bounds, allow_plus));
    return Type(std::move(object));
  }
  return Type(TypePath{std::nullopt, std::move(path)});
}

// (`->` type_no_bounds)?
Result<std::optional<ReturnType>> parse_return_type(Parser& p) {
  // A missing arrow is a success with an empty value, not an error.
  if (!p.peek_op("->")) return std::optional<ReturnType>();
  ZORBEL_ASSIGN_OR_RETURN(RArrow arrow, p.expect_op<2>("->"));
  ZORBEL_ASSIGN_OR_RETURN(Type ty, parse_type_no_bounds(p));
  return std::optional<ReturnType>(ReturnType{arrow, std::move(ty)});
}

// Decides whether a list of bounds goes on. After `A +`, a `>`, `=` or `{` gives false, which is
// how a trailing `+` gets accepted.
bool peek_bound_start(const Parser& p) {
  if (p.peek_lifetime() || p.peek_punct('?') || p.peek_op("::") ||
      p.peek_group(Delimiter::Parenthesis) || p.peek_group(Delimiter::None) ||
      p.peek_keyword("for")) {
    return true;
  }
  const TokenTree* t = p.peek();
  if (t == nullptr || t->ident() == nullptr) return false;
  if (t->is_keyword("use")) return p.peek_punct('<', 1);
  return peek_path_start(p);
}

// bound := lifetime | `use` `<` params `>` | `(` trait `)` | trait
// trait := `?`? for<...>? path
// A macro's `$p:path` fragment stands in an invisible group, read like `( )`.
Result<TypeParamBound> parse_type_param_bound(Parser& p) {
  if (p.peek_lifetime()) {
    ZORBEL_ASSIGN_OR_RETURN(Lifetime lifetime, parse_lifetime(p));
    return TypeParamBound(std::move(lifetime));
  }
  if (p.peek_keyword("use") && p.peek_punct('<', 1)) {
    PreciseCapture capture;
    capture.use_token = *p.next().ident();
    capture.lt = *p.next().punct();
    // Filled in for real once the closing `>` is reached; the error returns in between discard the
    // node.
    capture.gt = Punct{};
    while (!p.peek_punct('>')) {
      if (p.peek_lifetime()) {
        ZORBEL_ASSIGN_OR_RETURN(Lifetime lifetime, parse_lifetime(p));
        capture.params.push_value(CapturedParam(std::move(lifetime)));
      } else if (p.peek_ident() || p.peek_keyword("Self")) {
        capture.params.push_value(CapturedParam(*p.next().ident()));
      } else {
        // The end of input also lands here, so an unclosed `use<` fails instead of looping.
        return p.error_expected("lifetime or type parameter");
      }
      if (p.peek_punct('>')) break;
      ZORBEL_ASSIGN_OR_RETURN(Punct comma, p.expect_punct(','));
      capture.params.push_punct(comma);
    }
    capture.gt = *p.next().punct();
    return TypeParamBound(std::move(capture));
  }
  TraitBound bound;
  Parser* reader = &p;
  std::optional<Parser> inner;
  if (p.peek_group(Delimiter::Parenthesis) || p.peek_group(Delimiter::None)) {
    const Group* group = p.next().group();
    bound.paren = Delim{group->delimiter, group->span};
    inner.emplace(p.inside(*group));
    // From here one code path serves both forms: `reader` is the group's parser for `(?Sized)` and
    // `p` itself for `?Sized`. `inner` has to outlive every use of `reader`.
    reader = &*inner;
  }
  // Declared after `inner`, so on return the guard is destroyed before the parser it may have come
  // from.
  ZORBEL_ASSIGN_OR_RETURN(auto guard, reader->nest());
  if (reader->peek_punct('?')) bound.question = *reader->next().punct();
  if (reader->peek_keyword("for")) {
    ZORBEL_ASSIGN_OR_RETURN(bound.lifetimes, parse_bound_lifetimes(*reader));
  }
  ZORBEL_ASSIGN_OR_RETURN(bound.path, parse_path(*reader, PathStyle::Type));
  // The group must hold one trait and nothing else, so `(A + B)` fails at the `+`. Without a group
  // there is no such check, since more tokens may rightly follow in `p`.
  if (inner) ZORBEL_RETURN_IF_ERROR(inner->expect_end());
  return TypeParamBound(std::move(bound));
}

// May return an empty list, so a colon with no bounds after it is accepted, and so is a trailing
// `+`.
Result<Punctuated<TypeParamBound, '+'>> parse_bounds(Parser& p) {
  Punctuated<TypeParamBound, '+'> bounds;
  while (peek_bound_start(p)) {
    ZORBEL_ASSIGN_OR_RETURN(TypeParamBound bound, parse_type_param_bound(p));
    bounds.push_value(std::move(bound));
    if (!p.peek_punct('+')) break;
    bounds.push_punct(*p.next().punct());
  }
  return bounds;
}

// for<...> := `for` `<` (lifetime_param (`,` lifetime_param)* `,`?)? `>`
Result<BoundLifetimes> parse_bound_lifetimes(Parser& p) {
  BoundLifetimes result;
  ZORBEL_ASSIGN_OR_RETURN(result.for_token, p.expect_keyword("for"));
  ZORBEL_ASSIGN_OR_RETURN(result.lt, p.expect_punct('<'));
  while (!p.peek_punct('>')) {
    ZORBEL_ASSIGN_OR_RETURN(LifetimeParam param, parse_lifetime_param(p));
    result.lifetimes.push_value(std::move(param));
    if (p.peek_punct('>')) break;
    if (!p.peek_punct(',')) return p.error_expected("`,` or `>`");
    result.lifetimes.push_punct(*p.next().punct());
  }
  // Both ways out of the loop have just seen `>`, so the next token is known to be punctuation.
  // `for<>` gets here without entering the loop.
  result.gt = *p.next().punct();
  return result;
}

}  // namespace zorbel::syntax
