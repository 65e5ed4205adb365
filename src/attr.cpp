// The accessors of the option records: flags and borrowed views, absent or
// false where the type's record is absent or the option was not given.
#include "attr.h"

namespace zorbel::attr {

// Answers what the options say without changing them. Type-level records are optional, so their
// accessors test the record before looking inside; field-level records always exist and are read
// directly. Views and paths point into the record itself, so they hold only while that Input or
// Field stays in place: take them after it has been moved to its final home.
ZORBEL_NODE_DEFINE(Input)
ZORBEL_NODE_DEFINE(Field)

namespace {

// nullptr has two causes here: the trait was not requested, or it was requested without a usable
// bound. Whoever needs to tell them apart must test the record. An empty bound still gives a
// non-null pointer, to an empty vector.
template <class Record>
Bounds bounds_of(const std::optional<Record>& record) {
  return record ? view(record->bounds) : nullptr;
}

// Takes the optional by reference because the result points inside it; a copy would dangle on
// return.
const syntax::Path* path_of(const std::optional<syntax::Path>& path) {
  return path ? &*path : nullptr;
}

}  // namespace

Bounds Input::clone_bound() const { return bounds_of(clone_options); }
// The presence test must come first, as `->` on an empty optional is undefined.
bool Input::clone_from() const { return clone_options && clone_options->emit_clone_from; }
Bounds Input::copy_bound() const { return bounds_of(copy_options); }
Bounds Input::debug_bound() const { return bounds_of(debug_options); }
bool Input::debug_transparent() const { return debug_options && debug_options->transparent; }
Bounds Input::default_bound() const { return bounds_of(default_options); }
Bounds Input::eq_bound() const { return bounds_of(eq_options); }
Bounds Input::hash_bound() const { return bounds_of(hash_options); }
Bounds Input::partial_eq_bound() const { return bounds_of(partial_eq_options); }
Bounds Input::partial_ord_bound() const { return bounds_of(partial_ord_options); }
// False also when PartialOrd was not requested at all.
bool Input::partial_ord_on_enum() const {
  return partial_ord_options && partial_ord_options->on_enum;
}
Bounds Input::ord_bound() const { return bounds_of(ord_options); }
bool Input::ord_on_enum() const { return ord_options && ord_options->on_enum; }

Bounds Field::clone_bound() const { return view(clone_options.bounds); }
const syntax::Path* Field::clone_with() const { return path_of(clone_options.clone_fn); }
Bounds Field::copy_bound() const { return view(copy_bounds); }
Bounds Field::debug_bound() const { return view(debug_options.bounds); }
const syntax::Path* Field::debug_format_with() const { return path_of(debug_options.format_fn); }
bool Field::ignore_debug() const { return debug_options.ignore; }
Bounds Field::default_bound() const { return view(default_options.bounds); }
// Tests presence, not content: a stored stream without tokens still gives a non-null pointer.
const syntax::TokenStream* Field::default_value() const {
  return default_options.value ? &*default_options.value : nullptr;
}
Bounds Field::eq_bound() const { return view(eq_bounds); }
Bounds Field::hash_bound() const { return view(hash_options.bounds); }
const syntax::Path* Field::hash_with() const { return path_of(hash_options.hash_fn); }
// Independent of hash_with: both can be set on one field, and neither accessor consults the other.
bool Field::ignore_hash() const { return hash_options.ignore; }
Bounds Field::partial_eq_bound() const { return view(partial_eq_options.bounds); }
const syntax::Path* Field::partial_eq_compare_with() const {
  return path_of(partial_eq_options.compare_fn);
}
bool Field::ignore_partial_eq() const { return partial_eq_options.ignore; }
Bounds Field::partial_ord_bound() const { return view(partial_ord_options.bounds); }
const syntax::Path* Field::partial_ord_compare_with() const {
  return path_of(partial_ord_options.compare_fn);
}
bool Field::ignore_partial_ord() const { return partial_ord_options.ignore; }
// Reads only the Ord record; a bound, comparison path or ignore flag given for PartialOrd does not
// show up here.
Bounds Field::ord_bound() const { return view(ord_options.bounds); }
const syntax::Path* Field::ord_compare_with() const { return path_of(ord_options.compare_fn); }
bool Field::ignore_ord() const { return ord_options.ignore; }

}  // namespace zorbel::attr
