// Template expansion: a template's text is lexed once (Template mode, every
// token at the call site) into a cached Template that also lists its
// placeholders; each call matches those with its arguments and writes the
// template's tokens, on the quote's span, with the arguments' tokens spliced
// in.
#include "syntax/quote.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "syntax/fault.h"
#include "syntax/lexer.h"

namespace zorbel::syntax {

namespace {

// A template's tokens at the call site, and its placeholders: `names` holds
// each name once, in the order of its first use; `slots` the name (an index
// into `names`) of every placeholder in the order the expansion meets them
// (a group's before what follows it). A `$` not followed by an identifier
// stops the list: `bad_dollar` is then the count of names met before it.
// `groups` describes every group in the same order.
struct Template {
  static constexpr std::size_t kNoBadDollar = SIZE_MAX;

  struct GroupInfo {
    std::uint32_t placeholders = 0;         // in the group, nested groups included
    std::uint32_t direct_placeholders = 0;  // in the group's own stream
    std::uint32_t nested_groups = 0;        // at any depth
  };

  std::string text;
  TokenStream tokens;
  std::vector<std::string_view> names;  // views into `tokens`
  std::vector<std::uint32_t> uses;      // per name
  std::vector<std::uint32_t> slots;
  std::vector<GroupInfo> groups;
  std::size_t bad_dollar = kNoBadDollar;
};

TokenStream lex_template(std::string_view tmpl) {
  LexResult result = lex(tmpl, Span::call_site(), LexMode::Template);
  if (const LexError* error = result.error()) {
    fault("quote template does not lex: " + error->message + " at byte " +
          std::to_string(error->offset) + " of `" + std::string(tmpl) + "`");
  }
  return std::move(*result.tokens());
}

// Returns false at a `$` that no identifier follows.
bool list_placeholders(const TokenStream& tokens, Template& t) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (const Punct* p = tokens[i].punct(); p != nullptr && p->ch == '$') {
      const Ident* name = i + 1 < tokens.size() ? tokens[i + 1].ident() : nullptr;
      if (name == nullptr || name->raw) return false;
      std::size_t k = 0;
      while (k < t.names.size() && t.names[k] != name->text) ++k;
      if (k == t.names.size()) {
        t.names.push_back(name->text);
        t.uses.push_back(0);
      }
      ++t.uses[k];
      t.slots.push_back(static_cast<std::uint32_t>(k));
      ++i;
    } else if (const Group* g = tokens[i].group()) {
      std::size_t at = t.groups.size();
      std::size_t slots_before = t.slots.size();
      t.groups.emplace_back();
      if (!list_placeholders(g->stream, t)) return false;
      Template::GroupInfo& info = t.groups[at];
      info.placeholders = static_cast<std::uint32_t>(t.slots.size() - slots_before);
      info.nested_groups = static_cast<std::uint32_t>(t.groups.size() - at - 1);
      for (const TokenTree& inner : g->stream) {
        if (const Punct* p = inner.punct(); p != nullptr && p->ch == '$') ++info.direct_placeholders;
      }
    }
  }
  return true;
}

std::unique_ptr<Template> read_template(std::string_view tmpl) {
  auto t = std::make_unique<Template>();
  t->text = tmpl;
  t->tokens = lex_template(tmpl);
  if (!list_placeholders(t->tokens, *t)) {
    t->bad_dollar = t->names.size();
    t->slots.clear();
  }
  return t;
}

// Templates by text, read at their first use and kept for the life of the
// process. The texts are the code's own, so the cache stays small; past
// kMaxEntries (text built at run time, say) a template is read afresh at
// every use instead.
//
// Nearly every template is a string literal, met again at the same address:
// a small table by address, checked against the text, finds it without a
// lock or a hash of the text.
class TemplateCache {
 public:
  static constexpr std::size_t kMaxEntries = 4096;

  // The template of `tmpl`; `uncached` owns it when the cache is full.
  const Template& get(std::string_view tmpl, std::unique_ptr<Template>& uncached) {
    std::atomic<const Template*>& recent = recent_[slot(tmpl)];
    if (const Template* t = recent.load(std::memory_order_acquire); t != nullptr && t->text == tmpl)
      return *t;
    const Template* found = find(tmpl);
    if (found == nullptr) found = insert(tmpl, uncached);
    if (found != uncached.get()) recent.store(found, std::memory_order_release);
    return *found;
  }

 private:
  static constexpr std::size_t kRecent = 512;

  static std::size_t slot(std::string_view tmpl) {
    auto address = reinterpret_cast<std::uintptr_t>(tmpl.data());
    return ((address >> 3) ^ (address >> 12) ^ tmpl.size()) % kRecent;
  }

  const Template* find(std::string_view tmpl) {
    std::shared_lock lock(mutex_);
    auto found = entries_.find(tmpl);
    return found == entries_.end() ? nullptr : found->second.get();
  }

