// The attribute reader: what each attribute list gives (the option records,
// shown in a compact text form), which diagnostics it reports, in which
// order and at which spans, and which faults stop the reading.
#include "attr.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diagnostics_support.h"
#include "syntax/print.h"

namespace zorbel::test {
namespace {

// ---------------------------------------------------------------------------
// Records as text: each record that is present (type level) or holds
// something (field level), with the options it holds.

std::string bound_text(const attr::BoundList& bounds) {
  // Keeps the three states of a bound list apart: an absent list gives nothing, an empty one "
  // bound=()", a filled one its predicates joined by ", ". Like the other option texts it begins
  // with a space, so callers can simply concatenate them; add() cuts the first space off.
  if (!bounds) return "";
  std::string out = " bound=(";
  for (std::size_t i = 0; i < bounds->size(); ++i) {
    if (i > 0) out += ", ";
    // The printer puts spaces between tokens, so the source `T: X` shows up as `T : X` in the
    // expected texts.
    out += syntax::to_string(syntax::tokens_of((*bounds)[i]));
  }
  return out + ")";
}

std::string flag_text(bool flag, const char* name) { return flag ? std::string(" ") + name : ""; }

std::string path_text(const std::optional<syntax::Path>& path, const char* name) {
  return path ? std::string(" ") + name + "=" + syntax::to_string(syntax::tokens_of(*path)) : "";
}

// Appends one record as `Trait` or `Trait(options)`. `options` must be empty or begin with a
// space, since its first character is dropped: "Debug" with " ignore" becomes "Debug(ignore)".
// `present` decides what an empty options text means: type-level callers have already found the
// record and keep the default, so a bare `Debug` shows; field-level callers pass false, so a
// record holding nothing leaves no trace.
void add(std::string& out, const char* trait, const std::string& options, bool present = true) {
  if (!present && options.empty()) return;
  if (!out.empty()) out += " ";
  out += trait;
  if (!options.empty()) out += "(" + options.substr(1) + ")";
}

// At type level each record is optional and its presence alone requests the trait, hence the test
// before each add(). The order of the statements is the order in the expected texts, so moving one
// means changing those.
std::string describe(const attr::Input& o) {
  std::string out;
  if (auto& r = o.clone_options)
    add(out, "Clone", bound_text(r->bounds) + flag_text(r->emit_clone_from, "clone_from"));
  if (auto& r = o.copy_options) add(out, "Copy", bound_text(r->bounds));
  if (auto& r = o.debug_options)
    add(out, "Debug", bound_text(r->bounds) + flag_text(r->transparent, "transparent"));
  if (auto& r = o.default_options)
    add(out, "Default", bound_text(r->bounds) + flag_text(r->emit_new, "new"));
  if (auto& r = o.eq_options) add(out, "Eq", bound_text(r->bounds));
  if (auto& r = o.hash_options) add(out, "Hash", bound_text(r->bounds));
  // No flag is printed for PartialEq, although the reader accepts the key
  // `feature_allow_slow_enum` for it. A table row that uses the key can only show that no
  // diagnostic arises.
  if (auto& r = o.partial_eq_options) add(out, "PartialEq", bound_text(r->bounds));
  if (auto& r = o.partial_ord_options)
    add(out, "PartialOrd", bound_text(r->bounds) + flag_text(r->on_enum, "on_enum"));
  if (auto& r = o.ord_options)
    add(out, "Ord", bound_text(r->bounds) + flag_text(r->on_enum, "on_enum"));
  if (o.is_packed) out += out.empty() ? "packed" : " packed";
  return out;
}

// Field records are plain members that exist whether or not anything was written, so every add()
// here passes false and a record shows only through the options it holds. Copy and Eq have nothing
// but a bound list on a field.
std::string describe(const attr::Field& o) {
  std::string out;
  auto& c = o.clone_options;
  add(out, "Clone", bound_text(c.bounds) + path_text(c.clone_fn, "clone_with"), false);
  add(out, "Copy", bound_text(o.copy_bounds), false);
  auto& d = o.debug_options;
  add(out, "Debug",
      bound_text(d.bounds) + path_text(d.format_fn, "format_with") + flag_text(d.ignore, "ignore"),
      false);
  auto& v = o.default_options;
  // The value is a token stream that may contain spaces, so it stands in parentheses: `1 + x`
  // gives "Default(value=(1 + x))".
  add(out, "Default",
      bound_text(v.bounds) + (v.value ? " value=(" + syntax::to_string(*v.value) + ")" : ""),
      false);
  add(out, "Eq", bound_text(o.eq_bounds), false);
  auto& h = o.hash_options;
  add(out, "Hash",
      bound_text(h.bounds) + path_text(h.hash_fn, "hash_with") + flag_text(h.ignore, "ignore"),
      false);
  auto compared = [](const auto& r) {
    return bound_text(r.bounds) + path_text(r.compare_fn, "compare_with") +
           flag_text(r.ignore, "ignore");
  };
  add(out, "PartialEq", compared(o.partial_eq_options), false);
  add(out, "PartialOrd", compared(o.partial_ord_options), false);
  add(out, "Ord", compared(o.ord_options), false);
  return out;
}

// ---------------------------------------------------------------------------
// Tables

// An expected diagnostic, placed by the text of the token it points at
// (the `nth` such token, from 0).
struct Expect {
  bool inserted;  // the message has inserted text: its literal is at the call site
  std::string message;
  std::string at;
  int nth = 0;
};

Expect fixed_at(std::string message, std::string at, int nth = 0) {
  return Expect{false, std::move(message), std::move(at), nth};
}
// For messages with a name, a value or an underlying error worked into them. The choice between
// this and fixed_at() is part of the expectation, as `inserted` selects the kind of diagnostic
// that expected() builds.
Expect formatted_at(std::string message, std::string at, int nth = 0) {
  return Expect{true, std::move(message), std::move(at), nth};
}

// An empty `options` and "FAIL" are different outcomes: the first is a reading that succeeded and
// found nothing, the second one that was stopped and gave no record at all.
struct Case {
  std::string source;
  std::string options;  // describe() of the result, or "FAIL"
  std::vector<Expect> diagnostics;
};

// Looks the tokens up in `def`, so it needs the same definition that was read. The order of
// `expects` is kept, which makes the order of reporting part of each test.
std::vector<Diagnostic> expected(const Definition& def, const std::vector<Expect>& expects) {
  std::vector<Diagnostic> out;
  for (const Expect& e : expects) {
    syntax::Span span = def.at(e.at, e.nth);
    out.push_back(e.inserted ? formatted(e.message, span) : fixed(e.message, span));
  }
  return out;
}

// Reads the type-level attributes of `case.source` (or those of its first
// field) and checks the records and the diagnostics.
template <class Read>
void check(const Case& c, Read read) {
  SCOPED_TRACE(c.source);
  Definition def(c.source);
  if (!def.input) return;
  syntax::TokenStream errors;
  // `read` both returns the text and fills `errors`, so it has to run before the diagnostics are
  // compared. They are compared after a failed reading as well, because what was reported before
  // the stop must survive.
  std::string got = read(*def.input, errors);
  EXPECT_EQ(got, c.options);
  EXPECT_EQ(diagnostics(errors), expected(def, c.diagnostics));
}

std::string read_type(const syntax::DeriveInput& input, syntax::TokenStream& errors) {
  std::optional<attr::Input> options = attr::Input::from_ast(input.attrs, errors);
  return options ? describe(*options) : "FAIL";
}

// Works only for a struct that has at least one field: neither the struct data nor the field list
// is checked before front().
std::string read_first_field(const syntax::DeriveInput& input, syntax::TokenStream& errors) {
  const auto& data = *input.data.as<syntax::DataStruct>();
  std::optional<attr::Field> options = attr::Field::from_ast(data.fields.list()->front(), errors);
  return options ? describe(*options) : "FAIL";
}

const char* const kPath = "expected zorbel attribute to be a string, but found a path";
// Follows the parse error of a bound at the same literal, so one bad bound gives two diagnostics.
// A bad path or default value gives only the parse error.
const char* const kBadBound = "could not parse bound";
const char* const kNoExpr =
    "could not parse string literal: unexpected end of input, expected expression";
// Goes with formatted_at() although it is a constant here: the key is inserted text, and the same
// sentence appears with `Debug` or `Display` when the short form has a bad value.
const char* const kNotStrBound = R"(expected zorbel bound attribute to be a string: `bound = "..."`)";

// A trait named several times fills one record: `Debug` followed by `Debug(bound = "T: X")` keeps
// the request and gains the bound. A repeated key replaces its earlier value instead of adding to
// it, so `T: A` then `T: B` leaves only `T : B`, and `transparent` set to "true" and then "false"
// ends up unset.
TEST(AttrInput, OptionsAccumulateAndOverride) {
  // Because the short form passes one string as key and value, `transparent = "transparent"` has
  // to count as true, and `Debug = "bound"` tries to parse the word `bound` as a predicate and
  // fails for want of a `:`. An unexpected flag value such as "1" is reported and still sets the
  // flag.
  const std::vector<Case> cases = {
      {"#[zorbel(Debug)] struct S;", "Debug", {}},
      {"struct S;", "", {}},
      {R"(#[zorbel(Debug)] #[zorbel(Debug(bound = "T: X"))] struct S;)",
       "Debug(bound=(T : X))",
       {}},
      {R"(#[zorbel(Debug(bound = "T: A", bound = "T: B"))] struct S;)", "Debug(bound=(T : B))", {}},
      {R"(#[zorbel(Debug(bound = ""))] struct S;)", "Debug(bound=())", {}},
      {R"(#[zorbel(Debug(bound = "T: A, 'a: 'b + 'c, for<'x> &'x U: V,"))] struct S;)",
       "Debug(bound=(T : A, 'a : 'b + 'c, for < 'x > & 'x U : V))",
       {}},
      {R"(#[zorbel(Debug(bound = r"T: X"))] struct S;)", "Debug(bound=(T : X))", {}},
      {R"(#[zorbel(Debug(transparent = "true", transparent = "false"))] struct S;)", "Debug", {}},
      {R"(#[zorbel(Debug(transparent = "transparent"))] struct S;)", "Debug(transparent)", {}},
      // Every key of the type-level grammar; the records come out in their
      // fixed order, not in the order written.
      {R"(#[zorbel(Ord(bound = "T: O", feature_allow_slow_enum = "true"),
                   PartialOrd(bound = "T: P", feature_allow_slow_enum = "true"),
                   PartialEq(bound = "T: Q", feature_allow_slow_enum = "x"),
                   Hash(bound = "T: H"), Eq(bound = "T: E"),
                   Default(bound = "T: D", new = "true"),
                   Debug(bound = "T: G", transparent = "true"), Copy(bound = "T: K"),
                   Clone(bound = "T: C", clone_from = "true"))] struct S;)",
       "Clone(bound=(T : C) clone_from) Copy(bound=(T : K)) Debug(bound=(T : G) transparent) "
       "Default(bound=(T : D) new) Eq(bound=(T : E)) Hash(bound=(T : H)) PartialEq(bound=(T : Q)) "
       "PartialOrd(bound=(T : P) on_enum) Ord(bound=(T : O) on_enum)",
       {}},
      // The short form: the text is the key and the value.
      {R"(#[zorbel(Debug = "transparent", Default = "new", Clone = "clone_from",
                   PartialOrd = "feature_allow_slow_enum", Ord = "feature_allow_slow_enum",
                   PartialEq = "feature_allow_slow_enum")] struct S;)",
       "Clone(clone_from) Debug(transparent) Default(new) PartialEq PartialOrd(on_enum) "
       "Ord(on_enum)",
       {}},
      // A bound that fails clears what an earlier one had set.
      {R"(#[zorbel(Debug(bound = "T: A", bound = "T"))] struct S;)",
       "Debug",
       {formatted_at("could not parse string literal: unexpected end of input, expected `:`",
                     R"("T")"),
        fixed_at(kBadBound, R"("T")")}},
      {R"(#[zorbel(Debug = "bound")] struct S;)",
       "Debug",
       {formatted_at("could not parse string literal: unexpected end of input, expected `:`",
                     R"("bound")"),
        fixed_at(kBadBound, R"("bound")")}},
      {R"(#[zorbel(Debug(transparent = "1"))] struct S;)",
       "Debug(transparent)",
       {formatted_at(R"(expected `"true"` or `"false"` for `transparent`, got `1`)", R"("1")")}},
  };
  for (const Case& c : cases) check(c, read_type);
}

