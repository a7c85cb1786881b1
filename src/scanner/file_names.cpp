/*
 * Tells from a file name alone which topographer it points to and which eye it shows. Both
 * questions wrap the name in a `Name`, which prepares its upper-case form and lower-case
 * extension, then run through a table of rules with `first_that_holds`. The first match wins, so
 * the order of the tables is part of their meaning. The eye is first sought as a separate word,
 * with the table as the fallback. No match gives an empty optional.
 */
#include "scanner/file_names.h"

#include <re2/re2.h>

#include <algorithm>
#include <initializer_list>

#include "base/text.h"

namespace veltra {
namespace {

// Written in capitals without a case flag because it is matched against the upper-case name.
const LazyRE2 kTms4Table{R"(^(HIT|RAD|ROC|AVE|DIO|POW|PUP|RNG)_\d+_I?\d+\.DAT$)"};
const LazyRE2 kOrbscanName{R"((?i)^\d+(bis)?\.txt$)"};
const LazyRE2 kAtlasName{R"((?i)_\d{14}_(OD|OS)\.CSV$)"};
const LazyRE2 kPhoenixName{R"((?i)[_\^](OD|OS)\.(bcs|csv)$)"};
const LazyRE2 kOpdScanName{R"(^\d+_\d+_\d+\.xml$)"};
const LazyRE2 kVx650Name{R"((?i)(^|_)(Right|Left)Topo_Meas(_\d+)?\.txt$)"};

// A whole word, whatever the alphabet around it. The underscore belongs to words.
const LazyRE2 kEyeWord{R"((?:^|[^\pL\pM\p{Nd}\p{Pc}])(OD|OS|OG)(?:$|[^\pL\pM\p{Nd}\p{Pc}]))"};

using Texts = std::initializer_list<std::string_view>;

struct Name {
  explicit Name(std::string_view name)
      : written(name), upper(to_upper(name)), extension(to_lower(extension_of(name))) {}

  // The texts given here have to be lower case, and those given to the next three methods upper
  // case, or they cannot match.
  bool has_extension(Texts texts) const { return std::ranges::count(texts, extension) > 0; }
  bool is(Texts texts) const { return std::ranges::count(texts, upper) > 0; }
  bool contains(Texts texts) const {
    return std::ranges::any_of(texts, [&](std::string_view text) { return upper.contains(text); });
  }
  bool starts_with(Texts texts) const {
    return std::ranges::any_of(texts, [&](std::string_view text) { return upper.starts_with(text); });
  }
  // A partial match on the name as written: a pattern that must cover the whole name brings its
  // own `^` and `$`.
  bool matches(const LazyRE2& pattern) const { return RE2::PartialMatch(written, *pattern); }

