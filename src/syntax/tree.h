// The syntax tree of one type definition and of the pieces read on their own
// (paths, types, generics, where clauses, attribute meta items). Every node
// keeps the tokens it was read from, spans and spacing included, so printing a
// parsed node (print.h) gives back exactly its input.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "syntax/sum.h"
#include "syntax/tokens.h"

namespace zorbel::syntax {

// The special members of a struct that holds others, declared in its body by
// ZORBEL_NODE_MEMBERS. The move constructor and the destructor, which every
// parser's results and every exception path use, are defined as the defaults
// in one .cpp file by ZORBEL_NODE_DEFINE, so that each is one call rather
// than code written out in every user; the rest stay inline, emitted only
// where used.
#define ZORBEL_NODE_MEMBERS(S)                      \
  S() = default;                                    \
  S(const S& other) = default;                      \
  S(S&& other) noexcept;                            \
  S& operator=(const S& other) = default;           \
  S& operator=(S&& other) noexcept = default;       \
  ~S();
#define ZORBEL_NODE_DEFINE(S)                \
  S::S(S&&) noexcept = default;              \
  S::~S() = default;

// ---------------------------------------------------------------------------
// Building blocks

// An owning pointer with value semantics: copying a Box copies what it holds.
// Recursive nodes (a reference's referent, a qualified self type) use it. A
// moved-from Box holds nothing and may only be assigned or dropped.
template <class T>
class Box {
 public:
  Box(T value) : ptr_(new T(std::move(value))) {}  // NOLINT: implicit on purpose
  Box(const Box& other) : ptr_(other.ptr_ ? new T(*other.ptr_) : nullptr) {}
  Box(Box&& other) noexcept : ptr_(other.ptr_) { other.ptr_ = nullptr; }
  Box& operator=(const Box& other) {
    if (this != &other) {
      T* copy = other.ptr_ ? new T(*other.ptr_) : nullptr;
      delete ptr_;
      ptr_ = copy;
    }
    return *this;
  }
  Box& operator=(Box&& other) noexcept {
    if (this != &other) {
      T* taken = other.ptr_;
      other.ptr_ = nullptr;
      delete ptr_;  // after the take: `other` may live inside *ptr_
      ptr_ = taken;
    }
    return *this;
  }
  ~Box() { delete ptr_; }

  T& operator*() { return *ptr_; }
  const T& operator*() const { return *ptr_; }
  T* operator->() { return ptr_; }
  const T* operator->() const { return ptr_; }
  T& get() { return *ptr_; }
  const T& get() const { return *ptr_; }

 private:
  T* ptr_;
};

// Multi-character punctuation, one Punct per character as the tokens hold it.
using PathSep = std::array<Punct, 2>;    // `::`
using RArrow = std::array<Punct, 2>;     // `->`
using DotDotDot = std::array<Punct, 3>;  // `...`

// The separator type of a punctuated list: one Punct for `,` and `+`, two for
// the `::` between path segments (spelled ':' in the template argument).
template <char C>
struct SeparatorOf {
  using Type = Punct;
  static Punct make() { return Punct{C, Spacing::Alone, Span::call_site()}; }
};
template <>
struct SeparatorOf<':'> {
  using Type = PathSep;
  static PathSep make() {
    return {Punct{':', Spacing::Joint, Span::call_site()},
            Punct{':', Spacing::Alone, Span::call_site()}};
  }
};

// A broken invariant of a punctuated list (defined in tree.cpp).
[[noreturn]] void fault_punctuated(const char* what);

// An ordered list of values, each followed by an optional separator, as
// written: `a, b,` keeps its trailing comma. Every value but the last has a
// separator; iteration yields the values, punct(i) the separator after the
// i-th.
template <class T, char Sep = ','>
class Punctuated {
 public:
  using Separator = typename SeparatorOf<Sep>::Type;

  Punctuated() = default;
  Punctuated(const Punctuated& other) = default;
  Punctuated(Punctuated&& other) noexcept;
  Punctuated& operator=(const Punctuated& other) = default;
  Punctuated& operator=(Punctuated&& other) noexcept = default;
  ~Punctuated();