// An unknown trait is skipped with its whole list: in `debug(bound = "x")` the text `x` is no
// valid bound, yet only the name is reported. Names are compared with case, so `debug` is not
// `Debug`.
TEST(AttrInput, UnknownNamesAndKeysAreSkipped) {
  // The diagnostic for an unknown key points at the key, but in the short form the key is the
  // content of the string, so `Debug = "new"` is reported at the literal. In the last row the
  // stray `+` discards its whole attribute, `Debug` included, while the next attribute is read as
  // usual.
  const std::vector<Case> cases = {
      {"#[zorbel(Display, Debug)] struct S;",
       "Debug",
       {formatted_at("deriving `Display` is not supported by zorbel", "Display")}},
      {R"(#[zorbel(debug(bound = "x"), Zorbel = "x")] struct S;)",
       "",
       {formatted_at("deriving `debug` is not supported by zorbel", "debug"),
        formatted_at("deriving `Zorbel` is not supported by zorbel", "Zorbel")}},
      {R"(#[zorbel(Debug(new = "true"))] struct S;)",
       "Debug",
       {formatted_at("Unknown attribute `new` for trait `Debug`", "new")}},
      {R"(#[zorbel(Debug = "new")] struct S;)",
       "Debug",
       {formatted_at("Unknown attribute `new` for trait `Debug`", R"("new")")}},
      // Field-level keys are unknown on the type; each section names itself.
      {R"(#[zorbel(Clone(k = ""), Copy(k = ""), Debug(ignore = "true"), Default(value = "1"),
                   Eq(k = ""), Hash(hash_with = "h"), PartialEq(compare_with = "c"),
                   PartialOrd(k = ""), Ord(k = ""))] struct S;)",
       "Clone Copy Debug Default Eq Hash PartialEq PartialOrd Ord",
       {formatted_at("Unknown attribute `k` for trait `Clone`", "k", 0),
        formatted_at("Unknown attribute `k` for trait `Copy`", "k", 1),
        formatted_at("Unknown attribute `ignore` for trait `Debug`", "ignore"),
        formatted_at("Unknown attribute `value` for trait `Default`", "value"),
        formatted_at("Unknown attribute `k` for trait `Eq`", "k", 2),
        formatted_at("Unknown attribute `hash_with` for trait `Hash`", "hash_with"),
        formatted_at("Unknown attribute `compare_with` for trait `PartialEq`", "compare_with"),
        formatted_at("Unknown attribute `k` for trait `PartialOrd`", "k", 3),
        formatted_at("Unknown attribute `k` for trait `Ord`", "k", 4)}},
      // A record whose every option was rejected still requests its trait.
      {R"(#[zorbel(Hash(a = "1", b = "2"))] struct S;)",
       "Hash",
       {formatted_at("Unknown attribute `a` for trait `Hash`", "a"),
        formatted_at("Unknown attribute `b` for trait `Hash`", "b")}},
      // Other attributes, and forms of `zorbel` without a list, read nothing.
      {R"(#[Zorbel(Debug)] #[a::zorbel(Debug)] #[zorbel::x(Debug)] #[doc = "x"] struct S;)",
       "",
       {}},
      {R"(#[zorbel] #[zorbel = "Debug"] #[zorbel()] struct S;)", "", {}},
      // An attribute that does not read as a meta item is skipped whole.
      {"#[zorbel(Debug +)] #[zorbel(Clone)] struct S;",
       "Clone",
       {formatted_at("invalid attribute: expected `,`", "+")}},
  };
  for (const Case& c : cases) check(c, read_type);
}

