// Debug. Each arm builds a `debug_struct` or `debug_tuple` under the bare
// name of its struct or variant and adds every field not ignored, a
// `format_with` field through a local wrapper type; a transparent arm hands
// the formatter to its one printed field instead.
#include "debug.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "matcher.h"
#include "paths.h"
#include "syntax/builtin.h"
#include "syntax/generics.h"
#include "syntax/literal.h"
#include "syntax/parse.h"
#include "syntax/print.h"
#include "syntax/quote.h"
#include "utils.h"

namespace zorbel::debug {

using matcher::BindingInfo;
using matcher::BindingStyle;
using matcher::Matcher;
using syntax::quote;
using syntax::quote_spanned;
using syntax::Span;
using syntax::TokenStream;

namespace {

// `tokens` with every `Self` (not `r#Self`, which is no keyword) replaced by
// `replacement`, inside groups too.
TokenStream without_self(TokenStream tokens, const TokenStream& replacement) {
  TokenStream out;
  out.reserve(tokens.size());
  for (syntax::TokenTree& tree : tokens) {
    if (tree.is_keyword("Self")) {
      syntax::extend(out, replacement);
    } else if (auto* group = tree.as<syntax::Group>()) {
      group->stream = without_self(std::move(group->stream), replacement);
      out.push_back(std::move(tree));
    } else {
      out.push_back(std::move(tree));
    }
  }
  return out;
}

// The text of an identifier as it prints, `r#` of a raw one included.
std::string printed(const syntax::Ident& ident) {
  return ident.raw ? "r#" + ident.text : ident.text;
}

// True when `'name` stands anywhere in `tokens`, inside groups too.
bool mentions_lifetime(const TokenStream& tokens, const syntax::Ident& name) {
  // A lifetime is two tokens here, a `'` and an identifier, so the search looks for the pair; the
  // bound on `i + 1` covers a `'` that ends the stream.
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (const syntax::Group* group = tokens[i].group()) {
      if (mentions_lifetime(group->stream, name)) return true;
    } else if (tokens[i].is_punct('\'') && i + 1 < tokens.size()) {
      const syntax::Ident* ident = tokens[i + 1].ident();
      if (ident != nullptr && ident->text == name.text && ident->raw == name.raw) return true;
    }
  }
  return false;
}

// `$params` of the wrapper's marker, one `T ,` per type parameter. A
// lifetime parameter that the field's type does not mention would be unused
// by `Dummy`, which the compiler refuses, so it gets `& 'a ( ) ,` in front.
TokenStream marker_params(const syntax::Generics& generics, const syntax::Type& field_ty,
                          Span span) {
  TokenStream ty = syntax::tokens_of(field_ty);
  TokenStream params;
  for (const syntax::GenericParam& param : generics.params) {
    if (const auto* lifetime = param.as<syntax::LifetimeParam>()) {
      if (!mentions_lifetime(ty, lifetime->lifetime.ident))
        syntax::quote_into(params, span, "& $lifetime ( ) ,",
                           {{"lifetime", syntax::tokens_of(lifetime->lifetime)}});
    }
  }
  for (const syntax::TypeParam* param : syntax::type_params(generics))
    syntax::quote_into(params, span, "$T ,", {{"T", param->ident}});
  return params;
}

// What every arm of one impl shares.
struct ArmContext {
  const ast::Input& input;
  const TokenStream& debug_trait;
  TokenStream formatter;  // `__f` at the definition's span
};

// The transparent arm's body: the one printed field's own `fmt`, given the
// formatter. A packed type binds the field by value, so it is lent. With no
// printed field, or several, there is nothing to hand the formatter to, and
// the arm says so where the struct or variant is named.
TokenStream transparent_body(const ArmContext& cx, const syntax::Ident& name,
                             const std::vector<BindingInfo>& bindings) {
  const BindingInfo* printed_field = nullptr;
  std::size_t count = 0;
  for (const BindingInfo& binding : bindings) {
    if (binding.field->attrs.ignore_debug()) continue;
    printed_field = &binding;
    ++count;
  }
  if (count != 1) {
    return quote_spanned(
        name.span, "compile_error ! ( $message )",
        {{"message", syntax::make_string_literal(
                         "`transparent` needs exactly one field that `Debug` prints", name.span)}});
  }
  // The binding keeps the pattern's span, or a pattern and a use written
  // by different macros would name two different variables.
  const syntax::Ident& binding = printed_field->ident;
  TokenStream value = cx.input.attrs.is_packed
                          ? quote_spanned(name.span, "& $binding", {{"binding", binding}})
                          : TokenStream{binding};
  return quote_spanned(
      name.span, "$debug_trait_path :: fmt ( $value , $__f )",
      {{"debug_trait_path", cx.debug_trait}, {"value", std::move(value)}, {"__f", cx.formatter}});
}

// Appends one field's statement of a builder arm to `out`; nothing for an
// ignored field.
void field_statement(const ArmContext& cx, const syntax::Ident& name, BindingInfo binding,
                     TokenStream& out) {
  const ast::Field& field = *binding.field;
  if (field.attrs.ignore_debug()) return;
  TokenStream value;
  if (const syntax::Path* format_fn = field.attrs.debug_format_with()) {
    syntax::extend(out, format_with(field, cx.input.attrs.debug_bound(), binding.expr,
                                    binding.ident, *format_fn, *cx.input.generics, cx.input.ident));
    value = quote_spanned(name.span, "& $ident", {{"ident", std::move(binding.ident)}});
  } else {
    value = quote_spanned(name.span, "&& $expr", {{"expr", std::move(binding.expr)}});
  }
  if (field.ident) {
    syntax::quote_into(out, name.span,
                       "let _ = __debug_trait_builder . field ( $field_name , $value ) ;",
                       {{"field_name", syntax::make_string_literal(printed(*field.ident))},
                        {"value", std::move(value)}});
  } else {
    syntax::quote_into(out, name.span, "let _ = __debug_trait_builder . field ( $value ) ;",
                       {{"value", std::move(value)}});
  }
}

TokenStream arm_body(const ArmContext& cx, const syntax::Ident& name, ast::FieldsStyle style,
                     const attr::Input& attrs, std::vector<BindingInfo> bindings) {
  if (attrs.debug_transparent()) return transparent_body(cx, name, bindings);
  TokenStream fields;
  for (BindingInfo& binding : bindings) field_statement(cx, name, std::move(binding), fields);
  syntax::Ident builder =
      syntax::make_ident(style == ast::FieldsStyle::Named ? "debug_struct" : "debug_tuple");
  return quote_spanned(name.span,
                       "let mut __debug_trait_builder = $__f . $builder ( $name_literal ) ; "
                       "$fields __debug_trait_builder . finish ( )",
                       {{"__f", cx.formatter},
                        {"builder", std::move(builder)},
                        {"name_literal", syntax::make_string_literal(printed(name))},
                        {"fields", std::move(fields)}});
}

}  // namespace