  // Read outside the lock: a template that does not lex throws from here.
  const Template* insert(std::string_view tmpl, std::unique_ptr<Template>& uncached) {
    std::unique_ptr<Template> read = read_template(tmpl);
    std::unique_lock lock(mutex_);
    auto found = entries_.find(tmpl);
    if (found != entries_.end()) return found->second.get();
    if (entries_.size() >= kMaxEntries) {
      uncached = std::move(read);
      return uncached.get();
    }
    std::string_view key = read->text;  // the template's own text, which never moves
    return (entries_[key] = std::move(read)).get();
  }

  std::atomic<const Template*> recent_[kRecent] = {};
  std::shared_mutex mutex_;
  std::unordered_map<std::string_view, std::unique_ptr<Template>> entries_;
};

// Never destroyed: a thread still expanding at exit finds it intact.
TemplateCache& template_cache() {
  static TemplateCache* cache = new TemplateCache;
  return *cache;
}

// The cached template's tokens on `span`, appended to `out`.
void write_template_tokens(TokenStream& out, const TokenStream& tokens, Span span) {
  std::size_t first = out.size();
  extend(out, tokens);
  if (span != Span::call_site()) {
    for (std::size_t i = first; i < out.size(); ++i) {
      if (Group* g = out[i].group()) {
        g->span = span;
        respan(g->stream, span);
      } else {
        out[i].set_span(span);
      }
    }
  }
}

// A small count per argument, without a heap allocation for the usual few.
class Counts {
 public:
  explicit Counts(std::size_t size) : data_(inline_) {
    if (size > kInline) {
      heap_ = std::make_unique<std::uint32_t[]>(size);
      data_ = heap_.get();
    }
    std::fill(data_, data_ + size, 0);
  }
  Counts(const Counts&) = delete;
  Counts& operator=(const Counts&) = delete;

  std::uint32_t& operator[](std::size_t i) { return data_[i]; }

 private:
  static constexpr std::size_t kInline = 16;
  std::uint32_t inline_[kInline];
  std::unique_ptr<std::uint32_t[]> heap_;
  std::uint32_t* data_;
};

class Expander {
 public:
  Expander(const Template& t, std::string_view tmpl, Span span, QuoteArgs args)
      : template_(t), tmpl_(tmpl), span_(span), args_(args), arg_of_(t.names.size()),
        uses_(args.size()) {}

  // An argument named twice leaves one of the two unused, so the names are
  // compared with each other only on the way to a fault, which then reports
  // that first.
  void run(TokenStream& out) {
    std::size_t resolved = template_.bad_dollar == Template::kNoBadDollar ? template_.names.size()
                                                                        : template_.bad_dollar;
    for (std::size_t n = 0; n < resolved; ++n) {
      std::size_t k = argument(n);
      arg_of_[n] = static_cast<std::uint32_t>(k);
      uses_[k] = template_.uses[n];
    }
    if (template_.bad_dollar != Template::kNoBadDollar) {
      check_names();
      fail("a `$` must be followed by an identifier");
    }
    for (std::size_t i = 0; i < args_.size(); ++i) {
      if (uses_[i] == 0) {
        check_names();
        fail("argument `" + std::string(arg(i).name) + "` is used by no placeholder");
      }
    }
    if (template_.slots.empty()) {
      write_template_tokens(out, template_.tokens, span_);
    } else {
      reserve_more(out, 3 * template_.tokens.size());
      expand(template_.tokens, out);
    }
  }

 private:
  // An initializer_list has no indexing operator, hence the pointer arithmetic.
  const QuoteArg& arg(std::size_t i) const { return args_.begin()[i]; }

  [[noreturn]] void fail(const std::string& message) const {
    fault("quote: " + message + " in `" + std::string(tmpl_) + "`");
  }

  void check_names() const {
    for (std::size_t i = 0; i < args_.size(); ++i)
      for (std::size_t j = 0; j < i; ++j)
        if (arg(i).name == arg(j).name) fail("argument `" + std::string(arg(i).name) + "` given twice");
  }

  // The argument of the template's name `n`; arguments are mostly given in
  // the order of the names' first use, so the one at `n` is tried first.
  std::size_t argument(std::size_t n) const {
    std::string_view name = template_.names[n];
    if (n < args_.size() && arg(n).name == name) return n;
    for (std::size_t k = 0; k < args_.size(); ++k)
      if (arg(k).name == name) return k;
    check_names();
    fail("no argument for placeholder `$" + std::string(name) + "`");
  }

  // Room for `more` trees, growing `out` as push_back would rather than to
  // the exact size, which repeated appends to one stream would pay for.
  static void reserve_more(TokenStream& out, std::size_t more) {
    std::size_t needed = out.size() + more;
    if (needed > out.capacity()) out.reserve(std::max(needed, 2 * out.capacity()));
  }