TEST(AttrInput, MalformedItemsStopTheReading) {
  const std::string kNotStr = R"(attribute to be a string: `)";
  // What stops the reading is the form of an item: a key without a value, a nested list, a literal
  // that is no plain string, or a path of several segments. Form is checked before meaning, so
  // `Display = 1` complains about the value and not about the unsupported trait.
  const std::vector<Case> cases = {
      {R"(#[zorbel(Debug(transparent))] struct S;)",
       "FAIL",
       {fixed_at("expected named value", "transparent")}},
      {R"(#[zorbel(Debug(bound(x)))] struct S;)",
       "FAIL",
       {fixed_at("expected named value", "bound")}},
      {R"(#[zorbel(Debug("x"))] struct S;)", "FAIL", {fixed_at("expected named value", R"("x")")}},
      {R"(#[zorbel(Debug(bound = 1))] struct S;)",
       "FAIL",
       {formatted_at(R"(expected zorbel bound attribute to be a string: `bound = "..."`)", "1")}},
      {R"(#[zorbel(Debug = 1)] struct S;)",
       "FAIL",
       {formatted_at(R"(expected zorbel Debug attribute to be a string: `Debug = "..."`)", "1")}},
      {R"(#[zorbel(Display = 1)] struct S;)",
       "FAIL",
       {formatted_at(R"(expected zorbel Display attribute to be a string: `Display = "..."`)",
                     "1")}},
      {R"(#[zorbel(Debug(bound = b"x"), Debug(bound = true))] struct S;)",
       "FAIL",
       {formatted_at(R"(expected zorbel bound attribute to be a string: `bound = "..."`)",
                     R"(b"x")")}},
      {R"(#[zorbel(Debug(bound = true))] struct S;)",
       "FAIL",
       {formatted_at(R"(expected zorbel bound attribute to be a string: `bound = "..."`)",
                     "true")}},
      {R"(#[zorbel("Debug")] struct S;)",
       "FAIL",
       {fixed_at("expected meta-item but found literal", R"("Debug")")}},
      // The path of an item, of a list, of a key and of a short form.
      {"#[zorbel(a::Debug)] struct S;", "FAIL", {fixed_at(kPath, "a")}},
      {R"(#[zorbel(a::Debug(bound = "T: X"))] struct S;)", "FAIL", {fixed_at(kPath, "a")}},
      {R"(#[zorbel(Debug(a::bound = "x"))] struct S;)", "FAIL", {fixed_at(kPath, "a")}},
      {R"(#[zorbel(a::Debug = "x")] struct S;)", "FAIL", {fixed_at(kPath, "a")}},
      // Values are looked at before the list's own path, and the first bad
      // value ends the item.
      {R"(#[zorbel(a::Debug(x))] struct S;)", "FAIL", {fixed_at("expected named value", "x")}},
      {R"(#[zorbel(Debug(x, bound = 1))] struct S;)",
       "FAIL",
       {fixed_at("expected named value", "x")}},
      {R"(#[zorbel(Debug(bound = 1, x))] struct S;)",
       "FAIL",
       {formatted_at(R"(expected zorbel bound attribute to be a string: `bound = "..."`)", "1")}},
      // Earlier diagnostics stay; later items and attributes are not read.
      {R"(#[zorbel(Display, Debug(bound = "T"), Debug(x), Other)] #[zorbel(Nope)] struct S;)",
       "FAIL",
       {formatted_at("deriving `Display` is not supported by zorbel", "Display"),
        formatted_at("could not parse string literal: unexpected end of input, expected `:`",
                     R"("T")"),
        fixed_at(kBadBound, R"("T")"), fixed_at("expected named value", "x")}},
  };
  // In the last row `Other` and `Nope` would each be reported as unsupported had they been
  // reached; their absence marks where the reader stopped.
  for (const Case& c : cases) check(c, read_type);
}

