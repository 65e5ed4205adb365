// The special members of the syntax tree's tagged union nodes (sum.h), and
// the moves and destructors of its larger structs, defined once here rather
// than in every file that copies, moves or drops a node.
#include "syntax/tree.h"

#include <string>

#include "syntax/fault.h"
#include "syntax/sum_impl.h"

namespace zorbel::syntax {

// Instantiates the special members of the tree's nodes at a point where every node type is
// complete, which the header cannot offer because its types refer to each other recursively. The
// last argument of each sum line picks the alternative of a default-constructed node, so an empty
// `Type` is a path type. A node declared with the member macros needs its matching line here, or
// its users fail to link.
ZORBEL_SUM_DEFINE(PathArguments, ZORBEL_PATH_ARGUMENTS, None)
ZORBEL_SUM_DEFINE(Type, ZORBEL_TYPE, Path)
ZORBEL_SUM_DEFINE(CapturedParam, ZORBEL_CAPTURED_PARAM, Lifetime)
ZORBEL_SUM_DEFINE(TypeParamBound, ZORBEL_TYPE_PARAM_BOUND, Trait)
ZORBEL_SUM_DEFINE(GenericArgument, ZORBEL_GENERIC_ARGUMENT, Lifetime)
ZORBEL_SUM_DEFINE(GenericParam, ZORBEL_GENERIC_PARAM, Lifetime)
ZORBEL_SUM_DEFINE(WherePredicate, ZORBEL_WHERE_PREDICATE, Lifetime)
ZORBEL_SUM_DEFINE(Fields, ZORBEL_FIELDS, Named)
ZORBEL_SUM_DEFINE(Data, ZORBEL_DATA, Struct)
ZORBEL_SUM_DEFINE(Meta, ZORBEL_META, Path)
ZORBEL_SUM_DEFINE(NestedMeta, ZORBEL_NESTED_META, Meta)

ZORBEL_NODE_DEFINE(Lifetime)
ZORBEL_NODE_DEFINE(PathSegment)
ZORBEL_NODE_DEFINE(Path)
ZORBEL_NODE_DEFINE(Attribute)
ZORBEL_NODE_DEFINE(TypePath)
ZORBEL_NODE_DEFINE(Expr)
ZORBEL_NODE_DEFINE(LifetimeParam)
ZORBEL_NODE_DEFINE(BoundLifetimes)
ZORBEL_NODE_DEFINE(TraitBound)
ZORBEL_NODE_DEFINE(TypeParam)
ZORBEL_NODE_DEFINE(WhereClause)
ZORBEL_NODE_DEFINE(Generics)
ZORBEL_NODE_DEFINE(Visibility)
ZORBEL_NODE_DEFINE(Field)
ZORBEL_NODE_DEFINE(Variant)
ZORBEL_NODE_DEFINE(DeriveInput)
ZORBEL_NODE_DEFINE(Lit)
ZORBEL_NODE_DEFINE(AngleBracketedGenericArguments)
ZORBEL_NODE_DEFINE(PredicateType)
ZORBEL_NODE_DEFINE(ConstParam)
ZORBEL_NODE_DEFINE(FieldsNamed)
ZORBEL_NODE_DEFINE(FieldsUnnamed)
ZORBEL_NODE_DEFINE(DataStruct)
ZORBEL_NODE_DEFINE(DataEnum)
ZORBEL_NODE_DEFINE(MetaList)
ZORBEL_NODE_DEFINE(MetaNameValue)
ZORBEL_NODE_DEFINE(ParenthesizedGenericArguments)
ZORBEL_NODE_DEFINE(PreciseCapture)
ZORBEL_NODE_DEFINE(AssocType)
ZORBEL_NODE_DEFINE(AssocConst)
ZORBEL_NODE_DEFINE(Constraint)
ZORBEL_NODE_DEFINE(PredicateLifetime)
ZORBEL_NODE_DEFINE(VisRestricted)
ZORBEL_NODE_DEFINE(DataUnion)
ZORBEL_NODE_DEFINE(TypeTuple)
ZORBEL_NODE_DEFINE(Abi)
ZORBEL_NODE_DEFINE(BareVariadic)
ZORBEL_NODE_DEFINE(TypeBareFn)
ZORBEL_NODE_DEFINE(TypeTraitObject)
ZORBEL_NODE_DEFINE(TypeImplTrait)

PathSegment::PathSegment(Ident ident, PathArguments arguments)
    : ident(std::move(ident)), arguments(std::move(arguments)) {}

// `position` inside `qself` is stored as given, with no check against the number of segments in
// `path`.
TypePath::TypePath(std::optional<QSelf> qself, Path path)
    : qself(std::move(qself)), path(std::move(path)) {}

TraitBound::TraitBound(Path path) : path(std::move(path)) {}

// Nothing checks that `kind` fits `token`. For a `Bool` the token is an identifier, so `literal()`
// returns null.
Lit::Lit(LitKind kind, TokenTree token) : kind(kind), token(std::move(token)) {}

// Declared noreturn, so it relies on `fault` not coming back. `push_punct` on an empty list
// reports "Punctuated::push_punct without a value".
void fault_punctuated(const char* what) { fault(std::string("Punctuated::") + what); }

// The reference points into this item and lasts only while the item keeps its current alternative.
const Path& Meta::path() const {
  if (const auto* list = as<MetaList>()) return list->path;
  if (const auto* name_value = as<MetaNameValue>()) return name_value->path;
  // Reads the union directly because only the path kind remains; an alternative added to
  // ZORBEL_META needs its own branch above.
  return u_.Path_;
}

}  // namespace zorbel::syntax
