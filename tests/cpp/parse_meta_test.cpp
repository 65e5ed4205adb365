// Attributes read as meta items: the shapes the attribute reader relies on,
// literals and their kinds, spans of the pieces, and what is refused.
#include <string_view>

#include <gtest/gtest.h>

#include "parse_test_support.h"
#include "syntax/parse.h"
#include "syntax/print.h"

namespace zorbel::syntax {
namespace {

// The first attribute of `attr struct S;`.
Attribute attribute(std::string_view attr) {
  std::string text(attr);
  text += " struct S;";
  Result<DeriveInput> input = parse_derive_input(test::numbered(text));
  // ASSERT macros return without a value, so they cannot be used in a function that returns an
  // Attribute. The failure is recorded here instead, and the caller goes on with an empty
  // attribute.
  if (!input) {
    ADD_FAILURE() << input.error().message();
    return {};
  }
  // The text must hold at least one attribute, since `front()` on an empty list is undefined. With
  // several, the later ones are ignored.
  return input->attrs.front();
}

// For paths of exactly one plain identifier: `single_ident` gives nullptr for `a::b` or `Fn()`,
// and this dereferences the result unchecked.
const Ident& ident_of(const Path& path) { return *single_ident(path); }

// One list mixes the three item shapes: a bare path, a nested list and a name with a value.
// `Debug` appears twice on purpose of the check that `parse_meta` reads both; it does not refuse
// repeated names.
TEST(Meta, TraitList) {
  Result<Meta> meta =
      parse_meta(attribute("#[zorbel(Debug, Clone(bound = \"T: X\"), Debug = \"x\",)]"));
  ASSERT_TRUE(meta.ok()) << meta.error().message();
  const auto* list = meta->as<MetaList>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ident_of(list->path).text, "zorbel");
  ASSERT_EQ(list->nested.size(), 3u);
  // The trailing comma is remembered but adds no item, so the size above is 3 and not 4.
  EXPECT_TRUE(list->nested.trailing_punct());

  EXPECT_EQ(ident_of(*list->nested[0].meta()->as<Path>()).text, "Debug");

  const auto& clone = *list->nested[1].meta()->as<MetaList>();
  EXPECT_EQ(ident_of(clone.path).text, "Clone");
  ASSERT_EQ(clone.nested.size(), 1u);
  const auto& bound = *clone.nested[0].meta()->as<MetaNameValue>();
  EXPECT_EQ(ident_of(bound.path).text, "bound");
  EXPECT_EQ(bound.lit.kind, LitKind::Str);
  // A literal keeps its source text, quotes included: six characters here, not the four of `T: X`.
  EXPECT_EQ(bound.lit.literal()->text, "\"T: X\"");