// `packed` counts as a bare word, with an argument list or with a value, at any place in a `repr`
// list and in any of several `repr` attributes. It does not count as a string, inside a longer
// path or as the value of `repr` itself.
TEST(AttrInput, PackedRepresentation) {
  // Unlike a malformed `zorbel` attribute, the malformed `repr(packed +)` is passed over without a
  // diagnostic. The flag needs no trait request: `#[repr(packed)]` alone gives "packed".
  const std::vector<Case> cases = {
      {"#[repr(C, packed)] #[zorbel(Debug)] struct S;", "Debug packed", {}},
      {"#[zorbel(Debug)] #[repr(packed(4))] struct S;", "Debug packed", {}},
      {"#[repr(packed)] struct S;", "packed", {}},
      {"#[repr(align(8))] #[repr(packed = 2)] struct S;", "packed", {}},
      {"#[repr(C)] struct S;", "", {}},
      {R"(#[repr] #[repr = "packed"] #[repr("packed")] #[repr(a::packed)] struct S;)", "", {}},
      {"#[repr(packed +)] #[a::repr(packed)] #[Repr(packed)] struct S;", "", {}},
      // The scan does not depend on the zorbel reading succeeding first.
      {R"(#[zorbel(Display)] #[repr(packed)] struct S;)",
       "packed",
       {formatted_at("deriving `Display` is not supported by zorbel", "Display")}},
  };
  for (const Case& c : cases) check(c, read_type);
}