  bool empty() const { return values_.empty(); }
  std::size_t size() const { return values_.size(); }
  T& operator[](std::size_t i) { return values_[i]; }
  const T& operator[](std::size_t i) const { return values_[i]; }
  T& front() { return values_.front(); }
  const T& front() const { return values_.front(); }
  T& back() { return values_.back(); }
  const T& back() const { return values_.back(); }

  T* begin() { return values_.data(); }
  T* end() { return values_.data() + values_.size(); }
  const T* begin() const { return values_.data(); }
  const T* end() const { return values_.data() + values_.size(); }

  // The separator after the i-th value; null after the last one when the
  // list has no trailing separator.
  Separator* punct(std::size_t i) { return i < puncts_.size() ? &puncts_[i] : nullptr; }
  const Separator* punct(std::size_t i) const {
    return i < puncts_.size() ? &puncts_[i] : nullptr;
  }

  // True when the last value is followed by a separator.
  bool trailing_punct() const { return !values_.empty() && puncts_.size() == values_.size(); }

  // Appends `value` as the new last element. The previous last element gets a
  // separator at the call site when it has none, so a trailing separator of
  // the input serves as the separator and is never doubled; nothing follows
  // the new element.
  void push(T value) {
    if (!values_.empty() && !trailing_punct()) puncts_.push_back(SeparatorOf<Sep>::make());
    values_.push_back(std::move(value));
  }

  // The parser's side: a value where a value may stand (the list is empty or
  // ends with a separator), then the separator that follows it.
  void push_value(T value) {
    if (!values_.empty() && !trailing_punct()) fault_punctuated("push_value after a value");
    values_.push_back(std::move(value));
  }
  void push_punct(Separator punct) {
    if (values_.empty() || trailing_punct()) fault_punctuated("push_punct without a value");
    puncts_.push_back(std::move(punct));
  }

  void clear() {
    values_.clear();
    puncts_.clear();
  }
  void reserve(std::size_t n) {
    values_.reserve(n);
    puncts_.reserve(n);
  }

 private:
  std::vector<T> values_;
  std::vector<Separator> puncts_;  // puncts_[i] follows values_[i]
};

// Not inline, so that a move or drop of a list is a call rather than the
// vectors' code written out in every user.
template <class T, char Sep>
Punctuated<T, Sep>::Punctuated(Punctuated&& other) noexcept = default;
template <class T, char Sep>
Punctuated<T, Sep>::~Punctuated() = default;

// Where a delimited group stood: its delimiter and span. A node keeps this in
// place of the group's tokens, which it holds as parsed parts.
struct Delim {
  Delimiter delimiter = Delimiter::Parenthesis;
  Span span;
};

// `'a`: the apostrophe (joint) and the name.
struct Lifetime {
  ZORBEL_NODE_MEMBERS(Lifetime)
  Punct apostrophe{'\'', Spacing::Joint, Span::call_site()};
  Ident ident;
  std::optional<Delim> group;  // the invisible group of a `$l:lifetime`
};

enum class LitKind : std::uint8_t {
  Str,      // "..." and r"..."
  ByteStr,  // b"..." and br"..."
  CStr,     // c"..." and cr"..."
  Byte,     // b'x'
  Char,     // 'x'
  Int,
  Float,
  Bool,      // the identifiers `true` and `false`
  Verbatim,  // a literal token of no known form
};

// A literal as an attribute holds it: one literal token, or `true`/`false`.
struct Lit {
  ZORBEL_NODE_MEMBERS(Lit)
  Lit(LitKind kind, TokenTree token);
  LitKind kind = LitKind::Verbatim;
  TokenTree token{Literal{}};

