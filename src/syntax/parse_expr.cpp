// Expressions, read as far as a type definition needs them: discriminants,
// array lengths and const arguments. The grammar finds an expression's exact
// extent (operators, casts, calls, blocks, closures, control flow) and
// collects every path and type written in it; the tokens are kept as written.
// Patterns and nested items are skipped as tokens.
#include <array>
#include <string_view>

#include "syntax/parse_internal.h"

namespace zorbel::syntax {

namespace {

// Whether `Path { ... }` is a struct literal: not in the condition of `if`,
// `while` and `match`, or the iterator of `for`, where `{` opens the body.
enum class StructLiterals { Allowed, Forbidden };

// Where a pattern kept as tokens ends.
enum class PatternEnd {
  Let,        // `let p: T = e;`  stops at `:`, `=`, `;`
  Condition,  // `if let p = e`   stops at `=`
  Closure,    // `|p: T, q|`      stops at `,`, `|`, `:`
  Arm,        // `p if g => e`    stops at `=>`, `if`
  For,        // `for p in e`     stops at `in`
};

// Longest first, as the tokenizer would join them.
constexpr std::array<std::string_view, 29> kBinaryOps = {
    "<<=", ">>=", "&&", "||", "<<", ">>", "==", "!=", "<=", ">=", "+=", "-=", "*=", "/=", "%=",
    "^=",  "&=",  "|=", "+",  "-",  "*",  "/",  "%",  "^",  "&",  "|",  "<",  ">",  "=",
};

// The walkers recurse into each other, so some are declared ahead. They move the cursor and append
// paths and types to `sink`, but leave its tokens alone: parse_expr and parse_const_arg fill those
// in from the cursor's start and end.
Result<void> walk_expr(Parser& p, Expr& sink, StructLiterals structs);
Result<void> walk_unary(Parser& p, Expr& sink, StructLiterals structs);
Result<void> walk_block(Parser inner, Expr& sink);

// The part's tokens are not carried over, because they already lie within the range that the
// enclosing expression copies.
void merge(Expr& sink, Expr&& part) {
  for (TypePath& path : part.paths) sink.paths.push_back(std::move(path));
  for (Type& ty : part.types) sink.types.push_back(std::move(ty));
}

// Without the second test the first half of `::` in `a::B` would pass for the colon before a type.
bool peek_single_colon(const Parser& p) { return p.peek_punct(':') && !p.peek_op("::"); }
bool peek_single_eq(const Parser& p) {
  return p.peek_punct('=') && !p.peek_op("==") && !p.peek_op("=>");
}

// `..=` or `..`, not `...`; the operator's length, else 0.
std::size_t peek_range_op(const Parser& p) {
  // The order matters, since peek_op("..") also matches the first two dots of `...` and of `..=`.
  if (p.peek_op("...")) return 0;
  if (p.peek_op("..=")) return 3;
  if (p.peek_op("..")) return 2;
  return 0;
}

std::size_t peek_binary_op(const Parser& p) {
  // These would otherwise be taken by their first character: in `p if g => e` the guard would run
  // on through the arrow as if `=` were an assignment.
  if (p.peek_op("=>") || p.peek_op("->") || p.peek_op("..")) return 0;
  // The first match wins, so a shorter operator must stay behind the longer ones it begins: with
  // `<` ahead of `<<=`, only one of the three characters would be consumed.
  for (std::string_view op : kBinaryOps) {
    if (p.peek_op(op)) return op.size();
  }
  return 0;
}

bool is_expr_keyword(std::string_view text) {
  constexpr std::array<std::string_view, 20> keywords = {
      "Self",  "async", "break", "const", "continue", "crate", "false", "for",  "if",    "let",
      "loop",  "match", "move",  "return", "self",    "super", "true",  "unsafe", "while", "yield",
  };
  for (std::string_view k : keywords) {
    if (k == text) return true;
  }
  return false;
}

// Answers whether an optional operand follows, as after `return`, `break` or `..`. In `(a..)` the
// cursor is at its end after the dots, so the range is left open.
bool can_start_operand(const Parser& p, StructLiterals structs) {
  const TokenTree* t = p.peek();
  if (t == nullptr) return false;
  if (t->literal() != nullptr) return true;
  // In `for i in 0.. { }` the brace is the loop body and not the end of the range, so it starts an
  // operand only where struct literals are allowed.
  if (const Group* g = t->group()) return g->delimiter != Delimiter::Brace || structs == StructLiterals::Allowed;
  if (const Punct* punct = t->punct()) {
    switch (punct->ch) {
      // `|` begins a closure and `'` a label; the others are prefix operators or, for `<`, a
      // qualified path.
      case '-': case '!': case '*': case '&': case '|': case '<': case '\'': return true;
      case ':': return p.peek_op("::");
      default: return false;
    }
  }
  // Literals, groups and punctuation have all returned by now, so the pointer is taken to be an
  // identifier without a test.
  const Ident* ident = t->ident();
  return !is_keyword(*ident) || is_expr_keyword(ident->text);
}

bool peek_pattern_end(const Parser& p, PatternEnd end) {
  switch (end) {
    case PatternEnd::Let: return peek_single_colon(p) || peek_single_eq(p) || p.peek_punct(';');
    case PatternEnd::Condition: return peek_single_eq(p);
    case PatternEnd::Closure:
      // A joined `||` does not end a closure's parameter, only a lone `|` does.
      return p.peek_punct(',') || (p.peek_punct('|') && !p.peek_op("||")) || peek_single_colon(p);
    case PatternEnd::Arm: return p.peek_op("=>") || p.peek_keyword("if");
    case PatternEnd::For: return p.peek_keyword("in");
  }
  return true;
}

// A pattern, skipped as tokens (its groups checked for depth).
Result<void> skip_pattern(Parser& p, PatternEnd end) {
  const TokenTree* start = p.position();
  while (!p.eof() && !peek_pattern_end(p, end)) {
    // Operators are stepped over whole. Going through `a::B` one token at a time would stop at the
    // second `:`, which looks like a single colon, and `1..=5` would end a `let` pattern at its
    // `=`.
    if (p.peek_op("::") || p.peek_op("=>")) {
      p.advance(2);
    } else if (p.peek_op("..=") || p.peek_op("...")) {
      p.advance(3);
    } else {
      ZORBEL_RETURN_IF_ERROR(p.check_depth(*p.peek()));
      p.advance();
    }
  }
  // Running out of tokens is no error here if something was skipped; the caller's next expectation
  // reports it. An empty pattern is refused at once.
  if (p.position() == start) return p.error_expected("pattern");
  return {};
}

// Items inside a block (`fn`, `const X: T = e;`, `struct S;`, ...), skipped
// as tokens up to their `;` or, before any `=`, their body. Inside `<...>`
// neither `=` nor a brace group counts: `impl X<Item = u8> for Y {}`,
// `struct S<const N: usize = { 3 }> {}`.
bool peek_item_start(const Parser& p) {
  constexpr std::array<std::string_view, 12> items = {
      "enum", "extern", "fn", "impl", "mod", "pub", "static", "struct", "trait", "type", "use",
      "macro_rules",
  };
  const TokenTree* t = p.peek();
  // A raw identifier such as `r#type` is an ordinary name and opens no item.
  if (t == nullptr || t->ident() == nullptr || t->ident()->raw) return false;
  const std::string& text = t->ident()->text;
  if (text == "macro_rules") return p.peek_punct('!', 1);
  for (std::string_view k : items) {
    if (k == text) return true;
  }
  // `const { ... }` is a block expression, while `const X: T = e;` is an item. `unsafe` and
  // `async` are told apart in the same way by the word that follows.
  if (text == "const") return !p.peek_group(Delimiter::Brace, 1);
  if (text == "unsafe") return p.peek_keyword("fn", 1) || p.peek_keyword("impl", 1) ||
                               p.peek_keyword("trait", 1) || p.peek_keyword("extern", 1);
  if (text == "async") return p.peek_keyword("fn", 1);
  // `union` is not reserved, so it counts as an item only before a name; `union + 1` stays an
  // expression.
  if (text == "union") return p.peek_ident(1);
  return false;
}

Result<void> skip_item(Parser& p) {
  bool seen_eq = false;
  std::size_t angle = 0;
  bool after_minus = false;  // `->` closes no angle bracket
  while (!p.eof()) {
    const TokenTree& t = *p.peek();
    ZORBEL_RETURN_IF_ERROR(p.check_depth(t));
    p.advance();
    const Punct* punct = t.punct();
    // The flag from the previous token is saved before this token overwrites it. In `fn f() ->
    // Vec<u8> { }` the arrow's `>` leaves `angle` at 0, `<` and `>` take it to 1 and back, and the
    // brace then ends the item.
    bool arrow = after_minus;
    after_minus = punct != nullptr && punct->ch == '-' && punct->spacing == Spacing::Joint;
    // This comes before the angle test, so a `;` outside groups ends the item even if a `<` was
    // never closed, as a comparison in a constant's value can leave it.
    if (t.is_punct(';')) return {};
    if (t.is_punct('<')) ++angle;
    if (t.is_punct('>') && !arrow && angle > 0) --angle;
    if (angle > 0) continue;
    if (t.is_punct('=')) seen_eq = true;
    // After `=` a brace belongs to the value, as in `const X: T = T { a: 1 };`, so the skip goes
    // on to the `;`. For `use a::{b};` it stops at the brace, and walk_block passes over the `;`
    // left behind.
    if (!seen_eq && t.group() != nullptr && t.group()->delimiter == Delimiter::Brace) return {};
  }
  return {};
}

// The cursor is taken by value, since the caller has already stepped past the group. An empty list
// and a trailing comma both pass, and `close` serves only the error message.
Result<void> walk_comma_list(Parser inner, Expr& sink, char close) {
  while (!inner.eof()) {
    ZORBEL_RETURN_IF_ERROR(walk_expr(inner, sink, StructLiterals::Allowed));
    if (inner.eof()) break;
    if (!inner.peek_punct(',')) {
      std::string what = "`,` or `";
      what += close;
      what += '`';
      return inner.error_expected(what);
    }
    inner.advance();
  }
  return {};
}

// `[a, b]`, `[x; n]`
Result<void> walk_array(Parser inner, Expr& sink) {
  if (inner.eof()) return {};
  ZORBEL_RETURN_IF_ERROR(walk_expr(inner, sink, StructLiterals::Allowed));
  // Whether this is a list or a repetition shows only after the first expression. A length must be
  // the last thing in the brackets, so `[x; n,]` is an error.
  if (inner.peek_punct(';')) {
    inner.advance();
    ZORBEL_RETURN_IF_ERROR(walk_expr(inner, sink, StructLiterals::Allowed));
    return inner.expect_end();
  }
  if (inner.eof()) return {};
  if (!inner.peek_punct(',')) return inner.error_expected("`,`, `;` or `]`");
  inner.advance();
  return walk_comma_list(inner, sink, ']');
}

Result<void> walk_braced_block(Parser& p, Expr& sink) {
  ZORBEL_ASSIGN_OR_RETURN(const Group* group, p.expect_group(Delimiter::Brace));
  return walk_block(p.inside(*group), sink);
}

// `Path { a: e, b, 0: e, ..base }`
Result<void> walk_struct_fields(Parser inner, Expr& sink) {
  while (!inner.eof()) {
    ZORBEL_ASSIGN_OR_RETURN(auto attrs, parse_outer_attributes(inner));
    (void)attrs;
    // Tested before the field name because a base has none. It has to come last, with not even a
    // comma after it; `..` with nothing behind it is accepted too.
    if (inner.peek_op("..")) {
      inner.advance(2);
      if (inner.eof()) break;
      ZORBEL_RETURN_IF_ERROR(walk_expr(inner, sink, StructLiterals::Allowed));
      return inner.expect_end();
    }
    const TokenTree* member = inner.peek();
    // A literal is allowed as the name for tuple structs, as in `S { 0: e }`.
    if (member == nullptr || (member->ident() == nullptr && member->literal() == nullptr)) {
      return inner.error_expected("field name");
    }
    inner.advance();
    // A shorthand field such as `b` has no colon, and its name is not added to the collected
    // paths.
    if (peek_single_colon(inner)) {
      inner.advance();
      ZORBEL_RETURN_IF_ERROR(walk_expr(inner, sink, StructLiterals::Allowed));
    }
    if (inner.eof()) break;
    if (!inner.peek_punct(',')) return inner.error_expected("`,` or `}`");
    inner.advance();
  }
  return {};
}

// `move? (|| | |p: T, q|) (-> T { ... } | e)`
Result<void> walk_closure(Parser& p, Expr& sink, StructLiterals structs) {
  if (p.peek_keyword("move")) p.advance();
  // This must come before the test for `|`, which would take the first half of `||` as the opening
  // bar and then look for a parameter.
  if (p.peek_op("||")) {
    p.advance(2);
  } else {
    ZORBEL_RETURN_IF_ERROR(p.expect_punct('|'));
    // At the end of the tokens this condition stays true, and skip_pattern then fails with
    // "expected pattern", so an unclosed list cannot loop forever.
    while (!p.peek_punct('|')) {
      ZORBEL_ASSIGN_OR_RETURN(auto attrs, parse_outer_attributes(p));
      (void)attrs;
      ZORBEL_RETURN_IF_ERROR(skip_pattern(p, PatternEnd::Closure));
      if (peek_single_colon(p)) {
        p.advance();
        ZORBEL_ASSIGN_OR_RETURN(Type ty, parse_type(p));
        sink.types.push_back(std::move(ty));
      }
      if (p.peek_punct('|')) break;
      if (!p.peek_punct(',')) return p.error_expected("`,` or `|`");
      p.advance();
    }
    p.advance();
  }
  if (p.peek_op("->")) {
    p.advance(2);
    ZORBEL_ASSIGN_OR_RETURN(Type ty, parse_type_no_bounds(p));
    sink.types.push_back(std::move(ty));
    // After a written return type the body has to be a block. Without one it can be any
    // expression, and it inherits `structs`, so a closure in an `if` condition does not take the
    // `if` body as a struct literal.
    return walk_braced_block(p, sink);
  }
  return walk_expr(p, sink, structs);
}

// `if c { } else if d { } else { }`, the chain read in a loop.
Result<void> walk_if(Parser& p, Expr& sink) {
  // Each round gives back the levels its condition and block used before the next begins, so a
  // long `else if` chain does not add up towards the depth limit.
  while (true) {
    ZORBEL_RETURN_IF_ERROR(p.expect_keyword("if"));
    ZORBEL_RETURN_IF_ERROR(walk_expr(p, sink, StructLiterals::Forbidden));
    ZORBEL_RETURN_IF_ERROR(walk_braced_block(p, sink));
    if (!p.peek_keyword("else")) return {};
    p.advance();
    if (!p.peek_keyword("if")) return walk_braced_block(p, sink);
  }
}

bool peek_block_like(const Parser& p) {
  return p.peek_group(Delimiter::Brace) || p.peek_keyword("if") || p.peek_keyword("match") ||
         p.peek_keyword("loop") || p.peek_keyword("while") || p.peek_keyword("for") ||
         (p.peek_keyword("unsafe") && p.peek_group(Delimiter::Brace, 1)) ||
         (p.peek_keyword("const") && p.peek_group(Delimiter::Brace, 1)) ||
         (p.peek_bare_lifetime() && p.peek_punct(':', 2));
}

Result<void> walk_primary(Parser& p, Expr& sink, StructLiterals structs);
Result<void> walk_postfix(Parser& p, Expr& sink);
Result<void> walk_expr_rest(Parser& p, Expr& sink, StructLiterals structs);

// A statement's or a match arm's expression: one that begins block-like
// (`{}`, `if`, `match`, loops) ends there, unless a method call or `?`
// continues it.
Result<void> walk_statement_expr(Parser& p, Expr& sink) {
  // In `if c { } *x = 1;` the `*` starts a new statement. Reading the `if` through walk_expr would
  // take it as a multiplication.
  if (!peek_block_like(p)) return walk_expr(p, sink, StructLiterals::Allowed);
  // This route bypasses walk_expr, so it has to take the nesting level that walk_expr would have
  // taken.
  ZORBEL_ASSIGN_OR_RETURN(auto guard, p.nest());
  ZORBEL_RETURN_IF_ERROR(walk_primary(p, sink, StructLiterals::Allowed));
  if (!(p.peek_punct('.') && !p.peek_op("..")) && !p.peek_punct('?')) return {};
  ZORBEL_RETURN_IF_ERROR(walk_postfix(p, sink));
  // Once a `.` or `?` has continued the block, operators belong to it as well, as in `match x {
  // }.len() + 1`.
  return walk_expr_rest(p, sink, StructLiterals::Allowed);
}

// `match e { p if g => e, ... }`
Result<void> walk_match(Parser& p, Expr& sink) {
  p.advance();
  ZORBEL_RETURN_IF_ERROR(walk_expr(p, sink, StructLiterals::Forbidden));
  ZORBEL_ASSIGN_OR_RETURN(const Group* group, p.expect_group(Delimiter::Brace));
  // The arms get a cursor of their own, while `p` already stands behind the closing brace, ready
  // for whatever follows the `match`.
  Parser arms = p.inside(*group);
  while (!arms.eof()) {
    ZORBEL_ASSIGN_OR_RETURN(auto attrs, parse_outer_attributes(arms));
    (void)attrs;
    // Alternatives need no special care: for arms the skip stops only at `=>` or `if`, so `A | B`
    // passes as one pattern.
    ZORBEL_RETURN_IF_ERROR(skip_pattern(arms, PatternEnd::Arm));
    if (arms.peek_keyword("if")) {
      arms.advance();
      ZORBEL_RETURN_IF_ERROR(walk_expr(arms, sink, StructLiterals::Allowed));
    }
    if (!arms.peek_op("=>")) return arms.error_expected("`=>`");
    arms.advance(2);
    ZORBEL_RETURN_IF_ERROR(walk_statement_expr(arms, sink));
    // The comma is optional because an arm such as `p => { }` may go without one.
    if (arms.peek_punct(',')) arms.advance();
  }
  return {};
}

// A path expression, macro call or struct literal.
Result<void> walk_path_expr(Parser& p, Expr& sink, StructLiterals structs) {
  TypePath path;
  if (p.peek_punct('<')) {
    ZORBEL_ASSIGN_OR_RETURN(path, parse_qualified_path(p, PathStyle::Expr));
  } else {
    ZORBEL_ASSIGN_OR_RETURN(path.path, parse_path(p, PathStyle::Expr));
  }
  // In `a != b` the `!` belongs to the operator, and a macro call also needs a group right after
  // the `!`. This is worked out before the path is moved into the sink below.
  bool macro = !path.qself && p.peek_punct('!') && !p.peek_op("!=") && p.peek(1) != nullptr &&
               p.peek(1)->group() != nullptr;
  sink.paths.push_back(std::move(path));
  if (macro) {
    p.advance();
    // A macro's arguments are not parsed: the macro's own path is collected but nothing inside the
    // group, so its depth has to be checked here as plain tokens.
    ZORBEL_RETURN_IF_ERROR(p.check_depth(*p.peek()));
    p.advance();
    return {};
  }
  // In `if x { }` the brace is left unread for the caller, which expects it as the body.
  if (structs == StructLiterals::Allowed && p.peek_group(Delimiter::Brace)) {
    return walk_struct_fields(p.inside(*p.next().group()), sink);
  }
  return {};
}

Result<void> walk_keyword_expr(Parser& p, Expr& sink, StructLiterals structs) {
  // The reference points into the token stream and not at the cursor, so `text` stays usable after
  // the advances below.
  const std::string& text = p.peek()->ident()->text;
  if (text == "true" || text == "false") {
    p.advance();
    return {};
  }
  if (text == "if") return walk_if(p, sink);
  if (text == "match") return walk_match(p, sink);
  if (text == "loop" || text == "unsafe" || text == "const") {
    p.advance();
    return walk_braced_block(p, sink);
  }
  if (text == "while") {
    p.advance();
    ZORBEL_RETURN_IF_ERROR(walk_expr(p, sink, StructLiterals::Forbidden));
    return walk_braced_block(p, sink);
  }
  if (text == "for") {
    p.advance();
    ZORBEL_RETURN_IF_ERROR(skip_pattern(p, PatternEnd::For));
    ZORBEL_RETURN_IF_ERROR(p.expect_keyword("in"));
    ZORBEL_RETURN_IF_ERROR(walk_expr(p, sink, StructLiterals::Forbidden));
    return walk_braced_block(p, sink);
  }
  if (text == "async") {
    p.advance();
    // `move` is consumed here only before a block. Otherwise it is left in place for walk_closure,
    // which reads it itself.
    if (p.peek_keyword("move") && p.peek_group(Delimiter::Brace, 1)) p.advance();
    if (p.peek_group(Delimiter::Brace)) return walk_braced_block(p, sink);
    return walk_closure(p, sink, structs);
  }
  if (text == "move") return walk_closure(p, sink, structs);
  if (text == "return" || text == "break" || text == "continue" || text == "yield") {
    p.advance();
    // A label takes two tokens, as in `break 'a value`.
    if (text != "return" && text != "yield" && p.peek_bare_lifetime()) p.advance(2);
    // `continue` never has a value. For the others the value is optional, so `return` before a `;`
    // or `,` ends here.
    if (text == "continue" || !can_start_operand(p, structs)) return {};
    return walk_expr(p, sink, structs);
  }
  if (text == "self" || text == "Self" || text == "super" || text == "crate") {
    return walk_path_expr(p, sink, structs);
  }
  return p.error_expected("expression");
}

Result<void> walk_primary(Parser& p, Expr& sink, StructLiterals structs) {
  const TokenTree* t = p.peek();
  if (t == nullptr) return p.error_expected("expression");
  if (t->literal() != nullptr) {
    p.advance();
    return {};
  }
  if (const Group* group = t->group()) {
    p.advance();
    Parser inner = p.inside(*group);
    switch (group->delimiter) {
      // Parentheses, tuples and `()` all read as a comma list, because only the extent and the
      // collected names matter.
      case Delimiter::Parenthesis: return walk_comma_list(inner, sink, ')');
      case Delimiter::Bracket: return walk_array(inner, sink);
      case Delimiter::Brace: return walk_block(inner, sink);
      // An invisible group stands for one macro fragment, so it must hold exactly one expression
      // with nothing left over.
      case Delimiter::None:
        ZORBEL_RETURN_IF_ERROR(walk_expr(inner, sink, StructLiterals::Allowed));
        return inner.expect_end();
    }
  }
  if (t->punct() != nullptr) {
    // A single `|` is enough to test, as it also matches the first half of the empty parameter
    // list `||`.
    if (p.peek_punct('|')) return walk_closure(p, sink, structs);
    if (p.peek_punct('<') || p.peek_op("::")) return walk_path_expr(p, sink, structs);
    if (p.peek_bare_lifetime() && p.peek_punct(':', 2)) {  // a label: `'a: loop { ... }`
      p.advance(3);
      // A label must be followed by something block-like, and a second label directly after it is
      // refused.
      if (!peek_block_like(p) || p.peek_bare_lifetime()) {
        return p.error_expected("`loop`, `while`, `for` or block");
      }
      return walk_primary(p, sink, structs);
    }
    return p.error_expected("expression");
  }
  if (is_keyword(*t->ident())) return walk_keyword_expr(p, sink, structs);
  return walk_path_expr(p, sink, structs);
}

// `?`, `.field`, `.0`, `.method::<T>(args)`, `(args)`, `[index]`
Result<void> walk_postfix(Parser& p, Expr& sink) {
  while (true) {
    if (p.peek_punct('?')) {
      p.advance();
    } else if (p.peek_punct('.') && !p.peek_op("..")) {
      p.advance();
      const TokenTree* member = p.peek();
      // Any literal is accepted, which also covers `t.0.1`, where the tokenizer reads `0.1` as one
      // number.
      if (member != nullptr && member->literal() != nullptr) {
        p.advance();
        continue;
      }
      // Keywords are not excluded, so `.await` passes here like a field name.
      if (member == nullptr || member->ident() == nullptr) {
        return p.error_expected("field or method name");
      }
      p.advance();
      if (p.peek_op("::") && p.peek_punct('<', 2)) {
        ZORBEL_ASSIGN_OR_RETURN(PathSep colon2, p.expect_op<2>("::"));
        ZORBEL_ASSIGN_OR_RETURN(auto args, parse_angle_bracketed(p, colon2));
        // Types and const expressions among the arguments are moved into the sink; other kinds of
        // argument are passed over.
        for (GenericArgument& arg : args.args) {
          if (Type* ty = arg.as<Type>()) sink.types.push_back(std::move(*ty));
          if (Expr* expr = arg.as<Expr>()) merge(sink, std::move(*expr));
        }
      }
    } else if (p.peek_group(Delimiter::Parenthesis)) {
      ZORBEL_RETURN_IF_ERROR(walk_comma_list(p.inside(*p.next().group()), sink, ')'));
    } else if (p.peek_group(Delimiter::Bracket)) {
      Parser inner = p.inside(*p.next().group());
      ZORBEL_RETURN_IF_ERROR(walk_expr(inner, sink, StructLiterals::Allowed));
      ZORBEL_RETURN_IF_ERROR(inner.expect_end());
    } else {
      return {};
    }
  }
}

// prefix* primary postfix*, prefix := `-` | `!` | `*` | `&` `mut`? | `let` pattern `=`
Result<void> walk_unary(Parser& p, Expr& sink, StructLiterals structs) {
  // Prefixes are read in a loop and take no nesting level, so `!!!x` costs no more depth than `x`.
  // A borrow of a borrow, `&&x`, is simply two rounds.
  while (true) {
    if (p.peek_punct('-') || p.peek_punct('!') || p.peek_punct('*')) {
      p.advance();
    } else if (p.peek_punct('&')) {
      p.advance();
      if (p.peek_keyword("mut")) p.advance();
    } else if (p.peek_keyword("let")) {
      p.advance();
      ZORBEL_RETURN_IF_ERROR(skip_pattern(p, PatternEnd::Condition));
      ZORBEL_RETURN_IF_ERROR(p.expect_punct('='));
    } else {
      break;
    }
  }
  ZORBEL_RETURN_IF_ERROR(walk_primary(p, sink, structs));
  return walk_postfix(p, sink);
}

// (binary_op unary | range_op unary? | `as` type)*
Result<void> walk_expr_rest(Parser& p, Expr& sink, StructLiterals structs) {
  // Operands are read flat, without precedence: `a + b * c` is three operands in a row. That is
  // enough to find where the expression ends.
  while (true) {
    if (p.peek_keyword("as")) {
      p.advance();
      // In `x as u8 + 1` the `+` is an addition and not a further bound of the type, so it has to
      // remain for the next round.
      ZORBEL_ASSIGN_OR_RETURN(Type ty, parse_type_no_bounds(p));
      sink.types.push_back(std::move(ty));
    } else if (std::size_t range = peek_range_op(p)) {
      p.advance(range);
      if (!can_start_operand(p, structs)) return {};
      ZORBEL_RETURN_IF_ERROR(walk_unary(p, sink, structs));
    } else if (std::size_t op = peek_binary_op(p)) {
      p.advance(op);
      ZORBEL_RETURN_IF_ERROR(walk_unary(p, sink, structs));
    } else {
      return {};
    }
  }
}

// expr := range_op? (unary (binary_op unary | ...)*)?
Result<void> walk_expr(Parser& p, Expr& sink, StructLiterals structs) {
  // The guard lives until the function returns, so each enclosing expression holds one level:
  // `((1))` reaches depth 3.
  ZORBEL_ASSIGN_OR_RETURN(auto guard, p.nest());
  if (std::size_t range = peek_range_op(p)) {
    p.advance(range);
    // `..` alone is a complete expression, while in `..5` the operand is read below as usual.
    if (!can_start_operand(p, structs)) return {};
  }
  ZORBEL_RETURN_IF_ERROR(walk_unary(p, sink, structs));
  return walk_expr_rest(p, sink, structs);
}

// `let p (: T)? (= e (else { })?)? ;`
Result<void> walk_let(Parser& p, Expr& sink) {
  p.advance();
  ZORBEL_RETURN_IF_ERROR(skip_pattern(p, PatternEnd::Let));
  if (peek_single_colon(p)) {
    p.advance();
    ZORBEL_ASSIGN_OR_RETURN(Type ty, parse_type(p));
    sink.types.push_back(std::move(ty));
  }
  if (peek_single_eq(p)) {
    p.advance();
    ZORBEL_RETURN_IF_ERROR(walk_expr(p, sink, StructLiterals::Allowed));
    if (p.peek_keyword("else")) {
      p.advance();
      ZORBEL_RETURN_IF_ERROR(walk_braced_block(p, sink));
    }
  }
  // The last `let` of a block may lack its `;`; anywhere else it is required.
  if (p.eof()) return {};
  ZORBEL_RETURN_IF_ERROR(p.expect_punct(';'));
  return {};
}

// The statements of a block: `let`s, items (skipped), expressions, `;`s.
Result<void> walk_block(Parser inner, Expr& sink) {
  // The block takes a level besides those of the expressions in it, so `{ { 1 } }` reaches depth 5
  // while `((1))` needs 3.
  ZORBEL_ASSIGN_OR_RETURN(auto guard, inner.nest());
  while (!inner.eof()) {
    if (inner.peek_punct(';')) {
      inner.advance();
      continue;
    }
    ZORBEL_ASSIGN_OR_RETURN(auto attrs, parse_outer_attributes(inner));
    (void)attrs;
    // `let` has to be caught before the expression branch, where walk_unary would read it as a
    // condition and accept neither a type nor an `else` block.
    if (inner.peek_keyword("let")) {
      ZORBEL_RETURN_IF_ERROR(walk_let(inner, sink));
    } else if (peek_item_start(inner)) {
      ZORBEL_RETURN_IF_ERROR(skip_item(inner));
    } else {
      ZORBEL_RETURN_IF_ERROR(walk_statement_expr(inner, sink));
    }
  }
  return {};
}

}  // namespace

Result<Expr> parse_expr(Parser& p) {
  Expr expr;
  const TokenTree* start = p.position();
  ZORBEL_RETURN_IF_ERROR(walk_expr(p, expr, StructLiterals::Allowed));
  // Copies the trees from the start up to, but not including, the first one the expression did not
  // take. The cursor stays there for the caller.
  expr.tokens.assign(start, p.position());
  return expr;
}

bool peek_const_arg_start(const Parser& p) {
  // A bare path is not reported although parse_const_arg accepts one, because a name such as `N`
  // in an argument list could just as well be a type.
  return p.peek_literal() || p.peek_group(Delimiter::Brace) || p.peek_group(Delimiter::None) ||
         (p.peek_punct('-') && p.peek_literal(1)) || p.peek_keyword("true") ||
         p.peek_keyword("false");
}

// const_arg := `{` block `}` | `-`? literal | `true` | `false` | path
//            | the invisible group of a macro's `$e:expr` or `$b:block`
Result<Expr> parse_const_arg(Parser& p) {
  Expr expr;
  const TokenTree* start = p.position();
  if (p.peek_group(Delimiter::Brace)) {
    ZORBEL_RETURN_IF_ERROR(walk_block(p.inside(*p.next().group()), expr));
  } else if (p.peek_group(Delimiter::None)) {
    Parser inner = p.inside(*p.next().group());
    ZORBEL_ASSIGN_OR_RETURN(Expr fragment, parse_expr(inner));
    ZORBEL_RETURN_IF_ERROR(inner.expect_end());
    // The fragment's own tokens are dropped: the copy at the end takes the invisible group itself,
    // which already contains them.
    expr.paths = std::move(fragment.paths);
    expr.types = std::move(fragment.types);
  } else if (p.peek_literal() || p.peek_keyword("true") || p.peek_keyword("false")) {
    p.advance();
  } else if (p.peek_punct('-')) {
    p.advance();
    if (!p.peek_literal()) return p.error_expected("literal");
    p.advance();
  } else if (peek_path_start(p) && !p.peek_punct('<')) {
    ZORBEL_ASSIGN_OR_RETURN(Path path, parse_path(p, PathStyle::Expr));
    expr.paths.push_back(TypePath{std::nullopt, std::move(path)});
  } else {
    return p.error_expected("const argument");
  }
  // `start` was saved before any branch moved the cursor, so the copy includes the braces or the
  // minus sign.
  expr.tokens.assign(start, p.position());
  return expr;
}

}  // namespace zorbel::syntax
