// Token tests, expected-token errors and the depth limit of the parsers.
#include "syntax/parse_cursor.h"

#include <array>

namespace zorbel::syntax {

namespace {

// Sorted, for binary search.
constexpr std::array<std::string_view, 52> kKeywords = {
    "Self", "_", "abstract", "as", "async", "await", "become", "box", "break", "const", "continue",
    "crate", "do", "dyn", "else", "enum", "extern", "false", "final", "fn", "for", "if", "impl",
    "in", "let", "loop", "macro", "match", "mod", "move", "mut", "override", "priv", "pub",
    "ref", "return", "self", "static", "struct", "super", "trait", "true", "try", "type",
    "typeof", "unsafe", "unsized", "use", "virtual", "where", "while", "yield",
};

// Messages are built by appending: GCC 12 warns falsely (-Wrestrict) on
// `"literal" + std::string` at -O2.
std::string describe(std::string_view prefix, std::string_view what) {
  // The prefix is empty or ends in a comma and a space, so one tail serves both "expected `;`" and
  // "unexpected end of input, expected `;`".
  std::string message(prefix);
  message += "expected ";
  message += what;
  return message;
}

std::string too_deep_message() {
  std::string message = "nesting deeper than ";
  message += std::to_string(max_nesting_depth);
  message += " levels";
  return message;
}

// The first group in `tree`, `budget` levels down or deeper, or nullptr.
const TokenTree* too_deep(const TokenTree& tree, std::size_t budget) {
  // Only groups count as levels. For `((x))` with a budget of 1 the outer group passes and the
  // inner one is returned; stopping at 0 also bounds this recursion, however deep the tokens go.
  const Group* group = tree.group();
  if (group == nullptr) return nullptr;
  if (budget == 0) return &tree;
  for (const TokenTree& inner : group->stream) {
    if (const TokenTree* deep = too_deep(inner, budget - 1)) return deep;
  }
  return nullptr;
}

}  // namespace

bool is_keyword(const Ident& ident) {
  if (ident.raw) return false;
  // The table is sorted: bisect it.
  std::size_t low = 0, high = kKeywords.size();
  // The candidates are the half-open range from `low` to `high`, so the search for an absent word
  // ends with both equal. A keyword added out of order could be missed.
  while (low < high) {
    std::size_t middle = (low + high) / 2;
    int order = ident.text.compare(kKeywords[middle]);
    if (order == 0) return true;
    if (order < 0) high = middle;
    else low = middle + 1;
  }
  return false;
}

bool Parser::peek_punct(char ch, std::size_t n) const {
  const TokenTree* t = peek(n);
  return t != nullptr && t->is_punct(ch);
}

// The last character's spacing is not looked at, so `<` also matches at the start of `<=`, and
// `..` at `...`. Callers that must tell them apart test the longer operator first or exclude it.
bool Parser::peek_op(std::string_view op, std::size_t n) const {
  for (std::size_t i = 0; i < op.size(); ++i) {
    const TokenTree* t = peek(n + i);
    const Punct* p = t != nullptr ? t->punct() : nullptr;
    if (p == nullptr || p->ch != op[i]) return false;
    if (i + 1 < op.size() && p->spacing != Spacing::Joint) return false;
  }
  return true;
}

bool Parser::peek_keyword(std::string_view text, std::size_t n) const {
  const TokenTree* t = peek(n);
  return t != nullptr && t->is_keyword(text);
}

// `$crate` (from a `macro_rules!` expansion) begins a path and names nothing.
bool Parser::peek_ident(std::size_t n) const {
  const TokenTree* t = peek(n);
  return t != nullptr && t->ident() != nullptr && !is_keyword(*t->ident()) &&
         t->ident()->text != "$crate";
}

// A macro's `$l:lifetime` fragment arrives as one invisible group.
bool Parser::peek_lifetime(std::size_t n) const {
  if (peek_bare_lifetime(n)) return true;
  const TokenTree* t = peek(n);
  if (t == nullptr || t->group() == nullptr || t->group()->delimiter != Delimiter::None)
    return false;
  // This group is one tree while a bare lifetime is two, so code that steps over a lifetime by
  // count has to test with peek_bare_lifetime.
  const TokenStream& inner = t->group()->stream;
  return inner.size() == 2 && inner[0].is_punct('\'') && inner[1].ident() != nullptr;
}

bool Parser::peek_bare_lifetime(std::size_t n) const {
  const TokenTree* t = peek(n);
  const TokenTree* name = peek(n + 1);
  return t != nullptr && t->punct() != nullptr && t->punct()->ch == '\'' &&
         t->punct()->spacing == Spacing::Joint && name != nullptr && name->ident() != nullptr;
}

bool Parser::peek_group(Delimiter delimiter, std::size_t n) const {
  const TokenTree* t = peek(n);
  return t != nullptr && t->group() != nullptr && t->group()->delimiter == delimiter;
}

bool Parser::peek_literal(std::size_t n) const {
  const TokenTree* t = peek(n);
  return t != nullptr && t->literal() != nullptr;
}

Result<Punct> Parser::expect_punct(char ch) {
  if (!peek_punct(ch)) {
    // The array ends in a NUL because it converts to a string_view, which finds its length that
    // way.
    const char what[] = {'`', ch, '`', '\0'};
    return error_expected(what);
  }
  // next() checks nothing, so the peek above is what makes both the step and the dereference
  // valid. The other expect methods rely on the same order.
  return *next().punct();
}

Result<Ident> Parser::expect_keyword(std::string_view text) {
  if (!peek_keyword(text)) {
    std::string what = "`";
    what += text;
    what += '`';
    return error_expected(what);
  }
  return *next().ident();
}

Result<Ident> Parser::expect_ident() {
  if (!peek_ident()) return error_expected("identifier");
  return *next().ident();
}

Result<const Group*> Parser::expect_group(Delimiter delimiter) {
  if (!peek_group(delimiter)) {
    std::string what = "`";
    what += open_char(delimiter);
    what += '`';
    return error_expected(what);
  }
  // The pointer leads into the token stream and is no copy, so the stream must outlive its use.
  return next().group();
}

Result<void> Parser::expect_end() const {
  if (!eof()) return error_unexpected();
  return {};
}

Error Parser::error_expected(std::string_view what) const {
  // At the end `pos_` equals `end_` and must not be dereferenced, hence the separate span.
  if (eof()) return Error(end_span_, describe("unexpected end of input, ", what));
  return Error(pos_->span(), describe("", what));
}

Error Parser::error_unexpected() const {
  if (eof()) return Error(end_span_, "unexpected end of input");
  return Error(pos_->span(), "unexpected token");
}

Result<DepthGuard> Parser::nest() {
  // Tested before counting, so a refusal leaves the depth unchanged. The caller has to keep the
  // returned guard in a variable for as long as the level lasts.
  if (state_->depth >= max_nesting_depth) {
    return Error(span_here(), too_deep_message());
  }
  ++state_->depth;
  return DepthGuard(state_);
}

Result<void> Parser::check_depth(const TokenTree& tree) const {
  // The budget is the number of levels still free: at depth 126 it is 2, so two nested groups pass
  // and a third is the error. The comparison keeps the unsigned subtraction from wrapping.
  std::size_t budget = max_nesting_depth > state_->depth ? max_nesting_depth - state_->depth : 0;
  if (const TokenTree* deep = too_deep(tree, budget)) {
    return Error(deep->span(), too_deep_message());
  }
  return {};
}

}  // namespace zorbel::syntax
