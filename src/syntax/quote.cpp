// Template expansion: the template is lexed (Template mode, every token on
// the quote's span), its placeholders are matched with the arguments, and
// the tokens are written out with the arguments' tokens spliced in.
#include "syntax/quote.h"

#include <string>

#include "syntax/fault.h"
#include "syntax/lexer.h"
#include <new>
#include <utility>

namespace zorbel::syntax {

namespace {

TokenStream lex_template(std::string_view tmpl, Span span) {
  LexResult result = lex(tmpl, span, LexMode::Template);
  if (auto* error = std::get_if<LexError>(&result)) {
    fault("quote template does not lex: " + error->message + " at byte " +
          std::to_string(error->offset) + " of `" + std::string(tmpl) + "`");
  }
  return std::get<TokenStream>(std::move(result));
}

class Expander {
 public:
  Expander(std::string_view tmpl, Span span, QuoteArgs args)
      : tmpl_(tmpl), span_(span), args_(args), uses_(args.size(), 0) {}

  void run(TokenStream& out) {
    TokenStream tokens = lex_template(tmpl_, span_);
    check_names();
    count(tokens);
    for (std::size_t i = 0; i < uses_.size(); ++i) {
      if (uses_[i] == 0)
        fail("argument `" + std::string(arg(i).name) + "` is used by no placeholder");
    }
    expand(std::move(tokens), out);
  }

 private:
  const QuoteArg& arg(std::size_t i) const { return args_.begin()[i]; }

  [[noreturn]] void fail(const std::string& message) const {
    fault("quote: " + message + " in `" + std::string(tmpl_) + "`");
  }

  void check_names() const {
    for (std::size_t i = 0; i < args_.size(); ++i)
      for (std::size_t j = 0; j < i; ++j)
        if (arg(i).name == arg(j).name) fail("argument `" + std::string(arg(i).name) + "` given twice");
  }

  // The argument that the placeholder at `tokens[i]` (a `$`) names.
  std::size_t placeholder(const TokenStream& tokens, std::size_t i) const {
    const Ident* name = i + 1 < tokens.size() ? tokens[i + 1].ident() : nullptr;
    if (name == nullptr || name->raw) fail("a `$` must be followed by an identifier");
    for (std::size_t k = 0; k < args_.size(); ++k)
      if (arg(k).name == name->text) return k;
    fail("no argument for placeholder `$" + name->text + "`");
  }

  void count(const TokenStream& tokens) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      if (tokens[i].is_punct('$')) {
        ++uses_[placeholder(tokens, i)];
        ++i;
      } else if (const Group* g = tokens[i].group()) {
        count(g->stream);
      }
    }
  }

  void expand(TokenStream&& tokens, TokenStream& out) {
    out.reserve(out.size() + tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      TokenTree& tree = tokens[i];
      if (tree.is_punct('$')) {
        // The template's `&$x` lexes `&` joint to `$`; it stands alone
        // before whatever the placeholder writes.
        if (!out.empty()) {
          if (Punct* p = out.back().punct(); p != nullptr && i > 0 && tokens[i - 1].punct())
            p->spacing = Spacing::Alone;
        }
        std::size_t k = placeholder(tokens, i);
        arg(k).value.write(out, span_, --uses_[k] == 0);
        ++i;
      } else if (Group* g = tree.group()) {
        TokenStream inner;
        expand(std::move(g->stream), inner);
        out.emplace_back(Group{g->delimiter, std::move(inner), g->span});
      } else {
        out.push_back(std::move(tree));
      }
    }
  }

  std::string_view tmpl_;
  Span span_;
  QuoteArgs args_;
  std::vector<std::size_t> uses_;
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
      out.push_back(tree_);
      break;
    case Kind::Repeat: {
      const auto* r = static_cast<const Repeat*>(ref_);
      TokenStream separator;
      if (!r->separator().empty()) separator = lex_template(r->separator(), span);
      std::vector<TokenStream>* movable = last_use ? r->movable() : nullptr;
      const std::vector<TokenStream>& items = r->items();
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) extend(out, separator);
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
  Expander(tmpl, span, args).run(out);
}

}  // namespace zorbel::syntax
