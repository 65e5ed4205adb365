// The value readers of the attribute language: bound lists, paths and token
// sequences read from a string literal's text, booleans, and the scan for a
// packed representation.
#include <string>
#include <type_traits>
#include <utility>

#include "attr.h"
#include "attr_internal.h"
#include "syntax/lexer.h"
#include "syntax/literal.h"
#include "syntax/parse.h"

namespace zorbel::attr {
namespace {

syntax::Result<syntax::WhereClause> parse_piece(const syntax::TokenStream& tokens,
                                                const syntax::WhereClause*) {
  return syntax::parse_where_clause(tokens);
}

syntax::Result<syntax::Path> parse_piece(const syntax::TokenStream& tokens, const syntax::Path*) {
  return syntax::parse_path(tokens);
}

}  // namespace

template <class Piece>
std::optional<Piece> parse_str_lit(const syntax::Literal& literal, syntax::TokenStream& errors) {
  auto fail = [&](const std::string& message) {
    report_formatted(errors, literal.span, "could not parse string literal: " + message);
    return std::nullopt;
  };
  std::optional<std::string> value = str_value(literal, errors);
  if (!value) return std::nullopt;
  syntax::LexResult lexed = syntax::lex(*value, literal.span);
  if (const syntax::LexError* error = lexed.error()) return fail(error->message);
  syntax::TokenStream tokens = std::move(*lexed.tokens());
  if constexpr (std::is_same_v<Piece, syntax::TokenStream>) {
    // The tokens stand where an expression goes: none at all, or nesting
    // past the parsers' limit, would reach the compiler as broken code.
    syntax::Result<void> checked = syntax::check_expr_tokens(tokens);
    if (!checked) return fail(checked.error().message());
    return tokens;
  } else {
    syntax::Result<Piece> parsed = parse_piece(tokens, static_cast<const Piece*>(nullptr));
    if (!parsed) return fail(parsed.error().message());
    return std::move(parsed).value();
  }
}

template std::optional<syntax::WhereClause> parse_str_lit(const syntax::Literal&,
                                                          syntax::TokenStream&);
template std::optional<syntax::Path> parse_str_lit(const syntax::Literal&, syntax::TokenStream&);
template std::optional<syntax::TokenStream> parse_str_lit(const syntax::Literal&,
                                                          syntax::TokenStream&);

// `bound = "T: A, U: B"` reads `where T: A, U: B`, so the text is exactly
// what a where clause would hold, trailing comma included.
void parse_bound(BoundList& target, const syntax::Literal& literal, syntax::TokenStream& errors) {
  std::optional<std::string> value = str_value(literal, errors);
  if (value && value->empty()) {
    target.emplace();
    return;
  }
  std::optional<syntax::WhereClause> parsed;
  if (value) {
    syntax::Literal clause = syntax::make_string_literal("where " + *value, literal.span);
    parsed = parse_str_lit<syntax::WhereClause>(clause, errors);
  }
  if (!parsed) {
    report(errors, literal.span, "could not parse bound");
    target.reset();
    return;
  }
  target.emplace(parsed->predicates.begin(), parsed->predicates.end());
}

// The option's own name counts as true so that the short form
// `Debug = "transparent"` switches `transparent` on.
bool parse_boolean_meta_item(const syntax::Literal& literal, bool default_value,
                             std::string_view name, syntax::TokenStream& errors) {
  std::optional<std::string> value = str_value(literal, errors);
  if (!value) return default_value;
  if (*value == "true" || *value == name) return true;
  if (*value == "false") return false;
  report_formatted(
      errors, literal.span,
      "expected `\"true\"` or `\"false\"` for `" + std::string(name) + "`, got `" + *value + "`");
  return default_value;
}

bool has_repr_packed_attr(const syntax::Attribute& attr) {
  if (!is_ident(attr.path, "repr")) return false;
  syntax::Result<syntax::Meta> meta = syntax::parse_meta(attr);
  if (!meta) return false;
  const auto* list = meta->as<syntax::MetaList>();
  if (list == nullptr) return false;
  for (const syntax::NestedMeta& nested : list->nested) {
    const syntax::Meta* item = nested.meta();
    if (item != nullptr && is_ident(item->path(), "packed")) return true;
  }
  return false;
}

}  // namespace zorbel::attr
