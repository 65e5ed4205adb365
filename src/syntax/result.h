// Result<T>: a value or the spanned error that prevented it, the return type
// of every parser. Result<void> is success or an error.
#pragma once

#include <new>
#include <utility>

#include "syntax/error.h"
#include "syntax/fault.h"

namespace zorbel::syntax {

// Asking a Result for what it does not hold is a broken invariant.
[[noreturn]] void fault_result_value();
[[noreturn]] void fault_result_error();

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : ok_(true) { new (&value_) T(std::move(value)); }          // NOLINT: implicit
  Result(Error error) : ok_(false) { new (&error_) Error(std::move(error)); }  // NOLINT: implicit
  Result(const Result& other) : ok_(other.ok_) {
    if (ok_) {
      new (&value_) T(other.value_);
    } else {
      new (&error_) Error(other.error_);
    }
  }
  Result(Result&& other) noexcept : ok_(other.ok_) {
    if (ok_) {
      new (&value_) T(std::move(other.value_));
    } else {
      new (&error_) Error(std::move(other.error_));
    }
  }
  Result& operator=(Result other) noexcept {
    destroy();
    ok_ = other.ok_;
    if (ok_) {
      new (&value_) T(std::move(other.value_));
    } else {
      new (&error_) Error(std::move(other.error_));
    }
    return *this;
  }
  ~Result() { destroy(); }

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }

  T& value() & { return checked(); }
  const T& value() const& { return const_cast<Result*>(this)->checked(); }
  T&& value() && { return std::move(checked()); }

  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Error& error() const& {
    if (ok_) fault_result_error();
    return error_;
  }
  Error&& error() && {
    if (ok_) fault_result_error();
    return std::move(error_);
  }

 private:
  T& checked() {
    if (!ok_) fault_result_value();
    return value_;
  }
  void destroy() {
    if (ok_) {
      value_.~T();
    } else {
      error_.~Error();
    }
  }

  bool ok_;
  union {
    T value_;
    Error error_;
  };
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() {}
  Result(Error error) : failed_(true) { new (&error_) Error(std::move(error)); }  // NOLINT: implicit
  Result(const Result& other) : failed_(other.failed_) {
    if (failed_) new (&error_) Error(other.error_);
  }
  Result(Result&& other) noexcept : failed_(other.failed_) {
    if (failed_) new (&error_) Error(std::move(other.error_));
  }
  Result& operator=(Result other) noexcept {
    if (failed_) error_.~Error();
    failed_ = other.failed_;
    if (failed_) new (&error_) Error(std::move(other.error_));
    return *this;
  }
  ~Result() {
    if (failed_) error_.~Error();
  }

  bool ok() const { return !failed_; }
  explicit operator bool() const { return !failed_; }

  const Error& error() const& {
    if (!failed_) fault_result_error();
    return error_;
  }
  Error&& error() && {
    if (!failed_) fault_result_error();
    return std::move(error_);
  }

 private:
  bool failed_ = false;
  union {
    Error error_;
  };
};

}  // namespace zorbel::syntax
