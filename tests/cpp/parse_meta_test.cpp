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
  if (!input) {
    ADD_FAILURE() << input.error().message();
    return {};
  }
  return input->attrs.front();
}

const Ident& ident_of(const Path& path) { return *single_ident(path); }

TEST(Meta, TraitList) {
  Result<Meta> meta =
      parse_meta(attribute("#[zorbel(Debug, Clone(bound = \"T: X\"), Debug = \"x\",)]"));
  ASSERT_TRUE(meta.ok()) << meta.error().message();
  const auto* list = meta->as<MetaList>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ident_of(list->path).text, "zorbel");
  ASSERT_EQ(list->nested.size(), 3u);
  EXPECT_TRUE(list->nested.trailing_punct());

  EXPECT_EQ(ident_of(*list->nested[0].meta()->as<Path>()).text, "Debug");

  const auto& clone = *list->nested[1].meta()->as<MetaList>();
  EXPECT_EQ(ident_of(clone.path).text, "Clone");
  ASSERT_EQ(clone.nested.size(), 1u);
  const auto& bound = *clone.nested[0].meta()->as<MetaNameValue>();
  EXPECT_EQ(ident_of(bound.path).text, "bound");
  EXPECT_EQ(bound.lit.kind, LitKind::Str);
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
    EXPECT_EQ(meta->index(), c.index);
    if (const auto* list = meta->as<MetaList>()) {
      EXPECT_EQ(list->nested.size(), c.nested);
    }
    EXPECT_TRUE(test::same_tokens(tokens_of(*meta), c.attr.substr(2, c.attr.size() - 3)));
  }
  Result<Meta> repr = parse_meta(attribute("#[repr(C, packed(2))]"));
  const auto& packed = *(*repr->as<MetaList>()->nested[1].meta()).as<MetaList>();
  EXPECT_EQ(packed.nested[0].lit()->kind, LitKind::Int);
}

TEST(Meta, Refused) {
  struct Case {
    std::string_view attr;
    std::string_view message;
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

// A piece's span is its first token's: compiler spans do not join.
TEST(Meta, SpansOfPieces) {
  Attribute attr = attribute("#[zorbel(a::Debug(x), \"lit\")]");
  Result<Meta> meta = parse_meta(attr);
  const auto& list = *meta.value().as<MetaList>();
  TokenStream printed = tokens_of(attr);
  EXPECT_EQ(span_of(list.nested[0]), test::span_of_token(printed, "a"));
  EXPECT_EQ(span_of(list.nested[0].meta()->as<MetaList>()->path),
            test::span_of_token(printed, "a"));
  EXPECT_EQ(span_of(list.nested[1]), test::span_of_token(printed, "\"lit\""));
  EXPECT_EQ(list.nested[1].lit()->span(), test::span_of_token(printed, "\"lit\""));
}

}  // namespace
}  // namespace zorbel::syntax