syntax::Path debug_trait_path() { return paths::path(paths::Std::Debug); }

syntax::Path fmt_path() { return paths::path(paths::Std::Fmt); }

syntax::Path phantom_path() { return paths::path(paths::Std::PhantomData); }

// An ignored field is not printed, so its type need not be `Debug`; a bound written on the field
// stands in for the inferred one.
bool needs_debug_bound(const attr::Field& field) {
  return !field.ignore_debug() && field.debug_bound() == nullptr;
}

TokenStream format_with(const ast::Field& field, attr::Bounds input_bound, const TokenStream& expr,
                        const syntax::Ident& ident, const syntax::Path& format_fn,
                        syntax::Generics generics, const syntax::Ident& type_name) {
  const Span span = syntax::span_of(format_fn);
  TokenStream params = marker_params(generics, *field.ty, span);
  const TokenStream outer_type =
      quote("$name $args", {{"name", type_name}, {"args", syntax::ty_generics_tokens(generics)}});

  syntax::make_where_clause(generics);
  if (attr::Bounds own = field.attrs.debug_bound())
    for (const syntax::WherePredicate& predicate : *own)
      syntax::push_where_predicate(generics, predicate);
  // The wrapper's own names (`Dummy`, `'_zorbel`, `self`, `__f`, `this`)
  // carry one span wherever they stand, so that a binding and its uses sit
  // in one hygiene context also when the definition's tokens and the
  // function's path come from different macros.
  const TokenStream lifetime = quote_spanned(span, "'_zorbel");
  syntax::push_generic_param(
      generics, syntax::read_builtin(syntax::parse_generic_param, "$lt", {{"lt", lifetime}}));
  std::vector<syntax::Ident> type_params;
  for (const syntax::TypeParam* param : syntax::type_params(generics))
    type_params.push_back(param->ident);
  for (const syntax::Ident& param : type_params)
    syntax::push_where_predicate(generics,
                                 syntax::read_builtin(syntax::parse_where_predicate, "$T : $lt",
                                                      {{"T", param}, {"lt", lifetime}}));
  if (input_bound != nullptr)
    for (const syntax::WherePredicate& predicate : *input_bound)
      syntax::push_where_predicate(generics, predicate);

  syntax::SplitGenerics split = syntax::split_for_impl(generics);
  const TokenStream where_clause = without_self(std::move(split.where_clause), outer_type);
  syntax::Generics elided = generics;
  syntax::replace_last_lifetime(elided, syntax::read_builtin(syntax::parse_lifetime, "'_"));

  return quote_spanned(
      span,
      "let $ident = { "
      "struct Dummy $impl_generics ( & '_zorbel $ty , $phantom_path < ( $params ) > ) "
      "$where_clause ; "
      "impl $impl_generics $debug_trait_path for Dummy $ty_generics $where_clause { "
      "fn fmt ( & self , __f : & mut $std_fmt :: Formatter ) -> $std_fmt :: Result { "
      "$self_match { this => $format_fn ( this , __f ) } } } "
      "Dummy $turbofish ( && $expr , $phantom_path ) } ;",
      {{"ident", ident},
       {"impl_generics", split.impl_generics},
       {"ty", without_self(syntax::tokens_of(*field.ty), outer_type)},
       {"phantom_path", paths::tokens(paths::Std::PhantomData)},
       {"params", std::move(params)},
       {"where_clause", where_clause},
       {"debug_trait_path", paths::tokens(paths::Std::Debug)},
       {"ty_generics", std::move(split.ty_generics)},
       {"std_fmt", paths::tokens(paths::Std::Fmt)},
       {"self_match", quote("match $self . 0", {{"self", syntax::make_ident("self", span)}})},
       {"format_fn", syntax::tokens_of(format_fn)},
       {"turbofish", syntax::turbofish_tokens(elided)},
       {"expr", expr}});
}

