// The parsers' entry points over whole token streams, and path questions.
#include "syntax/parse.h"

#include "syntax/parse_internal.h"
#include "syntax/print.h"

namespace zorbel::syntax {

namespace {

// Same token text, spans and spacing aside.
bool same_text(const TokenStream& a, const TokenStream& b);

bool same_text(const TokenTree& a, const TokenTree& b) {
  if (a.index() != b.index()) return false;
  // The equal index makes each dereference on `b` valid. The raw flag counts, so `r#type` and
  // `type` differ.
  if (const Ident* i = a.ident()) return i->text == b.ident()->text && i->raw == b.ident()->raw;
  if (const Punct* p = a.punct()) return p->ch == b.punct()->ch;
  if (const Literal* l = a.literal()) return l->text == b.literal()->text;
  // Only a group is left here. Its contents are compared recursively, so the depth of this
  // recursion follows the nesting of the groups.
  const Group* g = a.group();
  return g->delimiter == b.group()->delimiter && same_text(g->stream, b.group()->stream);
}

bool same_text(const TokenStream& a, const TokenStream& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!same_text(a[i], b[i])) return false;
  }
  return true;
}

}  // namespace

Result<DeriveInput> parse_derive_input(const TokenStream& tokens) {
  return parse_all(tokens, [](Parser& p) { return parse_derive_input(p); });
}

Result<Path> parse_path(const TokenStream& tokens) {
  return parse_all(tokens, [](Parser& p) { return parse_path(p, PathStyle::Type); });
}

Result<Type> parse_type(const TokenStream& tokens) {
  return parse_all(tokens, [](Parser& p) { return parse_type(p); });
}

Result<WhereClause> parse_where_clause(const TokenStream& tokens) {
  return parse_all(tokens, [](Parser& p) { return parse_where_clause(p); });
}

Result<WherePredicate> parse_where_predicate(const TokenStream& tokens) {
  return parse_all(tokens, [](Parser& p) { return parse_where_predicate(p); });
}

Result<Lifetime> parse_lifetime(const TokenStream& tokens) {
  return parse_all(tokens, [](Parser& p) { return parse_lifetime(p); });
}

Result<GenericParam> parse_generic_param(const TokenStream& tokens) {
  return parse_all(tokens, [](Parser& p) { return parse_generic_param(p); });
}

Result<Expr> parse_expr(const TokenStream& tokens) {
  return parse_all(tokens, [](Parser& p) { return parse_expr(p); });
}

// Succeeds for some tokens that `parse_expr` refuses: on a non-empty stream, a parse error is
// returned only when it reports nesting that is too deep, and any other is dropped.
Result<void> check_expr_tokens(const TokenStream& tokens) {
  Result<Expr> expr = parse_expr(tokens);
  // An empty stream has to return here, since `tokens.back()` below needs a last token.
  if (tokens.empty()) {
    if (!expr) return std::move(expr).error();
    return {};
  }
  ParseState state;
  Parser p(tokens, tokens.back().span(), state);
  for (const TokenTree& tree : tokens) ZORBEL_RETURN_IF_ERROR(p.check_depth(tree));
  // Parser::nest's message: the expression or a type in it goes too deep.
  if (!expr && expr.error().message().rfind("nesting deeper than ", 0) == 0) {
    // The error is recognised by the start of its text, so rewording that message in the parser
    // would make this function accept such input.
    return std::move(expr).error();
  }
  return {};
}

// Null for `::a`, `a::b` and `a<T>`. The result points into `path` and is valid only as long as
// that segment is.
const Ident* single_ident(const Path& path) {
  if (path.leading_colon || path.segments.size() != 1) return nullptr;
  const PathSegment& segment = path.segments.front();
  return segment.arguments.is_none() ? &segment.ident : nullptr;
}

// Compares the printed tokens without resolving names, so `Option` and `std::option::Option` are
// unequal.
bool paths_equal(const Path& a, const Path& b) { return same_text(tokens_of(a), tokens_of(b)); }

}  // namespace zorbel::syntax
