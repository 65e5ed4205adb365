// Type definitions: attributes, visibility, fields, variants, and the
// struct, enum or union around them.
#include "syntax/parse_internal.h"

namespace zorbel::syntax {

namespace {

// `{ attrs vis name: Type, ... }`
Result<FieldsNamed> parse_fields_named(Parser& p) {
  ZORBEL_ASSIGN_OR_RETURN(const Group* group, p.expect_group(Delimiter::Brace));
  FieldsNamed fields;
  fields.brace = Delim{group->delimiter, group->span};
  Parser inner = p.inside(*group);
  while (!inner.eof()) {
    Field field;
    ZORBEL_ASSIGN_OR_RETURN(field.attrs, parse_outer_attributes(inner));
    ZORBEL_ASSIGN_OR_RETURN(field.vis, parse_visibility(inner));
    ZORBEL_ASSIGN_OR_RETURN(field.ident, inner.expect_ident());
    ZORBEL_ASSIGN_OR_RETURN(field.colon, inner.expect_punct(':'));
    ZORBEL_ASSIGN_OR_RETURN(field.ty, parse_type(inner));
    fields.named.push_value(std::move(field));
    if (inner.eof()) break;
    if (!inner.peek_punct(',')) return inner.error_expected("`,` or `}`");
    fields.named.push_punct(*inner.next().punct());
  }
  return fields;
}

// `( attrs vis Type, ... )`
Result<FieldsUnnamed> parse_fields_unnamed(Parser& p) {
  ZORBEL_ASSIGN_OR_RETURN(const Group* group, p.expect_group(Delimiter::Parenthesis));
  FieldsUnnamed fields;
  fields.paren = Delim{group->delimiter, group->span};
  Parser inner = p.inside(*group);
  while (!inner.eof()) {
    Field field;
    ZORBEL_ASSIGN_OR_RETURN(field.attrs, parse_outer_attributes(inner));
    ZORBEL_ASSIGN_OR_RETURN(field.vis, parse_visibility(inner));
    ZORBEL_ASSIGN_OR_RETURN(field.ty, parse_type(inner));
    fields.unnamed.push_value(std::move(field));
    if (inner.eof()) break;
    if (!inner.peek_punct(',')) return inner.error_expected("`,` or `)`");
    fields.unnamed.push_punct(*inner.next().punct());
  }
  return fields;
}

// attrs Name (`{...}` | `(...)`)? (`=` expr)?
Result<Variant> parse_variant(Parser& p) {
  Variant variant;
  ZORBEL_ASSIGN_OR_RETURN(variant.attrs, parse_outer_attributes(p));
  ZORBEL_ASSIGN_OR_RETURN(variant.ident, p.expect_ident());
  // With neither group the variant keeps the default value of `fields`. A discriminant is accepted
  // after any of the three forms, so `A(u8) = 1` is read too.
  if (p.peek_group(Delimiter::Brace)) {
    ZORBEL_ASSIGN_OR_RETURN(variant.fields, parse_fields_named(p));
  } else if (p.peek_group(Delimiter::Parenthesis)) {
    ZORBEL_ASSIGN_OR_RETURN(variant.fields, parse_fields_unnamed(p));
  }
  if (p.peek_punct('=')) {
    Discriminant discriminant{*p.next().punct(), {}};
    // The expression ends by itself at a comma, which is no operator. In `A = 1 + 2, B` it covers
    // `1 + 2` and the comma is left for parse_enum_body.
    ZORBEL_ASSIGN_OR_RETURN(discriminant.expr, parse_expr(p));
    variant.discriminant = std::move(discriminant);
  }
  return variant;
}

// Stores the clause in `generics` wherever it was written, so a tuple struct's clause after its
// fields ends up in the same place as one before a body.
Result<void> parse_optional_where(Parser& p, Generics& generics) {
  if (!p.peek_keyword("where")) return {};
  ZORBEL_ASSIGN_OR_RETURN(generics.where_clause, parse_where_clause(p));
  return {};
}

// struct := `struct` Name generics (where? `{...}` | where? `;` | `(...)` where? `;`)
Result<DataStruct> parse_struct_body(Parser& p, Ident keyword, Generics& generics) {
  DataStruct data;
  data.struct_token = std::move(keyword);
  if (p.peek_group(Delimiter::Parenthesis)) {
    ZORBEL_ASSIGN_OR_RETURN(data.fields, parse_fields_unnamed(p));
    ZORBEL_RETURN_IF_ERROR(parse_optional_where(p, generics));
    if (!p.peek_punct(';')) return p.error_expected(generics.where_clause ? "`,` or `;`" : "`where` or `;`");
    data.semi = *p.next().punct();
    return data;
  }
  bool had_where = p.peek_keyword("where");
  ZORBEL_RETURN_IF_ERROR(parse_optional_where(p, generics));
  if (p.peek_group(Delimiter::Brace)) {
    ZORBEL_ASSIGN_OR_RETURN(data.fields, parse_fields_named(p));
  } else if (p.peek_punct(';')) {
    data.semi = *p.next().punct();
  } else if (had_where) {
    return p.error_expected("`,`, `{` or `;`");
  } else {
    return p.error_expected(generics.lt ? "`where`, `{`, `(` or `;`" : "`<`, `where`, `{`, `(` or `;`");
  }
  return data;
}

// enum := `enum` Name generics where? `{` (variant (`,` variant)* `,`?)? `}`
Result<DataEnum> parse_enum_body(Parser& p, Ident keyword, Generics& generics) {
  DataEnum data;
  data.enum_token = std::move(keyword);
  bool had_where = p.peek_keyword("where");
  ZORBEL_RETURN_IF_ERROR(parse_optional_where(p, generics));
  if (!p.peek_group(Delimiter::Brace)) {
    if (had_where) return p.error_expected("`,` or `{`");
    return p.error_expected(generics.lt ? "`where` or `{`" : "`<`, `where` or `{`");
  }
  const Group* group = p.next().group();
  data.brace = Delim{group->delimiter, group->span};
  Parser inner = p.inside(*group);
  while (!inner.eof()) {
    ZORBEL_ASSIGN_OR_RETURN(Variant variant, parse_variant(inner));
    data.variants.push_value(std::move(variant));
    if (inner.eof()) break;
    if (!inner.peek_punct(',')) return inner.error_expected("`,` or `}`");
    data.variants.push_punct(*inner.next().punct());
  }
  return data;
}

// union := `union` Name generics where? `{...}`
Result<DataUnion> parse_union_body(Parser& p, Ident keyword, Generics& generics) {
  DataUnion data;
  data.union_token = std::move(keyword);
  bool had_where = p.peek_keyword("where");
  ZORBEL_RETURN_IF_ERROR(parse_optional_where(p, generics));
  if (!p.peek_group(Delimiter::Brace)) {
    if (had_where) return p.error_expected("`,` or `{`");
    return p.error_expected(generics.lt ? "`where` or `{`" : "`<`, `where` or `{`");
  }
  ZORBEL_ASSIGN_OR_RETURN(data.fields, parse_fields_named(p));
  return data;
}

// `pub(crate)`, `pub(self)`, `pub(super)`, `pub(in path)`: the group after
// `pub` is a restriction only in these shapes; `pub (A, B)` in a tuple
// struct is a public field of tuple type.
bool peek_restriction(const Parser& p) {
  const TokenTree* t = p.peek();
  if (t == nullptr || t->group() == nullptr || t->group()->delimiter != Delimiter::Parenthesis) {
    return false;
  }
  const TokenStream& inner = t->group()->stream;
  // `pub ()` is a public field of the empty tuple type. The check also has to precede the calls to
  // front().
  if (inner.empty()) return false;
  // `in` cannot begin a type, so it settles the matter whatever follows.
  if (inner.front().is_keyword("in")) return true;
  // The keyword must be the only token. `pub (crate::A, B)` also starts with `crate`, but it has
  // more tokens and is a tuple type.
  return inner.size() == 1 && (inner.front().is_keyword("crate") || inner.front().is_keyword("self") ||
                               inner.front().is_keyword("super"));
}

// Recognizes a macro's `$v:vis`, which arrives in an invisible group that is empty when no
// visibility was given. A group with other contents, such as the type of a tuple field, is left
// for parse_type.
bool peek_visibility_group(const Parser& p) {
  if (!p.peek_group(Delimiter::None)) return false;
  const TokenStream& inner = p.peek()->group()->stream;
  return inner.empty() || inner.front().is_keyword("pub");
}

}  // namespace

// attribute := `#` `!`? `[` path tokens `]`
Result<Attribute> parse_attribute(Parser& p) {
  Attribute attr;
  ZORBEL_ASSIGN_OR_RETURN(attr.pound, p.expect_punct('#'));
  if (p.peek_punct('!')) attr.bang = *p.next().punct();
  ZORBEL_ASSIGN_OR_RETURN(const Group* group, p.expect_group(Delimiter::Bracket));
  attr.bracket = Delim{group->delimiter, group->span};
  Parser inner = p.inside(*group);
  // `#[$m]` with `$m:meta`: the meta item arrives in an invisible group.
  while (inner.peek_group(Delimiter::None) && inner.remaining() == 1) {
    // Goes down one invisible group at a time and records the delimiters from the outside in. A
    // group with tokens after it is not the whole content, so it stays for parse_path.
    const Group* meta = inner.next().group();
    attr.meta_groups.push_back(Delim{meta->delimiter, meta->span});
    inner = inner.inside(*meta);
  }
  ZORBEL_ASSIGN_OR_RETURN(attr.path, parse_path(inner, PathStyle::Mod));
  // What follows the path is kept uninterpreted: `#[derive(A, B)]` gives the path `derive` and the
  // single group `(A, B)`, `#[doc = "x"]` the tokens `=` and `"x"`.
  const TokenTree* rest = inner.position();
  while (!inner.eof()) {
    ZORBEL_RETURN_IF_ERROR(inner.check_depth(*inner.peek()));
    inner.advance();
  }
  attr.tokens.assign(rest, inner.position());
  return attr;
}

Result<std::vector<Attribute>> parse_outer_attributes(Parser& p) {
  std::vector<Attribute> attrs;
  // Requiring the bracket directly after `#` leaves `#![...]` alone, although parse_attribute
  // could read it. Without attributes the result is an empty list.
  while (p.peek_punct('#') && p.peek_group(Delimiter::Bracket, 1)) {
    ZORBEL_ASSIGN_OR_RETURN(Attribute attr, parse_attribute(p));
    attrs.push_back(std::move(attr));
  }
  return attrs;
}

// vis := (`pub` (`(` (`crate` | `self` | `super` | `in` path) `)`)?)?
Result<Visibility> parse_visibility(Parser& p) {
  Visibility vis;
  if (peek_visibility_group(p)) {
    const Group* group = p.next().group();
    Parser inner = p.inside(*group);
    ZORBEL_ASSIGN_OR_RETURN(vis, parse_visibility(inner));
    ZORBEL_RETURN_IF_ERROR(inner.expect_end());
    vis.group = Delim{group->delimiter, group->span};
    return vis;
  }
  if (!p.peek_keyword("pub")) return vis;
  vis.pub_token = *p.next().ident();
  if (!peek_restriction(p)) return vis;
  const Group* group = p.next().group();
  VisRestricted restricted;
  restricted.paren = Delim{group->delimiter, group->span};
  Parser inner = p.inside(*group);
  if (inner.peek_keyword("in")) restricted.in_token = *inner.next().ident();
  ZORBEL_ASSIGN_OR_RETURN(restricted.path, parse_path(inner, PathStyle::Mod));
  ZORBEL_RETURN_IF_ERROR(inner.expect_end());
  vis.restricted = std::move(restricted);
  return vis;
}

// input := attrs vis (struct | enum | union)
Result<DeriveInput> parse_derive_input(Parser& p) {
  DeriveInput input;
  ZORBEL_ASSIGN_OR_RETURN(input.attrs, parse_outer_attributes(p));
  ZORBEL_ASSIGN_OR_RETURN(input.vis, parse_visibility(p));
  // `union` is a keyword only before the type's name.
  bool is_union = p.peek_keyword("union") && p.peek_ident(1);
  if (!p.peek_keyword("struct") && !p.peek_keyword("enum") && !is_union) {
    return p.error_expected("`struct`, `enum` or `union`");
  }
  Ident keyword = *p.next().ident();
  ZORBEL_ASSIGN_OR_RETURN(input.ident, p.expect_ident());
  ZORBEL_ASSIGN_OR_RETURN(input.generics, parse_generics(p));
  if (keyword.text == "struct") {
    ZORBEL_ASSIGN_OR_RETURN(input.data, parse_struct_body(p, std::move(keyword), input.generics));
  } else if (keyword.text == "enum") {
    ZORBEL_ASSIGN_OR_RETURN(input.data, parse_enum_body(p, std::move(keyword), input.generics));
  } else {
    ZORBEL_ASSIGN_OR_RETURN(input.data, parse_union_body(p, std::move(keyword), input.generics));
  }
  return input;
}

}  // namespace zorbel::syntax