  const Literal* literal() const { return token.literal(); }
  Span span() const { return token.span(); }
};

// ---------------------------------------------------------------------------
// Attributes and paths

struct Path;

// `#[path tokens...]` or `#![path tokens...]`; the tokens are those after the
// path, kept as written (`= "doc"`, `(Debug, Clone)`).
struct Attribute;

struct Type;
struct Expr;
struct GenericArgument;
struct TypeParamBound;

// `<Args>` after a path segment, `::<Args>` in turbofish form.
struct AngleBracketedGenericArguments {
  ZORBEL_NODE_MEMBERS(AngleBracketedGenericArguments)
  std::optional<PathSep> colon2;
  Punct lt{'<', Spacing::Alone, Span::call_site()};
  Punctuated<GenericArgument> args;
  Punct gt{'>', Spacing::Alone, Span::call_site()};
};

// `-> Type`
struct ReturnType {
  RArrow arrow;
  Box<Type> ty;
};

// `(A, B) -> C`, the arguments of `Fn`-family traits.
struct ParenthesizedGenericArguments {
  ZORBEL_NODE_MEMBERS(ParenthesizedGenericArguments)
  Delim paren;
  Punctuated<Type> inputs;
  std::optional<ReturnType> output;
};

// No arguments after a segment.
struct NoPathArguments {};

// A segment's arguments: none, `<...>` or `(...) -> ...`.
#define ZORBEL_PATH_ARGUMENTS(X, S)  \
  X(S, None, NoPathArguments)        \
  X(S, AngleBracketed, AngleBracketedGenericArguments) \
  X(S, Parenthesized, ParenthesizedGenericArguments)
struct PathArguments {
  ZORBEL_SUM_MEMBERS(PathArguments, ZORBEL_PATH_ARGUMENTS)

