// The whole core through its C entry, as the compiler interface calls it:
// a type definition's token buffer in, the generated impls' buffer out. Five
// shapes (named, tuple, generic, enum and all-Copy), each deriving Clone,
// Debug, Default, PartialEq, Eq, Hash, PartialOrd and Ord (and Copy where
// legal); one benchmark per shape and one over the five, each reporting the
// time per type as `per_type`.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "syntax/lexer.h"
#include "syntax/tokens.h"
#include "zorbel_abi.h"

namespace zorbel::syntax {
namespace {

constexpr const char* kAll =
    "Clone, Debug, Default, PartialEq, Eq, Hash, PartialOrd, Ord";
constexpr const char* kAllEnum =
    "Clone, Debug, Default, PartialEq, Eq, Hash, "
    "PartialOrd(feature_allow_slow_enum = \"true\"), Ord(feature_allow_slow_enum = \"true\")";

struct Shape {
  const char* name;
  std::string text;
};

std::vector<Shape> shapes() {
  std::string all = kAll;
  std::string all_enum = kAllEnum;
  return {
      {"named",
       "/// A named struct.\n#[zorbel(" + all +
           ")]\npub struct Named { pub id: u64, pub name: String, tags: Vec<String>, "
           "score: Option<i32>, flag: bool }"},
      {"tuple", "#[zorbel(" + all + ")]\nstruct Tuple(u32, String, Vec<u8>, Option<bool>);"},
      {"generic",
       "#[zorbel(" + all +
           ")]\npub struct Generic<'a, T: Clone, U> where U: Iterator<Item = T> "
           "{ first: T, rest: Vec<U>, label: &'a str, count: usize }"},
      {"enum",
       "#[zorbel(" + all_enum +
           ")]\npub enum Message { #[zorbel(Default)] Quit, Move { x: i32, y: i32 }, "
           "Write(String), Color(u8, u8, u8), Batch(Vec<u32>), Resize { width: u16, height: u16 } }"},
      {"copy",
       "#[zorbel(Clone, Copy, " + all.substr(std::strlen("Clone, ")) +
           ")]\nstruct Point { x: i64, y: i64, z: u8, visible: bool }"},
  };
}

// The stream as the compiler interface flattens it (zorbel_abi.h).
class Encoder {
 public:
  void stream(const TokenStream& tokens) {
    for (const TokenTree& tree : tokens) {
      if (const Ident* ident = tree.ident()) {
        u8(ZORBEL_TAG_IDENT);
        u32(ident->span.id);
        u8(ident->raw ? 1 : 0);
        text(ident->text);
      } else if (const Punct* punct = tree.punct()) {
        u8(ZORBEL_TAG_PUNCT);
        u32(punct->span.id);
        u8(static_cast<std::uint8_t>(punct->ch));
        u8(punct->spacing == Spacing::Joint ? 1 : 0);
      } else if (const Literal* literal = tree.literal()) {
        u8(ZORBEL_TAG_LITERAL);
        u32(literal->span.id);
        text(literal->text);
      } else if (const Group* group = tree.group()) {
        u8(ZORBEL_TAG_OPEN);
        u32(group->span.id);
        u8(static_cast<std::uint8_t>(group->delimiter));
        stream(group->stream);
        u8(ZORBEL_TAG_CLOSE);
      }
    }
  }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  void u8(std::uint8_t value) { bytes_.push_back(value); }
  void u32(std::uint32_t value) {
    std::uint8_t raw[4];
    std::memcpy(raw, &value, 4);
    bytes_.insert(bytes_.end(), raw, raw + 4);
  }
  void text(const std::string& value) {
    u32(static_cast<std::uint32_t>(value.size()));
    bytes_.insert(bytes_.end(), value.begin(), value.end());
  }
  std::vector<std::uint8_t> bytes_;
};

// Every span a distinct id, as the interface numbers the input's tokens.
void number_spans(TokenStream& tokens, std::uint32_t& next) {
  for (TokenTree& tree : tokens) {
    tree.set_span(Span{next++});
    if (const Group* group = tree.group()) number_spans(const_cast<Group*>(group)->stream, next);
  }
}

std::vector<std::uint8_t> buffer_of(const std::string& text) {
  TokenStream tokens = std::move(*lex(text).tokens());
  std::uint32_t next = 1;
  number_spans(tokens, next);
  Encoder encoder;
  encoder.stream(tokens);
  return encoder.take();
}

// One derive; false when the core faults or answers with a diagnostic.
bool derive(const std::vector<std::uint8_t>& input, std::size_t& output_bytes) {
  zorbel_output out{};
  zorbel_derive(input.data(), input.size(), &out);
  std::string_view data(reinterpret_cast<const char*>(out.data), out.len);
  bool ok = out.status == ZORBEL_STATUS_TOKENS && data.find("compile_error") == std::string_view::npos;
  output_bytes = out.len;
  zorbel_output_free(&out);
  return ok;
}

void report(benchmark::State& state, std::int64_t types, std::size_t output_bytes) {
  state.SetItemsProcessed(state.iterations() * types);
  state.counters["per_type"] = benchmark::Counter(static_cast<double>(state.iterations() * types),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["out_bytes"] = static_cast<double>(output_bytes) / static_cast<double>(types);
}

// The timed work of every benchmark, kept out of line so that a profiler can
// count it alone: `valgrind --tool=callgrind --toggle-collect='*derive_each*'
// core_bench --benchmark_filter=AllShapes --benchmark_min_time=0.01`.
[[gnu::noinline]] void derive_each(const std::vector<std::vector<std::uint8_t>>& inputs) {
  for (const std::vector<std::uint8_t>& input : inputs) {
    zorbel_output out{};
    zorbel_derive(input.data(), input.size(), &out);
    benchmark::DoNotOptimize(out.data);
    zorbel_output_free(&out);
  }
}

void BM_Derive(benchmark::State& state, std::size_t index) {
  std::vector<std::vector<std::uint8_t>> inputs{buffer_of(shapes()[index].text)};
  std::size_t output_bytes = 0;
  if (!derive(inputs[0], output_bytes)) {
    state.SkipWithError("the derive failed");
    return;
  }
  for (auto _ : state) derive_each(inputs);
  report(state, 1, output_bytes);
}

void BM_DeriveAllShapes(benchmark::State& state) {
  std::vector<std::vector<std::uint8_t>> inputs;
  std::size_t output_bytes = 0;
  for (const Shape& shape : shapes()) {
    inputs.push_back(buffer_of(shape.text));
    std::size_t bytes = 0;
    if (!derive(inputs.back(), bytes)) {
      state.SkipWithError((std::string("the derive failed: ") + shape.name).c_str());
      return;
    }
    output_bytes += bytes;
  }
  for (auto _ : state) derive_each(inputs);
  report(state, static_cast<std::int64_t>(inputs.size()), output_bytes);
}

const bool kRegistered = [] {
  std::vector<Shape> all = shapes();
  for (std::size_t i = 0; i < all.size(); ++i)
    benchmark::RegisterBenchmark((std::string("BM_Derive/") + all[i].name).c_str(), BM_Derive, i);
  return true;
}();

BENCHMARK(BM_DeriveAllShapes);

}  // namespace
}  // namespace zorbel::syntax
