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

struct Entry {
  std::string name;
  fs::path::string_type location;
  bool is_folder;
};

bool is_candidate(std::string_view name, int depth) {
  if (name.starts_with('.')) return false;
  const std::string_view extension = extension_of(name);
  return depth <= kExportDepth || equals_ignoring_ascii_case(extension, "exam") ||
         equals_ignoring_ascii_case(extension, "tms");
}

// The candidates of a folder and the sub-folders to enter, which all lie at `depth`.
std::vector<Entry> list_folder(const fs::path& folder, int depth) {
  std::vector<Entry> entries;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    std::error_code unreadable;
    if (entry->is_symlink(unreadable)) continue;

    std::string name = to_utf8(entry->path().filename());
    const bool is_folder = entry->is_directory(unreadable);
    const bool wanted = is_folder ? depth < kTomeyDepth && name != kArchiveName
                                  : entry->is_regular_file(unreadable) && is_candidate(name, depth);
    if (wanted) entries.push_back({std::move(name), entry->path().native(), is_folder});
  }
  std::ranges::sort(entries, [](const Entry& a, const Entry& b) {
    const int order = a.name.compare(b.name);
    return order != 0 ? order < 0 : a.location < b.location;  // Names that are not Unicode can read alike.
  });
  return entries;
}

struct Walk {
  void visit(const fs::path& folder, int depth) {
    const std::size_t number = folder_count++;
    for (Entry& entry : list_folder(folder, depth)) {
      if (entry.is_folder) {
        visit(entry.location, depth + 1);
      } else {
        std::string upper_name = to_upper(entry.name);
        candidates.push_back(
            {std::move(entry.location), std::move(entry.name), std::move(upper_name), number});
      }
    }
  }

  std::vector<Candidate> candidates;
  std::size_t folder_count = 0;
};

}  // namespace

std::vector<Candidate> find_candidates(const fs::path& root) {
  Walk walk;
  walk.visit(root, 1);
  return std::move(walk.candidates);
}

}  // namespace veltra
