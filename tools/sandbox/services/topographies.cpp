#include <algorithm>
#include <span>

#include "sandbox/records.h"
#include "sandbox/sample_eye.h"
#include "sandbox/services/hal.h"
#include "sandbox/services/routes.h"

namespace veltra::sandbox {
namespace {

constexpr std::string_view kTopographers[] = {
    "tms_4",     "tms_5", "oculus_pentacam", "medmont_6", "keratron_scout",     "sirius_phoenix",
    "atlas9000", "ca200", "opdscan",         "orbscan",   "oculus_keratograph", "oculus_easygraph",
    "wam",       "myah"};

constexpr std::string_view kTextParts[] = {"topographType", "toClean",     "cleaningFactor",
                                           "ignoreKerato",  "pivotFormat", "fileToLink"};

struct Upload {
  std::string topographer;
  std::string file_id;
  std::span<const FormPart> files;
};

// The text parts in their order, then the files.
Upload read_form(std::span<const FormPart> parts) {
  constexpr std::size_t kTexts = std::size(kTextParts);
  require(parts.size() > kTexts, "a form with files is expected");
  for (std::size_t i = 0; i < kTexts; ++i) {
    require(parts[i].name == kTextParts[i] && parts[i].file_name.empty(),
            std::string(kTextParts[i]) + " is expected");
  }
  for (const FormPart& file : parts.subspan(kTexts)) {
    require(
        file.name == "files" && !file.file_name.empty() && file.content_type == "application/octet-stream",
        "malformed file part");
  }
  const auto code = match_path("topographer:*", parts.front().content);
  require(code && std::ranges::count(kTopographers, code->front()) == 1, "unknown topographer");
  return {code->front(), parts[kTexts - 1].content, parts.subspan(kTexts)};
}

Response upload_topography(Exchange& exchange) {
  Json& eye = exchange.find("eyes", exchange.ids[0]);
  const Upload upload = read_form(exchange.request.parts);
  require(eye.at("file") == upload.file_id, "fileToLink is not the eye's file");

  Json& topography = add_topography(exchange.state, eye, upload.topographer);
  topography["cornea"] = SampleEye{};
  eye["values"].update(keratometry_values(SampleEye{}));
  return json_response(document_of("topographies", topography, {}), 201);
}

Response get_topography(Exchange& exchange) {
  const Json& topography = exchange.find("topographies", exchange.ids[0]);
  Json document = topography_of(topography.at("cornea").get<SampleEye>(), side_of(topography));
  document.update(document_of("topographies", topography, {}));
  return json_response(document);
}

}  // namespace

void add_topography_routes(Routes& routes) {
  routes.push_back({"GET", "/topographies/*", get_topography});
  routes.push_back({"POST", "/eyes/*/topographies", upload_topography});
}

}  // namespace veltra::sandbox
