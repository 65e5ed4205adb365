// The generator of `::std::fmt::Debug`: one `fmt` method that matches
// `* self` and prints each struct or variant through `debug_struct` or
// `debug_tuple`, or through its one field when it is `transparent`.
#pragma once

#include "ast.h"
#include "attr.h"
#include "syntax/tokens.h"
#include "syntax/tree.h"

namespace zorbel::debug {

// `impl ... ::std::fmt::Debug for Name ... { fn fmt ... }`. Its template
// tokens and the formatter `__f` carry the definition's span, each arm's
// tokens the span of the struct's or variant's name; `self` and the field
// bindings, bound and used in several of these places, the call site.
syntax::TokenStream derive(const ast::Input& input);

// The statement that rebinds `ident` to a local wrapper whose Debug calls
// `format_fn` with a reference to the field:
//
//   let __arg_0 = { struct Dummy < '_zorbel > ( & '_zorbel Ty , PhantomData < ( ) > ) ;
//                   impl ... Debug for Dummy ... { ... }
//                   Dummy :: < '_ > ( && expr , PhantomData ) } ;
//
// `generics` is a copy of the definition's, extended here with the field's
// and the type's Debug bounds and the lifetime `'_zorbel`. The marker lists
// every type parameter, and `& 'a ( )` for each lifetime that `Ty` does not
// name, so that `Dummy` uses all of its parameters. Its tokens carry the
// span of `format_fn`. Inside `Dummy`, `Self` would name the wrapper, so a
// `Self` in the field's type or in the definition's predicates is written as
// `type_name` with the definition's arguments.
syntax::TokenStream format_with(const ast::Field& field, attr::Bounds input_bound,
                                const syntax::TokenStream& expr, const syntax::Ident& ident,
                                const syntax::Path& format_fn, syntax::Generics generics,
                                const syntax::Ident& type_name);

// `::std::fmt::Debug`, `::std::fmt` and `::std::marker::PhantomData` at the
// call site, made anew at each call.
syntax::Path debug_trait_path();
syntax::Path fmt_path();
syntax::Path phantom_path();

// A field is scanned for type parameters unless Debug ignores it or it has a
// Debug bound of its own (an empty one too).
bool needs_debug_bound(const attr::Field& field);

}  // namespace zorbel::debug
