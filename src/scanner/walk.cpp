#include "scanner/walk.h"

#include <algorithm>

#include "base/text.h"
#include "scanner/file_names.h"

namespace veltra {
namespace {

constexpr std::string_view kArchiveName = "Topographies_Importees";

// Tomey instruments file their own exams deep, by date and patient. All others export near the top.
constexpr int kExportDepth = 3;
constexpr int kTomeyDepth = 6;

// A file, or a folder of which only the name and the location are set.
struct Entry {
  Candidate file;
  bool is_folder;
};

bool is_candidate(std::string_view name, int depth) {
  if (name.starts_with('.')) return false;
  const std::string_view extension = extension_of(name);
  return depth <= kExportDepth || equals_ignoring_ascii_case(extension, "exam") ||
         equals_ignoring_ascii_case(extension, "tms");
}

struct Walk {
  // The candidates that are kept and the sub-folders to enter, which all lie at `depth`.
  std::vector<Entry> list_folder(const fs::path& folder, int depth) {
    std::vector<Entry> entries;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
      std::error_code unreadable;
      if (entry->is_symlink(unreadable)) continue;

      Entry listed{.file = {.name = to_utf8(entry->path().filename())},
                   .is_folder = entry->is_directory(unreadable)};
      if (listed.is_folder) {
        if (depth >= kTomeyDepth || listed.file.name == kArchiveName) continue;
      } else {
        if (!entry->is_regular_file(unreadable) || !is_candidate(listed.file.name, depth)) continue;
        ++candidates.count;
        listed.file.upper_name = to_upper(listed.file.name);
        listed.file.topographer = detect_topographer(listed.file.name);
        if (!keep(listed.file)) continue;
      }
      listed.file.location = entry->path().native();
      entries.push_back(std::move(listed));
    }
    std::ranges::sort(entries, [](const Entry& a, const Entry& b) {
      const int order = a.file.name.compare(b.file.name);
      // Names that are not Unicode can read alike.
      return order != 0 ? order < 0 : a.file.location < b.file.location;
    });
    return entries;
  }

  void visit(const fs::path& folder, int depth) {
    const std::size_t number = folder_count++;
    for (Entry& entry : list_folder(folder, depth)) {
      if (entry.is_folder) {
        visit(entry.file.location, depth + 1);
      } else {
        entry.file.folder = number;
        candidates.kept.push_back(std::move(entry.file));
      }
    }
  }

  bool (*keep)(const Candidate&);
  Candidates candidates;
  std::size_t folder_count = 0;
};

}  // namespace

Candidates find_candidates(const fs::path& root, bool (*keep)(const Candidate&)) {
  Walk walk{keep};
  walk.visit(root, 1);
  return std::move(walk.candidates);
}

}  // namespace veltra