  const auto& short_form = *list->nested[2].meta()->as<MetaNameValue>();
  EXPECT_EQ(ident_of(short_form.path).text, "Debug");
  EXPECT_EQ(short_form.lit.literal()->text, "\"x\"");
}

TEST(Meta, Shapes) {
  struct Case {
    std::string_view attr;
    std::size_t index;  // in Meta's kinds: Path, MetaList, MetaNameValue
    std::size_t nested;
  };
  const Case cases[] = {
      {"#[zorbel]", 0, 0},
      {"#[zorbel = \"x\"]", 2, 0},
      {"#[zorbel()]", 1, 0},
      {"#[repr(C, packed(2))]", 1, 2},
      {"#[zorbel(\"Debug\")]", 1, 1},
      {"#[a::b(crate = \"x\", true, x = false, 'c', 1.5)]", 1, 5},
      {"#[doc = r\"raw\"]", 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attr);
    Result<Meta> meta = parse_meta(attribute(c.attr));
    ASSERT_TRUE(meta.ok()) << meta.error().message();
    // The index tells the three shapes apart even where the counts agree: `zorbel` and `zorbel()`
    // both hold nothing, but the first is a path (0) and the second an empty list (1).
    EXPECT_EQ(meta->index(), c.index);
    if (const auto* list = meta->as<MetaList>()) {
      EXPECT_EQ(list->nested.size(), c.nested);
    }
    // Cuts off the leading `#[` and the closing `]`, three characters in all: `#[zorbel]` has
    // nine, so `substr(2, 6)` leaves `zorbel`. The meta must print as exactly that.
    EXPECT_TRUE(test::same_tokens(tokens_of(*meta), c.attr.substr(2, c.attr.size() - 3)));
  }
  // An item of a list may be a bare literal. In `packed(2)` the `2` is reached through `lit()`,
  // where `C` and `packed` are reached through `meta()`.
  Result<Meta> repr = parse_meta(attribute("#[repr(C, packed(2))]"));
  const auto& packed = *(*repr->as<MetaList>()->nested[1].meta()).as<MetaList>();
  EXPECT_EQ(packed.nested[0].lit()->kind, LitKind::Int);
}

TEST(Meta, Refused) {
  struct Case {
    std::string_view attr;
    std::string_view message;
    // Text of the token whose span the error must carry. In `zorbel(a = )` no token is left after
    // the `=`, so the error takes the span of the enclosing group, named here by its `(`.
    std::string_view at;
  };
  const Case cases[] = {
      {"#[zorbel(Debug +)]", "expected `,`", "+"},
      {"#[zorbel(Debug Clone)]", "expected `,`", "Clone"},
      {"#[zorbel Debug]", "expected `(` or `=`", "Debug"},
      {"#[zorbel = include_str!(\"x\")]", "expected literal", "include_str"},
      {"#[zorbel(a = )]", "unexpected end of input, expected literal", "("},
      {"#[zorbel(,)]", "expected identifier", ","},
      {"#[zorbel() x]", "unexpected token", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attr);
    // `attribute` fails the test if the definition does not parse, so `parse_derive_input` has to
    // accept even these malformed contents; the refusal must come from `parse_meta`. The attribute
    // is kept because the expected span is looked up in its own tokens.
    Attribute attr = attribute(c.attr);
    Result<Meta> meta = parse_meta(attr);
    ASSERT_FALSE(meta.ok());
    EXPECT_EQ(meta.error().message(), c.message);
    EXPECT_EQ(meta.error().span(), test::span_of_token(tokens_of(attr), c.at));
  }
}

TEST(Meta, LiteralKinds) {
  struct Case {
    std::string_view lit;
    LitKind kind;
  };
  // The kind ignores how a literal is spelled: raw strings share the kind of plain ones, and the
  // suffix in `1u8` leaves it an Int. `false` must come out as a literal although it is written
  // like an identifier.
  const Case cases[] = {
      {"\"s\"", LitKind::Str},      {"r#\"s\"#", LitKind::Str}, {"b\"s\"", LitKind::ByteStr},
      {"br\"s\"", LitKind::ByteStr}, {"c\"s\"", LitKind::CStr},  {"b'c'", LitKind::Byte},
      {"'c'", LitKind::Char},       {"1u8", LitKind::Int},      {"1.5", LitKind::Float},
      {"false", LitKind::Bool},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lit);
    std::string attr = "#[a = " + std::string(c.lit) + "]";
    Result<Meta> meta = parse_meta(attribute(attr));
    ASSERT_TRUE(meta.ok()) << meta.error().message();
    EXPECT_EQ(meta->as<MetaNameValue>()->lit.kind, c.kind);
  }
}

