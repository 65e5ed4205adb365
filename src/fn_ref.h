// A non-owning reference to a callable: the callable's address (or a plain
// function) and a function that calls it. Cheaper to compile than
// std::function and never allocates; the referenced callable must outlive the
// reference, so it is meant for parameters that are called within the call
// and never stored.
#pragma once

namespace zorbel {

template <class Signature>
class FnRef;

template <class R, class... Args>
class FnRef<R(Args...)> {
 public:
  // Refers to `callable`, a lambda or another function object.
  template <class F>
  FnRef(const F& callable) : call_(&call_object<F>) {  // NOLINT: implicit by design
    target_.object = &callable;
  }

  // Refers to a plain function.
  FnRef(R (*function)(Args...)) : call_(&call_function) {  // NOLINT: implicit by design
    target_.function = function;
  }

  R operator()(Args... args) const { return call_(target_, static_cast<Args&&>(args)...); }

 private:
  union Target {
    const void* object;
    R (*function)(Args...);
  };

  template <class F>
  static R call_object(Target target, Args... args) {
    return (*static_cast<const F*>(target.object))(static_cast<Args&&>(args)...);
  }

  static R call_function(Target target, Args... args) {
    return target.function(static_cast<Args&&>(args)...);
  }

  Target target_;
  R (*call_)(Target, Args...);
};

}  // namespace zorbel
