// The reader of `#[zorbel(...)]` attributes: the shape of each item, then the
// trait sections of the type and variant grammar and of the field grammar.
// A malformed item stops the reading; every other fault is reported and the
// reading goes on.
#include <string>
#include <string_view>
#include <utility>

#include "attr.h"
#include "attr_internal.h"
#include "syntax/literal.h"
#include "syntax/parse.h"
#include "syntax/print.h"

namespace zorbel::attr {
namespace {

// Used wherever a path of several segments, such as `a::Debug`, stands where a single identifier
// is needed. The text is fixed, so it goes through `report`.
constexpr std::string_view kPathMessage =
    "expected zorbel attribute to be a string, but found a path";

// One option of a section: the key it answers to and the literal to read.
// In the short form the literal's text is the key.
struct Option {
  // Compared as text with any `r#` kept, so a key written `r#bound` does not match `bound`.
  std::string key;
  syntax::Span key_span;
  // Borrowed from the item's syntax tree; an Option lives for one round of the loop in
  // read_section and must not outlast the item.
  const syntax::Literal& literal;
};

// ---------------------------------------------------------------------------
// The keys of each section. Each reader applies the option and returns true,
// or returns false for a key that the section does not know.

bool read_bound(BoundList& bounds, const Option& o, syntax::TokenStream& errors) {
  // The result tells only whether the key was known. A bound that fails to parse still gives true,
  // because parse_bound has reported it and a second report of an unknown key would mislead.
  if (o.key != "bound") return false;
  parse_bound(bounds, o.literal, errors);
  return true;
}

bool read_flag(std::string_view key, bool& flag, const Option& o, syntax::TokenStream& errors) {
  if (o.key != key) return false;
  // The fallback is true, so naming a flag with an unreadable value reports the value and still
  // switches the flag on: `transparent = "yes"` leaves `transparent` true. Only `"false"` clears
  // it.
  flag = parse_boolean_meta_item(o.literal, true, key, errors);
  return true;
}

// Piece is deduced from the record's field. parse_str_lit is defined in attr_values.cpp and
// instantiated there for where clauses, paths and token streams, so a field of another type needs
// a further instantiation there.
template <class Piece>
bool read_piece(std::string_view key, std::optional<Piece>& piece, const Option& o,
                syntax::TokenStream& errors) {
  if (o.key != key) return false;
  // The assignment replaces an earlier piece even when parsing fails, which leaves the field at
  // nullopt with the error reported.
  piece = parse_str_lit<Piece>(o.literal, errors);
  return true;
}

// In this and the following overloads `||` stops at the first reader that knows the key, so one
// option changes at most one field, and false means that no reader knew it.
bool read_option(InputClone& r, const Option& o, syntax::TokenStream& errors) {
  return read_bound(r.bounds, o, errors) || read_flag("clone_from", r.emit_clone_from, o, errors);
}
bool read_option(InputCopy& r, const Option& o, syntax::TokenStream& errors) {
  return read_bound(r.bounds, o, errors);
}
bool read_option(InputDebug& r, const Option& o, syntax::TokenStream& errors) {
  return read_bound(r.bounds, o, errors) || read_flag("transparent", r.transparent, o, errors);
}
bool read_option(InputDefault& r, const Option& o, syntax::TokenStream& errors) {
  return read_bound(r.bounds, o, errors) || read_flag("new", r.emit_new, o, errors);
}
bool read_option(InputEq& r, const Option& o, syntax::TokenStream& errors) {
  return read_bound(r.bounds, o, errors);
}
bool read_option(InputHash& r, const Option& o, syntax::TokenStream& errors) {
  return read_bound(r.bounds, o, errors);
}
// `feature_allow_slow_enum` is accepted for symmetry with the orderings;
// equality of enums needs no permission, so its value is not read.
bool read_option(InputPartialEq& r, const Option& o, syntax::TokenStream& errors) {
  return read_bound(r.bounds, o, errors) || o.key == "feature_allow_slow_enum";
}
bool read_option(InputPartialOrd& r, const Option& o, syntax::TokenStream& errors) {
  // Unlike the PartialEq section, this one does read the value, so `"false"` turns `on_enum` off.
  return read_bound(r.bounds, o, errors) ||
         read_flag("feature_allow_slow_enum", r.on_enum, o, errors);
}
bool read_option(InputOrd& r, const Option& o, syntax::TokenStream& errors) {
  return read_bound(r.bounds, o, errors) ||
         read_flag("feature_allow_slow_enum", r.on_enum, o, errors);
}

bool read_option(FieldClone& r, const Option& o, syntax::TokenStream& errors) {
  return read_bound(r.bounds, o, errors) || read_piece("clone_with", r.clone_fn, o, errors);
}
// The field's `Copy` and `Eq` sections hold a bare bound list.
bool read_option(BoundList& r, const Option& o, syntax::TokenStream& errors) {
  return read_bound(r, o, errors);
}
bool read_option(FieldDebug& r, const Option& o, syntax::TokenStream& errors) {
  return read_bound(r.bounds, o, errors) || read_piece("format_with", r.format_fn, o, errors) ||
         read_flag("ignore", r.ignore, o, errors);
}
bool read_option(FieldDefault& r, const Option& o, syntax::TokenStream& errors) {
  return read_bound(r.bounds, o, errors) || read_piece("value", r.value, o, errors);
}
bool read_option(FieldHash& r, const Option& o, syntax::TokenStream& errors) {
  return read_bound(r.bounds, o, errors) || read_piece("hash_with", r.hash_fn, o, errors) ||
         read_flag("ignore", r.ignore, o, errors);
}
// Serves the three comparison records, which must all have `bounds`, `compare_fn` and `ignore`.
// The overloads below forward to it so that read_section can call read_option on any record.
template <class Compared>
bool read_compared(Compared& r, const Option& o, syntax::TokenStream& errors) {
  return read_bound(r.bounds, o, errors) || read_piece("compare_with", r.compare_fn, o, errors) ||
         read_flag("ignore", r.ignore, o, errors);
}
bool read_option(FieldPartialEq& r, const Option& o, syntax::TokenStream& errors) {
  return read_compared(r, o, errors);
}
bool read_option(FieldPartialOrd& r, const Option& o, syntax::TokenStream& errors) {
  return read_compared(r, o, errors);
}
bool read_option(FieldOrd& r, const Option& o, syntax::TokenStream& errors) {
  return read_compared(r, o, errors);
}

// ---------------------------------------------------------------------------
// Sections

// Applies one option to the record behind `record`; false for an unknown key.
using ReadOption = bool (*)(void* record, const Option& o, syntax::TokenStream& errors);

template <class Record>
bool read_option_into(void* record, const Option& o, syntax::TokenStream& errors) {
  return read_option(*static_cast<Record*>(record), o, errors);
}

// Every pair of the item in order into the record, through `read`; an
// unknown key is reported and skipped. One function for every record type.
void read_section(void* record, ReadOption read, std::string_view trait, const TraitItem& item,
                  syntax::TokenStream& errors) {
  for (const OptionValue& value : item.values) {
    std::optional<std::string> key =
        value.key != nullptr ? ident_text(*value.key) : str_value(*value.literal, errors);
    if (!key) continue;
    syntax::Span key_span = value.key != nullptr ? value.key->span : value.literal->span;
    Option option{std::move(*key), key_span, *value.literal};
    if (!read(record, option, errors)) {
      report_formatted(
          errors, option.key_span,
          "Unknown attribute `" + option.key + "` for trait `" + std::string(trait) + "`");
    }
  }
}

template <class Record>
void read_section(Record& record, std::string_view trait, const TraitItem& item,
                  syntax::TokenStream& errors) {
  read_section(&record, read_option_into<Record>, trait, item, errors);
}

// At type level a section also requests its trait: the record is stored
// back as present whatever its options did.
template <class Record>
void request_section(std::optional<Record>& slot, std::string_view trait, const TraitItem& item,
                     syntax::TokenStream& errors) {
  // A record from an earlier item is continued, not replaced, so `Debug(bound = "")` and a later
  // `Debug(transparent = "true")` add up to one record holding both settings.
  Record record = slot ? std::move(*slot) : Record{};
  read_section(record, trait, item, errors);
  // For a bare `Debug` there are no options to read, and this store alone is what marks the trait
  // as requested.
  slot = std::move(record);
}

// The section that the item's name selects; false for a name that is no
// trait of ours.
bool read_trait(Input& options, std::string_view name, const TraitItem& item,
                syntax::TokenStream& errors) {
  // Generic because each slot holds a different record type. It returns true even if options were
  // rejected: the trait name was known, and false would make read_attributes report the trait as
  // unsupported.
  auto section = [&](auto& slot) {
    request_section(slot, name, item, errors);
    return true;
  };
  if (name == "Clone") return section(options.clone_options);
  if (name == "Copy") return section(options.copy_options);
  if (name == "Debug") return section(options.debug_options);
  if (name == "Default") return section(options.default_options);
  if (name == "Eq") return section(options.eq_options);
  if (name == "Hash") return section(options.hash_options);
  if (name == "PartialEq") return section(options.partial_eq_options);
  if (name == "PartialOrd") return section(options.partial_ord_options);
  if (name == "Ord") return section(options.ord_options);
  // Raw names end here too, since `r#Clone` keeps its prefix in `name`.
  return false;
}

bool read_trait(Field& options, std::string_view name, const TraitItem& item,
                syntax::TokenStream& errors) {
  // Field records are changed in place, with no notion of a requested trait: a bare `Debug` on a
  // field has no values and changes nothing. Sections repeated over several attributes accumulate
  // here as well.
  auto section = [&](auto& record) {
    read_section(record, name, item, errors);
    return true;
  };
  if (name == "Clone") return section(options.clone_options);
  if (name == "Copy") return section(options.copy_bounds);
  if (name == "Debug") return section(options.debug_options);
  if (name == "Default") return section(options.default_options);
  if (name == "Eq") return section(options.eq_bounds);
  if (name == "Hash") return section(options.hash_options);
  if (name == "PartialEq") return section(options.partial_eq_options);
  if (name == "PartialOrd") return section(options.partial_ord_options);
  if (name == "Ord") return section(options.ord_options);
  return false;
}

// The frame both grammars share: each `zorbel` attribute, each item's shape,
// then its section. nullopt when an item is malformed.
template <class Options>
std::optional<Options> read_attributes(Options options, const std::vector<syntax::Attribute>& attrs,
                                       syntax::TokenStream& errors) {
  for (const syntax::Attribute& attr : attrs) {
    // The loop keeps the returned vector alive until it ends. That matters because the TraitItem
    // below holds pointers into `nested`.
    for (const syntax::NestedMeta& nested : zorbel_attribute(attr, errors)) {
      std::optional<TraitItem> item = read_items(nested, errors);
      // read_items has already reported the fault. Everything read so far is dropped and later
      // attributes are not looked at, so a caller gets either complete options or none.
      if (!item) return std::nullopt;
      std::string name = ident_text(*item->name);
      // An unknown trait is reported at its name and the loop goes on with the next item.
      if (!read_trait(options, name, *item, errors)) {
        report_formatted(errors, item->name->span,
                         "deriving `" + name + "` is not supported by zorbel");
      }
    }
  }
  return options;
}

}  // namespace

std::optional<Input> Input::from_ast(const std::vector<syntax::Attribute>& attrs,
                                     syntax::TokenStream& errors) {
  Input options;
  // This scan runs over the whole list first, so `#[repr(packed)]` counts whether it stands before
  // or after the `zorbel` attributes. One match settles it.
  for (const syntax::Attribute& attr : attrs) {
    if (has_repr_packed_attr(attr)) {
      options.is_packed = true;
      break;
    }
  }
  return read_attributes(std::move(options), attrs, errors);
}

std::optional<Field> Field::from_ast(const syntax::Field& field, syntax::TokenStream& errors) {
  return read_attributes(Field{}, field.attrs, errors);
}

std::vector<syntax::NestedMeta> zorbel_attribute(const syntax::Attribute& attr,
                                                 syntax::TokenStream& errors) {
  if (!is_ident(attr.path, "zorbel")) return {};
  syntax::Result<syntax::Meta> meta = syntax::parse_meta(attr);
  if (!meta) {
    report_formatted(errors, meta.error().span(), "invalid attribute: " + meta.error().message());
    return {};
  }
  const auto* list = meta->as<syntax::MetaList>();
  if (list == nullptr) return {};
  return std::vector<syntax::NestedMeta>(list->nested.begin(), list->nested.end());
}

std::optional<TraitItem> read_items(const syntax::NestedMeta& item, syntax::TokenStream& errors) {
  if (const syntax::Lit* lit = item.lit()) {
    report(errors, lit->span(), "expected meta-item but found literal");
    return std::nullopt;
  }
  const syntax::Meta& meta = *item.meta();
  if (const auto* path = meta.as<syntax::Path>()) {
    if (const syntax::Ident* name = syntax::single_ident(*path)) return TraitItem{name, {}};
    report(errors, syntax::span_of(*path), kPathMessage);
    return std::nullopt;
  }
  if (const auto* list = meta.as<syntax::MetaList>()) {
    // The values come first: `a::Debug(x)` is reported at `x`.
    TraitItem trait;
    for (const syntax::NestedMeta& nested : list->nested) {
      const syntax::Meta* value = nested.meta();
      const auto* pair = value != nullptr ? value->as<syntax::MetaNameValue>() : nullptr;
      if (pair == nullptr) {
        report(errors, syntax::span_of(nested), "expected named value");
        return std::nullopt;
      }
      std::optional<OptionValue> option = ensure_str_lit(pair->path, pair->lit, errors);
      if (!option) return std::nullopt;
      trait.values.push_back(*option);
    }
    trait.name = syntax::single_ident(list->path);
    if (trait.name == nullptr) {
      report(errors, syntax::span_of(list->path), kPathMessage);
      return std::nullopt;
    }
    return trait;
  }
  const auto& pair = *meta.as<syntax::MetaNameValue>();
  std::optional<OptionValue> option = ensure_str_lit(pair.path, pair.lit, errors);
  if (!option) return std::nullopt;
  return TraitItem{option->key, {OptionValue{nullptr, option->literal}}};
}

std::optional<OptionValue> ensure_str_lit(const syntax::Path& path, const syntax::Lit& lit,
                                          syntax::TokenStream& errors) {
  const syntax::Ident* key = syntax::single_ident(path);
  if (key == nullptr) {
    report(errors, syntax::span_of(path), kPathMessage);
    return std::nullopt;
  }
  // A suffix (`"T: Clone"x`) makes neither a plain nor a raw string.
  const syntax::Literal* literal = lit.literal();
  if (literal == nullptr || !syntax::is_string_literal(*literal) ||
      !syntax::literal_suffix(*literal).empty()) {
    std::string name = ident_text(*key);
    report_formatted(
        errors, lit.span(),
        "expected zorbel " + name + " attribute to be a string: `" + name + " = \"...\"`");
    return std::nullopt;
  }
  return OptionValue{key, literal};
}

}  // namespace zorbel::attr
