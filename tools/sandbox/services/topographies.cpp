/*
 * Takes corneal exams in as form uploads and gives them back as points. An upload is checked
 * against the eye it is meant for, then kept either as the exam's own points or, when no exam
 * could be read from it, as a SampleEye to draw from. Reading tells the two apart by whether the
 * record has points, and builds the large document only in the response's finish step.
 */
#include <span>

#include "base/numbers.h"
#include "sandbox/records.h"
#include "sandbox/sample_eye.h"
#include "sandbox/services/hal.h"
#include "sandbox/services/routes.h"
#include "sandbox/uploaded_exam.h"

namespace veltra::sandbox {
namespace {

// The order counts: read_form compares the parts by position, takes the topographer from the first
// and the file id from the last.
constexpr std::string_view kTextParts[] = {"topographType", "toClean",     "cleaningFactor",
                                           "ignoreKerato",  "pivotFormat", "fileToLink"};

// files only views the request's parts, so an Upload must not outlive the request.
struct Upload {
  std::string topographer;
  std::string file_id;
  std::span<const FormPart> files;
};

// The text parts in their order, then the files.
Upload read_form(std::span<const FormPart> parts) {
  constexpr std::size_t kTexts = std::size(kTextParts);
  // Six texts and at least one file make seven parts the minimum.
  require(parts.size() > kTexts, "a form with files is expected");
  for (std::size_t i = 0; i < kTexts; ++i) {
    require(parts[i].name == kTextParts[i] && parts[i].file_name.empty(),
            std::string(kTextParts[i]) + " is expected");
  }
  for (const FormPart& file : parts.subspan(kTexts)) {
    require(
        file.name == "files" && !file.file_name.empty() && file.content_type == "application/octet-stream",
        "malformed file part");
    require(file.file_name.find_first_of("/\\:") == std::string::npos, "a file name holds a folder");
  }
  // The first text has to carry the prefix: "topographer:abc" gives the code "abc", which must
  // then be a known one.
  const auto code = match_path("topographer:*", parts.front().content);
  require(code && is_topographer_code(code->front()), "unknown topographer");
  return {code->front(), parts[kTexts - 1].content, parts.subspan(kTexts)};
}

// What the exam does not give stays as it was on the eye.
void take_keratometry(Json& values, const formats::PivotTopography& exam) {
  const std::pair<const char*, std::optional<double>> measures[] = {
      {"kParameter", exam.k_flat},
      {"steepKParameter", exam.k_steep},
      {"keratometryAxis", exam.k_axis},
      {"eccentricity", exam.eccentricity},
      {"steepEccentricity", exam.steep_eccentricity}};
  for (const auto& [key, value] : measures) {
    // Two decimals are kept: 43.276 becomes 43.28.
    if (value) values[key] = round_to(*value, 2);
  }
}

// The platform reads more exports than the program does: an ordinary cornea stands for those.
Response upload_topography(Exchange& exchange) {
  Json& eye = exchange.find("eyes", exchange.ids[0]);
  const Upload upload = read_form(exchange.request.parts);
  require(eye.at("file") == upload.file_id, "fileToLink is not the eye's file");
  // Read before add_topography, so that an exception here leaves no half-made record behind.
  const auto exam = read_uploaded_exam(upload.topographer, upload.files);

  Json& topography = add_topography(exchange.state, eye, upload.topographer);
  if (exam) {
    topography.update(
        {{"rings", exam->ring_number}, {"meridians", exam->meridian_number}, {"points", exam->points}});
    take_keratometry(eye["values"], *exam);
  } else {
    topography["cornea"] = SampleEye{};
    // The sample's measures fill in only for an eye that has none; earlier ones are not
    // overwritten.
    if (!eye["values"].contains("kParameter")) eye["values"].update(keratometry_values({}));
  }
  return json_response(document_of("topographies", topography, {}), 201);
}

Json uploaded_topography(const Json& record) {
  Json topography;
  topography["header"]["topograph"] = {{"ringNumber", record.at("rings")},
                                       {"meridianNumber", record.at("meridians")}};
  // The points are held in the record as JSON text and are parsed only when they are asked for.
  topography["points"] = Json::parse(record.at("points").get<std::string>());
  return topography;
}

// Drawing a cornea's points takes a while: it is done once the state is let go.
Response get_topography(Exchange& exchange) {
  // A copy, not a reference: the finish step runs when the state may already be changing. The
  // links are made from it before it is moved away.
  Json record = exchange.find("topographies", exchange.ids[0]);
  Json links = document_of("topographies", record, {});
  return {.finish = [record = std::move(record), links = std::move(links)](Response& response) {
    Json document = record.contains("points")
                        ? uploaded_topography(record)
                        : topography_of(record.at("cornea").get<SampleEye>(), side_of(record));
    document.update(links);
    response.body = dump_json(document);
  }};
}

}  // namespace

void add_topography_routes(Routes& routes) {
  routes.push_back({"GET", "/topographies/*", get_topography});
  routes.push_back({"POST", "/eyes/*/topographies", upload_topography});
}

}  // namespace veltra::sandbox
