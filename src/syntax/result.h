// Result<T>: a value or the spanned error that prevented it, the return type
// of every parser. Result<void> is success or an error.
#pragma once

#include <optional>
#include <utility>
#include <variant>

#include "syntax/error.h"
#include "syntax/fault.h"

namespace zorbel::syntax {

// The variant's index is the whole state: 0 for a value, 1 for an error. Moving the value or the
// error out leaves the index alone, so ok() answers the same afterwards.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}     // NOLINT: implicit
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT: implicit

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(checked()); }
  const T& value() const& { return std::get<0>(checked()); }
  // Returns a reference into this Result, not a new object. Initialize a variable of type T from
  // it; a reference bound to the value of a temporary Result dangles once the statement ends.
  T&& value() && { return std::get<0>(std::move(checked())); }

  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Error& error() const& { return std::get<1>(checked_error()); }
  Error&& error() && { return std::get<1>(std::move(checked_error())); }

 private:
  // Every access to the value passes through here, so reading one from a failed Result ends in a
  // fault with a clear message instead of std::bad_variant_access.
  std::variant<T, Error>& checked() {
    if (!ok()) fault("Result::value on an error");
    return state_;
  }
  const std::variant<T, Error>& checked() const {
    if (!ok()) fault("Result::value on an error");
    return state_;
  }
  std::variant<T, Error>& checked_error() {
    if (ok()) fault("Result::error on a value");
    return state_;
  }
  const std::variant<T, Error>& checked_error() const {
    if (ok()) fault("Result::error on a value");
    return state_;
  }

  std::variant<T, Error> state_;
};

// With no value to store, an empty optional means success, and a default-constructed Result is a
// success.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}  // NOLINT: implicit

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }

  const Error& error() const& {
    if (ok()) fault("Result::error on a value");
    return *error_;
  }
  Error&& error() && {
    if (ok()) fault("Result::error on a value");
    // The optional stays engaged after the move, so ok() remains false.
    return std::move(*error_);
  }

 private:
  std::optional<Error> error_;
};

}  // namespace zorbel::syntax
