// The C entry of the core (bridge/zorbel_abi.h): decodes the bridge's token
// buffer, runs the derive or the lexer, encodes what they return, and reports
// every exception as a fault, so that none reaches Rust.
#include "zorbel_abi.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib.h"
#include "syntax/error.h"
#include "syntax/fault.h"
#include "syntax/lexer.h"
#include "syntax/literal.h"
#include "syntax/tokens.h"

namespace {

using zorbel::syntax::Delimiter;
using zorbel::syntax::fault;
using zorbel::syntax::Group;
using zorbel::syntax::Ident;
using zorbel::syntax::Literal;
using zorbel::syntax::Punct;
using zorbel::syntax::Spacing;
using zorbel::syntax::Span;
using zorbel::syntax::TokenStream;
using zorbel::syntax::TokenTree;

// `Ident::new_raw` refuses these; `Ident::new` takes them.
bool raw_forbidden(std::string_view text) {
  return text == "_" || text == "self" || text == "super" || text == "Self" || text == "crate";
}

// The texts the compiler's token constructors accept, which panic on any
// other. `$crate` arrives from `macro_rules!` expansions and may go back out.
// `where` names the side: "the token buffer" or "the derive's output".
void check_ident(const Ident& ident, const char* where) {
  bool valid = ident.raw ? zorbel::syntax::is_ident_text(ident.text) && !raw_forbidden(ident.text)
                         : zorbel::syntax::is_ident_text(ident.text) || ident.text == "$crate";
  if (!valid) {
    fault(std::string(where) + " holds `" + (ident.raw ? "r#" : "") + ident.text +
          "`, which is no identifier");
  }
}

void check_punct(const Punct& punct, const char* where) {
  if (!zorbel::syntax::is_punct_char(static_cast<unsigned char>(punct.ch))) {
    fault(std::string(where) + " holds the character " +
          std::to_string(static_cast<unsigned char>(punct.ch)) + " as punctuation");
  }
}

// A literal's text must be one literal token, as the compiler's
// `str::parse::<Literal>` takes it. The compiler hands over, and takes back,
// also literals whose content it refuses with an error of its own (`"\q"`,
// `'ab'`, `0b102`): their content is its to judge, so only the shape counts.
// CR LF it would read as LF, so no text may hold it.
void check_literal(const Literal& literal, const char* where) {
  bool valid = zorbel::syntax::literal_kind(literal) != zorbel::syntax::LiteralKind::Invalid &&
               literal.text.find("\r\n") == std::string::npos;
  if (!valid) fault(std::string(where) + " holds `" + literal.text + "`, which is no literal");
}

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t len) : data_(data), left_(data == nullptr ? 0 : len) {}

  bool done() const { return left_ == 0; }

  std::uint8_t u8() {
    need(1);
    std::uint8_t value = *data_;
    advance(1);
    return value;
  }

  std::uint32_t u32() {
    need(4);
    std::uint32_t value;
    std::memcpy(&value, data_, 4);
    advance(4);
    return value;
  }

  bool flag(const char* what) {
    std::uint8_t value = u8();
    if (value > 1) fault(std::string("the token buffer holds ") + what + " " + std::to_string(value));
    return value == 1;
  }

  std::string text() {
    std::uint32_t len = u32();
    need(len);
    std::string value(reinterpret_cast<const char*>(data_), len);
    advance(len);
    return value;
  }

 private:
  void need(std::size_t count) const {
    if (left_ < count) fault("the token buffer ends inside a record");
  }
  void advance(std::size_t count) {
    data_ += count;
    left_ -= count;
  }

  const std::uint8_t* data_;
  std::size_t left_;
};

Delimiter delimiter_of(std::uint8_t code) {
  switch (code) {
    case 0: return Delimiter::Parenthesis;
    case 1: return Delimiter::Brace;
    case 2: return Delimiter::Bracket;
    case 3: return Delimiter::None;
    default: fault("the token buffer holds the unknown delimiter " + std::to_string(code));
  }
}

std::uint8_t delimiter_code(Delimiter delimiter) {
  switch (delimiter) {
    case Delimiter::Parenthesis: return 0;
    case Delimiter::Brace: return 1;
    case Delimiter::Bracket: return 2;
    case Delimiter::None: return 3;
  }
  fault("a group has an unknown delimiter");
}

// What the buffer holds: its stream, or the span of a group nested deeper
// than the lexer's own limit. Past that depth the core's recursive readers,
// copies and destructors could exhaust the call stack, so such an input is
// answered with a diagnostic before anything else sees it.
struct Decoded {
  TokenStream stream;
  std::optional<Span> too_deep;
};

