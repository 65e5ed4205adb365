// Paths of standard items that generated code names: the derived traits,
// `::std::fmt`, `::std::marker::PhantomData`, `::std::mem::discriminant` and
// the ordering types, every token at the call site. Each is read once, at
// the first use of any, and kept as a path and as its tokens.
#pragma once

#include "syntax/tokens.h"
#include "syntax/tree.h"

namespace zorbel::paths {

enum class Std : unsigned char {
  Clone,         // :: std :: clone :: Clone
  Copy,          // :: std :: marker :: Copy
  Debug,         // :: std :: fmt :: Debug
  Fmt,           // :: std :: fmt
  PhantomData,   // :: std :: marker :: PhantomData
  Default,       // :: std :: default :: Default
  Hash,          // :: std :: hash :: Hash
  Hasher,        // :: std :: hash :: Hasher
  Discriminant,  // :: std :: mem :: discriminant
  PartialEq,     // :: std :: cmp :: PartialEq
  Eq,            // :: std :: cmp :: Eq
  PartialOrd,    // :: std :: cmp :: PartialOrd
  Ord,           // :: std :: cmp :: Ord
  Ordering,      // :: std :: cmp :: Ordering
  Option,        // :: std :: option :: Option
};

// The kept path and its tokens, alive for the rest of the process; callers
// copy what they change.
const syntax::Path& path(Std which);
const syntax::TokenStream& tokens(Std which);

// `:: std :: mem :: discriminant`, which the Hash and PartialEq generators
// use on enums; a new path at each call.
syntax::Path discriminant_path();

}  // namespace zorbel::paths