// A string must be used up by what is parsed from it: "a b" starts with the path `a` and is
// refused for the rest. A default value that holds only a comment counts as empty.
TEST(AttrField, Options) {
  // `Debug = "ignore"` sets a flag, while `Hash = "hash_with"` gives the path `hash_with`, the
  // word being key and value at once. An unexpected value of `ignore`, such as "yes", is reported
  // and still switches it on. In the last row the earlier `Hash(ignore = "true")` is lost with the
  // whole result, because a later item stops the reading.
  const std::vector<Case> cases = {
      {"struct S { a: u8 }", "", {}},
      // A bare trait name on a field requests nothing.
      {"struct S { #[zorbel(Debug, Clone)] a: u8 }", "", {}},
      {R"(struct S { #[zorbel(Clone(bound = "T: C", clone_with = "m::c"), Copy(bound = "T: K"),
                             Debug(bound = "T: G", format_with = "f", ignore = "true"),
                             Default(bound = "T: D", value = "1 + x"), Eq(bound = ""),
                             Hash(bound = "T: H", hash_with = "::h::<u8>", ignore = "true"),
                             PartialEq(bound = "T: Q", compare_with = "q", ignore = "true"),
                             PartialOrd(bound = "T: P", compare_with = "p", ignore = "true"),
                             Ord(bound = "T: O", compare_with = "o", ignore = "true"))] a: u8 })",
       "Clone(bound=(T : C) clone_with=m :: c) Copy(bound=(T : K)) "
       "Debug(bound=(T : G) format_with=f ignore) Default(bound=(T : D) value=(1 + x)) "
       "Eq(bound=()) Hash(bound=(T : H) hash_with=:: h ::< u8 > ignore) "
       "PartialEq(bound=(T : Q) compare_with=q ignore) "
       "PartialOrd(bound=(T : P) compare_with=p ignore) Ord(bound=(T : O) compare_with=o ignore)",
       {}},
      {R"(struct S { #[zorbel(Debug = "ignore", Hash = "hash_with")] #[zorbel(Default = "value")]
                     a: u8 })",
       "Debug(ignore) Default(value=(value)) Hash(hash_with=hash_with)",
       {}},
      // A value stands where an expression goes: none at all is refused.
      {R"(struct S { #[zorbel(Default(value = ""), Default(value = " /* c */ "))] a: u8 })",
       "",
       {formatted_at(kNoExpr, R"("")"), formatted_at(kNoExpr, R"(" /* c */ ")")}},
      {R"(struct S { #[zorbel(Debug(ignore = "true"), Debug(ignore = "false"))] a: u8 })", "", {}},
      // A value that does not parse clears the earlier one.
      {R"(struct S { #[zorbel(Hash(hash_with = "hash"))] #[zorbel(Hash(hash_with = "1 +"))] a: u8 })",
       "",
       {formatted_at("could not parse string literal: expected identifier", R"("1 +")")}},
      {R"(struct S { #[zorbel(Debug(format_with = "a b"))] a: u8 })",
       "",
       {formatted_at("could not parse string literal: unexpected token", R"("a b")")}},
      {R"(struct S { #[zorbel(Default(value = "\"x"))] a: u8 })",
       "",
       {formatted_at("could not parse string literal: unterminated double quote string",
                     R"("\"x")")}},
      {R"(struct S { #[zorbel(Copy(bound = "T: Copy", ignore = "true"))] a: u8 })",
       "Copy(bound=(T : Copy))",
       {formatted_at("Unknown attribute `ignore` for trait `Copy`", "ignore")}},
      // Type-level keys are unknown on a field.
      {R"(struct S { #[zorbel(Debug(transparent = "true"), Clone = "clone_from", Eq(x = ""))] a: u8 })",
       "",
       {formatted_at("Unknown attribute `transparent` for trait `Debug`", "transparent"),
        formatted_at("Unknown attribute `clone_from` for trait `Clone`", R"("clone_from")"),
        formatted_at("Unknown attribute `x` for trait `Eq`", "x")}},
      {R"(struct S { #[zorbel(Hash(ignore = "yes"), Display)] a: u8 })",
       "Hash(ignore)",
       {formatted_at(R"(expected `"true"` or `"false"` for `ignore`, got `yes`)", R"("yes")"),
        formatted_at("deriving `Display` is not supported by zorbel", "Display")}},
      {R"(struct S { #[zorbel(Hash(ignore = "true"))] #[zorbel(Debug = 1)] a: u8 })",
       "FAIL",
       {formatted_at(R"(expected zorbel Debug attribute to be a string: `Debug = "..."`)", "1")}},
  };
  for (const Case& c : cases) check(c, read_first_field);
}