// The buffer's records as a stream; open groups wait on a heap stack, so
// deep nesting cannot exhaust the call stack here.
Decoded decode(Reader reader) {
  constexpr const char* where = "the token buffer";
  TokenStream top;
  std::vector<Group> open;
  auto current = [&]() -> TokenStream& { return open.empty() ? top : open.back().stream; };
  while (!reader.done()) {
    std::uint8_t tag = reader.u8();
    switch (tag) {
      case ZORBEL_TAG_IDENT: {
        Span span{reader.u32()};
        bool raw = reader.flag("the raw flag");
        Ident ident{reader.text(), raw, span};
        check_ident(ident, where);
        current().emplace_back(std::move(ident));
        break;
      }
      case ZORBEL_TAG_PUNCT: {
        Span span{reader.u32()};
        char ch = static_cast<char>(reader.u8());
        Punct punct{ch, reader.flag("the spacing") ? Spacing::Joint : Spacing::Alone, span};
        check_punct(punct, where);
        current().emplace_back(punct);
        break;
      }
      case ZORBEL_TAG_LITERAL: {
        Span span{reader.u32()};
        Literal literal{reader.text(), span};
        // After `\` + CR CR LF in the source the compiler's text holds CR LF.
        zorbel::syntax::drop_crs_before_lf(literal.text);
        check_literal(literal, where);
        current().emplace_back(std::move(literal));
        break;
      }
      case ZORBEL_TAG_OPEN: {
        Span span{reader.u32()};
        Delimiter delimiter = delimiter_of(reader.u8());
        // The open groups hold only their finished trees, none deeper than
        // the limit, so dropping them here is shallow.
        if (open.size() == zorbel::syntax::kMaxGroupDepth) return Decoded{{}, span};
        open.push_back(Group{delimiter, {}, span});
        break;
      }
      case ZORBEL_TAG_CLOSE: {
        if (open.empty()) fault("the token buffer closes a group that was never opened");
        Group group = std::move(open.back());
        open.pop_back();
        current().emplace_back(std::move(group));
        break;
      }
      default: fault("the token buffer holds the unknown record tag " + std::to_string(tag));
    }
  }
  if (!open.empty()) fault("the token buffer leaves a group open");
  return Decoded{std::move(top), std::nullopt};
}

// The output's checks, with fast paths for what generated code nearly always
// holds: ASCII identifiers, and string literals of printable ASCII without
// escapes or integers of plain digits. Anything else, and every fault, takes
// the full check above.
// Per ASCII character: whether it starts an identifier, continues one, or is
// a punctuation character the compiler accepts.
enum : std::uint8_t { kIdentStart = 1, kIdentContinue = 2, kPunct = 4 };

struct CharClasses {
  std::uint8_t of[256] = {};
  constexpr CharClasses() {
    for (int c = 'a'; c <= 'z'; ++c) of[c] = kIdentStart | kIdentContinue;
    for (int c = 'A'; c <= 'Z'; ++c) of[c] = kIdentStart | kIdentContinue;
    for (int c = '0'; c <= '9'; ++c) of[c] = kIdentContinue;
    of[static_cast<unsigned char>('_')] = kIdentStart | kIdentContinue;
    for (char c : std::string_view("=<>!~+-*/%^&|@.,;:#$?'")) of[static_cast<unsigned char>(c)] = kPunct;
  }
};

constexpr CharClasses kChars;

std::uint8_t char_class(char c) { return kChars.of[static_cast<unsigned char>(c)]; }

// Copies the identifier's text to `at` and checks it on the way.
std::uint8_t* put_output_ident(std::uint8_t* at, const Ident& ident, const char* where) {
  const std::string& text = ident.text;
  std::size_t size = text.size();
  std::uint8_t classes = size == 0 ? 0 : char_class(text[0]) | kIdentContinue;
  for (std::size_t i = 0; i < size; ++i) {
    at[i] = static_cast<std::uint8_t>(text[i]);
    classes &= char_class(text[i]) | kIdentStart;
  }
  bool plain = classes == (kIdentStart | kIdentContinue);
  if (!plain || (ident.raw && raw_forbidden(text))) check_ident(ident, where);
  return at + size;
}

void check_output_punct(const Punct& punct, const char* where) {
  if ((char_class(punct.ch) & kPunct) == 0) check_punct(punct, where);
}

void check_output_literal(const Literal& literal, const char* where) {
  const std::string& text = literal.text;
  bool plain = false;
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    plain = true;
    for (std::size_t i = 1; plain && i + 1 < text.size(); ++i)
      plain = text[i] >= 0x20 && text[i] <= 0x7e && text[i] != '"' && text[i] != '\\';
  } else if (!text.empty()) {
    plain = true;
    for (char c : text) plain = plain && c >= '0' && c <= '9';
  }
  if (!plain) check_literal(literal, where);
}

