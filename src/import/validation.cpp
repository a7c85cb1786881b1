/*
 * Checks names, birth dates, account links, measures, topography origins and lenses, and answers
 * with a French message for the first problem met. Two tables hold the bounds of the measures, one
 * for refraction and one for keratometry; the validators, measure_range_problem and
 * refraction_as_written look values up there by key. The validators change nothing: only
 * refraction_as_written gives back another value, rounded to the decimals that its table allows.
 */
#include "import/validation.h"

#include <algorithm>
#include <cmath>

#include "base/identifier.h"
#include "base/numbers.h"
#include "base/side.h"
#include "base/text.h"

namespace veltra {
namespace {

using namespace std::string_view_literals;

// Counted in bytes: in UTF-8 an "é" takes two, so 50 of them reach the limit.
constexpr std::size_t kMaxNameBytes = 100;
constexpr std::size_t kMaxLensLabelBytes = 120;
constexpr std::size_t kMaxLensParameters = 60;
constexpr unsigned kFirstBirthYear = 1900;

struct Range {
  std::string_view key;
  double lowest;
  double highest;

  // Both ends are included, and NaN is refused since it fails either comparison.
  bool holds(double value) const { return value >= lowest && value <= highest; }
};

// `bounds` repeats the limits as text for validate_refraction's message, so it must change with
// the numbers. measure_range_problem writes the numbers themselves.
struct RefractionRange : Range {
  std::string_view name;
  std::string_view bounds;
  // The decimals the value is typed with, as the measure forms take it; none for a value they leave open.
  std::optional<int> places;
};

// The cylinder is taken in minus notation only: -0.50 passes and +0.50 does not.
constexpr RefractionRange kRefractionRanges[] = {
    {{"sphere", -30, 30}, "Sphere", "-30 et +30", 2},
    {{"cylinder", -10, 0}, "Cylindre", "-10 et 0", 2},
    {{"axis", 0, 180}, "Axe", "0 et 180", 0},
    {{"addition", 0, 4}, "Addition", "0 et +4", 2},
    {{"hvid", 8, 15}, "HVID", "8 et 15 mm", std::nullopt},
};

// Whether the value has no more decimals than `places`. The pages may hand a sum of two such values, as
// binary gives it (0.1 + 0.2), which is still written with them.
bool has_places(double value, int places) {
  double scaled = value;
  for (int i = 0; i < places; ++i) scaled *= 10;
  // The tolerance absorbs binary noise but no real decimal: with two places, 0.1 + 0.2 comes
  // within a hair of 30 and passes, while 0.125 gives 12.5 and is refused.
  return std::abs(scaled - std::round(scaled)) < 1e-6;
}

// Knows just the two precisions of the table, 0 and 2; another one would need its own text.
constexpr std::string_view places_text(int places) {
  return places == 0 ? "degres entiers" : "au centieme";
}

// The keys double as the list of fields that validate_keratometry accepts.
constexpr Range kKeratometryRanges[] = {
    {"kFlat", 5, 11},
    {"kSteep", 5, 11},
    {"keratometryAxis", 0, 180},
    {"eccentricity", -1.5, 2},
    {"steepEccentricity", -1.5, 2},
    {"pupilDiameter", 1, 10},
};

// The order of the members matters: the default comparison takes year, then month, then day, and
// so follows the calendar.
struct Date {
  unsigned year, month, day;

