#include "base/identifier.h"
#include "base/log.h"
#include "base/text.h"
#include "commands/areas.h"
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

// A caller that shows no follow-ups says so with `followUps: false`, and waits for the wearer's read alone.
Reply get_wearer_details(AppState& state, const std::string& wearer_id, std::optional<bool> follow_ups) {
  const FollowUps wanted = follow_ups.value_or(true) ? FollowUps::Read : FollowUps::Left;
  ASSIGN_OR_RETURN(Json details, read_wearer_details(state.auth, state.db, wearer_id, wanted));
  details["fileUrl"] = state.services.web_base + "/";
  return success(std::move(details));
}

// The file's own record names its prescriber, whatever the caller thinks it is.
Reply get_file_details(AppState& state, const std::string& file_id,
                       const std::optional<std::string>& /*prescriber_id*/) {
  const auto sync_notes = [&](const Api& api) { return sync_file_notes_unless_busy(state, api, file_id); };
  ASSIGN_OR_RETURN(Json details,
                   read_file_details(state.auth, state.db, state.file_records, file_id, sync_notes));
  return success(std::move(details));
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
  table.add("get_wearer_details", Kind::Async, get_wearer_details, "wearerId", "followUps");
  table.add("get_file_details", Kind::Async, get_file_details, "fileId", "prescriberId");
  table.add("get_prescriber", Kind::Async, get_prescriber, "prescriberId");
  table.add("search_accounts", Kind::Async, find_accounts, "query");
}

}  // namespace veltra
