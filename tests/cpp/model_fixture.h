// A type definition's text read the whole way to the input model, for the
// tests of the matcher and the generators: the syntax tree and the model
// that borrows from it, kept together.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include <gtest/gtest.h>

#include "ast.h"
#include "support/fixture.h"
#include "syntax/parse.h"

namespace zorbel::test {

struct Model {
  std::unique_ptr<syntax::DeriveInput> definition;  // stays put when the Model moves
  std::optional<ast::Input> input;
  syntax::TokenStream errors;

  const ast::Input& operator*() const { return *input; }
  const ast::Input* operator->() const { return &*input; }
};

// The definition in `source` parsed and built; a parse error, a failed build
// or any diagnostic fails the test (and leaves `input` empty after a failure).
inline Model model_of(const syntax::TokenStream& source) {
  Model m;
  syntax::Result<syntax::DeriveInput> parsed = syntax::parse_derive_input(source);
  if (!parsed) {
    ADD_FAILURE() << "does not parse: " << parsed.error().message()
                  << "\n  in: " << syntax::to_string(source);
    return m;
  }
  m.definition = std::make_unique<syntax::DeriveInput>(std::move(parsed).value());
  m.input = ast::Input::from_ast(*m.definition, m.errors);
  if (!m.input || !m.errors.empty())
    ADD_FAILURE() << "model build reported: " << syntax::to_string(m.errors)
                  << "\n  in: " << syntax::to_string(source);
  return m;
}

inline Model model(std::string_view text) { return model_of(tokens(text)); }

}  // namespace zorbel::test
