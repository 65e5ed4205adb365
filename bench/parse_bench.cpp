// Lexing and parsing a large definition: a generic struct of 2,000 fields
// whose types cycle through the forms real code writes (nested generics,
// trait objects, references, arrays with length expressions, qualified
// paths, function pointers), each field with an attribute. Also the printer,
// and the same definition at four sizes to show the cost stays linear.
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

#include "syntax/lexer.h"
#include "syntax/parse.h"
#include "syntax/print.h"

namespace zorbel::syntax {
namespace {

std::string big_definition(int fields) {
  static constexpr const char* kTypes[] = {
      "::std::collections::HashMap<&'a str, Vec<Option<Box<dyn Fn(T) -> U + Send + 'a>>>>",
      "[T; N * 2 + 1]",
      "<U as Iterator>::Item",
      "Result<&'a mut [u8], ::std::io::Error>",
      "fn(&'a T, usize) -> Option<U>",
      "(T, U, PhantomData<&'a ()>)",
  };
  std::string text =
      "#[derive(Zorbel)] #[zorbel(Debug, Clone(bound = \"T: Clone\"))]\n"
      "pub struct Big<'a, T: Clone + 'a, U: Iterator<Item = T> = Vec<T>, const N: usize = 4>\n"
      "where T: Send + Sync, for<'b> &'b U: IntoIterator {\n";
  for (int i = 0; i < fields; ++i) {
    text += "    #[zorbel(Debug(ignore))] pub field_" + std::to_string(i) + ": ";
    text += kTypes[i % 6];
    text += ",\n";
  }
  text += "}\n";
  return text;
}

TokenStream lexed(const std::string& text) { return std::move(*lex(text).tokens()); }

std::int64_t count_tokens(const TokenStream& stream) {
  std::int64_t count = 0;
  for (const TokenTree& tree : stream) {
    ++count;
    if (const Group* group = tree.group()) count += count_tokens(group->stream);
  }
  return count;
}

void BM_Lex(benchmark::State& state) {
  std::string text = big_definition(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(lex(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Parse(benchmark::State& state) {
  TokenStream tokens = lexed(big_definition(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    Result<DeriveInput> input = parse_derive_input(tokens);
    if (!input) state.SkipWithError(input.error().message().c_str());
    benchmark::DoNotOptimize(input);
  }
  state.SetItemsProcessed(state.iterations() * count_tokens(tokens));  // token trees
  state.counters["fields"] = static_cast<double>(state.range(0));
}

void BM_LexAndParse(benchmark::State& state) {
  std::string text = big_definition(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Result<DeriveInput> input = parse_derive_input(*lex(text).tokens());
    benchmark::DoNotOptimize(input);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Print(benchmark::State& state) {
  DeriveInput input = parse_derive_input(lexed(big_definition(static_cast<int>(state.range(0))))).value();
  for (auto _ : state) benchmark::DoNotOptimize(tokens_of(input));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_Lex)->Arg(2000);
BENCHMARK(BM_Parse)->RangeMultiplier(4)->Range(125, 8000);
BENCHMARK(BM_LexAndParse)->Arg(2000);
BENCHMARK(BM_Print)->Arg(2000);

}  // namespace
}  // namespace zorbel::syntax
