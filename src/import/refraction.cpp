/*
 * Writes refraction and keratometry values on the eyes of a platform file. send_refraction drops
 * the eyes without a number, checks all that remain, then reads the file once for its eye links
 * and calls send_eye_measurements for each eye. The check comes before any request, so one value
 * out of range holds back both eyes; from there on, each eye fails alone.
 */
#include "import/refraction.h"

#include <algorithm>

#include "import/eye_record.h"
#include "import/journal.h"
#include "import/validation.h"
#include "platform/links.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;

struct MeasurementField {
  std::string_view key;
  std::string_view platform_key;
};

// The pages' key, then the platform's. A key missing here is not sent, and one added here needs a
// range in validation.cpp, or it would go out unchecked.
constexpr MeasurementField kEyeMeasurementFields[] = {
    {"sphere", "sphere"},
    {"cylinder", "cylinder"},
    {"axis", "refractionAxis"},
    {"addition", "addition"},
    {"hvid", "visibleIrisDiameterAt30"},
    {"kFlat", "kParameter"},
    {"kSteep", "steepKParameter"},
    {"keratometryAxis", "keratometryAxis"},
    {"eccentricity", "eccentricity"},
    {"steepEccentricity", "steepEccentricity"},
    {"pupilDiameter", "pupilDiameter"},
};

std::vector<EyeValue> eye_values(JsonView measures) {
  std::vector<EyeValue> values;
  for (const auto& [key, platform_key] : kEyeMeasurementFields) {
    if (const auto value = measures[key].number()) {
      // Rounds to the decimals of the field: a sphere of 0.30000000000000004 goes out as 0.3.
      values.push_back({platform_key, refraction_as_written(key, *value)});
    }
  }
  return values;
}

// Relies on eye_values so that an eye counts as measured exactly when it has something to send.
bool has_measurements(JsonView measures) {
  return !eye_values(measures).empty();
}

// Each function looks only at its own keys, so the merged object can go through both.
bool is_in_range(const Json& measures) {
  return validate_refraction(measures) && check_keratometry_values(measures);
}

// The failure's text continues "Mesures OD ".
Result<> send_eye_measurements(const Fitter& fitter, JsonView file, Side side, JsonView measures) {
  const std::string link = find_link(file, side, "eye").value_or("");
  if (link.empty()) return fail("non envoyées : œil absent du dossier");
  // Asked for each eye, as the fitter may sign out between the two.
  const Result<Api> api = fitter.api();
  if (!api) return fail("non envoyées : {}", api.error());

  const std::string eye = fmt::format("{}eye", side_code(side));
  const auto updated = update_eye(*api, link, eye_values(measures));
  if (updated) {
    kImportLog.info("Mesures envoyees", {{"eye", eye}});
    return {};
  }
  // Only a refused write says "non enregistrées". The two unanswered cases leave the switch for
  // the shared message at the end, and of these only the write is logged here.
  switch (const EyeUpdateError& error = updated.error(); error.kind) {
    using enum EyeUpdateError::Kind;
    case ReadRefused:
      return fail("non envoyées : lecture de l'œil impossible ({})", error.status);
    case ReadInvalid:
      return fail("non envoyées : réponse Orvane invalide");
    case WriteRefused:
      kImportLog.warn("Erreur envoi refraction", {{"eye", eye}, {"status", error.status}});
      return fail("non enregistrées par Orvane ({})", error.status);
    case WriteUnanswered:
      kImportLog.warn("Erreur reseau envoi refraction", {{"eye", eye}, {"error", error.description}});
      break;
    case ReadUnanswered:
      break;
  }
  return fail("non envoyées : Orvane injoignable");
}

}  // namespace

// Anything but an object counts as empty. A kFlat of 7.8 in the refraction and 7.9 in the
// keratometry gives 7.9.
Json merge_eye_measurements(const Json& refraction, const Json& keratometry) {
  Json merged = refraction.is_object() ? refraction : Json::object();
  if (keratometry.is_object()) merged.update(keratometry);
  return merged;
}

std::vector<std::string> send_refraction(const Fitter& fitter, std::string_view file_id,
                                         Measurements measurements) {
  // The map was taken by value, so the caller's keeps its empty eyes.
  std::erase_if(measurements, [](const auto& eye) { return !has_measurements(eye.second); });
  if (measurements.empty()) return {};
  if (!std::ranges::all_of(measurements, is_in_range, &Measurements::value_type::second)) {
    kImportLog.warn("Mesures ignorees: valeurs hors limites");
    return {"Mesures non envoyées : valeurs hors limites"};
  }

  const Result<Api> api = fitter.api();
  if (!api) return {fmt::format("Mesures non envoyées : {}", api.error())};
  const HttpResult answer = api->get(fmt::format("/files/{}", file_id), 10s);
  if (!answer) return {"Mesures non envoyées : Orvane injoignable"};
  if (!answer->ok()) return {fmt::format("Mesures non envoyées : dossier illisible ({})", answer->status)};
  // A body that is not JSON becomes null, and the failure is left to each eye's link lookup.
  const Json file = answer->json().value_or(nullptr);

  std::vector<std::string> problems;
  for (const auto& [side, measures] : measurements) {
    // A failed eye adds its line and the loop goes on to the next.
    if (const auto sent = send_eye_measurements(fitter, file, side, measures); !sent) {
      problems.push_back(fmt::format("Mesures {} {}", side_label(side), sent.error()));
    }
  }
  return problems;
}

}  // namespace veltra
