#include "import/upload.h"

#include "base/log.h"
#include "base/text.h"
#include "scanner/topographers.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;

constexpr Logger kLog{"orvane_veltra_lib::helpers"};

// The platform knows a WAM export by the very start of its name.
std::string part_name(const fs::path& file) {
  std::string name = to_utf8(file.filename());
  for (const std::string_view marker : {"RightTopo_Meas", "LeftTopo_Meas"}) {
    if (name.contains(marker)) return name.substr(name.find(marker));
  }
  return name;
}

Result<std::vector<FormPart>> topography_upload_form(std::string_view code, std::string_view file_id,
                                                     std::span<const fs::path> files) {
  std::vector<FormPart> form{
      {"topographType", fmt::format("topographer:{}", code)},
      {"toClean", "true"},
      {"cleaningFactor", "99"},
      {"ignoreKerato", "false"},
      {"pivotFormat", "false"},
      {"fileToLink", std::string(file_id)},
  };
  for (const fs::path& file : files) {
    if (std::error_code ignored; !fs::exists(file, ignored))
      return fail("Fichier introuvable: {}", to_utf8(file));
    auto bytes = read_file(file);
    if (!bytes) return fail("Erreur lecture: {}", to_utf8(file));
    form.push_back({"files", *std::move(bytes), part_name(file), "application/octet-stream"});
  }
  return form;
}

// An upload that reached the platform and whose answer was lost may have been filed: told as not imported,
// the exam would be imported again, and be on the eye twice.
std::string maybe_filed(std::string_view reason) {
  return fmt::format(
      "Orvane n'a pas répondu ({}) : la topographie a peut-être été enregistrée. Ouvrez le dossier avant de "
      "l'importer à nouveau.",
      reason);
}

}  // namespace

std::string platform_topographer_code(std::string_view topographer_id) {
  std::string id = to_lower(topographer_id);
  const Topographer* known = find_topographer(id);
  return known && !known->is_local_only() ? std::string(known->platform_code) : id;
}

Result<> upload_topography(const Api& api, std::string_view file_id, std::string_view eye_id,
                           std::string_view topographer_id, std::span<const fs::path> files) {
  HttpRequest request = api.request(Method::Post, fmt::format("/eyes/{}/topographies", eye_id), 60s);
  ASSIGN_OR_RETURN(request.multipart,
                   topography_upload_form(platform_topographer_code(topographer_id), file_id, files));
  const HttpResult answer = api.send_retrying("upload_topo", request);
  if (!answer) {
    const HttpError& error = answer.error();
    const std::string text = fmt::format("{} upload_topo", error.timed_out() ? "Timeout" : "Erreur reseau");
    return fail(error.nothing_sent ? text : maybe_filed(text));
  }
  if (answer->ok()) return {};

  // The body may quote the exam it refuses, and an exam names its patient: only its size is kept.
  kLog.warn("Erreur upload topographie", {{"status", answer->status}, {"body_bytes", answer->body.size()}});
  const std::string text = fmt::format("Erreur upload ({})", answer->status);
  return fail(answer->lost_by_a_gateway() ? maybe_filed(text) : text);
}

}  // namespace veltra
