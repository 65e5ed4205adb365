// Attributes read as meta items: `path`, `path(nested, ...)`, `path = lit`,
// and the literals they hold. A macro's fragment (`$l:literal`, `$e:expr`,
// `$p:path`, `$m:meta`) arrives in an invisible group, read through.
#include "syntax/literal.h"
#include "syntax/parse_internal.h"

namespace zorbel::syntax {

namespace {

// Raw and plain spellings share a kind: `"a"` and `r"a"` both give Str. The token stored beside
// the kind in Lit still tells them apart.
LitKind lit_kind(const Literal& literal) {
  switch (literal_kind(literal)) {
    case LiteralKind::Str:
    case LiteralKind::RawStr: return LitKind::Str;
    case LiteralKind::ByteStr:
    case LiteralKind::RawByteStr: return LitKind::ByteStr;
    case LiteralKind::CStr:
    case LiteralKind::RawCStr: return LitKind::CStr;
    case LiteralKind::Byte: return LitKind::Byte;
    case LiteralKind::Char: return LitKind::Char;
    case LiteralKind::Int: return LitKind::Int;
    case LiteralKind::Float: return LitKind::Float;
    case LiteralKind::Invalid: break;
  }
  // An Invalid literal does not fail the parse; it is kept as Verbatim together with its token.
  return LitKind::Verbatim;
}

Result<Meta> parse_meta_after_path(Parser& p, Path path);

// nested := lit | meta; `true = x` is a name-value item, not a literal.
Result<NestedMeta> parse_nested_meta(Parser& p) {
  if (p.peek_group(Delimiter::None)) {
    ZORBEL_ASSIGN_OR_RETURN(auto guard, p.nest());
    Parser inner = p.inside(*p.next().group());
    // A path fragment may have the rest of its item behind the group:
    // `$p(...)`, `$p = lit`.
    Parser fork = inner;
    bool literal = inner.peek_literal() || inner.peek_keyword("true") || inner.peek_keyword("false");
    if (Result<Path> path = parse_path(fork, PathStyle::Mod); !literal && path && fork.eof()) {
      ZORBEL_ASSIGN_OR_RETURN(Meta meta, parse_meta_after_path(p, std::move(path).value()));
      return NestedMeta(std::move(meta));
    }
    ZORBEL_ASSIGN_OR_RETURN(NestedMeta item, parse_nested_meta(inner));
    ZORBEL_RETURN_IF_ERROR(inner.expect_end());
    return item;
  }
  if (p.peek_literal() ||
      ((p.peek_keyword("true") || p.peek_keyword("false")) && !p.peek_punct('=', 1))) {
    ZORBEL_ASSIGN_OR_RETURN(Lit lit, parse_lit(p));
    return NestedMeta(std::move(lit));
  }
  ZORBEL_ASSIGN_OR_RETURN(Path path, parse_path(p, PathStyle::Mod));
  ZORBEL_ASSIGN_OR_RETURN(Meta meta, parse_meta_after_path(p, std::move(path)));
  return NestedMeta(std::move(meta));
}

// (nested (`,` nested)* `,`?)?
Result<Punctuated<NestedMeta>> parse_nested_list(Parser inner) {
  Punctuated<NestedMeta> list;
  while (!inner.eof()) {
    ZORBEL_ASSIGN_OR_RETURN(NestedMeta item, parse_nested_meta(inner));
    list.push_value(std::move(item));
    // Stopping here accepts a list with no trailing comma. With one, as in `a, b,`, the loop
    // condition ends it after two values and two commas.
    if (inner.eof()) break;
    ZORBEL_ASSIGN_OR_RETURN(Punct comma, inner.expect_punct(','));
    list.push_punct(comma);
  }
  return list;
}

// path (`(` nested_list `)` | `=` lit)?
Result<Meta> parse_meta_after_path(Parser& p, Path path) {
  if (p.peek_group(Delimiter::Parenthesis)) {
    ZORBEL_ASSIGN_OR_RETURN(auto guard, p.nest());
    const Group* group = p.next().group();
    MetaList list;
    list.path = std::move(path);
    list.paren = Delim{group->delimiter, group->span};
    ZORBEL_ASSIGN_OR_RETURN(list.nested, parse_nested_list(p.inside(*group)));
    return Meta(std::move(list));
  }
  if (p.peek_punct('=')) {
    MetaNameValue name_value;
    name_value.path = std::move(path);
    name_value.eq = *p.next().punct();
    ZORBEL_ASSIGN_OR_RETURN(name_value.lit, parse_lit(p));
    return Meta(std::move(name_value));
  }
  return Meta(std::move(path));
}

}  // namespace

Result<Lit> parse_lit(Parser& p) {
  if (p.peek_group(Delimiter::None)) {
    ZORBEL_ASSIGN_OR_RETURN(auto guard, p.nest());
    Parser inner = p.inside(*p.peek()->group());
    if (inner.remaining() == 1) {
      if (Result<Lit> lit = parse_lit(inner)) {
        p.advance();
        return lit;
      }
    }
    return p.error_expected("literal");
  }
  if (p.peek_literal()) {
    const Literal& literal = *p.next().literal();
    return Lit{lit_kind(literal), TokenTree(literal)};
  }
  if (p.peek_keyword("true") || p.peek_keyword("false")) {
    return Lit{LitKind::Bool, TokenTree(*p.next().ident())};
  }
  return p.error_expected("literal");
}

Result<Meta> parse_meta(const Attribute& attr) {
  ParseState state;
  Parser p(attr.tokens, attr.bracket.span, state);
  // The attribute's path is already split off, so its tokens start after it. Testing here makes
  // `#[a b]` report the two openers that could follow a path.
  if (!p.eof() && !p.peek_group(Delimiter::Parenthesis) && !p.peek_punct('=')) {
    return p.error_expected("`(` or `=`");
  }
  ZORBEL_ASSIGN_OR_RETURN(Meta meta, parse_meta_after_path(p, attr.path));
  ZORBEL_RETURN_IF_ERROR(p.expect_end());
  return meta;
}

}  // namespace zorbel::syntax
