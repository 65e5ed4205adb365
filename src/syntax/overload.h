// `std::visit` with one lambda per alternative: `std::visit(Overload{...}, v)`.
#pragma once

namespace zorbel::syntax {

template <class... F>
struct Overload : F... {
  using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

}  // namespace zorbel::syntax
