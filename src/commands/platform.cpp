#include "base/identifier.h"
#include "base/log.h"
#include "base/text.h"
#include "commands/areas.h"
#include "database/kept_replies.h"
#include "database/wearers.h"
#include "notes/note_sync.h"
#include "platform/directory.h"
#include "platform/file_details.h"
#include "platform/wearer_details.h"
#include "platform/wearer_sync.h"

namespace veltra {
namespace {

constexpr Logger kLog{"orvane_veltra_lib::commands::files"};

Reply synchronise_wearers(AppState& state) {
  ASSIGN_OR_RETURN(const WearerSyncReport report, sync_wearers(state.auth, state.db));
  return success({{"count", report.count},
                  {"new", report.added},
                  {"updated", report.updated},
                  {"unchanged", report.unchanged}});
}

database::WearerSort wearer_sort(const std::optional<std::string>& word) {
  if (word == "recent") return database::WearerSort::Activity;
  if (word == "age") return database::WearerSort::BirthDate;
  return database::WearerSort::Name;
}

Reply search_wearers(AppState& state, const std::string& query, const std::optional<std::string>& sort,
                     std::optional<bool> reversed) {
  constexpr std::int64_t kLimit = 50;
  const std::string key = state.auth.current_account_key();
  const std::vector<database::WearerSearchRow> wearers = database::search_wearers(
      state.db, trim(query), kLimit, key, reversed.value_or(false), wearer_sort(sort));
  return success({{"wearers", wearers},
                  {"count", wearers.size()},
                  {"cacheSize", database::count_wearers_for_account(state.db, key)}});
}

Reply get_wearers_count(AppState& state) {
  return Json{{"count", database::count_wearers_for_account(state.db, state.auth.current_account_key())}};
}

std::string kept_wearer_key(std::string_view wearer_id) {
  return fmt::format("wearer-files/{}", wearer_id);
}
std::string kept_file_key(std::string_view file_id) {
  return fmt::format("file/{}", file_id);
}

// Kept for the user who asked, if they are still the one signed in once it has come.
void keep_for(AppState& state, const std::string& user_key, const std::string& key, JsonView reply) {
  if (state.auth.session().user_key() == user_key) database::keep_reply(state.db, key, user_key, reply);
}

// A caller that shows no follow-ups says so with `followUps: false`, and waits for the wearer's read alone.
// One that draws the wearer again from what was read before says `keep: true`, and finds it with
// `get_kept_opening` after a start.
Reply get_wearer_details(AppState& state, const std::string& wearer_id, std::optional<bool> follow_ups,
                         std::optional<bool> keep) {
  const FollowUps wanted = follow_ups.value_or(true) ? FollowUps::Read : FollowUps::Left;
  const std::string user_key = state.auth.session().user_key();
  Result<Json> read = read_wearer_details(state.auth, state.db, wearer_id, wanted);
  // What the platform no longer gives is not drawn again at the next start.
  if (!read && read.error() == kWearerNotGiven)
    database::forget_kept_reply(state.db, kept_wearer_key(wearer_id));
  ASSIGN_OR_RETURN(Json details, std::move(read));
  details["fileUrl"] = state.services.web_base + "/";
  Json reply = success(std::move(details));
  // Only the list without follow-ups is kept: that is the list drawn from it.
  if (keep == true && wanted == FollowUps::Left) keep_for(state, user_key, kept_wearer_key(wearer_id), reply);
  return reply;
}

// The file's own record names its prescriber, whatever the caller thinks it is. A file is kept with
// `keep: true` only as the platform gave it whole: a part read from the cache, or a warning, is not drawn
// again after a start as if it were the platform's.
Reply get_file_details(AppState& state, const std::string& file_id,
                       const std::optional<std::string>& /*prescriber_id*/, std::optional<bool> keep) {
  const std::string user_key = state.auth.session().user_key();
  const auto sync_notes = [&](const Api& api) { return sync_file_notes_unless_busy(state, api, file_id); };
  Result<Json> read = read_file_details(state.auth, state.db, state.file_records, file_id, sync_notes);
  if (!read && read.error() == kFileNotGiven) database::forget_kept_reply(state.db, kept_file_key(file_id));
  ASSIGN_OR_RETURN(Json details, std::move(read));
  Json reply = success(std::move(details));
  const JsonView answer(reply);
  const bool whole = !answer["fromCache"].exists() && answer["warnings"].items().empty() &&
                     std::ranges::none_of(answer["eyes"].items(), [](JsonView eye) {
                       return eye["fromCache"].exists() || eye["unavailable"].exists();
                     });
  if (keep == true && whole) keep_for(state, user_key, kept_file_key(file_id), reply);
  return reply;
}

// The file that the phone's page opens on, of a wearer's list without follow-ups: the latest created, the
// last listed of equals.
std::string latest_file(JsonView files) {
  std::string latest;
  std::string latest_created;
  for (const JsonView file : files.items()) {
    const std::string created = file["createdAt"].text_or("");
    if (file["followUpOf"].exists() || created < latest_created) continue;
    latest = file["id"].text_or("");
    latest_created = created;
  }
  return latest;
}

// {wearer, files, latest, topographies}: the wearer's reply that `get_wearer_details` kept for the user
// signed in, or null; the file replies kept of its files, by id; the file its page opens on, and that file's
// topographies from the cache by side, as `get_topography_points` gives them, when its reply was kept and
// `maps` is not false. Nothing of the platform is read.
Reply get_kept_opening(AppState& state, const std::string& wearer_id, std::optional<bool> maps) {
  RETURN_IF_ERROR(validate_identifier(wearer_id, "wearerId"));
  const std::string user_key = state.auth.session().user_key();
  std::optional<Json> wearer = database::kept_reply(state.db, kept_wearer_key(wearer_id), user_key);
  Json files = Json::object();
  std::string latest;
  std::vector<std::string> topographies;
  if (wearer) {
    for (const JsonView file : JsonView(*wearer)["files"].items()) {
      const std::string id = file["id"].text_or("");
      if (id.empty() || !validate_identifier(id, "fileId")) continue;
      if (std::optional<Json> kept = database::kept_reply(state.db, kept_file_key(id), user_key)) {
        files[id] = *std::move(kept);
      }
    }
    latest = latest_file(JsonView(*wearer)["files"]);
    if (!files.contains(latest)) latest.clear();
    for (const Side side : kSides) {
      if (latest.empty() || maps == false) break;
      if (std::optional<std::string> reply = topography_points_reply(state, latest, side)) {
        topographies.push_back(fmt::format("{}:{}", dump_json(Json(side_label(side))), *reply));
      }
    }
  }
  // The points go out as they are stored, as `get_topography_points` sends them.
  return JsonText::verbatim(
      fmt::format(R"({{"success":true,"wearer":{},"files":{},"latest":{},"topographies":{{{}}}}})",
                  dump_json(wearer ? *std::move(wearer) : Json(nullptr)), dump_json(files),
                  dump_json(latest.empty() ? Json(nullptr) : Json(latest)), join(topographies, ",")));
}

Reply get_prescriber(AppState& state, const std::string& prescriber_id) {
  RETURN_IF_ERROR(validate_identifier(prescriber_id, "prescriberId"));
  ASSIGN_OR_RETURN(const Api api, state.auth.api());
  const Result<Json> prescriber = fetch_prescriber(api, prescriber_id);
  if (prescriber) return success({{"prescriber", *prescriber}});
  kLog.warn("get_prescriber: prescripteur illisible", {{"error", prescriber.error()}});
  return failure(prescriber.error());
}

Reply find_accounts(AppState& state, const std::string& query) {
  ASSIGN_OR_RETURN(const std::vector<AccountSummary> found, search_accounts(state.auth, query));
  Json accounts = Json::array();
  for (const AccountSummary& account : found) {
    accounts.push_back({{"href", account.href}, {"number", account.number}, {"name", or_null(account.name)}});
  }
  return success({{"accounts", std::move(accounts)}});
}

}  // namespace

void add_platform_commands(CommandTable& table) {
  table.add("sync_wearers", Kind::Async, synchronise_wearers);
  table.add("search_wearers", Kind::Async, search_wearers, "query", "sort", "reversed");
  table.add("get_wearers_count", Kind::Async, get_wearers_count);
  table.add("get_wearer_details", Kind::Async, get_wearer_details, "wearerId", "followUps", "keep");
  table.add("get_file_details", Kind::Async, get_file_details, "fileId", "prescriberId", "keep");
  table.add("get_kept_opening", Kind::Async, get_kept_opening, "wearerId", "maps");
  table.add("get_prescriber", Kind::Async, get_prescriber, "prescriberId");
  table.add("search_accounts", Kind::Async, find_accounts, "query");
}

}  // namespace veltra