  auto operator<=>(const Date&) const = default;
};

// Checks the shape alone: "2024-13-40" gives a Date, which validate_birth_date then refuses.
Result<Date> parse_date(std::string_view text) {
  const auto parts = split(text, '-');
  if (parts.size() != 3) return fail("Format de date invalide (attendu: YYYY-MM-DD)");
  const auto year = parse_number<unsigned>(parts[0]);
  const auto month = parse_number<unsigned>(parts[1]);
  const auto day = parse_number<unsigned>(parts[2]);
  if (!year) return fail("Annee invalide");
  if (!month) return fail("Mois invalide");
  if (!day) return fail("Jour invalide");
  return Date{*year, *month, *day};
}

// The month must already be known to lie between 1 and 12, as chrono promises no day otherwise.
// The year decides February: 29 days in 2024, 28 in 2023.
unsigned days_in_month(const Date& date) {
  using namespace std::chrono;
  return static_cast<unsigned>((year(static_cast<int>(date.year)) / month(date.month) / last).day());
}

// The value must be text, even with an empty prefix: "" then passes, but a missing value does not.
// The prefix on its own is also accepted.
bool is_lens_label(JsonView value, std::string_view prefix) {
  const auto is_allowed = [](char c) {
    return is_ascii_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ':' || c == '_';
  };
  const auto label = value.text();
  return label && label->size() <= kMaxLensLabelBytes && label->starts_with(prefix) &&
         std::ranges::all_of(*label, is_allowed);
}

Result<> validate_lens(JsonView lens, std::string_view side) {
  if (!is_lens_label(lens["model"], "lens:") || !is_lens_label(lens["type"], "lens:type:") ||
      // Materials and tints are catalogue ids, as the models are, and may be left empty.
      !is_lens_label(lens["material"], "") || !is_lens_label(lens["color"], "")) {
    return fail("Lentille {} : modele, type, materiau ou teinte invalide", side);
  }
  if (!lens["parameters"].is_array()) return fail("Lentille {} : parametres manquants", side);

  const std::vector<JsonView> parameters = lens["parameters"].items();
  // At least one parameter is required, and at most 60.
  if (parameters.empty() || parameters.size() > kMaxLensParameters) {
    return fail("Lentille {} : nombre de parametres invalide", side);
  }
  for (const JsonView parameter : parameters) {
    const auto value = parameter["value"].number();
    if (!is_lens_label(parameter["name"], "lens:param:") || !value) {
      return fail("Lentille {} : parametre invalide", side);
    }
    // A cylinder's axis is marked on the lens in whole degrees. The corneal axis is the keratometry's,
    // which an instrument gives with its decimals.
    if (parameter["name"].text() == "lens:param:cylinderAxis" && !has_places(*value, 0)) {
      return fail("Lentille {} : axe du cylindre non entier ({})", side, plain_decimal(*value));
    }
  }
  return {};
}

}  // namespace

Result<> validate_person_name(std::string_view name, std::string_view label) {
  // Trims only this view, so spaces around the name do not count here but remain in the caller's
  // text.
  name = trim(name);
  if (name.empty()) return fail("{} ne peut pas etre vide", label);
  if (name.size() > kMaxNameBytes) return fail("{} trop long (max {} caracteres)", label, kMaxNameBytes);
  // The `sv` suffix gives the set its full length; as a plain C string it would end at the null
  // character and no longer look for it.
  if (name.find_first_of("<>\0"sv) != name.npos) return fail("{} contient des caracteres invalides", label);
  return {};
}

Result<> validate_birth_date(std::string_view text, Instant now) {
  // The birth date is optional.
  if (text.empty()) return {};
  ASSIGN_OR_RETURN(const Date date, parse_date(text));
  // Today goes through the same parser, in local time, so that the two dates compare directly.
  ASSIGN_OR_RETURN(const Date today, parse_date(format_local(now, "%Y-%m-%d")));

  if (date.year < kFirstBirthYear || date.year > today.year) {
    return fail("Annee hors limites: {} ({}-{})", date.year, kFirstBirthYear, today.year);
  }
  if (date.month < 1 || date.month > 12) return fail("Mois invalide: {}", date.month);
  // Has to follow the month's check, on which days_in_month depends.
  if (date.day < 1 || date.day > days_in_month(date)) return fail("Jour invalide: {}", date.day);
  // Catches what the year's check lets through: on 10 March, the 11th of the same month is in a
  // valid year but still to come.
  if (date > today) return fail("Date de naissance dans le futur");
  return {};
}

Result<> validate_account_href(std::string_view href) {
  constexpr std::string_view kPrefix = "/accounts/";
  if (!href.starts_with(kPrefix)) return fail("Compte client invalide");
  // What follows the prefix must be an identifier by itself.
  return validate_identifier(href.substr(kPrefix.size()), "Compte client");
}

// A value that is absent or not a number passes, since only numbers are checked.
Result<> validate_refraction(const Json& refraction) {
  for (const RefractionRange& range : kRefractionRanges) {
    const auto value = JsonView(refraction)[range.key].number();
    if (value && !range.holds(*value)) {
      return fail("{} hors limites: {} (doit etre entre {})", range.name, plain_decimal(*value),
                  range.bounds);
    }
    // Comes after the bounds: a sphere of -2.255 is within them but has a decimal too many. HVID
    // has no set precision and skips this.
    if (value && range.places && !has_places(*value, *range.places)) {
      return fail("{} invalide: {} ({})", range.name, plain_decimal(*value), places_text(*range.places));
    }
  }
  return {};
}

// Keys outside the refraction table, such as kFlat, and HVID, which has no set precision, come
// back unchanged.
double refraction_as_written(std::string_view key, double value) {
  const auto range = std::ranges::find(kRefractionRanges, key, &RefractionRange::key);
  if (range == std::end(kRefractionRanges) || !range->places) return value;
  return round_to(value, *range->places) + 0.0;  // The sum turns -0 into 0.
}

Result<> validate_keratometry(const Json& keratometry) {
  if (keratometry.is_null()) return {};
  if (!keratometry.is_object()) return fail("Kératométrie : objet attendu");
  // Unknown fields are refused here only. check_keratometry_values ignores them, which lets it
  // also take measures merged with a refraction.
  for (const auto& [key, value] : keratometry.items()) {
    if (std::ranges::count(kKeratometryRanges, key, &Range::key) == 0) {
      return fail("Kératométrie : champ inconnu « {} »", key);
    }
  }
  return check_keratometry_values(keratometry);
}

Result<> check_keratometry_values(const Json& values) {
  const JsonView view(values);
  for (const Range& range : kKeratometryRanges) {
    // Null means not measured, while a text or another type fails just below.
    if (view[range.key].is_null_or_absent()) continue;
    const auto value = view[range.key].number();
    if (!value) return fail("Kératométrie : {} invalide", range.key);
    if (!range.holds(*value)) {
      return fail("Kératométrie : {} hors limites ({} à {})", range.key, range.lowest, range.highest);
    }
  }
  // Both are radii, and the steep meridian has the shorter.
  const auto flat = view["kFlat"].number(), steep = view["kSteep"].number();
  // Compared only when both are given, and equal radii pass: Kf 7.8 with Ks 7.6 is accepted, the
  // reverse is not.
  if (flat && steep && *flat < *steep) return fail("Kératométrie : Ks doit être inférieur ou égal à Kf");
  return {};
}

// Gives nothing when the value is within its range or the key is in neither table. Decimals are
// not looked at. No key is in both tables, so the order of the two searches has no effect.
std::optional<std::string> measure_range_problem(std::string_view key, std::string_view label, double value) {
  const auto problem = [&](const Range& range) -> std::optional<std::string> {
    if (range.holds(value)) return std::nullopt;
    return fmt::format("{} {} hors limites ({} à {})", label, french_decimal(value),
                       french_decimal(range.lowest), french_decimal(range.highest));
  };
  if (const auto range = std::ranges::find(kKeratometryRanges, key, &Range::key);
      range != std::end(kKeratometryRanges)) {
    return problem(*range);
  }
  const auto range = std::ranges::find(kRefractionRanges, key, &RefractionRange::key);
  return range == std::end(kRefractionRanges) ? std::nullopt : problem(*range);
}

// Null means no origin to check. Otherwise each key must name a side and each value must be a text
// that passes as an identifier.
Result<> validate_topo_origin(const Json& origins) {
  if (origins.is_null()) return {};
  if (!origins.is_object()) return fail("Origine des topographies : objet attendu");
  for (const auto& [side, origin] : origins.items()) {
    if (!parse_side(side)) return fail("Origine des topographies : côté inconnu « {} »", side);
    const auto file_id = JsonView(origin).text();
    if (!file_id) return fail("Origine des topographies : identifiant attendu");
    RETURN_IF_ERROR(validate_identifier(*file_id, "topoOrigin"));
  }
  return {};
}

// Null and an empty object both pass, as neither eye has to have a lens. The first invalid lens
// ends the check.
Result<> validate_lenses(const Json& lenses) {
  if (lenses.is_null()) return {};
  if (!lenses.is_object()) return fail("Lentilles : objet attendu");
  for (const auto& [side, lens] : lenses.items()) {
    if (!parse_side(side)) return fail("Lentille : cote inconnu « {} »", side);
    RETURN_IF_ERROR(validate_lens(lens, side));
  }
  return {};
}

}  // namespace veltra
