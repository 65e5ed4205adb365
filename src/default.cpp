// Default and `new`. No match is needed: the value is written field by field,
// each from its `value` option or from its type's own default, for the struct
// or for the enum's marked variant.
#include "default.h"

#include <string>
#include <string_view>
#include <utility>

#include "paths.h"
#include "syntax/error.h"
#include "syntax/generics.h"
#include "syntax/print.h"
#include "syntax/quote.h"
#include "utils.h"

namespace zorbel::default_ {

using syntax::quote;
using syntax::TokenStream;

namespace {

// Without one marked variant the generated `default` would not compile: an
// empty body, or several values joined by commas. The compiler would then
// speak of mismatched types or of a comma it did not expect; these say what
// is wrong, where it is.
constexpr std::string_view kNoDefaultVariant = "no variant is marked `#[zorbel(Default)]`";
constexpr std::string_view kSeveralDefaultVariants =
    "only one variant can be marked `#[zorbel(Default)]`";

TokenStream error_at(syntax::Span span, std::string_view message) {
  return syntax::Error(span, std::string(message)).to_compile_error();
}

struct Body {
  TokenStream value;   // the body of `default`
  TokenStream errors;  // compile errors written beside the impls
};

// The struct's value, or the value of the enum's first marked variant.
Body make_body(const ast::Input& input) {
  if (const ast::Body::Struct* fields = input.body.as_struct())
    return {make_variant_data(TokenStream{input.ident}, fields->style, fields->fields), {}};

  Body body;
  bool found = false;
  for (const ast::Variant& variant : input.body.as_enum()->variants) {
    if (!variant.attrs.default_options) continue;
    if (found) {
      syntax::extend(body.errors, error_at(variant.ident.span, kSeveralDefaultVariants));
      continue;
    }
    found = true;
    TokenStream path =
        quote("$name :: $variant", {{"name", input.ident}, {"variant", variant.ident}});
    body.value = make_variant_data(path, variant.style, variant.fields);
  }
  if (!found) body.value = error_at(input.ident.span, kNoDefaultVariant);
  return body;
}

}  // namespace

syntax::Path default_trait_path() { return paths::path(paths::Std::Default); }

TokenStream make_variant_data(const TokenStream& path, ast::FieldsStyle style,
                              const std::vector<ast::Field>& fields) {
  if (style == ast::FieldsStyle::Unit) return path;
  const TokenStream& trait = paths::tokens(paths::Std::Default);
  // The values separated by commas, each `$fname : $value` or `$value`.
  TokenStream values;
  const syntax::Span span = syntax::Span::call_site();
  bool first = true;
  for (const ast::Field& field : fields) {
    if (!first) values.emplace_back(syntax::Punct{',', syntax::Spacing::Alone, span});
    first = false;
    if (field.ident) {
      values.emplace_back(*field.ident);
      values.emplace_back(syntax::Punct{':', syntax::Spacing::Alone, span});
    }
    if (const TokenStream* given = field.attrs.default_value())
      syntax::extend(values, *given);
    else
      syntax::quote_into(values, span, "$trait :: default ( )", {{"trait", trait}});
  }
  const char* tmpl = style == ast::FieldsStyle::Named ? "$path { $values }" : "$path ( $values )";
  return quote(tmpl, {{"path", path}, {"values", std::move(values)}});
}

TokenStream derive(const ast::Input& input, const attr::InputDefault& options) {
  const syntax::Path& trait_path = paths::path(paths::Std::Default);
  syntax::Generics generics = utils::build_impl_generics(
      input, trait_path, [](const attr::Field& field) { return field.default_bound() == nullptr; },
      &attr::Field::default_bound, &attr::Input::default_bound);
  syntax::SplitGenerics split = syntax::split_for_impl(generics);
  const TokenStream& trait = paths::tokens(paths::Std::Default);
  Body body = make_body(input);

  TokenStream output;
  if (options.emit_new) {
    output = quote(
        "# [ allow ( unused_qualifications ) ] "
        "impl $impl_generics $name $ty_generics $where_clause { "
        "# [ doc = r\" Creates a default value for this type.\" ] # [ inline ] "
        "pub fn new ( ) -> Self { < Self as $trait > :: default ( ) } }",
        {{"impl_generics", split.impl_generics},
         {"name", input.ident},
         {"ty_generics", split.ty_generics},
         {"where_clause", split.where_clause},
         {"trait", trait}});
  }
  syntax::quote_into(output, syntax::Span::call_site(),
                     "# [ allow ( unused_qualifications ) ] "
                     "impl $impl_generics $trait for $name $ty_generics $where_clause { "
                     "fn default ( ) -> Self { $body } }",
                     {{"impl_generics", std::move(split.impl_generics)},
                      {"trait", trait},
                      {"name", input.ident},
                      {"ty_generics", std::move(split.ty_generics)},
                      {"where_clause", std::move(split.where_clause)},
                      {"body", std::move(body.value)}});
  syntax::extend(output, std::move(body.errors));
  return output;
}

}  // namespace zorbel::default_