  // Room is made for three times the trees of a stream with placeholders: a
  // placeholder mostly writes more than the two it stands for (the
  // benchmark's shapes run fastest so, against one, two or four times). A
  // group without placeholders of its own gets room for its trees, and one
  // without any inside is copied whole.
  void expand(const TokenStream& tokens, TokenStream& out) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      const TokenTree& tree = tokens[i];
      const Punct* punct = tree.punct();
      if (punct != nullptr && punct->ch == '$') {
        // The template's `&$x` lexes `&` joint to `$`; it stands alone
        // before whatever the placeholder writes.
        if (!out.empty()) {
          if (Punct* p = out.back().punct(); p != nullptr && i > 0 && tokens[i - 1].punct())
            p->spacing = Spacing::Alone;
        }
        std::size_t k = arg_of_[template_.slots[next_slot_++]];
        arg(k).value.write(out, span_, --uses_[k] == 0);
        ++i;
      } else if (const Group* g = tree.group()) {
        const Template::GroupInfo& info = template_.groups[next_group_++];
        if (info.placeholders == 0) {
          out.push_back(tree);
          if (span_ != Span::call_site()) {
            Group* copy = out.back().group();
            copy->span = span_;
            respan(copy->stream, span_);
          }
          next_group_ += info.nested_groups;
          continue;
        }
        TokenStream inner;
        inner.reserve(info.direct_placeholders == 0 ? g->stream.size() : 3 * g->stream.size());
        expand(g->stream, inner);
        out.emplace_back(Group{g->delimiter, std::move(inner), span_});
      } else if (punct != nullptr) {
        out.emplace_back(Punct{punct->ch, punct->spacing, span_});
      } else {
        out.push_back(tree);
        if (span_ != Span::call_site()) out.back().set_span(span_);
      }
    }
  }

  const Template& template_;
  std::string_view tmpl_;
  Span span_;
  QuoteArgs args_;
  Counts arg_of_;  // per name of the template, its argument
  Counts uses_;    // per argument, the placeholders left to write
  std::size_t next_slot_ = 0;
  std::size_t next_group_ = 0;
};

}  // namespace

QuoteValue::QuoteValue(Ident ident) : kind_(Kind::Tree) { new (&tree_) TokenTree(std::move(ident)); }
QuoteValue::QuoteValue(Punct punct) : kind_(Kind::Tree) { new (&tree_) TokenTree(punct); }
QuoteValue::QuoteValue(Literal literal) : kind_(Kind::Tree) {
  new (&tree_) TokenTree(std::move(literal));
}
QuoteValue::QuoteValue(Group group) : kind_(Kind::Tree) { new (&tree_) TokenTree(std::move(group)); }

QuoteValue::QuoteValue(const QuoteValue& other) : kind_(other.kind_), ref_(other.ref_) {
  if (kind_ == Kind::Tree) new (&tree_) TokenTree(other.tree_);
}

QuoteValue& QuoteValue::operator=(QuoteValue&& other) noexcept {
  if (this != &other) {
    if (kind_ == Kind::Tree) tree_.~TokenTree();
    kind_ = other.kind_;
    ref_ = other.ref_;
    if (kind_ == Kind::Tree) new (&tree_) TokenTree(std::move(other.tree_));
  }
  return *this;
}

QuoteValue::~QuoteValue() {
  if (kind_ == Kind::Tree) tree_.~TokenTree();
}

void QuoteValue::write(TokenStream& out, Span span, bool last_use) const {
  switch (kind_) {
    case Kind::None:
      break;
    case Kind::Stream:
      extend(out, *static_cast<const TokenStream*>(ref_));
      break;
    case Kind::MovableStream: {
      // Made from an rvalue stream: moving from it is the caller's intent.
      auto* stream = const_cast<TokenStream*>(static_cast<const TokenStream*>(ref_));
      if (last_use) {
        extend(out, std::move(*stream));
      } else {
        extend(out, *stream);
      }
      break;
    }
    case Kind::TreeRef:
      out.push_back(*static_cast<const TokenTree*>(ref_));
      break;
    case Kind::Tree:
      // The value owns its tree: its last use may take it.
      if (last_use) {
        out.push_back(std::move(tree_));
      } else {
        out.push_back(tree_);
      }
      break;
    case Kind::Repeat: {
      const auto* r = static_cast<const Repeat*>(ref_);
      const TokenStream* separator = nullptr;
      std::unique_ptr<Template> uncached;
      if (!r->separator().empty()) separator = &template_cache().get(r->separator(), uncached).tokens;
      std::vector<TokenStream>* movable = last_use ? r->movable() : nullptr;
      const std::vector<TokenStream>& items = r->items();
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0 && separator != nullptr) write_template_tokens(out, *separator, span);
        if (movable != nullptr) {
          extend(out, std::move((*movable)[i]));
        } else {
          extend(out, items[i]);
        }
      }
      break;
    }
  }
}

TokenStream quote(std::string_view tmpl, QuoteArgs args) {
  return quote_spanned(Span::call_site(), tmpl, args);
}

TokenStream quote_spanned(Span span, std::string_view tmpl, QuoteArgs args) {
  TokenStream out;
  quote_into(out, span, tmpl, args);
  return out;
}

void quote_into(TokenStream& out, Span span, std::string_view tmpl, QuoteArgs args) {
  std::unique_ptr<Template> uncached;
  const Template& t = template_cache().get(tmpl, uncached);
  Expander(t, tmpl, span, args).run(out);
}

}  // namespace zorbel::syntax