// `stream` with each literal `"@N"` replaced by the N-th of `literals`: texts
// that the compiler hands over although it refuses their content, which our
// lexer refuses too.
syntax::TokenStream substituted(const syntax::TokenStream& stream,
                                const std::vector<std::string>& literals) {
  // Rebuilds the stream and keeps every span, so a replaced literal still stands where its
  // placeholder stood and diagnostics can be placed there.
  syntax::TokenStream out;
  for (const syntax::TokenTree& tree : stream) {
    const syntax::Literal* literal = tree.literal();
    if (const syntax::Group* group = tree.group()) {
      // The placeholders sit inside the brackets and parentheses of attributes, so groups have to
      // be descended into at any depth.
      out.emplace_back(syntax::Group{group->delimiter, substituted(group->stream, literals), group->span});
    } else if (literal != nullptr && literal->text.rfind("\"@", 0) == 0) {
      // substr(2) drops the quote and the `@`, and stoul stops at the closing quote: `"@0"` leaves
      // `0"`, which reads as 0. An index with no entry in `literals` makes at() throw.
      out.emplace_back(syntax::Literal{literals.at(std::stoul(literal->text.substr(2))), literal->span});
    } else {
      out.push_back(tree);
    }
  }
  return out;
}

Definition with_literals(std::string_view text, const std::vector<std::string>& literals) {
  Definition def(text);
  def.tokens = substituted(def.tokens, literals);
  // The constructor parsed the placeholders, which are ordinary strings that the lexer takes.
  // `def.input` still holds them after the swap, so it has to be parsed anew; replacing `tokens`
  // alone would leave the reader with the old texts.
  def.input = syntax::parse_derive_input(def.tokens).value();
  return def;
}

