// The C entry: token buffers read and written as bridge/zorbel_abi.h lays
// them out, and every malformed buffer or token answered by a fault with a
// message, never by a crash.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "zorbel_abi.h"

namespace {

// A buffer written record by record, as the bridge writes it.
struct Buffer {
  std::vector<std::uint8_t> bytes;

  Buffer& byte(std::uint8_t value) {
    bytes.push_back(value);
    return *this;
  }
  Buffer& u32(std::uint32_t value) {
    auto* raw = reinterpret_cast<const std::uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + 4);
    return *this;
  }
  Buffer& text(std::string_view value) {
    u32(static_cast<std::uint32_t>(value.size()));
    bytes.insert(bytes.end(), value.begin(), value.end());
    return *this;
  }
  Buffer& ident(std::string_view name, bool raw = false, std::uint32_t span = 0) {
    return byte(ZORBEL_TAG_IDENT).u32(span).byte(raw ? 1 : 0).text(name);
  }
  Buffer& punct(char ch, bool joint = false, std::uint32_t span = 0) {
    return byte(ZORBEL_TAG_PUNCT).u32(span).byte(static_cast<std::uint8_t>(ch)).byte(joint ? 1 : 0);
  }
  Buffer& literal(std::string_view text_as_written, std::uint32_t span = 0) {
    return byte(ZORBEL_TAG_LITERAL).u32(span).text(text_as_written);
  }
  Buffer& open(std::uint8_t delimiter, std::uint32_t span = 0) {
    return byte(ZORBEL_TAG_OPEN).u32(span).byte(delimiter);
  }
  Buffer& close() { return byte(ZORBEL_TAG_CLOSE); }

  std::string str() const { return {bytes.begin(), bytes.end()}; }
};

struct Reply {
  std::uint32_t status;
  std::string data;
};

Reply take(zorbel_output& out) {
  Reply reply{out.status, std::string(reinterpret_cast<const char*>(out.data), out.len)};
  zorbel_output_free(&out);
  EXPECT_EQ(out.data, nullptr);
  return reply;
}

Reply derive(const Buffer& buffer) {
  zorbel_output out;
  zorbel_derive(buffer.bytes.data(), buffer.bytes.size(), &out);
  return take(out);
}

Reply lex(std::string_view text) {
  zorbel_output out;
  zorbel_lex(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), &out);
  return take(out);
}

TEST(Abi, LexWritesTheDocumentedRecords) {
  Reply reply = lex("r#fn +=( \"s\" 'a ) []");
  ASSERT_EQ(reply.status, ZORBEL_STATUS_TOKENS) << reply.data;
  Buffer expected;
  expected.ident("fn", true).punct('+', true).punct('=').open(0).literal("\"s\"").punct('\'', true).ident("a");
  expected.close().open(2).close();
  EXPECT_EQ(reply.data, expected.str());
}

// Every identifier the encoder's ASCII fast path passes, and the ones it
// hands to the full check, written as they are.
TEST(Abi, IdentifiersGoOutAsTheyAre) {
  struct Case {
    std::string_view text;
    std::string_view ident;
    bool raw;
  };
  const Case cases[] = {
      {"_", "_", false},
      {"x", "x", false},
      {"_0", "_0", false},
      {"Z9_z", "Z9_z", false},
      {"a_name_longer_than_sixteen_bytes", "a_name_longer_than_sixteen_bytes", false},
      {"größe", "größe", false},
      {"ærø_1", "ærø_1", false},
      {"r#type", "type", true},
      {"r#größe", "größe", true},
  };
  for (const Case& c : cases) {
    Reply reply = lex(c.text);
    ASSERT_EQ(reply.status, ZORBEL_STATUS_TOKENS) << c.text << ": " << reply.data;
    EXPECT_EQ(reply.data, Buffer().ident(c.ident, c.raw).str()) << c.text;
  }
}

TEST(Abi, LexRefusalIsAMessageWithItsPlace) {
  Reply reply = lex("a \"open");
  EXPECT_EQ(reply.status, ZORBEL_STATUS_REFUSED);
  EXPECT_NE(reply.data.find("at byte 2"), std::string::npos) << reply.data;
}

TEST(Abi, DeriveTakesEveryWellFormedBuffer) {
  const Buffer cases[] = {
      Buffer(),
      Buffer().ident("struct").ident("S").punct(';'),
      // `$crate` comes from macro_rules! expansions; span ids past the table
      // are the bridge's business.
      Buffer().ident("$crate").punct(':', true).punct(':').ident("größe", false, 99),
      Buffer().open(3).ident("u8").close().open(0).open(1).open(2).close().close().close(),
      Buffer().literal("b'x'").literal("1.5e3f32").literal("r#\"a\"#").literal("\"doc \\\"q\\\"\""),
      Buffer().ident("type", true).ident("self").ident("_"),
      // Literals whose content the compiler refuses itself reach the derive
      // all the same; `-1` is what `Literal::i32_unsuffixed(-1)` writes.
      Buffer().literal("\"\\q\"").literal("'ab'").literal("0b102").literal("1.0e").literal("0x1.0"),
      Buffer().literal("b\"\\u{e9}\"").literal("c\"\\0\"").literal("''").literal("b'\\q'"),
      Buffer().literal("\"\\u{110000}\"").literal("\"a\"_").literal("-1").literal("\"a\\\n\r\nb\""),
  };
  for (const Buffer& buffer : cases) {
    Reply reply = derive(buffer);
    EXPECT_EQ(reply.status, ZORBEL_STATUS_TOKENS) << reply.data;
  }
}

