/*
 * Keeps the settings for watched folders and preferred instruments, and lists the exams found in a
 * folder. Both setters filter their input, then save it through state.config, and a failed save
 * rejects the call. Preferences are filtered again when read, while the watched folders are served
 * from state. scan_folder uses none of that state: it scans the path it is given and turns each
 * group into JSON.
 */
#include "scanner/scan.h"
#include "scanner/stamp.h"

#include "base/log.h"
#include "commands/areas.h"

namespace veltra {
namespace {

constexpr Logger kLog{"orvane_veltra_lib::commands::scan"};

std::vector<std::string> as_texts(const std::vector<fs::path>& paths) {
  std::vector<std::string> texts;
  for (const fs::path& path : paths) texts.push_back(to_utf8(path));
  return texts;
}

Reply get_scan_paths(AppState& state) {
  return Json(as_texts(state.scan_paths.get()));
}

Reply set_scan_paths(AppState& state, const std::vector<std::string>& paths) {
  const std::vector<fs::path> folders = keep_existing_dirs(paths);
  // With no existing folder left, the earlier settings stay and the page gets false, not a
  // rejection.
  if (folders.empty()) return Json(false);

  // Saving comes first: if it fails, no archive folder has been created and the state in memory
  // still matches the stored settings.
  RETURN_IF_ERROR(state.config.save_scan_paths(as_texts(folders)));
  state.archive_dir.set(ensure_archive_dir(folders));
  state.scan_paths.set(folders);
  return Json(true);
}

// Accepts null, so the result of a lookup can be passed straight in. An instrument with an empty
// settings_name is left out of the settings.
bool is_offered(const Topographer* topographer) {
  return topographer && !topographer->settings_name.empty();
}

// What is stored is read back as what is saved: an instrument no longer offered would hide every exam.
std::vector<std::string> offered(std::vector<std::string> ids) {
  std::erase_if(ids, [](const std::string& id) { return !is_offered(find_topographer(id)); });
  return ids;
}

Reply get_topographer_preferences(AppState& state) {
  Json all = Json::array();
  for (const Topographer& topographer : topographers()) {
    if (is_offered(&topographer))
      all.push_back({{"id", topographer.id}, {"name", topographer.settings_name}});
  }
  return Json{{"all", std::move(all)}, {"selected", offered(state.config.load_topographer_preferences())}};
}

// The reply carries the filtered ids, so the page learns which of its choices were kept.
Reply set_topographer_preferences(AppState& state, std::vector<std::string> ids) {
  ids = offered(std::move(ids));
  RETURN_IF_ERROR(state.config.save_topographer_preferences(ids));
  return success({{"selected", ids}});
}

// An unknown patient gives null, but an unknown birth date leaves its key out.
OrderedJson patient_json(const std::optional<PatientInfo>& patient) {
  if (!patient) return nullptr;
  OrderedJson json{{"last_name", patient->last_name},
                   {"first_name", patient->first_name},
                   {"eye", patient->eye},
                   {"full_name", patient->full_name}};
  if (patient->birth_date) json["birth_date"] = *patient->birth_date;
  return json;
}

// Reads group.topographer without a check, so a group must have one. The eye is lower case here,
// or "unknown".
OrderedJson group_json(const ScannedGroup& group) {
  return {{"id", group.id},
          {"topographer", group.topographer->id},
          {"topographer_name", group.topographer_name},
          {"icon", group.topographer->icon},
          {"files", as_texts(group.files)},
          {"file_count", group.files.size()},
          {"is_complete", group.is_complete()},
          {"validation_message", or_null(group.validation_message)},
          {"eye", group.eye ? (group.eye == Side::Right ? "od" : "og") : "unknown"},
          {"patient_info", patient_json(group.patient_info)},
          {"local_only", group.topographer->is_local_only()},
          {"stamp", files_stamp(group.files)}};
}

// If the scan throws, scan keeps its initial value and the page still gets a resolved reply with
// the path it asked for.
Reply scan_folder(AppState&, const std::string& path) {
  ScanResult scan;
  try {
    scan = scan_topography_folder(to_path(path));
  } catch (const std::exception& error) {
    kLog.error("scan_folder: tache interrompue", {{"error", error.what()}});
  }
  OrderedJson groups = OrderedJson::array();
  for (const ScannedGroup& group : scan.groups) groups.push_back(group_json(group));
  return OrderedJson{{"success", scan.success},
                     {"groups", std::move(groups)},
                     {"total_files", scan.total_files},
                     {"scanned_path", path}};
}

}  // namespace

// The names after a handler are the argument keys the page sends, in the order of the parameters
// after state; ids arrives as "topographers".
void add_scan_commands(CommandTable& table) {
  table.add("get_scan_paths", Kind::Sync, get_scan_paths);
  table.add("set_scan_paths", Kind::Sync, set_scan_paths, "paths");
  table.add("get_topographer_preferences", Kind::Sync, get_topographer_preferences);
  table.add("set_topographer_preferences", Kind::Sync, set_topographer_preferences, "topographers");
  table.add("scan_folder", Kind::Async, scan_folder, "path");
}

}  // namespace veltra
