// The out-of-line special members of a tagged union node (sum.h), for the one
// .cpp file that defines them: ZORBEL_SUM_DEFINE(S, LIST, First), where First
// names the alternative a default-constructed node holds.
#pragma once

#include <new>
#include <utility>

#include "syntax/sum.h"

// Builds, copies, moves and destroys the alternative held in a node's raw union, which the
// language does not do itself because `Storage` has an empty constructor and destructor. Each case
// macro expands once per list entry inside a switch on `kind_`, so `kind_` must always name the
// alternative that is alive. The `construct` overloads expect storage with nothing alive in it,
// and `destroy` leaves it that way, so assignment runs them in that order.
#define ZORBEL_SUM_CTOR_DEF_(S, Name, T) \
  S::S(T node) : kind_(Kind::Name) { new (&u_.Name##_) T(std::move(node)); }
#define ZORBEL_SUM_COPY_CASE_(S, Name, T) \
  case Kind::Name:                        \
    new (&u_.Name##_) T(other.u_.Name##_); \
    break;
// The source keeps its `kind_` and a moved-from alternative, which its own destructor still has to
// destroy.
#define ZORBEL_SUM_MOVE_CASE_(S, Name, T)            \
  case Kind::Name:                                   \
    new (&u_.Name##_) T(std::move(other.u_.Name##_)); \
    break;
// Leaves `kind_` as it was, so after this the node must be refilled by `construct` or end its
// life; a second `destroy` would run the same destructor twice.
#define ZORBEL_SUM_DESTROY_CASE_(S, Name, T) \
  case Kind::Name:                           \
    u_.Name##_.~T();                         \
    break;

// For nodes declared with ZORBEL_SUM_MEMBERS. A node with inline converting constructors takes the
// REST form, since this one would define them a second time.
#define ZORBEL_SUM_DEFINE(S, LIST, First) \
  LIST(ZORBEL_SUM_CTOR_DEF_, S)           \
  ZORBEL_SUM_DEFINE_REST(S, LIST, First)
// Copy assignment finishes its copy before `destroy`, so a copy that throws leaves the target
// unchanged, and a source nested inside the target is read before it is freed.
#define ZORBEL_SUM_DEFINE_REST(S, LIST, First)                \
  S::S() : kind_(Kind::First) { new (&u_.First##_) decltype(u_.First##_)(); } \
  void S::construct(const S& other) {                         \
    kind_ = other.kind_;                                      \
    switch (kind_) { LIST(ZORBEL_SUM_COPY_CASE_, S) }         \
  }                                                           \
  void S::construct(S&& other) {                              \
    kind_ = other.kind_;                                      \
    switch (kind_) { LIST(ZORBEL_SUM_MOVE_CASE_, S) }         \
  }                                                           \
  void S::destroy() {                                         \
    switch (kind_) { LIST(ZORBEL_SUM_DESTROY_CASE_, S) }      \
  }                                                           \
  S::S(const S& other) { construct(other); }                  \
  S::S(S&& other) noexcept { construct(std::move(other)); }   \
  S& S::operator=(const S& other) {                           \
    if (this != &other) {                                     \
      S copy(other);                                          \
      destroy();                                              \
      construct(std::move(copy));                             \
    }                                                         \
    return *this;                                             \
  }                                                           \
  S& S::operator=(S&& other) noexcept {                       \
    if (this != &other) {                                     \
      S moved(std::move(other)); /* `other` may live in this */ \
      destroy();                                              \
      construct(std::move(moved));                            \
    }                                                         \
    return *this;                                             \
  }                                                           \
  S::~S() { destroy(); }