// Literals whose content the compiler refuses (it reports them itself):
// where a string is wanted, the reader says what is wrong at the literal.
TEST(AttrInput, LiteralsTheCompilerRefuses) {
  struct Literals {
    Case c;
    std::vector<std::string> texts;
  };
  const std::string kEscape = "could not parse string literal: unknown character escape: `q`";
  // The first row has the literal three times. The one in `doc` (number 0) is not reported,
  // because that attribute is not read; the one in `bound` gives the escape error and the bound
  // error, the short form just the escape error, and both traits stay requested. A character, a
  // byte string or a number is refused for its kind, whatever its content, and so stops the
  // reading.
  const std::vector<Literals> cases = {
      {{R"(#[doc = "@0"] #[zorbel(Debug(bound = "@0"), Clone = "@0")] struct S;)",
        "Clone Debug",
        {formatted_at(kEscape, "\"\\q\"", 1), fixed_at(kBadBound, "\"\\q\"", 1),
         formatted_at(kEscape, "\"\\q\"", 2)}},
       {"\"\\q\""}},
      {{R"(#[zorbel(Debug(transparent = "@0"))] struct S;)",
        "Debug(transparent)",
        {formatted_at("could not parse string literal: invalid unicode character escape",
                      "\"\\u{110000}\"")}},
       {"\"\\u{110000}\""}},
      {{R"(#[zorbel(Debug(bound = "@0"))] struct S;)", "FAIL", {formatted_at(kNotStrBound, "'ab'")}},
       {"'ab'"}},
      {{R"(#[zorbel(Debug(bound = "@0"))] struct S;)",
        "FAIL",
        {formatted_at(kNotStrBound, "b\"\\u{e9}\"")}},
       {"b\"\\u{e9}\""}},
      {{R"(#[zorbel(Debug(bound = "@0"))] struct S;)", "FAIL", {formatted_at(kNotStrBound, "0b102")}},
       {"0b102"}},
  };
  for (const Literals& l : cases) {
    SCOPED_TRACE(l.c.source);
    // check() builds its definition straight from the source and leaves no room for the swap, so
    // its steps are repeated here. The expected tokens are named by their replaced texts.
    Definition def = with_literals(l.c.source, l.texts);
    syntax::TokenStream errors;
    EXPECT_EQ(read_type(*def.input, errors), l.c.options);
    EXPECT_EQ(diagnostics(errors), expected(def, l.c.diagnostics));
  }
}

// The text before each suffix would be accepted by itself, so the suffix alone makes the literal
// something other than a string. That is a fault of form and stops the reading, in the long and
// the short form alike.
TEST(AttrInput, SuffixedStringsAreNoStrings) {
  const std::vector<Case> cases = {
      {R"(#[zorbel(Debug(bound = "T: Clone"suf))] struct S;)",
       "FAIL",
       {formatted_at(kNotStrBound, R"("T: Clone"suf)")}},
      {R"(#[zorbel(Debug = r"transparent"x)] struct S;)",
       "FAIL",
       {formatted_at(R"(expected zorbel Debug attribute to be a string: `Debug = "..."`)",
                     R"(r"transparent"x)")}},
  };
  for (const Case& c : cases) check(c, read_type);
}

// The compiler takes `r#zorbel`, `r#repr` and `r#packed` for the plain names;
// trait names and keys are compared as written.
TEST(AttrInput, RawAttributeNames) {
  // The raw trait name and the raw key are unknown names, reported with their prefix and skipped.
  // The unknown key still leaves Debug requested, without a bound.
  const std::vector<Case> cases = {
      {"#[r#zorbel(Debug)] #[r#repr(C, r#packed)] struct S;", "Debug packed", {}},
      {"#[zorbel(r#Debug)] struct S;",
       "",
       {formatted_at("deriving `r#Debug` is not supported by zorbel", "r#Debug")}},
      {R"(#[zorbel(Debug(r#bound = ""))] struct S;)",
       "Debug",
       {formatted_at("Unknown attribute `r#bound` for trait `Debug`", "r#bound")}},
  };
  for (const Case& c : cases) check(c, read_type);
}

// Token values nest no deeper than types and bounds may.
TEST(AttrField, DeepValuesAreRefused) {
  // Repeats `open` and `close` equally often around `inner`: a depth of 2 with `Vec<`, `u8` and
  // `>` gives `Vec<Vec<u8>>`.
  auto nested = [](std::size_t depth, const char* open, const char* inner, const char* close) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += open;
    text += inner;
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
  };
  const std::string kDeep = "could not parse string literal: nesting deeper than 128 levels";
  struct DeepCase {
    std::string value;
    bool refused;
  };
  // The depths keep clear of the limit on both sides: 100 levels pass, while 200, 300 and 3000 are
  // refused. Angle brackets form no token groups, yet nested `Vec<` is held to the limit as well.
  const DeepCase cases[] = {
      {nested(100, "(", "1", ")"), false},
      {nested(200, "(", "1", ")"), true},
      {"<" + nested(100, "Vec<", "u8", ">") + ">::new()", false},
      {"<" + nested(3000, "Vec<", "u8", ">") + ">::new()", true},
      {nested(300, "[", "", "]"), true},
  };
  for (const DeepCase& c : cases) {
    SCOPED_TRACE(c.value.substr(0, 20));
    std::string source = "struct S { #[zorbel(Default(value = \"" + c.value + "\"))] a: u8 }";
    Definition def(source);
    // The definition itself parses at all of these depths, because the nesting lies inside a
    // string literal and is met only when the literal's text is read.
    ASSERT_TRUE(def.input);
    syntax::TokenStream errors;
    std::string got = read_first_field(*def.input, errors);
    // Refusing the value drops that option alone. As it is the only one on the field, the
    // description is then empty, not "FAIL".
    EXPECT_EQ(got.empty(), c.refused);
    std::vector<Expect> expects;
    if (c.refused) expects.push_back(formatted_at(kDeep, "\"" + c.value + "\""));
    EXPECT_EQ(diagnostics(errors), expected(def, expects));
  }
}

