// Tagged unions for the nodes that are one of several kinds (a type, a token
// tree, a generic argument): a `Kind` enum and a union of the alternatives,
// cheap to compile where std::variant is not. A node lists its alternatives
// once, as `X(S, Name, Type)` entries of a list macro, and
// ZORBEL_SUM_MEMBERS(S, LIST) declares in its body:
//
//   S(Type node);            one per alternative, implicit like a variant's
//   S();                     the first alternative, default-constructed
//   Kind kind() const;       `S::Kind::Name`
//   size_t index() const;    the alternative's place in the list, from 0
//   const K* as<K>() const;  the alternative K, or null (also non-const)
//   bool is<K>() const;
//
// and the special members, which the node's .cpp file defines with
// ZORBEL_SUM_DEFINE (sum_impl.h), so that no other file compiles them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#define ZORBEL_SUM_ENUM_(S, Name, T) Name,
#define ZORBEL_SUM_CTOR_(S, Name, T) S(T node);  // NOLINT: implicit on purpose
#define ZORBEL_SUM_KIND_OF_(S, Name, T) \
  static constexpr Kind kind_of(const T*) { return Kind::Name; }
#define ZORBEL_SUM_MEMBER_(S, Name, T) T Name##_;

// The converting constructors inline, for a small node built in hot loops
// (a token tree); its file then defines the rest with ZORBEL_SUM_DEFINE_REST.
#define ZORBEL_SUM_INLINE_CTOR_(S, Name, T) \
  S(T node) : kind_(Kind::Name) { new (&u_.Name##_) T(static_cast<T&&>(node)); }  // NOLINT

#define ZORBEL_SUM_MEMBERS(S, LIST) ZORBEL_SUM_MEMBERS_WITH(S, LIST, ZORBEL_SUM_CTOR_)
#define ZORBEL_SUM_MEMBERS_WITH(S, LIST, CTOR)                                       \
 public:                                                                             \
  enum class Kind : std::uint8_t { LIST(ZORBEL_SUM_ENUM_, S) };                      \
  S();                                                                               \
  LIST(CTOR, S)                                                                      \
  S(const S& other);                                                                 \
  S(S&& other) noexcept;                                                             \
  S& operator=(const S& other);                                                      \
  S& operator=(S&& other) noexcept;                                                  \
  ~S();                                                                              \
                                                                                     \
  Kind kind() const { return kind_; }                                                \
  std::size_t index() const { return static_cast<std::size_t>(kind_); }              \
  template <class K>                                                                 \
  bool is() const {                                                                  \
    return kind_ == kind_of(static_cast<const K*>(nullptr));                         \
  }                                                                                  \
  template <class K>                                                                 \
  const K* as() const {                                                              \
    return is<K>() ? static_cast<const K*>(static_cast<const void*>(&u_)) : nullptr; \
  }                                                                                  \
  template <class K>                                                                 \
  K* as() {                                                                          \
    return is<K>() ? static_cast<K*>(static_cast<void*>(&u_)) : nullptr;             \
  }                                                                                  \
                                                                                     \
 private:                                                                            \
  LIST(ZORBEL_SUM_KIND_OF_, S)                                                       \
  void construct(const S& other);                                                    \
  void construct(S&& other);                                                         \
  void destroy();                                                                    \
  Kind kind_;                                                                        \
  union Storage {                                                                    \
    Storage() {}                                                                     \
    ~Storage() {}                                                                    \
    LIST(ZORBEL_SUM_MEMBER_, S)                                                      \
  } u_;                                                                              \
                                                                                     \
 public:
