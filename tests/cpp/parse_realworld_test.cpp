// Round trips over real code: every struct, enum and union definition in the
// sources of a few crates that Debian packages must parse and print back
// token for token. The sources come from Debian's cargo registry directory
// (librust-serde-dev, librust-regex-syntax-dev, librust-syn-dev and its
// dependencies proc-macro2 and quote); the test
// skips when none is installed.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "parse_test_support.h"
#include "syntax/lexer.h"
#include "syntax/parse.h"
#include "syntax/print.h"

namespace zorbel::syntax {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRegistry = "/usr/share/cargo/registry";
constexpr const char* kCrates[] = {"serde-", "regex-syntax-", "syn-", "proc-macro2-", "quote-"};

bool contains_dollar(const TokenStream& stream) {
  for (const TokenTree& tree : stream) {
    if (tree.is_punct('$')) return true;
    if (const Group* g = tree.group(); g != nullptr && contains_dollar(g->stream)) return true;
  }
  return false;
}

bool is_definition_keyword(const TokenStream& s, std::size_t i) {
  if (s[i].is_keyword("struct") || s[i].is_keyword("enum")) return true;
  return s[i].is_keyword("union") && i + 1 < s.size() && s[i + 1].ident() != nullptr;
}

// True for the group at `i` when it holds a macro invocation's input
// (`m! { ... }`, `macro_rules! m { ... }`), which is the macro's own syntax
// (syn's sources write `pub struct ExprArray #full { ... }` there).
bool is_macro_input(const TokenStream& s, std::size_t i) {
  if (i >= 2 && s[i - 1].is_punct('!') && s[i - 2].ident() != nullptr) return true;
  return i >= 3 && s[i - 1].ident() != nullptr && s[i - 2].is_punct('!') &&
         s[i - 3].is_keyword("macro_rules");
}

// The definitions of `s` and of every group in it but macro input: from the
// attributes and visibility before `struct`/`enum`/`union` to the `;` or body
// group that ends the item (a `{...}` inside `<...>` is a const argument).
void collect_definitions(const TokenStream& s, std::vector<TokenStream>& out) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (const Group* g = s[i].group(); g != nullptr && !is_macro_input(s, i)) {
      collect_definitions(g->stream, out);
    }
    if (!is_definition_keyword(s, i)) continue;
    std::size_t start = i;
    if (start >= 2 && s[start - 1].group() != nullptr &&
        s[start - 1].group()->delimiter == Delimiter::Parenthesis && s[start - 2].is_keyword("pub")) {
      start -= 2;
    } else if (start >= 1 && s[start - 1].is_keyword("pub")) {
      start -= 1;
    }
    while (start >= 2 && s[start - 1].group() != nullptr &&
           s[start - 1].group()->delimiter == Delimiter::Bracket && s[start - 2].is_punct('#')) {
      start -= 2;
    }
    int angle = 0;
    std::size_t end = i + 1;
    for (; end < s.size(); ++end) {
      const TokenTree& t = s[end];
      bool arrow = t.is_punct('>') && s[end - 1].punct() != nullptr && s[end - 1].punct()->ch == '-' &&
                   s[end - 1].punct()->spacing == Spacing::Joint;
      if (t.is_punct('<')) ++angle;
      if (t.is_punct('>') && !arrow) --angle;
      if (angle > 0) continue;
      if (t.is_punct(';')) break;
      if (t.group() != nullptr && t.group()->delimiter == Delimiter::Brace) break;
    }
    if (end == s.size()) continue;  // not an item: `struct` inside a macro's own syntax
    out.emplace_back(s.begin() + static_cast<std::ptrdiff_t>(start),
                     s.begin() + static_cast<std::ptrdiff_t>(end + 1));
  }
}

std::vector<fs::path> crate_sources() {
  std::vector<fs::path> files;
  if (!fs::is_directory(kRegistry)) return files;
  for (const fs::directory_entry& crate : fs::directory_iterator(kRegistry)) {
    std::string name = crate.path().filename().string();
    bool wanted = false;
    for (const char* prefix : kCrates) wanted = wanted || name.rfind(prefix, 0) == 0;
    if (!wanted) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(crate.path())) {
      if (entry.is_regular_file() && entry.path().extension() == ".rs") files.push_back(entry.path());
    }
  }
  return files;
}

TEST(RealWorld, EveryDefinitionRoundTrips) {
  std::vector<fs::path> files = crate_sources();
  if (files.empty()) {
    GTEST_SKIP() << "no crate sources under " << kRegistry
                 << " (apt-get install librust-serde-dev librust-regex-syntax-dev librust-syn-dev)";
  }
  std::size_t definitions = 0;
  std::size_t failures = 0;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    LexResult lexed = lex(text.str());
    if (const LexError* error = lexed.error()) {
      ADD_FAILURE() << file << " does not lex: " << error->message << " at byte " << error->offset;
      continue;
    }
    std::vector<TokenStream> found;
    collect_definitions(*lexed.tokens(), found);
    for (TokenStream& definition : found) {
      if (contains_dollar(definition)) continue;  // a macro_rules template, not a definition
      ++definitions;
      std::uint32_t next = 1;
      test::number_spans(definition, next);
      Result<DeriveInput> parsed = parse_derive_input(definition);
      if (!parsed) {
        if (++failures <= 20) {
          ADD_FAILURE() << file << ": " << parsed.error().message() << "\n  in: " << to_string(definition);
        }
        continue;
      }
      if (!test::identical(tokens_of(*parsed), definition) && ++failures <= 20) {
        ADD_FAILURE() << file << ": prints back differently: " << to_string(definition);
      }
    }
  }
  EXPECT_EQ(failures, 0u) << "of " << definitions << " definitions";
  RecordProperty("definitions", static_cast<int>(definitions));
  std::printf("%zu definitions from %zu files\n", definitions, files.size());
}

}  // namespace
}  // namespace zorbel::syntax
