#include "database/local_files.h"

#include <algorithm>

#include "base/rfc3339.h"
#include "base/text.h"
#include "commands/areas.h"
#include "photos/attachment_store.h"

namespace veltra {
namespace {

constexpr std::string_view kKinds[] = {"calcul",  "saisie",  "control",        "optimisation",
                                       "renewal", "vevuder", "vevuder-control"};

std::optional<std::string> clean_motif(const std::optional<std::string>& motif) {
  constexpr std::size_t kMaxChars = 120;
  const std::string printable = without_controls(motif.value_or(""));
  const std::string_view cleaned = trim(take_chars(printable, kMaxChars));
  if (cleaned.empty()) return std::nullopt;
  return std::string(cleaned);
}

constexpr std::string_view kNoSuchFile = "Dossier local introuvable";

// Why a write changed no row: the file is not there, or the cache refused the write.
Json not_changed(AppState& state, const std::string& id, std::string_view missing = kNoSuchFile,
                 Json members = Json::object()) {
  return failure(database::get_local_file(state.db, id) ? kCacheRefused : missing, std::move(members));
}

// Why the date of a wearer's visit is refused: unreadable, ahead, before 1900 or before the wearer's
// birth as the cache knows it. Nothing when it is taken.
std::optional<std::string_view> visit_date_problem(AppState& state, const std::string& created_at,
                                                   const std::optional<std::string>& wearer_id) {
  const std::optional<FarInstant> date = parse_rfc3339(created_at);
  if (!date) return "Date illisible";

  // A day's margin: the pages date a visit at noon, which may still be ahead.
  const FarInstant latest =
      std::chrono::floor<FarInstant::duration>(state.clock.now()) + std::chrono::days(1);
  if (*date > latest) return "La date d'un contrôle ne peut pas être dans le futur";
  // The pages take visits from 1900 on, in the fitter's own day: the same day's margin.
  constexpr FarInstant kEarliest = std::chrono::sys_days(std::chrono::year(1899) / 12 / 31);
  if (*date < kEarliest) return "La date d'un contrôle ne peut pas être avant 1900";

  // A birth date is a day, which begins a day earlier somewhere: the same day's margin.
  const std::optional<std::string> birth =
      wearer_id ? known_birth_day(state, *wearer_id, format_local(state.clock.now(), "%Y-%m-%d"))
                : std::nullopt;
  const std::optional<FarInstant> born = birth ? parse_rfc3339(*birth + "T00:00:00Z") : std::nullopt;
  if (born && *date < *born - std::chrono::days(1)) {
    return "La date d'un contrôle ne peut pas être avant la naissance du porteur";
  }
  return std::nullopt;
}

// A count of the map's grid: absent, or a whole number not below zero.
Result<std::optional<std::uint64_t>> grid_count(const Json& map, std::string_view key) {
  const Json& count = JsonView(map)[key].json();
  if (count.is_null()) return std::nullopt;
  if (!count.is_number_unsigned()) return fail("Points de topographie invalides");
  return count.get<std::uint64_t>();
}

// The maps sent with a document, {OD|OG: {points, ringNumber, meridianNumber}}, each checked as a map saved
// alone is: one refused refuses the document too, before anything is written.
Result<std::vector<database::TopographyRow>> maps_of(const std::string& id, const std::optional<Json>& maps) {
  std::vector<database::TopographyRow> rows;
  if (!maps || maps->is_null()) return rows;
  if (!maps->is_object()) return fail("Points de topographie invalides");
  for (const auto& [side, map] : maps->items()) {
    ASSIGN_OR_RETURN(const auto rings, grid_count(map, "ringNumber"));
    ASSIGN_OR_RETURN(const auto meridians, grid_count(map, "meridianNumber"));
    ASSIGN_OR_RETURN(auto row, local_topography(id, side, JsonView(map)["points"].json(), rings, meridians));
    rows.push_back(std::move(row));
  }
  return rows;
}

Reply create_local_file(AppState& state, const std::string& id, const std::string& wearer_id,
                        const std::optional<std::string>& source_file_id,
                        const std::optional<std::string>& kind, const std::string& created_at,
                        const Json& data, const std::optional<std::string>& motif,
                        const std::optional<Json>& topographies) {
  if (const auto problem = visit_date_problem(state, created_at, wearer_id)) {
    return failure(*problem, {{"id", id}});
  }
  ASSIGN_OR_RETURN(const auto maps, maps_of(id, topographies));
  const bool created = database::create_local_file(
      state.db, {id, wearer_id, source_file_id, kind, created_at, dump_json(data), clean_motif(motif)}, maps);
  if (created) return success({{"id", id}});
  const bool taken = database::get_local_file(state.db, id).has_value();
  return failure(taken ? "Un dossier local porte déjà cet identifiant" : kCacheRefused, {{"id", id}});
}

Reply get_local_file(AppState& state, const std::string& id) {
  std::optional<database::LocalFileRecord> file = database::get_local_file(state.db, id);
  if (!file) return failure(kNoSuchFile);
  return success({{"file", *std::move(file)}});
}

Reply get_local_files(AppState& state, const std::string& wearer_id) {
  return success({{"files", database::get_local_files(state.db, wearer_id)}});
}

Reply update_local_file(AppState& state, const std::string& id, const Json& data,
                        const std::optional<std::string>& kind, const std::optional<Json>& topographies) {
  if (kind && std::ranges::count(kKinds, *kind) == 0) return failure("Type de dossier local inconnu");
  ASSIGN_OR_RETURN(const auto maps, maps_of(id, topographies));
  if (!database::update_local_file(state.db, id, dump_json(data), kind, maps)) return not_changed(state, id);
  return success();
}

Reply delete_local_file(AppState& state, const std::string& id) {
  const auto copies = database::delete_local_file(state.db, id);
  if (!copies) return not_changed(state, id);
  remove_attachment_files(state.data_dir, id, *copies);
  return success();
}

Reply set_local_file_motif(AppState& state, const std::string& id, const std::optional<std::string>& motif) {
  const std::optional<std::string> cleaned = clean_motif(motif);
  const Json stored{{"motif", or_null(cleaned)}};
  if (database::set_local_file_motif(state.db, id, cleaned)) return success(stored);
  return not_changed(state, id, kNoSuchFile, stored);
}

Reply set_local_file_date(AppState& state, const std::string& id, const std::string& created_at) {
  const std::optional<std::string> wearer_id = database::wearer_of_file(state.db, id);
  if (const auto problem = visit_date_problem(state, created_at, wearer_id)) return failure(*problem);
  if (!database::set_local_file_date(state.db, id, created_at)) {
    return not_changed(state, id, "Suivi introuvable");
  }
  return success({{"error", nullptr}});
}

}  // namespace

void add_local_file_commands(CommandTable& table) {
  table.add("create_local_file", Kind::Sync, create_local_file, "id", "wearerId", "sourceFileId", "kind",
            "createdAt", "data", "motif", "topographies");
  table.add("get_local_file", Kind::Sync, get_local_file, "id");
  table.add("get_local_files", Kind::Sync, get_local_files, "wearerId");
  table.add("update_local_file", Kind::Sync, update_local_file, "id", "data", "kind", "topographies");
  table.add("delete_local_file", Kind::Sync, delete_local_file, "id");
  table.add("set_local_file_motif", Kind::Sync, set_local_file_motif, "id", "motif");
  table.add("set_local_file_date", Kind::Sync, set_local_file_date, "id", "createdAt");
}

}  // namespace veltra
