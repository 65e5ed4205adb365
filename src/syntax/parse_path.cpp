// Paths and what they hold: lifetimes, segments, `<...>` and `(...) -> ...`
// arguments, qualified paths `<T as Trait>::Item`.
#include "syntax/parse_internal.h"

namespace zorbel::syntax {

namespace {

bool is_path_keyword(const Ident& ident) {
  return !ident.raw && (ident.text == "self" || ident.text == "Self" || ident.text == "super" ||
                        ident.text == "crate");
}

// `dyn` is also a segment before `::`: a path of 2015 code (`dyn::Trait`).
bool peek_segment_ident(const Parser& p, PathStyle style) {
  const TokenTree* t = p.peek();
  if (t == nullptr || t->ident() == nullptr) return false;
  // Mod style takes every identifier, keywords included. The other styles refuse keywords apart
  // from the four path words and `dyn` directly before `::`.
  return style == PathStyle::Mod || !is_keyword(*t->ident()) || is_path_keyword(*t->ident()) ||
         (t->is_keyword("dyn") && p.peek_op("::", 1));
}

// `(A, B) -> C`
Result<ParenthesizedGenericArguments> parse_parenthesized(Parser& p) {
  ParenthesizedGenericArguments args;
  const Group* group = p.next().group();
  args.paren = Delim{group->delimiter, group->span};
  Parser inner = p.inside(*group);
  while (!inner.eof()) {
    ZORBEL_ASSIGN_OR_RETURN(Type ty, parse_type(inner));
    args.inputs.push_value(std::move(ty));
    if (inner.eof()) break;
    ZORBEL_ASSIGN_OR_RETURN(Punct comma, inner.expect_punct(','));
    args.inputs.push_punct(comma);
  }
  // The arrow stands after the parentheses, so the output is read from the outer parser and not
  // from `inner`.
  ZORBEL_ASSIGN_OR_RETURN(args.output, parse_return_type(p));
  return args;
}

}  // namespace

// lifetime := `'` IDENT
Result<Lifetime> parse_lifetime(Parser& p) {
  if (!p.peek_lifetime()) return p.error_expected("lifetime");
  Lifetime lifetime;
  // A lifetime comes in two shapes: an apostrophe and an identifier side by side, or a group
  // holding those two tokens. The indexing and dereferences below do no checks of their own and
  // rely on peek_lifetime having accepted the shape.
  if (p.peek_bare_lifetime()) {
    lifetime.apostrophe = *p.next().punct();
    lifetime.ident = *p.next().ident();
    return lifetime;
  }
  const Group* group = p.next().group();
  lifetime.group = Delim{group->delimiter, group->span};
  lifetime.apostrophe = *group->stream[0].punct();
  lifetime.ident = *group->stream[1].ident();
  return lifetime;
}

// A leading `<` counts as a start, yet parse_path cannot read it. A caller has to send that case
// to parse_qualified_path first, as parse_type_impl does.
bool peek_path_start(const Parser& p) {
  return p.peek_op("::") || p.peek_punct('<') || peek_segment_ident(p, PathStyle::Type);
}

// path := `::`? segment (`::` segment)*
Result<Path> parse_path(Parser& p, PathStyle style) {
  Path path;
  if (p.peek_op("::")) {
    ZORBEL_ASSIGN_OR_RETURN(path.leading_colon, p.expect_op<2>("::"));
  }
  ZORBEL_ASSIGN_OR_RETURN(PathSegment first, parse_path_segment(p, style));
  path.segments.push_value(std::move(first));
  ZORBEL_RETURN_IF_ERROR(parse_path_rest(p, path, style));
  return path;
}

Result<void> parse_path_rest(Parser& p, Path& path, PathStyle style) {
  while (p.peek_op("::")) {
    // The copy looks past the two `:` tokens without moving `p`. If no segment follows, the `::`
    // stays unread: `a::b::*` yields the segments a and b and leaves `::*` to the caller.
    Parser after = p;
    after.advance(2);
    if (!peek_segment_ident(after, style)) break;
    ZORBEL_ASSIGN_OR_RETURN(PathSep sep, p.expect_op<2>("::"));
    path.segments.push_punct(sep);
    ZORBEL_ASSIGN_OR_RETURN(PathSegment segment, parse_path_segment(p, style));
    path.segments.push_value(std::move(segment));
  }
  return {};
}

// segment := IDENT (`::`? `<` args `>` | `(` types `)` (`->` type)?)?
// Types take all three forms, expressions only `::<`, attributes none.
Result<PathSegment> parse_path_segment(Parser& p, PathStyle style) {
  if (!peek_segment_ident(p, style)) return p.error_expected("identifier");
  PathSegment segment;
  segment.ident = *p.next().ident();
  // Leaving before the argument forms keeps the `(` of `path(...)` unread, which is what
  // parse_meta_after_path tests for next.
  if (style == PathStyle::Mod) return segment;
  // `::` fills offsets 0 and 1, so the `<` of `Vec::<u8>` is at offset 2. Both must match before
  // anything is consumed, or the `::` of `a::b` would be lost to parse_path_rest.
  if (p.peek_op("::") && p.peek_punct('<', 2)) {
    ZORBEL_ASSIGN_OR_RETURN(PathSep colon2, p.expect_op<2>("::"));
    ZORBEL_ASSIGN_OR_RETURN(segment.arguments, parse_angle_bracketed(p, colon2));
  } else if (style == PathStyle::Type && p.peek_punct('<')) {
    ZORBEL_ASSIGN_OR_RETURN(segment.arguments, parse_angle_bracketed(p, std::nullopt));
  } else if (style == PathStyle::Type && p.peek_group(Delimiter::Parenthesis)) {
    ZORBEL_ASSIGN_OR_RETURN(segment.arguments, parse_parenthesized(p));
  }
  return segment;
}

// qualified := `<` type (`as` path)? `>` `::` segment (`::` segment)*
Result<TypePath> parse_qualified_path(Parser& p, PathStyle style) {
  ZORBEL_ASSIGN_OR_RETURN(auto guard, p.nest());
  TypePath result;
  // The `Punct{}` and TypeNever values only fill the fields until the real tokens are read below.
  // A failure on the way returns before the struct reaches the result.
  QSelf qself{Punct{}, Type(TypeNever{}), 0, std::nullopt, Punct{}};
  ZORBEL_ASSIGN_OR_RETURN(qself.lt, p.expect_punct('<'));
  ZORBEL_ASSIGN_OR_RETURN(qself.ty, parse_type(p));
  if (p.peek_keyword("as")) {
    qself.as_token = *p.next().ident();
    ZORBEL_ASSIGN_OR_RETURN(result.path, parse_path(p, PathStyle::Type));
    // The position records how many leading segments belong to the trait. `<T as a::B>::C` stores
    // 2 with the segments a, B, C; `<T>::C` keeps 0.
    qself.position = result.path.segments.size();
  }
  ZORBEL_ASSIGN_OR_RETURN(qself.gt, p.expect_punct('>'));
  ZORBEL_ASSIGN_OR_RETURN(PathSep sep, p.expect_op<2>("::"));
  // With a trait path, the `::` after `>` separates its last segment from the next one. Without
  // `as` there is no segment before it, so it is stored as the leading colon.
  if (qself.as_token) {
    result.path.segments.push_punct(sep);
  } else {
    result.path.leading_colon = sep;
  }
  // One segment after `>::` is required, so `<T as A>` alone is an error; parse_path_rest reads
  // further ones if present.
  ZORBEL_ASSIGN_OR_RETURN(PathSegment segment, parse_path_segment(p, style));
  result.path.segments.push_value(std::move(segment));
  ZORBEL_RETURN_IF_ERROR(parse_path_rest(p, result.path, style));
  result.qself = std::move(qself);
  return result;
}

// args := `<` (arg (`,` arg)* `,`?)? `>`
Result<AngleBracketedGenericArguments> parse_angle_bracketed(Parser& p,
                                                             std::optional<PathSep> colon2) {
  ZORBEL_ASSIGN_OR_RETURN(auto guard, p.nest());
  AngleBracketedGenericArguments args;
  args.colon2 = colon2;
  ZORBEL_ASSIGN_OR_RETURN(args.lt, p.expect_punct('<'));
  // An empty `<>` skips the loop and gives an empty list, and a trailing comma ends it through
  // this same test.
  while (!p.peek_punct('>')) {
    ZORBEL_ASSIGN_OR_RETURN(GenericArgument arg, parse_generic_argument(p));
    args.args.push_value(std::move(arg));
    if (p.peek_punct('>')) break;
    if (!p.peek_punct(',')) return p.error_expected("`,` or `>`");
    args.args.push_punct(*p.next().punct());
  }
  // Both ways out of the loop have seen `>`, so the dereference holds. One `>` is taken per list:
  // in `Vec<Vec<u8>>` the first closes the inner list and the second the outer.
  args.gt = *p.next().punct();
  return args;
}

namespace {

// A macro fragment in an invisible group that reads as a type (`$t:ty`);
// one that does not is a const argument (`$e:expr`, `$b:block`).
bool peek_type_fragment(const Parser& p) {
  if (!p.peek_group(Delimiter::None)) return false;
  // The trial parse runs on a copy, so `p` still stands before the group and the caller parses the
  // type again for real.
  Parser fork = p;
  return parse_type(fork).ok();
}

}  // namespace

// arg := lifetime | const | IDENT generics? `=` (type | const)
//      | IDENT generics? `:` bounds | type
// The identifier and its arguments are read once: when neither `=` nor `:`
// follows, they begin a path type.
Result<GenericArgument> parse_generic_argument(Parser& p) {
  if (p.peek_lifetime()) {
    ZORBEL_ASSIGN_OR_RETURN(Lifetime lifetime, parse_lifetime(p));
    return GenericArgument(std::move(lifetime));
  }
  if (peek_type_fragment(p)) {
    ZORBEL_ASSIGN_OR_RETURN(Type ty, parse_type(p));
    return GenericArgument(std::move(ty));
  }
  if (peek_const_arg_start(p)) {
    ZORBEL_ASSIGN_OR_RETURN(Expr expr, parse_const_arg(p));
    return GenericArgument(std::move(expr));
  }
  if (!p.peek_ident() || !(p.peek_punct('=', 1) || p.peek_punct(':', 1) || p.peek_punct('<', 1))) {
    ZORBEL_ASSIGN_OR_RETURN(Type ty, parse_type(p));
    return GenericArgument(std::move(ty));
  }
  ZORBEL_ASSIGN_OR_RETURN(PathSegment segment, parse_path_segment(p, PathStyle::Type));
  const auto* angle = segment.arguments.angle_bracketed();
  bool plain = angle == nullptr || !angle->colon2;
  std::optional<AngleBracketedGenericArguments> generics;
  if (angle != nullptr) generics = *angle;
  if (plain && p.peek_punct('=') && !p.peek_op("==")) {
    Punct eq = *p.next().punct();
    if (!peek_type_fragment(p) && peek_const_arg_start(p)) {
      ZORBEL_ASSIGN_OR_RETURN(Expr value, parse_const_arg(p));
      AssocConst assoc;
      assoc.ident = std::move(segment.ident);
      assoc.generics = std::move(generics);
      assoc.eq = eq;
      assoc.value = std::move(value);
      return GenericArgument(std::move(assoc));
    }
    ZORBEL_ASSIGN_OR_RETURN(Type ty, parse_type(p));
    AssocType assoc;
    assoc.ident = std::move(segment.ident);
    assoc.generics = std::move(generics);
    assoc.eq = eq;
    assoc.ty = std::move(ty);
    return GenericArgument(std::move(assoc));
  }
  if (plain && p.peek_punct(':') && !p.peek_op("::")) {
    Constraint constraint;
    constraint.ident = std::move(segment.ident);
    constraint.generics = std::move(generics);
    constraint.colon = *p.next().punct();
    ZORBEL_ASSIGN_OR_RETURN(constraint.bounds, parse_bounds(p));
    return GenericArgument(std::move(constraint));
  }
  Path path;
  path.segments.push_value(std::move(segment));
  ZORBEL_RETURN_IF_ERROR(parse_path_rest(p, path, PathStyle::Type));
  ZORBEL_ASSIGN_OR_RETURN(Type ty, parse_type_after_path(p, std::move(path), AllowPlus::Yes));
  return GenericArgument(std::move(ty));
}

}  // namespace zorbel::syntax