  bool is_none() const { return kind_ == Kind::None; }
  const AngleBracketedGenericArguments* angle_bracketed() const {
    return as<AngleBracketedGenericArguments>();
  }
  const ParenthesizedGenericArguments* parenthesized() const {
    return as<ParenthesizedGenericArguments>();
  }
};

struct PathSegment {
  ZORBEL_NODE_MEMBERS(PathSegment)
  PathSegment(Ident ident, PathArguments arguments);
  Ident ident;
  PathArguments arguments;
};

// `a::b::<T>::c`, `::std::fmt::Debug`, `Fn(A) -> B`.
struct Path {
  ZORBEL_NODE_MEMBERS(Path)
  std::optional<PathSep> leading_colon;
  Punctuated<PathSegment, ':'> segments;
};

struct Attribute {
  ZORBEL_NODE_MEMBERS(Attribute)
  Punct pound{'#', Spacing::Alone, Span::call_site()};
  std::optional<Punct> bang;  // an inner attribute
  Delim bracket{Delimiter::Bracket, Span::call_site()};
  // The invisible groups, outermost first, that hold the path and tokens
  // when a macro's `$m:meta` fragment wrote them: `#[$m]`.
  std::vector<Delim> meta_groups;
  Path path;
  TokenStream tokens;
};

// The `<T as Trait>` of a qualified path `<T as Trait>::Item`. As in the Rust
// grammar's usual tree, the path that follows holds the trait's segments and
// then the item's: `position` counts the trait's segments (0 for `<T>::Item`,
// whose path then starts with a leading `::`, the one after `>`). The `::`
// after `>` in `<T as a::Tr>::Item` is the separator after the segment `Tr`;
// a `::` right after `as` is the path's leading colon.
struct QSelf {
  Punct lt{'<', Spacing::Alone, Span::call_site()};
  Box<Type> ty;
  std::size_t position = 0;
  std::optional<Ident> as_token;
  Punct gt{'>', Spacing::Alone, Span::call_site()};
};

// A path with an optional qualified self: the path type, and every path
// written inside an expression.
struct TypePath {
  ZORBEL_NODE_MEMBERS(TypePath)
  TypePath(std::optional<QSelf> qself, Path path);
  std::optional<QSelf> qself;
  Path path;
};

// `path ! (tokens)`: a macro invocation, its body kept as tokens.
struct Macro {
  Path path;
  Punct bang{'!', Spacing::Alone, Span::call_site()};
  Group group;
};

// ---------------------------------------------------------------------------
// Expressions

// An expression, read only as far as discriminants, array lengths and const
// arguments need: its exact tokens, and every path and type written in it
// (also inside its blocks, closures and calls), in source order. `paths`
// holds the path of each path expression, struct literal and macro call (a
// macro's own tokens are not read); `types` each type written outside a path:
// cast targets, closure and `let` annotations, a method call's turbofish.
// Patterns (`let`, closure parameters, match arms) and items declared in a
// block are kept as tokens only: their paths are not collected.
struct Expr {
  ZORBEL_NODE_MEMBERS(Expr)
  TokenStream tokens;
  std::vector<TypePath> paths;
  std::vector<Type> types;
};

// ---------------------------------------------------------------------------
// Lifetime parameters, needed by `for<...>` inside types

// `'a`, `'a: 'b + 'c`, with its attributes.
struct LifetimeParam {
  ZORBEL_NODE_MEMBERS(LifetimeParam)
  std::vector<Attribute> attrs;
  Lifetime lifetime;
  std::optional<Punct> colon;
  Punctuated<Lifetime, '+'> bounds;
};

// `for<'a, 'b>`
struct BoundLifetimes {
  ZORBEL_NODE_MEMBERS(BoundLifetimes)
  Ident for_token;
  Punct lt{'<', Spacing::Alone, Span::call_site()};
  Punctuated<LifetimeParam> lifetimes;
  Punct gt{'>', Spacing::Alone, Span::call_site()};
};

// ---------------------------------------------------------------------------
// Types

// `&'a mut T`
struct TypeReference {
  Punct and_token{'&', Spacing::Alone, Span::call_site()};
  std::optional<Lifetime> lifetime;
  std::optional<Ident> mut_token;
  Box<Type> elem;
};

// `*const T`, `*mut T`
struct TypePtr {
  Punct star{'*', Spacing::Alone, Span::call_site()};
  Ident const_or_mut;  // `const` or `mut`
  Box<Type> elem;
};

// `[T]`
struct TypeSlice {
  Delim bracket{Delimiter::Bracket, Span::call_site()};
  Box<Type> elem;
};

// `[T; N]`
struct TypeArray {
  Delim bracket{Delimiter::Bracket, Span::call_site()};
  Box<Type> elem;
  Punct semi{';', Spacing::Alone, Span::call_site()};
  Expr len;
};

// `()`, `(A,)`, `(A, B)`
struct TypeTuple {
  ZORBEL_NODE_MEMBERS(TypeTuple)
  Delim paren;
  Punctuated<Type> elems;
};

// `(T)`
struct TypeParen {
  Delim paren;
  Box<Type> elem;
};

// A type inside an invisible group, as a macro's `$t:ty` hands it over.
struct TypeGroup {
  Delim group{Delimiter::None, Span::call_site()};
  Box<Type> elem;
};

// `extern "C"`
struct Abi {
  ZORBEL_NODE_MEMBERS(Abi)
  Ident extern_token;
  std::optional<Literal> name;
};

// One parameter of a function pointer type: `u8`, `x: u8`, `_: u8`.
struct BareFnArg {
  std::vector<Attribute> attrs;
  std::optional<Ident> name;  // with `colon`; may be `_`
  std::optional<Punct> colon;
  Box<Type> ty;
};

// `...` or `args: ...` at the end of a function pointer's parameters.
struct BareVariadic {
  ZORBEL_NODE_MEMBERS(BareVariadic)
  std::vector<Attribute> attrs;
  std::optional<Ident> name;
  std::optional<Punct> colon;
  DotDotDot dots;
  std::optional<Punct> comma;
};

// `for<'a> unsafe extern "C" fn(x: &'a u8, ...) -> R`
struct TypeBareFn {
  ZORBEL_NODE_MEMBERS(TypeBareFn)
  std::optional<BoundLifetimes> lifetimes;
  std::optional<Ident> unsafe_token;
  std::optional<Abi> abi;
  Ident fn_token;
  Delim paren;
  Punctuated<BareFnArg> inputs;
  std::optional<BareVariadic> variadic;
  std::optional<ReturnType> output;
};

// `dyn A + B + 'a`, or the bare `A + B` of older editions.
struct TypeTraitObject {
  ZORBEL_NODE_MEMBERS(TypeTraitObject)
  std::optional<Ident> dyn_token;
  Punctuated<TypeParamBound, '+'> bounds;
};

// `impl A + B`
struct TypeImplTrait {
  ZORBEL_NODE_MEMBERS(TypeImplTrait)
  Ident impl_token;
  Punctuated<TypeParamBound, '+'> bounds;
};

// `!`
struct TypeNever {
  Punct bang{'!', Spacing::Alone, Span::call_site()};
};

// `_`
struct TypeInfer {
  Ident underscore;
};

// `m!(...)` in type position.
struct TypeMacro {
  Macro mac;
};

#define ZORBEL_TYPE(X, S)              \
  X(S, Path, TypePath)                 \
  X(S, Reference, TypeReference)       \
  X(S, Ptr, TypePtr)                   \
  X(S, Slice, TypeSlice)               \
  X(S, Array, TypeArray)               \
  X(S, Tuple, TypeTuple)               \
  X(S, Paren, TypeParen)               \
  X(S, Group, TypeGroup)               \
  X(S, BareFn, TypeBareFn)             \
  X(S, TraitObject, TypeTraitObject)   \
  X(S, ImplTrait, TypeImplTrait)       \
  X(S, Never, TypeNever)               \
  X(S, Infer, TypeInfer)               \
  X(S, Macro, TypeMacro)
struct Type {
  ZORBEL_SUM_MEMBERS(Type, ZORBEL_TYPE)
};

// ---------------------------------------------------------------------------
// Bounds and generic arguments

// `Trait`, `?Sized`, `for<'a> Fn(&'a T)`, `(Trait)`.
struct TraitBound {
  ZORBEL_NODE_MEMBERS(TraitBound)
  explicit TraitBound(Path path);  // no parentheses, `?` or `for<...>`
  std::optional<Delim> paren;  // also the invisible group of a `$p:path`
  std::optional<Punct> question;  // `?`
  std::optional<BoundLifetimes> lifetimes;
  Path path;
};

// One parameter named in `use<'a, T>`.
#define ZORBEL_CAPTURED_PARAM(X, S) \
  X(S, Lifetime, Lifetime)            \
  X(S, Ident, Ident)
struct CapturedParam {
  ZORBEL_SUM_MEMBERS(CapturedParam, ZORBEL_CAPTURED_PARAM)
};

// `use<'a, T>`: the parameters an `impl Trait` captures.
struct PreciseCapture {
  ZORBEL_NODE_MEMBERS(PreciseCapture)
  Ident use_token;
  Punct lt{'<', Spacing::Alone, Span::call_site()};
  Punctuated<CapturedParam> params;
  Punct gt{'>', Spacing::Alone, Span::call_site()};
};

#define ZORBEL_TYPE_PARAM_BOUND(X, S) \
  X(S, Trait, TraitBound)               \
  X(S, Lifetime, Lifetime)              \
  X(S, PreciseCapture, PreciseCapture)
struct TypeParamBound {
  ZORBEL_SUM_MEMBERS(TypeParamBound, ZORBEL_TYPE_PARAM_BOUND)
};

// `Item = T`, `Item<'a> = T` (a generic associated type).
struct AssocType {
  ZORBEL_NODE_MEMBERS(AssocType)
  Ident ident;
  std::optional<AngleBracketedGenericArguments> generics;
  Punct eq{'=', Spacing::Alone, Span::call_site()};
  Type ty;
};

// `N = 3`
struct AssocConst {
  ZORBEL_NODE_MEMBERS(AssocConst)
  Ident ident;
  std::optional<AngleBracketedGenericArguments> generics;
  Punct eq{'=', Spacing::Alone, Span::call_site()};
  Expr value;
};

// `Item: Bound + Other`
struct Constraint {
  ZORBEL_NODE_MEMBERS(Constraint)
  Ident ident;
  std::optional<AngleBracketedGenericArguments> generics;
  Punct colon{':', Spacing::Alone, Span::call_site()};
  Punctuated<TypeParamBound, '+'> bounds;
};

// One argument in `<...>`: a lifetime, a type, a const expression (`3`,
// `-1`, `{ N + 1 }`, `true`), a binding or a constraint. A bare identifier is
// read as a type, as the compiler's parser does.
#define ZORBEL_GENERIC_ARGUMENT(X, S) \
  X(S, Lifetime, Lifetime)              \
  X(S, Type, Type)                      \
  X(S, Const, Expr)                     \
  X(S, AssocType, AssocType)            \
  X(S, AssocConst, AssocConst)          \
  X(S, Constraint, Constraint)
struct GenericArgument {
  ZORBEL_SUM_MEMBERS(GenericArgument, ZORBEL_GENERIC_ARGUMENT)
};

// ---------------------------------------------------------------------------
// Generics and where clauses

// `T: Bound + Other = Default`, with its attributes.
struct TypeParam {
  ZORBEL_NODE_MEMBERS(TypeParam)
  std::vector<Attribute> attrs;
  Ident ident;
  std::optional<Punct> colon;
  Punctuated<TypeParamBound, '+'> bounds;
  std::optional<Punct> eq;
  std::optional<Type> default_;
};

// `const N: usize = 3`, with its attributes.
struct ConstParam {
  ZORBEL_NODE_MEMBERS(ConstParam)
  std::vector<Attribute> attrs;
  Ident const_token;
  Ident ident;
  Punct colon{':', Spacing::Alone, Span::call_site()};
  Type ty;
  std::optional<Punct> eq;
  std::optional<Expr> default_;
};

#define ZORBEL_GENERIC_PARAM(X, S) \
  X(S, Lifetime, LifetimeParam)      \
  X(S, Type, TypeParam)              \
  X(S, Const, ConstParam)
struct GenericParam {
  ZORBEL_SUM_MEMBERS(GenericParam, ZORBEL_GENERIC_PARAM)
};

// `'a: 'b + 'c`
struct PredicateLifetime {
  ZORBEL_NODE_MEMBERS(PredicateLifetime)
  Lifetime lifetime;
  Punct colon{':', Spacing::Alone, Span::call_site()};
  Punctuated<Lifetime, '+'> bounds;
};

// `for<'a> T: Bound + 'a`
struct PredicateType {
  ZORBEL_NODE_MEMBERS(PredicateType)
  std::optional<BoundLifetimes> lifetimes;
  Type bounded_ty;
  Punct colon{':', Spacing::Alone, Span::call_site()};
  Punctuated<TypeParamBound, '+'> bounds;
};

#define ZORBEL_WHERE_PREDICATE(X, S) \
  X(S, Lifetime, PredicateLifetime)    \
  X(S, Type, PredicateType)
struct WherePredicate {
  ZORBEL_SUM_MEMBERS(WherePredicate, ZORBEL_WHERE_PREDICATE)
};

// `where A: B, 'a: 'b,` (the trailing comma kept). Printed on its own it
// writes nothing when it has no predicate.
struct WhereClause {
  ZORBEL_NODE_MEMBERS(WhereClause)
  Ident where_token{"where", false, Span::call_site()};
  Punctuated<WherePredicate> predicates;
};

// `<'a, T: X = u8, const N: usize>` and the where clause, wherever the
// definition writes it. `lt` and `gt` are absent when the definition has no
// `<...>`; a printer invents them at the call site when parameters were
// added.
struct Generics {
  ZORBEL_NODE_MEMBERS(Generics)
  std::optional<Punct> lt;
  Punctuated<GenericParam> params;
  std::optional<Punct> gt;
  std::optional<WhereClause> where_clause;
};

// ---------------------------------------------------------------------------
// Type definitions

// `pub(in path)`, `pub(crate)`, `pub(self)`, `pub(super)` after `pub`.
struct VisRestricted {
  ZORBEL_NODE_MEMBERS(VisRestricted)
  Delim paren;
  std::optional<Ident> in_token;
  Path path;
};

// `pub`, `pub(...)` or nothing (no `pub_token`). `group` is set when a
// macro's `$vis:vis` handed the visibility over in an invisible group (also
// an empty one).
struct Visibility {
  ZORBEL_NODE_MEMBERS(Visibility)
  std::optional<Delim> group;
  std::optional<Ident> pub_token;
  std::optional<VisRestricted> restricted;