// A literal of the input that the output repeats goes back out as it came:
// the compiler takes it back and judges it.
TEST(Abi, RefusedLiteralsGoBackOut) {
  Buffer buffer;
  buffer.punct('#').open(2).ident("zorbel").open(0).ident("Debug").close().close();
  buffer.ident("struct").ident("W").ident("where").open(2).ident("u8").punct(';');
  buffer.literal("0b102").close().punct(':').ident("Sized").open(1).close();
  Reply reply = derive(buffer);
  ASSERT_EQ(reply.status, ZORBEL_STATUS_TOKENS) << reply.data;
  EXPECT_NE(reply.data.find("0b102"), std::string::npos);
}

// CRLF reads as LF once: after `\` + CR CR LF, CR LF is left, which read
// again would be LF; neither side lets it through.
TEST(Abi, CrLfInAContinuationReadsBack) {
  Reply lexed = lex("\"a\\\n\r\r\nb\"");
  ASSERT_EQ(lexed.status, ZORBEL_STATUS_TOKENS) << lexed.data;
  EXPECT_EQ(lexed.data, Buffer().literal("\"a\\\n\nb\"").str());
  Buffer buffer;
  buffer.ident("struct").ident("W").ident("where").open(2).ident("u8").punct(';');
  buffer.literal("\"a\\\n\r\nb\"").close().punct(':').ident("Sized").punct(';');
  Reply derived = derive(buffer);
  EXPECT_EQ(derived.status, ZORBEL_STATUS_TOKENS) << derived.data;
}

// The compiler can hand over nesting far deeper than any reader of the core
// should recurse into: the answer is a diagnostic at the first group past
// the limit, and nothing deep is ever built.
TEST(Abi, DeepNestingIsADiagnostic) {
  Buffer buffer;
  buffer.ident("struct").ident("S").open(0);
  constexpr std::uint32_t depth = 100000;
  for (std::uint32_t level = 0; level < depth; ++level) buffer.open(0, level + 1);
  for (std::uint32_t level = 0; level <= depth; ++level) buffer.close();
  Reply reply = derive(buffer);
  ASSERT_EQ(reply.status, ZORBEL_STATUS_TOKENS) << reply.data;
  EXPECT_NE(reply.data.find("compile_error"), std::string::npos);
  EXPECT_NE(reply.data.find("nested too deeply"), std::string::npos);
  // `compile_error` sits at the span of the group that went past the limit:
  // the outer group of the fields is level 1 of the 513.
  Buffer head;
  head.ident("compile_error", false, 512);
  EXPECT_EQ(reply.data.rfind(head.str(), 0), 0u);
}

TEST(Abi, MalformedBuffersAreFaults) {
  struct Case {
    Buffer buffer;
    const char* message;  // a part of the fault's message
  };
  const Case cases[] = {
      {Buffer().byte(9), "unknown record tag 9"},
      {Buffer().byte(ZORBEL_TAG_PUNCT).u32(0), "ends inside a record"},
      {Buffer().byte(ZORBEL_TAG_LITERAL).u32(0).u32(100).byte('1'), "ends inside a record"},
      {Buffer().byte(ZORBEL_TAG_IDENT).u32(0).byte(2).text("a"), "raw flag 2"},
      {Buffer().byte(ZORBEL_TAG_PUNCT).u32(0).byte('+').byte(7), "spacing 7"},
      {Buffer().open(4).close(), "unknown delimiter 4"},
      {Buffer().close(), "never opened"},
      {Buffer().open(0).open(1).close(), "leaves a group open"},
      {Buffer().ident(""), "which is no identifier"},
      {Buffer().ident("a b"), "`a b`, which is no identifier"},
      {Buffer().ident("1a"), "which is no identifier"},
      {Buffer().ident("r#a"), "which is no identifier"},
      {Buffer().ident("self", true), "`r#self`, which is no identifier"},
      {Buffer().ident("_", true), "which is no identifier"},
      {Buffer().ident("$crate", true), "which is no identifier"},
      {Buffer().ident("\xff"), "which is no identifier"},
      {Buffer().punct('a'), "as punctuation"},
      {Buffer().punct('('), "as punctuation"},
      {Buffer().literal("\"open"), "which is no literal"},
      {Buffer().literal("1 2"), "which is no literal"},
      {Buffer().literal("x"), "which is no literal"},
      {Buffer().literal(" 1"), "which is no literal"},
      {Buffer().literal("'a"), "which is no literal"},
      {Buffer().literal("r#\"a\""), "which is no literal"},
  };
  for (const Case& c : cases) {
    Reply reply = derive(c.buffer);
    EXPECT_EQ(reply.status, ZORBEL_STATUS_FAULT) << c.message;
    EXPECT_NE(reply.data.find(c.message), std::string::npos) << "fault: " << reply.data;
  }
}

TEST(Abi, NullArgumentsAreHarmless) {
  zorbel_output out;
  zorbel_derive(nullptr, 0, &out);
  EXPECT_EQ(take(out).status, ZORBEL_STATUS_TOKENS);
  zorbel_lex(nullptr, 0, &out);
  EXPECT_EQ(take(out).status, ZORBEL_STATUS_TOKENS);
  zorbel_derive(nullptr, 0, nullptr);
  zorbel_output_free(nullptr);
}

}  // namespace