// Bytes in memory from std::malloc, so that they go to the bridge as they
// are and zorbel_output_free releases them.
class Bytes {
 public:
  Bytes() = default;
  explicit Bytes(std::size_t size) : size_(size) {
    if (size == 0) return;
    data_ = static_cast<std::uint8_t*>(std::malloc(size));
    if (data_ == nullptr) throw std::bad_alloc();
  }
  Bytes(const void* data, std::size_t size) : Bytes(size) {
    if (size != 0) std::memcpy(data_, data, size);
  }
  // Takes `data` (from std::malloc, `size` bytes of it used) as it is.
  static Bytes adopt(std::uint8_t* data, std::size_t size) {
    Bytes bytes;
    bytes.data_ = data;
    bytes.size_ = size;
    return bytes;
  }
  Bytes(Bytes&& other) noexcept : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  Bytes& operator=(Bytes&&) = delete;
  ~Bytes() { std::free(data_); }

  std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  std::uint8_t* release() {
    size_ = 0;
    return std::exchange(data_, nullptr);
  }

 private:
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

// Writes records into memory from std::malloc that grows as they come, so
// that the stream is walked once.
class Writer {
 public:
  explicit Writer(std::size_t capacity) { grow(capacity); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer() { std::free(data_); }

  // The place of the next `count` bytes; `done` moves past them.
  std::uint8_t* room(std::size_t count) {
    if (static_cast<std::size_t>(end_ - at_) < count) grow(count);
    return at_;
  }
  void done(std::uint8_t* end) { at_ = end; }

  Bytes take() {
    std::size_t size = static_cast<std::size_t>(at_ - data_);
    Bytes bytes = Bytes::adopt(size == 0 ? nullptr : data_, size);
    if (size == 0) std::free(data_);
    data_ = at_ = end_ = nullptr;
    return bytes;
  }

 private:
  void grow(std::size_t count) {
    std::size_t size = static_cast<std::size_t>(at_ - data_);
    std::size_t capacity = static_cast<std::size_t>(end_ - data_);
    std::size_t wanted = capacity * 2 > size + count ? capacity * 2 : size + count;
    auto* data = static_cast<std::uint8_t*>(std::realloc(data_, wanted));
    if (data == nullptr) throw std::bad_alloc();
    data_ = data;
    at_ = data + size;
    end_ = data + wanted;
  }

  std::uint8_t* data_ = nullptr;
  std::uint8_t* at_ = nullptr;
  std::uint8_t* end_ = nullptr;
};

std::uint8_t* put_u32(std::uint8_t* at, std::uint32_t value) {
  std::memcpy(at, &value, 4);
  return at + 4;
}

std::uint32_t text_size(const std::string& value) {
  if (value.size() > UINT32_MAX) fault("a token's text is longer than a buffer record holds");
  return static_cast<std::uint32_t>(value.size());
}

std::uint8_t* put_text(std::uint8_t* at, const std::string& value, std::uint32_t size) {
  at = put_u32(at, size);
  std::memcpy(at, value.data(), size);
  return at + size;
}

// Room for most derives' output at once (a type deriving every trait writes
// 10-40 KB); a larger one grows the buffer by doubling.
constexpr std::size_t kFirstCapacity = 32 * 1024;

// The stream as buffer records, each token checked before it is written. The
// walk is iterative for the same reason as `decode`.
Bytes encode(const TokenStream& stream, const char* where) {
  struct Frame {
    const TokenTree* next;
    const TokenTree* end;
  };
  std::vector<Frame> frames;
  frames.reserve(16);
  frames.push_back({stream.data(), stream.data() + stream.size()});
  Writer writer(kFirstCapacity);
  while (true) {
    Frame& frame = frames.back();
    if (frame.next == frame.end) {
      frames.pop_back();
      if (frames.empty()) break;
      std::uint8_t* at = writer.room(1);
      *at = ZORBEL_TAG_CLOSE;
      writer.done(at + 1);
      continue;
    }
    const TokenTree& tree = *frame.next++;
    switch (tree.kind()) {
      case TokenTree::Kind::Ident: {
        const Ident& ident = *tree.ident();
        std::uint32_t size = text_size(ident.text);
        std::uint8_t* at = writer.room(1 + 4 + 1 + 4 + std::size_t{size});
        at[0] = ZORBEL_TAG_IDENT;
        put_u32(at + 1, ident.span.id);
        at[5] = ident.raw ? 1 : 0;
        put_u32(at + 6, size);
        writer.done(put_output_ident(at + 10, ident, where));
        break;
      }
      case TokenTree::Kind::Punct: {
        const Punct& punct = *tree.punct();
        check_output_punct(punct, where);
        std::uint8_t* at = writer.room(1 + 4 + 1 + 1);
        at[0] = ZORBEL_TAG_PUNCT;
        put_u32(at + 1, punct.span.id);
        at[5] = static_cast<std::uint8_t>(punct.ch);
        at[6] = punct.spacing == Spacing::Joint ? 1 : 0;
        writer.done(at + 7);
        break;
      }
      case TokenTree::Kind::Literal: {
        const Literal& literal = *tree.literal();
        check_output_literal(literal, where);
        std::uint32_t size = text_size(literal.text);
        std::uint8_t* at = writer.room(1 + 4 + 4 + std::size_t{size});
        at[0] = ZORBEL_TAG_LITERAL;
        put_u32(at + 1, literal.span.id);
        writer.done(put_text(at + 5, literal.text, size));
        break;
      }
      case TokenTree::Kind::Group: {
        const Group& group = *tree.group();
        std::uint8_t* at = writer.room(1 + 4 + 1);
        at[0] = ZORBEL_TAG_OPEN;
        put_u32(at + 1, group.span.id);
        at[5] = delimiter_code(group.delimiter);
        writer.done(at + 6);
        // `frame` is not used past here.
        frames.push_back({group.stream.data(), group.stream.data() + group.stream.size()});
        break;
      }
    }
  }
  return writer.take();
}

struct Reply {
  std::uint32_t status;
  Bytes data;
};

// Fills `out` with a copy of `data` in memory that zorbel_output_free
// releases. Without memory for it, a fault with no message.
void fill(zorbel_output* out, std::uint32_t status, const void* data, std::size_t len) noexcept {
  out->status = status;
  out->data = nullptr;
  out->len = 0;
  if (len == 0) return;
  auto* copy = static_cast<std::uint8_t*>(std::malloc(len));
  if (copy == nullptr) {
    out->status = ZORBEL_STATUS_FAULT;
    return;
  }
  std::memcpy(copy, data, len);
  out->data = copy;
  out->len = len;
}

void fill_message(zorbel_output* out, std::uint32_t status, const char* message) noexcept {
  fill(out, status, message, std::strlen(message));
}

// Runs one entry; whatever it throws becomes a fault carrying the message.
template <class Run>
void guarded(zorbel_output* out, Run run) noexcept {
  if (out == nullptr) return;
  try {
    Reply reply = run();
    out->status = reply.status;
    out->len = reply.data.size();
    out->data = reply.data.release();
  } catch (const zorbel::syntax::InternalFault& error) {
    fill_message(out, ZORBEL_STATUS_FAULT, error.what());
  } catch (const std::exception& error) {
    try {
      std::string message = std::string("zorbel: unexpected C++ exception: ") + error.what();
      fill_message(out, ZORBEL_STATUS_FAULT, message.c_str());
    } catch (...) {
      fill_message(out, ZORBEL_STATUS_FAULT, error.what());
    }
  } catch (...) {
    fill_message(out, ZORBEL_STATUS_FAULT, "zorbel: unexpected C++ exception of an unknown type");
  }
}

Bytes bytes_of(const std::string& text) { return Bytes(text.data(), text.size()); }

}  // namespace

extern "C" void zorbel_derive(const std::uint8_t* input, std::size_t len, zorbel_output* out) {
  guarded(out, [&] {
    Decoded decoded = decode(Reader(input, len));
    if (decoded.too_deep) {
      zorbel::syntax::Error error(*decoded.too_deep, "delimiters are nested too deeply: the limit is " +
                                                          std::to_string(zorbel::syntax::kMaxGroupDepth));
      return Reply{ZORBEL_STATUS_TOKENS, encode(error.to_compile_error(), "the derive's output")};
    }
    return Reply{ZORBEL_STATUS_TOKENS, encode(zorbel::zorbel(decoded.stream), "the derive's output")};
  });
}

extern "C" void zorbel_lex(const std::uint8_t* text, std::size_t len, zorbel_output* out) {
  guarded(out, [&] {
    std::string_view source = text == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(text), len);
    zorbel::syntax::LexResult result = zorbel::syntax::lex(source);
    if (const zorbel::syntax::LexError* error = result.error()) {
      return Reply{ZORBEL_STATUS_REFUSED,
                   bytes_of(error->message + " at byte " + std::to_string(error->offset))};
    }
    return Reply{ZORBEL_STATUS_TOKENS, encode(*result.tokens(), "the lexer's output")};
  });
}

extern "C" void zorbel_output_free(zorbel_output* out) {
  if (out == nullptr) return;
  std::free(out->data);
  out->data = nullptr;
  out->len = 0;
}
