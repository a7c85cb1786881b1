/*
 * Sends computed lenses to the platform, then reads each one back to compare its parameters with
 * those sent. The bodies are built first, the file's record is fetched once to find the lens
 * links, and each side then goes through its own write and read. An error in a result means that
 * the write was not confirmed; a list of differences means that it was accepted, and an empty list
 * that the parameters match.
 */
#include "import/lens_upload.h"

#include <algorithm>
#include <cmath>

#include "base/identifier.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "platform/links.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;
using Differences = std::vector<std::string>;

constexpr Logger kLog{"orvane_veltra_lib::helpers"};
// The smallest gap reported: 7.8004 stored for 7.8 passes, 7.801 does not.
constexpr double kTolerance = 0.001;

// The values are decimals, and their difference is one too: 8.001 lies 0.001 from 8, although the
// binary difference falls just short of it.
bool differs(double stored, double sent) {
  return round_to(std::abs(stored - sent), 9) >= kTolerance;
}

struct Parameter {
  std::string name;
  double value;
};

// An entry without a text name or a numeric value is skipped. If the platform stored such a one,
// the parameter counts as absent; if it was sent, it is not compared.
std::vector<Parameter> parameters_of(JsonView lens) {
  std::vector<Parameter> parameters;
  for (const JsonView parameter : lens["parameters"].items()) {
    const auto name = parameter["name"].text();
    const auto value = parameter["value"].number();
    if (name && value) parameters.push_back({*name, *value});
  }
  return parameters;
}

// Removes the prefix as often as it is repeated. The result is a view into the argument's text and
// must not outlive it.
std::string_view short_name(std::string_view name) {
  constexpr std::string_view kPrefix = "lens:param:";
  while (name.starts_with(kPrefix)) name.remove_prefix(kPrefix.size());
  return name;
}

// Goes through the sent parameters only: one that the platform added is not reported, nor is a
// change of model, material or color.
Differences compare_parameters(JsonView sent_lens, JsonView stored_lens) {
  const std::vector<Parameter> stored = parameters_of(stored_lens);
  Differences differences;
  for (const auto& [name, value] : parameters_of(sent_lens)) {
    const auto found = std::ranges::find(stored, name, &Parameter::name);
    if (found == stored.end()) {
      differences.push_back(fmt::format("{} absent", short_name(name)));
    } else if (differs(found->value, value)) {
      differences.push_back(fmt::format("{} {} au lieu de {}", short_name(name), plain_decimal(found->value),
                                        plain_decimal(value)));
    }
  }
  return differences;
}

// Only these keys are sent, whatever else the lens holds, and the eye comes from the side, not
// from the lens.
Json lens_body(Side side, JsonView lens) {
  Json body{{"eye", side_code(side)}};
  for (const char* key : {"type", "model", "material", "color", "parameters"}) body[key] = lens[key].json();
  return body;
}

Result<Differences> write_and_read_back(const Fitter& fitter, const std::string& link, Side side,
                                        JsonView lens) {
  ASSIGN_OR_RETURN(const Api api, fitter.api());
  kLog.info("PUT lentille calculee sur le poste", {{"side", side_label(side)},
                                                   {"model", lens["model"].text_or("")},
                                                   {"material", lens["material"].text_or("")}});
  const HttpResult written = api.send(api.request(Method::Put, link, 10s).with_json(lens.json()));
  // Without an answer the lens may or may not have been stored; it is reported as a failure either
  // way.
  if (!written) return fail("Erreur reseau sauvegarde lentille");
  if (!written->ok()) {
    // The body may quote the wearer's file: only its size is kept.
    kLog.warn(
        "Erreur sauvegarde lentille",
        {{"side", side_label(side)}, {"status", written->status}, {"body_bytes", written->body.size()}});
    return fail("Erreur sauvegarde lentille ({})", written->status);
  }

  const HttpResult stored = api.get(link, 10s);
  // The write has been accepted by now, so this must be a difference and not an error, which
  // lens_result_line would announce as a lens not saved.
  if (!stored || !stored->ok()) return Differences{"relecture impossible"};
  return compare_parameters(lens, stored->json().value_or(nullptr));
}

Result<Differences> upload_lens(const Fitter& fitter, JsonView file, Side side, JsonView lens) {
  const std::string lens_id = id_of_link(find_link(file, side, "lens"));
  // The id becomes part of the request's path, so it is checked before it is used there.
  if (!validate_identifier(lens_id, "lensId")) return fail("Lentille absente du dossier");

  auto differences = write_and_read_back(fitter, "/lenses/" + lens_id, side, lens);
  const LogField side_field{"side", side_label(side)};
  if (!differences) {
    kLog.warn("Echec enregistrement lentille", {side_field, {"error", differences.error()}});
  } else if (differences->empty()) {
    kLog.info("Lentille enregistree et relue a l'identique", {side_field});
  } else {
    kLog.warn("Lentille enregistree avec des ecarts",
              {side_field, {"differences", join(*differences, ", ")}});
  }
  return differences;
}

Result<Json> read_file_record(const Fitter& fitter, std::string_view file_id) {
  ASSIGN_OR_RETURN(const Api api, fitter.api());
  return api.fetch_file_data(file_id);
}

}  // namespace

std::vector<LensResult> upload_computed_lenses(const Fitter& fitter, std::string_view file_id,
                                               const Json& lenses) {
  std::vector<LensResult> results;
  for (const Side side : kSides) {
    const JsonView lens = JsonView(lenses)[side_label(side)];
    // A side that is missing or null is not an object and gets no result at all, so no warning
    // either.
    if (lens.is_object()) results.push_back({side, lens_body(side, lens)});
  }
  if (results.empty()) return results;

  // One reading serves both sides, since it is only used to find their links.
  const Result<Json> file = read_file_record(fitter, file_id);
  if (!file) {
    kLog.warn("Dossier inaccessible pour enregistrer les lentilles",
              {{"file_id", file_id}, {"error", file.error()}});
  }
  // The names are bound by reference, so the assignment fills the entry in results. If the file
  // could not be read, each lens gets that error and nothing is written.
  for (auto& [side, lens, differences] : results) {
    differences = file ? upload_lens(fitter, *file, side, lens)
                       : fail("Dossier inaccessible pour enregistrer la lentille ({})", file.error());
  }
  return results;
}

// Three outcomes: an error gives a line saying that the lens was not saved, an empty list gives
// none, and any other list is quoted.
std::optional<std::string> lens_result_line(const LensResult& result) {
  const std::string_view side = side_label(result.side);
  if (!result.differences)
    return fmt::format("Lentille {} non enregistrée : {}", side, result.differences.error());
  if (result.differences->empty()) return std::nullopt;
  return fmt::format("Lentille {} relue avec des écarts : {}", side, join(*result.differences, ", "));
}

}  // namespace veltra