// `$( tokens )` in the text stands for an invisible group holding the
// tokens, as a macro's fragment arrives.
TokenStream with_fragments(const TokenStream& stream) {
  TokenStream out;
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const Group* group = stream[i].group();
    // A `$` counts as the marker only when a group follows directly; any other `$` is copied as it
    // is. The bounds check must come before `stream[i + 1]` is read.
    bool fragment = stream[i].is_punct('$') && i + 1 < stream.size() && stream[i + 1].group() != nullptr;
    // Stepping `i` onto the group drops the `$` from the output, and the loop's own increment then
    // passes the group.
    if (fragment) group = stream[++i].group();
    if (group == nullptr) {
      out.push_back(stream[i]);
      continue;
    }
    // Ordinary groups are rebuilt too, so that markers inside them are found. `$($("y"))` becomes
    // two invisible groups around one literal. Each new group keeps the span of the one it
    // replaces.
    out.push_back(TokenTree(Group{fragment ? Delimiter::None : group->delimiter,
                                  with_fragments(group->stream), group->span}));
  }
  return out;
}

// `$l:literal`, `$e:expr`, `$p:path` and `$m:meta` fragments read as what
// they hold, also one inside another; a path's item may go on behind it.
TEST(Meta, Fragments) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"#[zorbel(Debug(bound = $(\"T: X\")), Debug = $($(\"y\")))]",
       "zorbel ( Debug ( bound = \"T: X\" ) , Debug = \"y\" )"},
      {"#[zorbel($(Debug), $(a::Clone)(bound = \"\"), $(Hash) = \"x\", $(Ord(bound = $(\"z\"))))]",
       "zorbel ( Debug , a :: Clone ( bound = \"\" ) , Hash = \"x\" , Ord ( bound = \"z\" ) )"},
      {"#[zorbel($(\"lit\"), $(true), x = $(false))]", "zorbel ( \"lit\" , true , x = false )"},
      {"#[repr($(C), $(packed))]", "repr ( C , packed )"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    std::string source(text);
    source += " struct S;";
    // The markers must be turned into groups before parsing, so `attribute`, which takes plain
    // text, does not serve here.
    Result<DeriveInput> input = parse_derive_input(with_fragments(test::numbered(source)));
    ASSERT_TRUE(input.ok()) << input.error().message();
    Result<Meta> meta = parse_meta(input->attrs.front());
    ASSERT_TRUE(meta.ok()) << meta.error().message();
    // The expected text shows no trace of the invisible groups: the meta holds what they
    // contained, not the groups.
    EXPECT_EQ(to_string(tokens_of(*meta)), expected);
  }
  // `$(true)` is accepted as a literal, so the refusal comes from `$(1 + 2)`, an expression of
  // three tokens.
  Result<DeriveInput> input = parse_derive_input(
      with_fragments(test::numbered("#[zorbel($(true), x = $(1 + 2))] struct S;")));
  Result<Meta> meta = parse_meta(input->attrs.front());
  ASSERT_FALSE(meta.ok());
  EXPECT_EQ(meta.error().message(), "expected literal");
  // The last token inside the parentheses is the invisible group itself. The error points at that
  // group, not at the `1` within it.
  const auto& inner = input->attrs.front().tokens.front().group()->stream;
  EXPECT_EQ(meta.error().span(), inner.back().span());
}

// A piece's span is its first token's: compiler spans do not join.
TEST(Meta, SpansOfPieces) {
  Attribute attr = attribute("#[zorbel(a::Debug(x), \"lit\")]");
  Result<Meta> meta = parse_meta(attr);
  const auto& list = *meta.value().as<MetaList>();
  TokenStream printed = tokens_of(attr);
  // The item `a::Debug(x)` spans several tokens, yet it answers with the span of `a` alone, and so
  // does its path below.
  EXPECT_EQ(span_of(list.nested[0]), test::span_of_token(printed, "a"));
  EXPECT_EQ(span_of(list.nested[0].meta()->as<MetaList>()->path),
            test::span_of_token(printed, "a"));
  EXPECT_EQ(span_of(list.nested[1]), test::span_of_token(printed, "\"lit\""));
  EXPECT_EQ(list.nested[1].lit()->span(), test::span_of_token(printed, "\"lit\""));
}

}  // namespace
}  // namespace zorbel::syntax