// What is read from a literal points at the literal.
TEST(AttrField, PiecesTakeTheLiteralSpan) {
  // The raw string needs the delimiter `x` because the text contains `)"`, which would end a plain
  // `R"(` string early.
  Definition def(R"x(struct S { #[zorbel(Debug(bound = "T: X<U>", format_with = "a::b"),
                                         Default(value = "(1, 2)"))] a: u8 })x");
  ASSERT_TRUE(def.input);
  syntax::TokenStream errors;
  const auto& field = def.input->data.as<syntax::DataStruct>()->fields.list()->front();
  std::optional<attr::Field> options = attr::Field::from_ast(field, errors);
  ASSERT_TRUE(options);
  // Gives a copy of the stream the wanted span throughout and compares it with the original: they
  // are equal only if the tokens had that span before. This rests on stream equality taking spans
  // into account.
  auto all_at = [](const syntax::TokenStream& stream, syntax::Span span) {
    syntax::TokenStream copy = stream;
    syntax::respan(copy, span);
    return copy == stream;
  };
  ASSERT_TRUE(options->debug_bound() && options->debug_format_with() && options->default_value());
  EXPECT_TRUE(all_at(syntax::tokens_of(options->debug_bound()->front()), def.at(R"("T: X<U>")")));
  EXPECT_TRUE(all_at(syntax::tokens_of(*options->debug_format_with()), def.at(R"("a::b")")));
  EXPECT_TRUE(all_at(*options->default_value(), def.at(R"x("(1, 2)")x")));
  EXPECT_TRUE(errors.empty());
}

// Accessors tell the three states of a bound list apart, and give absent or
// false where nothing was said.
TEST(AttrAccessors, AbsentEmptyAndGiven) {
  // The type gives one example of each state: `Clone` says nothing about a bound, `Debug` gives an
  // empty list, `Ord` one predicate. Field `b` has no attribute, which tries the accessors on
  // untouched records.
  Definition def(R"(#[zorbel(Clone, Debug(bound = ""), Ord(bound = "T: O"))]
                    struct S { #[zorbel(Hash(bound = ""), PartialEq(ignore = "true"))] a: u8, b: u8 })");
  ASSERT_TRUE(def.input);
  syntax::TokenStream errors;
  std::optional<attr::Input> type = attr::Input::from_ast(def.input->attrs, errors);
  ASSERT_TRUE(type);
  EXPECT_EQ(type->clone_bound(), nullptr);
  EXPECT_FALSE(type->clone_from());
  ASSERT_NE(type->debug_bound(), nullptr);
  EXPECT_TRUE(type->debug_bound()->empty());
  ASSERT_NE(type->ord_bound(), nullptr);
  EXPECT_EQ(type->ord_bound()->size(), 1u);
  // Copy was not requested and Clone was, yet both give null: a null bound does not tell whether
  // the trait is there.
  EXPECT_EQ(type->copy_bound(), nullptr);
  EXPECT_FALSE(type->debug_transparent() || type->partial_ord_on_enum() || type->ord_on_enum());

  const auto& fields = *def.input->data.as<syntax::DataStruct>()->fields.list();
  std::optional<attr::Field> a = attr::Field::from_ast(fields[0], errors);
  std::optional<attr::Field> b = attr::Field::from_ast(fields[1], errors);
  ASSERT_TRUE(a && b);
  ASSERT_NE(a->hash_bound(), nullptr);
  EXPECT_TRUE(a->hash_bound()->empty());
  EXPECT_TRUE(a->ignore_partial_eq());
  // `ignore` is kept per trait: setting it for PartialEq leaves PartialOrd alone.
  EXPECT_FALSE(a->ignore_partial_ord());
  EXPECT_TRUE(b->clone_bound() == nullptr && b->copy_bound() == nullptr &&
              b->debug_bound() == nullptr && b->default_bound() == nullptr &&
              b->eq_bound() == nullptr && b->hash_bound() == nullptr &&
              b->partial_eq_bound() == nullptr && b->partial_ord_bound() == nullptr &&
              b->ord_bound() == nullptr);
  EXPECT_TRUE(b->clone_with() == nullptr && b->debug_format_with() == nullptr &&
              b->default_value() == nullptr && b->hash_with() == nullptr &&
              b->partial_eq_compare_with() == nullptr && b->partial_ord_compare_with() == nullptr &&
              b->ord_compare_with() == nullptr);
  EXPECT_FALSE(b->ignore_debug() || b->ignore_hash() || b->ignore_partial_eq() ||
               b->ignore_partial_ord() || b->ignore_ord());
  // `errors` was passed to the type's reading and to both fields' readings, so this one check
  // covers all three.
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace zorbel::test
