// The special members of the syntax tree's variant nodes, defined once here:
// declared in the header only, they are not instantiated and optimised anew
// in every file that copies, moves or drops a node, which keeps builds short.
#include "syntax/tree.h"

namespace zorbel::syntax {
// Defines the default, copy and move operations and the destructors of six variant nodes, all
// defaulted. Copies are deep, because the nodes hold their children by value, in vectors or in a
// Box that clones its content. A default-constructed node holds its variant's first alternative,
// here a TypePath with an empty path.
Type::Type() = default;
Type::Type(const Type&) = default;
// A move leaves any Box inside the source empty, and copying a Box dereferences its pointer, so a
// moved-from node should only be assigned to or destroyed.
Type::Type(Type&&) noexcept = default;
Type& Type::operator=(const Type&) = default;
Type& Type::operator=(Type&&) noexcept = default;
Type::~Type() = default;
// Starts as a Lifetime, the first alternative, so a parser has to assign the real argument.
GenericArgument::GenericArgument() = default;
GenericArgument::GenericArgument(const GenericArgument&) = default;
GenericArgument::GenericArgument(GenericArgument&&) noexcept = default;
GenericArgument& GenericArgument::operator=(const GenericArgument&) = default;
GenericArgument& GenericArgument::operator=(GenericArgument&&) noexcept = default;
GenericArgument::~GenericArgument() = default;
TypeParamBound::TypeParamBound() = default;
TypeParamBound::TypeParamBound(const TypeParamBound&) = default;
TypeParamBound::TypeParamBound(TypeParamBound&&) noexcept = default;
TypeParamBound& TypeParamBound::operator=(const TypeParamBound&) = default;
TypeParamBound& TypeParamBound::operator=(TypeParamBound&&) noexcept = default;
TypeParamBound::~TypeParamBound() = default;
// Starts as a LifetimeParam; reordering the alternatives in the header would change this default.
GenericParam::GenericParam() = default;
GenericParam::GenericParam(const GenericParam&) = default;
GenericParam::GenericParam(GenericParam&&) noexcept = default;
GenericParam& GenericParam::operator=(const GenericParam&) = default;
GenericParam& GenericParam::operator=(GenericParam&&) noexcept = default;
GenericParam::~GenericParam() = default;
WherePredicate::WherePredicate() = default;
WherePredicate::WherePredicate(const WherePredicate&) = default;
WherePredicate::WherePredicate(WherePredicate&&) noexcept = default;
WherePredicate& WherePredicate::operator=(const WherePredicate&) = default;
WherePredicate& WherePredicate::operator=(WherePredicate&&) noexcept = default;
WherePredicate::~WherePredicate() = default;
// Starts as std::monostate, so a new path segment reports is_none() until arguments are assigned.
PathArguments::PathArguments() = default;
PathArguments::PathArguments(const PathArguments&) = default;
PathArguments::PathArguments(PathArguments&&) noexcept = default;
PathArguments& PathArguments::operator=(const PathArguments&) = default;
PathArguments& PathArguments::operator=(PathArguments&&) noexcept = default;
PathArguments::~PathArguments() = default;
}
