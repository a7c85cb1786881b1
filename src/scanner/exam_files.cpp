/*
 * Sorts scanned files into exams by a key that the caller derives, and builds the group that
 * describes an exam. `take_exams` shrinks the caller's pool to the files without a key, which
 * leaves them for a later pass, and hands the files of each key to `split_homonyms`, which
 * separates exams whose file names collide.
 */
#include "scanner/exam_files.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

namespace veltra {

std::vector<KeyedFiles> take_exams(
    Files& pool, const std::function<std::optional<std::string>(const Candidate&)>& key_of) {
  // Hashed, then sorted once: a tree would compare keys for every file, and more of them the larger
  // the folder.
  std::unordered_map<std::string, Files> by_key;
  Files others;
  for (const Candidate* file : pool) {
    auto key = key_of(*file);
    (key ? by_key[*std::move(key)] : others).push_back(file);
  }
  pool = std::move(others);

  std::vector<const std::pair<const std::string, Files>*> keyed;
  keyed.reserve(by_key.size());
  // Pointers to the entries spare a copy of the keys and lists; they stay valid because the map no
  // longer changes.
  for (const auto& entry : by_key) keyed.push_back(&entry);
  std::ranges::sort(keyed, {}, [](const auto* entry) -> const std::string& { return entry->first; });

  std::vector<KeyedFiles> exams;
  for (const auto* entry : keyed) {
    for (Files& exam : split_homonyms(entry->second)) exams.push_back({entry->first, std::move(exam)});
  }
  return exams;
}

std::vector<Files> split_homonyms(const Files& files) {
  std::set<std::string_view> names;
  const auto is_new = [&](const Candidate* file) { return names.insert(file->upper_name).second; };
  // Without a repeated name the files stay one exam, even across folders. An empty list gives one
  // empty exam.
  if (std::ranges::all_of(files, is_new)) return {files};

  std::map<std::size_t, Files> by_folder;
  // One repeat splits everything by folder: with X.CSV in folders 1 and 2 and Y.CSV in 2, the
  // exams are {X} and {X, Y}.
  for (const Candidate* file : files) by_folder[file->folder].push_back(file);
  std::vector<Files> exams;
  for (auto& [folder, exam] : by_folder) exams.push_back(std::move(exam));
  return exams;
}

std::string folder_name(const Candidate& file) {
  return to_utf8(file.path().parent_path().filename());
}

const Candidate* find_file(const Files& files, const std::function<bool(std::string_view upper_name)>& test) {
  const auto found = std::ranges::find_if(files, test, &Candidate::upper_name);
  return found == files.end() ? nullptr : *found;
}

ScannedGroup new_scanned_group(std::string_view topographer_id, std::string_view key, const Files& files) {
  ScannedGroup group{};
  group.id = fmt::format("{}_{}", topographer_id, key);
  // The id has to be one that `find_topographer` knows, as its result is dereferenced next.
  group.topographer = find_topographer(topographer_id);
  group.topographer_name = group.topographer->name;
  for (const Candidate* file : files) group.files.push_back(file->path());
  return group;
}

}  // namespace veltra
