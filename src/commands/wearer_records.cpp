#include "database/wearer_records.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/text.h"
#include "commands/areas.h"
#include "database/local_files.h"
#include "database/platform_files.h"
#include "database/wearers.h"

namespace veltra {
namespace {

using OptionalText = std::optional<std::string>;

// The wearer card's initial refraction, as its form takes each value: a blank, or a number within the
// field's range written with no more decimals than the field keeps.
struct CardRefractionField {
  std::string_view key;
  std::string_view label;
  double lowest;
  double highest;
  std::size_t places;
};

constexpr CardRefractionField kCardRefraction[] = {
    {"sphere", "Sph", -30, 30, 2}, {"cylinder", "Cyl", -10, 10, 2}, {"axis", "Axe", 0, 180, 0},
    {"addition", "Add", 0, 4, 2},  {"hvid", "DIV 30°", 8, 16, 2},
};

// A value of the card as its form reads it: a number is its plain decimals.
std::string card_text(const Json& value) {
  if (value.is_number()) return plain_decimal(value.get<double>());
  return value.is_string() ? value.get<std::string>() : "";
}

struct CardNumber {
  double value;
  std::size_t decimals;  // Without the zeros that end them.
};

// A sign (either minus), digits, and a point or a comma before the decimals. ASCII blanks do not count.
std::optional<CardNumber> read_card_number(std::string_view typed) {
  constexpr std::string_view kMinusSign = "\u2212";
  std::string packed(typed);
  std::erase_if(packed, [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
  std::string_view text = packed;
  std::string plain;
  if (text.starts_with(kMinusSign)) {
    plain = "-";
    text.remove_prefix(kMinusSign.size());
  } else if (text.starts_with('-') || text.starts_with('+')) {
    plain = text.front();
    text.remove_prefix(1);
  }
  const std::size_t separator = text.find_first_of(".,");
  const std::string_view whole = text.substr(0, separator);
  std::string_view decimals = separator == text.npos ? "" : text.substr(separator + 1);
  if (whole.empty() && decimals.empty()) return std::nullopt;
  if (!std::ranges::all_of(whole, is_ascii_digit) || !std::ranges::all_of(decimals, is_ascii_digit)) {
    return std::nullopt;
  }
  plain.append(whole.empty() ? "0" : whole).append(".").append(decimals.empty() ? "0" : decimals);
  while (decimals.ends_with('0')) decimals.remove_suffix(1);
  const std::optional<double> value = parse_number<double>(plain);
  if (!value) return std::nullopt;
  return CardNumber{*value, decimals.size()};
}

// Why the form would refuse this value, or nothing. "Sph OD 35 : entre -30 et 30".
std::optional<std::string> card_refraction_problem(const CardRefractionField& field, std::string_view side,
                                                   const Json& value) {
  if (!value.is_string() && !value.is_number())
    return fmt::format("{} {} : pas un nombre", field.label, side);
  const std::string text = card_text(value);
  if (trim(text).empty()) return std::nullopt;
  const std::string named = fmt::format("{} {} {}", field.label, side, trim(text));
  const std::optional<CardNumber> number = read_card_number(text);
  if (!number) return named + " : pas un nombre";
  if (number->decimals > field.places) {
    if (field.places == 0) return named + " : pas un nombre entier";
    if (field.places == 1) return named + " : une décimale au plus";
    return fmt::format("{} : {} décimales au plus", named, field.places);
  }
  if (number->value < field.lowest || number->value > field.highest) {
    return fmt::format("{} : entre {} et {}", named, french_decimal(field.lowest),
                       french_decimal(field.highest));
  }
  return std::nullopt;
}

// The card's refraction values that the form would refuse, as the form refuses them. A value kept from
// before, unchanged, passes: the form hands the whole card back, and the fitter would lose every later edit.
Result<> check_card_refraction(const Json& card, const Json& stored) {
  for (const std::string_view side : {"OD", "OG"}) {
    const std::string member = fmt::format("refraction{}", side);
    const JsonView refraction = JsonView(card)[member];
    if (!refraction.json().is_object()) continue;
    const JsonView before = JsonView(stored)[member];
    for (const CardRefractionField& field : kCardRefraction) {
      const JsonView value = refraction[field.key];
      if (value.is_null_or_absent()) continue;
      const JsonView kept = before[field.key];
      if (kept.exists() && card_text(kept.json()) == card_text(value.json())) continue;
      if (auto problem = card_refraction_problem(field, side, value.json())) {
        return fail("Réfraction initiale non enregistrée : {}", *problem);
      }
    }
  }
  return {};
}

// A day written "YYYY-MM-DD" that the calendar has.
bool is_calendar_day(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  const auto part = [&](std::size_t at, std::size_t length) {
    const std::string_view digits = text.substr(at, length);
    return std::ranges::all_of(digits, is_ascii_digit) ? parse_number<int>(digits) : std::nullopt;
  };
  const std::optional<int> year = part(0, 4), month = part(5, 2), day = part(8, 2);
  if (!year || !month || !day) return false;
  return std::chrono::year_month_day(std::chrono::year(*year), std::chrono::month(*month),
                                     std::chrono::day(*day))
      .ok();
}

// The texts of the object `member` that differ from those stored: what was stored before passes, as above.
std::vector<std::string> changed_texts(const Json& card, const Json& stored, std::string_view member) {
  std::vector<std::string> changed;
  const JsonView entries = JsonView(card)[member];
  if (!entries.json().is_object()) return changed;
  for (const auto& [id, value] : entries.json().items()) {
    if (value.is_string() && JsonView(stored)[member][id].json() != value)
      changed.push_back(value.get<std::string>());
  }
  return changed;
}

// The titles given to files and the first fitting dates, as their dialogs take them: a lens is fitted
// from 1900 on, and never before the wearer's birth.
Result<> check_card_entries(const Json& card, const Json& stored, std::string_view today,
                            const std::optional<std::string>& born) {
  constexpr std::size_t kLongestFileName = 60;
  for (const std::string& name : changed_texts(card, stored, "fileNames")) {
    RETURN_IF_ERROR(check_text_length(name, kLongestFileName, "Nom du dossier trop long"));
  }
  for (const std::string& day : changed_texts(card, stored, "fittingDates")) {
    if (day.empty()) continue;
    if (!is_calendar_day(day)) return fail("Date de pose illisible : {}", day);
    if (day > today) return fail("La date de pose ne peut pas être après aujourd'hui.");
    if (day < "1900-01-01") return fail("La date de pose ne peut pas être avant 1900.");
    // Days compare as texts, "YYYY-MM-DD".
    if (born && day < *born) return fail("La date de pose ne peut pas être avant la naissance du porteur.");
  }
  return {};
}

// The card's typed texts, at most as long as their fields take them (characters, trimmed). A text stored
// before, handed back unchanged, passes, as above.
Result<> check_card_texts(const Json& card, const Json& stored) {
  struct CardText {
    std::string_view key;
    std::size_t limit;
    std::string_view too_long;
  };
  static constexpr CardText kCardTexts[] = {
      {"phone", 40, "Téléphone trop long"},
      // The longest address that mail carries.
      {"email", 254, "E-mail trop long"},
      {"practitioner", 200, "Praticien référent trop long"},
      {"deproteinisation", 120, "Nom du produit trop long"},
      {"solutionEntretien", 120, "Nom du produit trop long"},
      {"collyre", 120, "Nom du produit trop long"},
      {"notes", 10'000, "Notes trop longues"},
  };
  for (const auto& [key, limit, too_long] : kCardTexts) {
    const Json& value = JsonView(card)[key].json();
    if (!value.is_string() || JsonView(stored)[key].json() == value) continue;
    RETURN_IF_ERROR(check_text_length(value.get<std::string>(), limit, too_long));
  }
  return {};
}

Reply set_current_lens(AppState& state, const std::string& wearer_id, const std::string& side,
                       const OptionalText& file_id, const OptionalText& model, const OptionalText& type,
                       const OptionalText& material, const OptionalText& color,
                       const std::optional<Json>& params) {
  if (file_id) {
    // A platform file that the cache does not hold yet cannot be told; a local file is always here.
    const std::optional<std::string> owner = database::wearer_of_file(state.db, *file_id);
    if (owner ? *owner != wearer_id : database::is_local_file_id(*file_id)) {
      return failure(
          "Ce dossier n'est pas un dossier de ce porteur : la lentille portée n'a pas été marquée.",
          {{"fileId", *file_id}});
    }
  }
  const OptionalText params_text = params ? OptionalText(dump_json(*params)) : std::nullopt;
  return outcome(database::set_current_lens(
                     state.db, {wearer_id, side, file_id, model, type, material, color, params_text}),
                 kCacheRefused);
}

Reply clear_current_lens(AppState& state, const std::string& wearer_id, const std::string& side) {
  return outcome(database::clear_current_lens(state.db, wearer_id, side), kCacheRefused);
}

// Another account's wearers are not counted among this fitter's worn lenses.
Reply get_all_current_lenses(AppState& state) {
  return success({{"lenses", database::get_all_current_lenses(state.db, state.auth.current_account_key())}});
}

Reply get_wearer_lens_history(AppState& state, const std::string& wearer_id) {
  return success({{"lenses", database::get_wearer_lens_history(state.db, wearer_id)}});
}

Reply get_wearer_local_info(AppState& state, const std::string& wearer_id) {
  Result<Json> card = database::get_wearer_info(state.db, wearer_id);
  if (!card) return failure("fiche locale illisible");
  return success({{"info", *std::move(card)}});
}

Reply set_wearer_local_info(AppState& state, const std::string& wearer_id, const Json& data) {
  const Result<Json> stored = database::get_wearer_info(state.db, wearer_id);
  RETURN_IF_ERROR(check_card_refraction(data, stored.value_or(Json())));
  RETURN_IF_ERROR(check_card_texts(data, stored.value_or(Json())));
  const std::string today = format_local(state.clock.now(), "%Y-%m-%d");
  RETURN_IF_ERROR(
      check_card_entries(data, stored.value_or(Json()), today, known_birth_day(state, wearer_id, today)));
  return outcome(database::set_wearer_info(state.db, wearer_id, dump_json(data)), kCacheRefused);
}

}  // namespace

std::optional<std::string> known_birth_day(AppState& state, const std::string& wearer_id,
                                           std::string_view today) {
  const std::optional<std::string> birth = database::wearer_birth_date(state.db, wearer_id);
  if (!birth || !is_calendar_day(std::string_view(*birth).substr(0, 10))) return std::nullopt;
  std::string day = birth->substr(0, 10);
  if (day > today) return std::nullopt;
  return day;
}

void add_wearer_record_commands(CommandTable& table) {
  table.add("set_current_lens", Kind::Sync, set_current_lens, "wearerId", "side", "fileId", "model",
            "lensType", "material", "color", "params");
  table.add("clear_current_lens", Kind::Sync, clear_current_lens, "wearerId", "side");
  table.add("get_all_current_lenses", Kind::Sync, get_all_current_lenses);
  table.add("get_wearer_lens_history", Kind::Sync, get_wearer_lens_history, "wearerId");
  table.add("get_wearer_local_info", Kind::Sync, get_wearer_local_info, "wearerId");
  table.add("set_wearer_local_info", Kind::Sync, set_wearer_local_info, "wearerId", "data");
}

}  // namespace veltra
