// libFuzzer target: the C entry fed buffers shaped as the compiler sends
// them. The bytes before the first NUL are Rust source text, lexed into
// trees; the bytes after it steer how the trees are reshaped the way a
// `macro_rules!` expansion hands them over: lifetimes and runs of trees
// wrapped in invisible groups where a fragment may stand (empty ones too, as an empty
// `$vis` gives) and, now and then, anywhere at all; `crate` and
// other identifiers as `$crate`, and span ids from the bridge's counter, the
// call site or anywhere in the u32 range. When those bytes run out, a
// generator seeded from the text goes on.
//
// Such a buffer is valid, so the derive must answer with tokens; the answer
// must pass every rule the bridge applies before it rebuilds the tokens
// (record layout, nesting, and the texts the compiler's constructors take),
// and the same buffer must give the same bytes a second time.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/lexer.h"
#include "syntax/tokens.h"
#include "zorbel_abi.h"

namespace {

[[noreturn]] void finding(const char* what, std::string_view detail) {
  std::fprintf(stderr, "%s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

std::string_view text_of(const zorbel_output& out) {
  return {reinterpret_cast<const char*>(out.data), out.len};
}

// One token tree, as the buffer spells it.
struct Node {
  std::uint8_t tag = 0;
  std::uint32_t span = 0;
  bool raw = false;               // IDENT
  std::string text;               // IDENT, LITERAL
  std::uint8_t ch = 0;            // PUNCT
  bool joint = false;             // PUNCT
  std::uint8_t delimiter = 0;     // OPEN
  std::vector<Node> children;     // OPEN
};

// Reads a buffer by the bridge's rules; the first broken rule is a finding.
// (bridge/lib.rs checks the layout and the ASCII identifier rules and leaves
// the Unicode ones and literal texts to the compiler's constructors, which
// panic; here both are checked as those constructors would.)
class Checker {
 public:
  Checker(const std::uint8_t* data, std::size_t len) : data_(data), left_(len) {}

  // The buffer's top-level trees.
  std::vector<Node> read() {
    std::vector<std::vector<Node>> open(1);
    while (left_ > 0) {
      Node node;
      node.tag = u8();
      switch (node.tag) {
        case ZORBEL_TAG_IDENT:
          node.span = u32();
          node.raw = flag("raw flag");
          node.text = text();
          check_ident(node.text, node.raw);
          break;
        case ZORBEL_TAG_PUNCT:
          node.span = u32();
          node.ch = u8();
          node.joint = flag("spacing");
          if (node.ch == 0 || std::strchr("=<>!~+-*/%^&|@.,;:#$?'", node.ch) == nullptr) {
            bad("a punctuation record holds no punctuation character", std::string(1, char(node.ch)));
          }
          break;
        case ZORBEL_TAG_LITERAL:
          node.span = u32();
          node.text = text();
          check_literal(node.text);
          break;
        case ZORBEL_TAG_OPEN:
          node.span = u32();
          node.delimiter = u8();
          if (node.delimiter > 3) bad("an unknown delimiter", std::to_string(node.delimiter));
          open.back().push_back(std::move(node));
          open.emplace_back();
          continue;
        case ZORBEL_TAG_CLOSE: {
          if (open.size() == 1) bad("a group closes that was never opened", "");
          std::vector<Node> inner = std::move(open.back());
          open.pop_back();
          open.back().back().children = std::move(inner);
          continue;
        }
        default: bad("an unknown record tag", std::to_string(node.tag));
      }
      open.back().push_back(std::move(node));
    }
    if (open.size() != 1) bad("a group is never closed", "");
    return std::move(open.front());
  }

 private:
  [[noreturn]] void bad(const char* what, const std::string& detail) {
    finding((std::string("the derive's output is malformed: ") + what).c_str(), detail);
  }

  const std::uint8_t* take(std::size_t count) {
    if (left_ < count) bad("the buffer ends inside a record", "");
    const std::uint8_t* at = data_;
    data_ += count;
    left_ -= count;
    return at;
  }
  std::uint8_t u8() { return *take(1); }
  std::uint32_t u32() {
    std::uint32_t value;
    std::memcpy(&value, take(4), 4);
    return value;
  }
  bool flag(const char* what) {
    std::uint8_t value = u8();
    if (value > 1) bad(what, std::to_string(value));
    return value == 1;
  }
  std::string text() {
    std::uint32_t len = u32();
    std::string value(reinterpret_cast<const char*>(take(len)), len);
    std::vector<char32_t> chars;
    if (!decode_utf8(value, chars)) bad("a token's text is not UTF-8", value);
    return value;
  }

  // Strict UTF-8, as `str::from_utf8` reads it: no overlong forms, no
  // surrogates, nothing past U+10FFFF.
  static bool decode_utf8(std::string_view text, std::vector<char32_t>& out) {
    for (std::size_t i = 0; i < text.size();) {
      unsigned char lead = static_cast<unsigned char>(text[i]);
      std::size_t count = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                          : (lead >> 3) == 0x1E ? 4 : 0;
      if (count == 0 || i + count > text.size()) return false;
      char32_t c = count == 1 ? lead : lead & (0x7F >> count);
      for (std::size_t k = 1; k < count; ++k) {
        unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return false;
        c = (c << 6) | (next & 0x3F);
      }
      static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
      if (c < kLeast[count] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
      out.push_back(c);
      i += count;
    }
    return true;
  }

  // `Ident::new` takes an XID_Start or `_` followed by XID_Continue, and
  // `$crate`; `Ident::new_raw` the same less `$crate` and five keywords.
  void check_ident(const std::string& text, bool raw) {
    std::vector<char32_t> chars;
    decode_utf8(text, chars);
    bool valid = !chars.empty() && (chars[0] == U'_' || zorbel::syntax::is_xid_start(chars[0]));
    for (std::size_t i = 1; valid && i < chars.size(); ++i) {
      valid = zorbel::syntax::is_xid_continue(chars[i]);
    }
    if (!valid && !(text == "$crate" && !raw)) bad("no identifier", text);
    if (raw && (text == "_" || text == "self" || text == "super" || text == "Self" || text == "crate")) {
      bad("no raw identifier", text);
    }
  }

  // `str::parse::<Literal>` takes text that lexes as exactly that literal.
  void check_literal(const std::string& text) {
    zorbel::syntax::LexResult lexed = zorbel::syntax::lex(text);
    const zorbel::syntax::TokenStream* tokens = lexed.tokens();
    bool valid = tokens != nullptr && tokens->size() == 1 && tokens->front().literal() != nullptr &&
                 tokens->front().literal()->text == text;
    if (!valid) bad("no literal", text);
  }

  const std::uint8_t* data_;
  std::size_t left_;
};

// The choices that reshape the trees: the steering bytes first, then a
// xorshift generator seeded from the text.
class Choices {
 public:
  Choices(std::string_view steer, std::uint64_t seed) : steer_(steer), state_(seed | 1) {}

  std::uint32_t next() {
    if (!steer_.empty()) {
      std::uint32_t value = static_cast<unsigned char>(steer_.front());
      steer_.remove_prefix(1);
      return value;
    }
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::uint32_t>(state_ >> 24) & 0xFF;
  }
  // True about once in `n` times.
  bool one_in(std::uint32_t n) { return next() % n == 0; }
  std::uint32_t below(std::uint32_t n) { return n == 0 ? 0 : next() % n; }
  std::uint32_t wide() { return next() << 24 | next() << 16 | next() << 8 | next(); }

 private:
  std::string_view steer_;
  std::uint64_t state_;
};

class Shaper {
 public:
  explicit Shaper(Choices& choices) : choices_(choices) {}

  // Where a stream stands: at the top, in a group of each delimiter, or
  // anywhere inside an attribute's brackets.
  enum class Place : std::uint8_t { Top, Parens, Braces, Brackets, Attribute };

  // Reshapes a stream in place, groups inside it first.
  void shape(std::vector<Node>& trees, Place place = Place::Top) {
    for (std::size_t i = 0; i < trees.size(); ++i) {
      Node& node = trees[i];
      node.span = span();
      if (node.tag == ZORBEL_TAG_OPEN) {
        bool attribute = node.delimiter == 2 && i > 0 && trees[i - 1].tag == ZORBEL_TAG_PUNCT &&
                         (trees[i - 1].ch == '#' || trees[i - 1].ch == '!');
        static constexpr Place kPlaces[] = {Place::Parens, Place::Braces, Place::Brackets, Place::Top};
        shape(node.children, place == Place::Attribute || attribute ? Place::Attribute
                                                                    : kPlaces[node.delimiter & 3]);
      }
      if (node.tag == ZORBEL_TAG_IDENT && !node.raw &&
          ((node.text == "crate" && !choices_.one_in(4)) || choices_.one_in(256))) {
        node.text = "$crate";
      }
    }
    std::vector<Node> shaped;
    Start start = place == Place::Parens || place == Place::Brackets ? Start::Any
                  : place == Place::Attribute                        ? Start::None
                                                                     : Start::Visibility;
    int angle = 0;
    for (std::size_t i = 0; i < trees.size();) {
      // An empty visibility fragment gives an empty group, before the name
      // of an item, a field or a variant.
      bool name_here = trees[i].tag == ZORBEL_TAG_IDENT && trees[i].text != "pub";
      if (start == Start::Visibility && name_here && choices_.one_in(12)) {
        shaped.push_back(invisible({}));
      }
      std::size_t end = i;
      bool lifetime = trees[i].tag == ZORBEL_TAG_PUNCT && trees[i].ch == '\'' && i + 1 < trees.size() &&
                      trees[i + 1].tag == ZORBEL_TAG_IDENT;
      if (lifetime && choices_.one_in(4)) {
        end = i + 2;  // a `$l:lifetime` fragment
      } else if (start != Start::None && choices_.one_in(5)) {
        end = fragment_end(trees, i, start, place);
      } else if (choices_.one_in(256)) {
        // Any run at all: the derive must answer it, if only with an error.
        std::size_t longest = trees.size() - i;
        std::size_t length = choices_.one_in(4) ? longest : 1 + choices_.below(4);
        end = i + (length < longest ? length : longest);
      }
      if (end == i) {
        angle += angle_step(trees, i);
        if (angle < 0) angle = 0;
        start = start_after(trees, i, place, angle);
        shaped.push_back(std::move(trees[i++]));
        continue;
      }
      // Wrapped once, or (as a fragment passed on through a second macro)
      // twice.
      std::vector<Node> run(std::make_move_iterator(trees.begin() + i),
                            std::make_move_iterator(trees.begin() + end));
      Node group = invisible(std::move(run));
      if (choices_.one_in(8)) {
        std::vector<Node> inner;
        inner.push_back(std::move(group));
        group = invisible(std::move(inner));
      }
      shaped.push_back(std::move(group));
      start = Start::None;
      i = end;
    }
    trees = std::move(shaped);
  }

 private:
  enum class Start : std::uint8_t { None, Visibility, Any };

  // +1 for a `<`, -1 for a `>` but the one of `->` or `=>`. (The tree before
  // may have been moved from: its tag, character and spacing stay.)
  static int angle_step(const std::vector<Node>& trees, std::size_t i) {
    const Node& node = trees[i];
    if (node.tag != ZORBEL_TAG_PUNCT || (node.ch != '<' && node.ch != '>')) return 0;
    const Node* before = i > 0 && trees[i - 1].tag == ZORBEL_TAG_PUNCT && trees[i - 1].joint ? &trees[i - 1] : nullptr;
    if (node.ch == '>' && before != nullptr && (before->ch == '-' || before->ch == '=')) return 0;
    return node.ch == '<' ? 1 : -1;
  }

  // What a `macro_rules!` fragment may be after tree `i`, `angle` levels
  // inside angle brackets: a type after `:` or `->`, an expression after `=`
  // or `;` (in an attribute, a literal after `=` only), a type argument after
  // `<` or `,` in a field's type, a tuple field's type after `,`, and a
  // visibility before an item, a field or a variant.
  static Start start_after(const std::vector<Node>& trees, std::size_t i, Place place, int angle) {
    const Node& node = trees[i];
    if (node.tag == ZORBEL_TAG_PUNCT && !node.joint) {
      if (place == Place::Attribute) return node.ch == '=' ? Start::Any : Start::None;
      if (node.ch == ':' || node.ch == '=' || node.ch == ';') return Start::Any;
      bool arrow = node.ch == '>' && angle_step(trees, i) == 0;
      if (arrow) return Start::Any;
      if (node.ch == ',' || node.ch == '<') {
        // In the item's own `<...>` the parameters are names.
        if (angle > 0) return place == Place::Top ? Start::None : Start::Any;
        if (node.ch == ',') return place == Place::Parens ? Start::Any : Start::Visibility;
      }
      return Start::None;
    }
    bool attribute = node.tag == ZORBEL_TAG_OPEN && node.delimiter == 2 && angle == 0;
    return attribute && place != Place::Attribute ? Start::Visibility : Start::None;
  }

  // A visibility (`pub`, `pub(crate)`) at `i`; or, where a type or an
  // expression may begin, what follows up to the next `,`, `;`, `=`, `where`,
  // braces or `>` outside the fragment's own angle brackets (and `+` between
  // bounds).
  static std::size_t fragment_end(const std::vector<Node>& trees, std::size_t i, Start start,
                                  Place place) {
    if (trees[i].tag == ZORBEL_TAG_IDENT && trees[i].text == "pub" && !trees[i].raw) {
      bool restricted = i + 1 < trees.size() && trees[i + 1].tag == ZORBEL_TAG_OPEN &&
                        trees[i + 1].delimiter == 0;
      return i + (restricted ? 2 : 1);
    }
    if (start != Start::Any) return i;
    int angle = 0;
    std::size_t end = i;
    for (; end < trees.size(); ++end) {
      const Node& node = trees[end];
      int step = angle_step(trees, end);
      if (step < 0 && angle == 0) break;
      angle += step;
      if (angle > 0) continue;
      if (node.tag == ZORBEL_TAG_PUNCT && !node.joint && std::strchr(",;=", node.ch) != nullptr) break;
      // At the top a `:` begins bounds, each of them one fragment.
      if (place == Place::Top && node.tag == ZORBEL_TAG_PUNCT && node.ch == '+') break;
      if (node.tag == ZORBEL_TAG_IDENT && node.text == "where" && !node.raw) break;
      if (node.tag == ZORBEL_TAG_OPEN && node.delimiter == 1) break;
    }
    return end;
  }

  Node invisible(std::vector<Node> children) {
    Node node;
    node.tag = ZORBEL_TAG_OPEN;
    node.span = span();
    node.delimiter = 3;
    node.children = std::move(children);
    return node;
  }

  // The bridge numbers spans from 1 up; the core must take any id at all.
  std::uint32_t span() {
    ++counter_;
    switch (choices_.below(8)) {
      case 0: return 0;
      case 1: return choices_.wide();
      case 2: return UINT32_MAX - choices_.below(4);
      default: return counter_;
    }
  }

  Choices& choices_;
  std::uint32_t counter_ = 0;
};

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::uint8_t raw[4];
  std::memcpy(raw, &value, 4);
  out.insert(out.end(), raw, raw + 4);
}

void put_text(std::vector<std::uint8_t>& out, const std::string& text) {
  put_u32(out, static_cast<std::uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

void encode(const std::vector<Node>& trees, std::vector<std::uint8_t>& out) {
  for (const Node& node : trees) {
    out.push_back(node.tag);
    put_u32(out, node.span);
    switch (node.tag) {
      case ZORBEL_TAG_IDENT:
        out.push_back(node.raw ? 1 : 0);
        put_text(out, node.text);
        break;
      case ZORBEL_TAG_PUNCT:
        out.push_back(node.ch);
        out.push_back(node.joint ? 1 : 0);
        break;
      case ZORBEL_TAG_LITERAL: put_text(out, node.text); break;
      case ZORBEL_TAG_OPEN:
        out.push_back(node.delimiter);
        encode(node.children, out);
        out.push_back(ZORBEL_TAG_CLOSE);
        break;
    }
  }
}

std::uint64_t fnv1a(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
  return hash;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::size_t nul = bytes.find('\0');
  std::string_view text = bytes.substr(0, nul);
  std::string_view steer = nul == std::string_view::npos ? std::string_view() : bytes.substr(nul + 1);

  zorbel_output lexed;
  zorbel_lex(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), &lexed);
  if (lexed.status == ZORBEL_STATUS_FAULT) finding("zorbel_lex faults", text_of(lexed));
  if (lexed.status != ZORBEL_STATUS_TOKENS) {
    zorbel_output_free(&lexed);
    return 0;
  }
  std::vector<Node> trees = Checker(lexed.data, lexed.len).read();
  zorbel_output_free(&lexed);

  Choices choices(steer, fnv1a(text));
  Shaper(choices).shape(trees);
  std::vector<std::uint8_t> buffer;
  encode(trees, buffer);

  zorbel_output first;
  zorbel_derive(buffer.data(), buffer.size(), &first);
  if (first.status != ZORBEL_STATUS_TOKENS) finding("the derive does not answer a valid buffer with tokens", text_of(first));
  Checker(first.data, first.len).read();

  zorbel_output second;
  zorbel_derive(buffer.data(), buffer.size(), &second);
  if (second.status != first.status || text_of(second) != text_of(first)) {
    finding("the same buffer gives other bytes the second time", text_of(second));
  }
  zorbel_output_free(&first);
  zorbel_output_free(&second);
  return 0;
}