  bool is_inherited() const { return !pub_token.has_value(); }
};

// `#[a] pub name: Type` or, in a tuple struct, `#[a] pub Type`.
struct Field {
  ZORBEL_NODE_MEMBERS(Field)
  std::vector<Attribute> attrs;
  Visibility vis;
  std::optional<Ident> ident;
  std::optional<Punct> colon;
  Type ty;
};

// `{ a: A, b: B }`
struct FieldsNamed {
  ZORBEL_NODE_MEMBERS(FieldsNamed)
  Delim brace{Delimiter::Brace, Span::call_site()};
  Punctuated<Field> named;
};

// `(A, B)`
struct FieldsUnnamed {
  ZORBEL_NODE_MEMBERS(FieldsUnnamed)
  Delim paren;
  Punctuated<Field> unnamed;
};

// No field list at all.
struct FieldsUnit {};

#define ZORBEL_FIELDS(X, S)    \
  X(S, Named, FieldsNamed)     \
  X(S, Unnamed, FieldsUnnamed) \
  X(S, Unit, FieldsUnit)
struct Fields {
  ZORBEL_SUM_MEMBERS(Fields, ZORBEL_FIELDS)

  const FieldsNamed* named() const { return as<FieldsNamed>(); }
  const FieldsUnnamed* unnamed() const { return as<FieldsUnnamed>(); }
  bool is_unit() const { return kind_ == Kind::Unit; }
  // The field list, empty for a unit.
  const Punctuated<Field>* list() const {
    if (auto* n = named()) return &n->named;
    if (auto* u = unnamed()) return &u->unnamed;
    return nullptr;
  }
};

// `= expr` after a variant.
struct Discriminant {
  Punct eq{'=', Spacing::Alone, Span::call_site()};
  Expr expr;
};

// `#[a] Name`, `Name(A)`, `Name { a: A }`, `Name = 3`.
struct Variant {
  ZORBEL_NODE_MEMBERS(Variant)
  std::vector<Attribute> attrs;
  Ident ident;
  Fields fields{FieldsUnit{}};
  std::optional<Discriminant> discriminant;
};

// `struct` ... with its fields; `semi` ends a tuple or unit struct.
struct DataStruct {
  ZORBEL_NODE_MEMBERS(DataStruct)
  Ident struct_token;
  Fields fields{FieldsUnit{}};
  std::optional<Punct> semi;
};

struct DataEnum {
  ZORBEL_NODE_MEMBERS(DataEnum)
  Ident enum_token;
  Delim brace{Delimiter::Brace, Span::call_site()};
  Punctuated<Variant> variants;
};

struct DataUnion {
  ZORBEL_NODE_MEMBERS(DataUnion)
  Ident union_token;
  FieldsNamed fields;
};

#define ZORBEL_DATA(X, S)  \
  X(S, Struct, DataStruct) \
  X(S, Enum, DataEnum)     \
  X(S, Union, DataUnion)
struct Data {
  ZORBEL_SUM_MEMBERS(Data, ZORBEL_DATA)
};

// One type definition, as a derive receives it. The where clause lives in
// `generics` whatever its place (before the body, or after a tuple struct's
// fields); the printer puts it back where the grammar wants it.
struct DeriveInput {
  ZORBEL_NODE_MEMBERS(DeriveInput)
  std::vector<Attribute> attrs;
  Visibility vis;
  Ident ident;
  Generics generics;
  Data data;
};

// ---------------------------------------------------------------------------
// Attribute meta items

struct NestedMeta;

// `path(nested, ...)`
struct MetaList {
  ZORBEL_NODE_MEMBERS(MetaList)
  Path path;
  Delim paren;
  Punctuated<NestedMeta> nested;
};

// `path = literal`
struct MetaNameValue {
  ZORBEL_NODE_MEMBERS(MetaNameValue)
  Path path;
  Punct eq{'=', Spacing::Alone, Span::call_site()};
  Lit lit;
};

#define ZORBEL_META(X, S)     \
  X(S, Path, Path)            \
  X(S, List, MetaList)        \
  X(S, NameValue, MetaNameValue)
struct Meta {
  ZORBEL_SUM_MEMBERS(Meta, ZORBEL_META)

  // The path that starts the item, whatever its kind.
  const Path& path() const;
};

// An item of a meta list: a meta item or a literal.
#define ZORBEL_NESTED_META(X, S) \
  X(S, Meta, Meta)               \
  X(S, Lit, Lit)
struct NestedMeta {
  ZORBEL_SUM_MEMBERS(NestedMeta, ZORBEL_NESTED_META)

  const Meta* meta() const { return as<Meta>(); }
  const Lit* lit() const { return as<Lit>(); }
};

}  // namespace zorbel::syntax