  std::string_view written;
  std::string upper;
  std::string extension;  // Lower case.
};

template <class Answer>
struct Rule {
  Answer answer;
  // A plain function pointer, so the lambdas of the tables cannot capture anything.
  bool (*holds)(const Name&);
};

template <class Answer, std::size_t N>
std::optional<Answer> first_that_holds(const Rule<Answer> (&rules)[N], const Name& name) {
  // A name may satisfy several rules. `RIGHTTOPO_MEAS.TXT` fits both `wam800` and `vx650` and goes
  // to the former, which is listed first; `12_RightTopo_Meas.txt` does not start with the side and
  // goes to `vx650`.
  for (const auto& rule : rules) {
    if (rule.holds(name)) return rule.answer;
  }
  return std::nullopt;
}

// clang-format off
constexpr Rule<std::string_view> kDetectionRules[] = {
  {"tms5_native", [](const Name& n) { return n.extension == "exam"; }},
  {"tms4",        [](const Name& n) { return n.extension == "dat" &&
                                             (n.is({"XREF.DAT"}) || RE2::PartialMatch(n.upper, *kTms4Table)); }},
  {"tms_native",  [](const Name& n) { return n.extension == "tms"; }},
  {"tms5",        [](const Name& n) { return n.extension == "csv" &&
                                             n.contains({"_HIT_", "_RAD_", "_ROC_", "_SAVEINDEX"}); }},
  {"medmont",     [](const Name& n) { return n.has_extension({"tgl", "hgt", "dst"}); }},
  {"orbscan",     [](const Name& n) { return n.extension == "txt" && n.matches(kOrbscanName); }},
  {"pentacam",    [](const Name& n) { return n.has_extension({"cur", "ele"}); }},
  {"keratron",    [](const Name& n) { return n.has_extension({"pup", "tlb", "xlb", "zlb"}); }},
  {"visionix",    [](const Name& n) { return n.extension == "csv" && n.starts_with({"^"}) &&
                                             std::ranges::count(n.written, '^') > 3; }},
  {"atlas",       [](const Name& n) { return n.extension == "csv" && n.matches(kAtlasName); }},
  {"phoenix",     [](const Name& n) { return n.has_extension({"bcs", "csv"}) && n.matches(kPhoenixName); }},
  {"opd_scan",    [](const Name& n) { return n.extension == "xml" && n.matches(kOpdScanName); }},
  {"easygraph",   [](const Name& n) { return n.is({"CORNEA_F.OD", "CORNEA_F.OS", "CURVAT_F.OD", "CURVAT_F.OS",
                                                   "CL-PARA.DAT", "EY-EXZE.DAT", "EY-PARA.DAT", "RF-PARA.DAT",
                                                   "CENTER.OD", "CENTER.OS"}); }},
  {"easygraph",   [](const Name& n) { return n.extension == "bmp" && n.starts_with({"PIC-"}); }},
  {"keratograph", [](const Name& n) { return n.starts_with({"CURVAT.", "CORNEA."}) ||
                                             n.is({"EXAM.TXT", "PATIENT.TXT"}); }},
  {"rexxam",      [](const Name& n) { return n.is({"TOPORC.CSV", "TOPOLC.CSV"}); }},
  {"casia2",      [](const Name& n) { return n.extension == "csv" && n.contains({"CASIA"}) &&
                                             n.contains({"MAP(DATA)"}); }},
  {"wam800",      [](const Name& n) { return n.starts_with({"RIGHTTOPO", "LEFTTOPO"}) && n.matches(kVx650Name); }},
  {"vx650",       [](const Name& n) { return n.extension == "txt" && n.matches(kVx650Name); }},
  {"ca200",       [](const Name& n) { return n.extension == "txt" && n.contains({"_INSTANT.TXT", "_ELEV.TXT"}); }},
};

// Tried from top to bottom, so a marked OD or OS outweighs LEFT or RIGHT: `LEFT_OD.TXT` is a right
// eye.
constexpr Rule<Side> kEyeMarks[] = {
  {Side::Right, [](const Name& n) { return n.contains({"_OD.", "^OD.", ".OD"}); }},
  {Side::Left,  [](const Name& n) { return n.contains({"_OS.", "^OS.", ".OS"}); }},
  {Side::Right, [](const Name& n) { return n.contains({"RIGHTTOPO"}) || n.starts_with({"RIGHT"}); }},
  {Side::Left,  [](const Name& n) { return n.contains({"LEFTTOPO"}) || n.starts_with({"LEFT"}); }},
  {Side::Right, [](const Name& n) { return n.is({"TOPORC.CSV"}) || n.contains({"_R_"}); }},
  {Side::Left,  [](const Name& n) { return n.is({"TOPOLC.CSV"}) || n.contains({"_L_"}); }},
};
// clang-format on

}  // namespace

std::string_view stem_of(std::string_view name) {
  // `a.b.txt` gives `a.b`. A name without a dot, or whose last dot comes first as in `.txt`, is
  // its own stem.
  const std::size_t dot = name.rfind('.');
  return dot == 0 ? name : name.substr(0, dot);
}

std::string_view extension_of(std::string_view name) {
  // The 1 skips the dot. The bound keeps the start within a name that has none, whose extension is
  // then empty.
  return name.substr(std::min(stem_of(name).size() + 1, name.size()));
}

std::optional<std::string_view> detect_topographer(std::string_view name) {
  return first_that_holds(kDetectionRules, Name(name));
}

std::optional<Side> eye_from_file_name(std::string_view text) {
  const Name name(text);
  if (std::string word; RE2::PartialMatch(name.upper, *kEyeWord, &word)) {
    // OS and OG both stand for the left eye.
    return word == "OD" ? Side::Right : Side::Left;
  }
  return first_that_holds(kEyeMarks, name);
}

}  // namespace veltra