TokenStream derive(const ast::Input& input) {
  const syntax::Path& trait_path = paths::path(paths::Std::Debug);
  ArmContext cx{input, paths::tokens(paths::Std::Debug),
                TokenStream{syntax::make_ident("__f", input.span)}};
  // The impl's tokens point at the definition, but `self` is bound in the
  // signature and used by `match * self` at the call site: both take the
  // call site, since the two spans belong to different macros when the
  // derive or the definition is written by one.

  TokenStream arms = Matcher(BindingStyle::Ref, input.attrs.is_packed)
                         .with_field_filter({[](const void*, const ast::Field& field) {
                                               return !field.attrs.ignore_debug();
                                             },
                                             nullptr})
                         .build_arms(input, "__arg",
                                     [&cx](syntax::Path, std::size_t, const syntax::Ident& name,
                                           ast::FieldsStyle style, const attr::Input& attrs,
                                           std::vector<BindingInfo> bindings) {
                                       return arm_body(cx, name, style, attrs, std::move(bindings));
                                     });

  syntax::Generics generics = utils::build_impl_generics(
      input, trait_path, needs_debug_bound, &attr::Field::debug_bound, &attr::Input::debug_bound);
  syntax::SplitGenerics split = syntax::split_for_impl(generics);

  return quote_spanned(
      input.span,
      "# [ allow ( unused_qualifications ) ] # [ allow ( clippy :: unneeded_field_pattern ) ] "
      "impl $impl_generics $debug_trait_path for $name $ty_generics $where_clause { "
      "fn fmt ( & $self , $__f : & mut $std_fmt :: Formatter ) -> $std_fmt :: Result { "
      "$match { $arms } } }",
      {{"impl_generics", std::move(split.impl_generics)},
       {"debug_trait_path", cx.debug_trait},
       {"name", input.ident},
       {"ty_generics", std::move(split.ty_generics)},
       {"where_clause", std::move(split.where_clause)},
       {"self", syntax::make_ident("self")},
       {"__f", cx.formatter},
       {"std_fmt", paths::tokens(paths::Std::Fmt)},
       {"match", quote("match * self")},
       {"arms", std::move(arms)}});
}

}  // namespace zorbel::debug
