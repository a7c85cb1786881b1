/*
 * Builds the exam of one eye from its platform record, its lens and its topography, asking for
 * several of them at once to save waiting. Only the eye's record is indispensable: without it the
 * exam fails, while a lens falls back to the cache and a topography is left without its points.
 * EarlyReads starts requests from a former record of the file, and later reads of the same links
 * pick up their answers.
 */
#include "platform/eye_exam.h"

#include "platform/cached_eyes.h"
#include "platform/links.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;
using database::TopographyMeta;
using database::TopographyRow;

struct Measure {
  const char* key;
  const char* platform_key;
};

// Pairs the name that the exam uses with the platform's: "kFlat" is filled from "kParameter",
// "hvid" from "visibleIrisDiameterAt30".
constexpr Measure kMeasures[] = {
    {"sphere", "sphere"},
    {"cylinder", "cylinder"},
    {"axis", "refractionAxis"},
    {"addition", "addition"},
    {"kFlat", "kParameter"},
    {"kSteep", "steepKParameter"},
    {"keratometryAxis", "keratometryAxis"},
    {"eccentricity", "eccentricity"},
    {"steepEccentricity", "steepEccentricity"},
    {"hvid", "visibleIrisDiameterAt30"},
    {"pupilDiameter", "pupilDiameter"},
    {"topographer", "topographer"},
    {"distantVision", "monocularDistantVision"},
    {"nearVision", "monocularNearVision"},
    {"binocularDistantVision", "binocularDistantVision"},
    {"binocularNearVision", "binocularNearVision"},
};

// The file is the one whose record gave the link, or the one to look under in the cache when there
// is none.
struct TopographySource {
  std::string file_id;
  std::string link;  // Empty when the platform has none.
};

Json measures_of(JsonView record, Side side) {
  Json eye = {{"side", side_label(side)}};
  for (const Measure& measure : kMeasures) eye[measure.key] = record[measure.platform_key].json();
  return eye;
}

// The file's own link wins, then the first file's, and the eye's is used only when there is no
// first record. A first record without a link still yields the first file's identifier, under
// which the cache may hold a topography.
TopographySource topography_link_for_side(const PlatformFile& file, JsonView eye, Side side) {
  if (auto own = find_link(file.record, side, "topography")) return {file.id, *std::move(own)};
  if (const std::optional<Json>& first = file.first_record.get()) {
    return {file.first_id, find_link(*first, side, "topography").value_or("")};
  }
  return {file.id, find_link(eye, "topography").value_or("")};
}

std::optional<TopographyRow> fetch_topography_points(const Api& api, const TopographySource& source,
                                                     Side side, const std::string& eye_id) {
  if (source.link.empty()) return std::nullopt;
  const Result<Json> topography = api.get_json(source.link, 15s);
  if (!topography) return std::nullopt;

  const JsonView grid = JsonView(*topography)["header"]["topograph"];
  const JsonView points = JsonView(*topography)["points"];
  // Points that are not an array count as 0, which later keeps the row out of the exam.
  const std::int64_t point_count = points.is_array() ? std::ssize(points.json()) : 0;
  const TopographyMeta meta{grid["ringNumber"].integer(), grid["meridianNumber"].integer(), point_count};

  return TopographyRow{id_of_link(source.link), eye_id, source.file_id, side, meta, dump_json(points.json())};
}

std::optional<Json> fetch_lens_models(const Api& api, database::Database& db, const PlatformFile& file,
                                      Side side) {
  const std::string link = find_link(file.record, side, "lens").value_or("");
  // No link means that the file has no lens now, so the cache is not asked: it is for a read that
  // failed.
  if (link.empty()) return std::nullopt;
  const Result<Json> lens = file.early.get_json(api, link, 10s);
  if (!lens) return cached_lens_for_side(db, file.id, side);
  return std::make_optional(copy_members(*lens, {"model", "type", "material", "color", "parameters"}));
}

}  // namespace

EarlyReads::EarlyReads(const Api& api, JsonView former_record) {
  for (const Side side : kSides) {
    for (const char* part : {"eye", "lens"}) {
      std::string link = find_link(former_record, side, part).value_or("");
      // The thread gets its own copies of the api and the link, as it may outlive this
      // constructor's arguments.
      if (link.empty()) continue;
      // Both have the time limit that they would have when asked after the record.
      asked_.emplace(link, std::async(std::launch::async, [api, link] { return api.get_json(link, 10s); }));
    }
  }
}

Result<Json> EarlyReads::get_json(const Api& api, const std::string& link,
                                  std::chrono::seconds timeout) const {
  const auto asked = asked_.find(link);
  // A link that changed since the former record was not asked early, and is requested now. The
  // timeout matters in that case alone; otherwise this waits for the request already started.
  return asked != asked_.end() ? asked->second.get() : api.get_json(link, timeout);
}

Result<EyeExam> fetch_eye_exam(const Api& api, database::Database& db, const PlatformFile& file, Side side) {
  const std::string link = find_link(file.record, side, "eye").value_or("");
  const std::string eye_id = id_of_link(link);
  // The lens, and a topography that the file names itself, need nothing of the eye: they are asked at once.
  auto pending_lens = std::async(std::launch::async, [&] { return fetch_lens_models(api, db, file, side); });
  const std::optional<std::string> own_topography = find_link(file.record, side, "topography");
  const std::optional<TopographyMeta> own_cached =
      own_topography ? database::get_topography_meta(db, file.id, side) : std::nullopt;
  // Stays invalid unless a request is started, which is how the code below knows whether there is
  // one to wait for.
  std::future<std::optional<TopographyRow>> pending_own;
  if (own_topography && !own_cached) {
    // The thread refers to locals such as eye_id. That holds on an early return too, since a
    // future from std::async waits for its thread when destroyed, and this one is destroyed before
    // them.
    pending_own = std::async(std::launch::async, [&, source = TopographySource{file.id, *own_topography}] {
      return fetch_topography_points(api, source, side, eye_id);
    });
  }

  ASSIGN_OR_RETURN(const Json record, file.early.get_json(api, link, 10s));
  if (!record.is_object()) return fail("réponse invalide");
  EyeExam exam{.eye = measures_of(record, side)};

  const TopographySource source = topography_link_for_side(file, record, side);
  // Set from the link alone, so the eye still shows that a topography exists when its points could
  // not be read.
  if (!source.link.empty()) exam.eye["hasTopography"] = true;
  std::optional<TopographyMeta> cached =
      own_topography ? own_cached : database::get_topography_meta(db, source.file_id, side);
  std::optional<TopographyRow> fetched;
  if (pending_own.valid()) {
    fetched = pending_own.get();
  } else if (!cached) {
    // Reached when the link came from the first file or from the eye, and the cache has no summary
    // for that source.
    fetched = fetch_topography_points(api, source, side, eye_id);
  }
  if (cached) {
    attach_topography(exam.eye, *cached, source.file_id, file.id);
  } else if (fetched) {
    attach_topography(exam.eye, fetched->meta, source.file_id, file.id);
    // The summary is attached before the row is moved out. A topography with 0 points keeps its
    // summary on the eye, but its row is not handed to the caller, and neither is one without an
    // identifier.
    if (fetched->meta.point_count > 0 && !fetched->id.empty()) exam.topography = std::move(fetched);
  }
  if (std::optional<Json> lens = pending_lens.get()) exam.eye["lens"] = *std::move(lens);
  return exam;
}

}  // namespace veltra
