/*
 * Runs consoles one after another on a single home folder and sandboxed platform, then checks what
 * is left on both. The console is empty until start() fills it, so start() comes before sign_in(),
 * add_exam() and notes_on_workstation(), which call through it. add_exam() remembers the bytes
 * that it exports, and expect_sound_files() later looks for exactly those.
 */
#include "faults/site.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "database/database.h"

namespace veltra::faults {
namespace {

// On a copy, so that it is the program that meets the journal of an interrupted transaction.
std::string check_integrity(const fs::path& cache) {
  const TempDir copy;
  for (const char* suffix : {"", "-journal", "-wal"}) {
    const fs::path file = fs::path(cache) += suffix;
    if (is_file(file)) copy.write(file.filename(), read_file(file).value());
  }
  // Write access lets SQLite roll back an interrupted transaction before the check. A cache that
  // does not exist opens as an empty database, which also answers ok.
  SQLite::Database sqlite(to_utf8(copy / cache.filename()), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  return sqlite.execAndGet("PRAGMA integrity_check").getString();
}

}  // namespace

bool WrittenExam::is_waiting() const {
  return std::ranges::all_of(files, is_file);
}

Site::Site() {
  fs::create_directory(desktop());
}

void Site::start() {
  if (console) console->kill();
  console.emplace(home.path(), platform.services());
}

void Site::sign_in() {
  const auto& user = sandbox::kOptician;
  const Json reply =
      console->call("orvane_login", {{"username", user.username}, {"password", user.password}});
  if (!is_success(reply)) throw std::runtime_error("Not signed in: " + dump_json(reply));
}

WrittenExam Site::add_exam(sandbox::Format format, Side side) {
  const int number = ++exam_count_;
  const auto files = sandbox::export_files(format, {.cornea = {.side = side},
                                                    .last_name = fmt::format("ROUX{}", number),
                                                    .number = number,
                                                    .coarse = true});
  // Recorded before the write and the scan, so the exam still counts as exported if either throws.
  exported_.insert(exported_.end(), files.begin(), files.end());
  const std::vector<fs::path> paths = sandbox::write_export(desktop(), files);

  const Json scan = console->call("scan_folder", {{"path", to_utf8(desktop())}});
  for (const Json& group : scan.at("groups")) {
    // The scan covers the whole folder and can list earlier exams too, so the group is picked by
    // the first path just written.
    if (std::ranges::count(group.at("files"), Json(to_utf8(paths.front()))) == 0) continue;
    return {{{"topographyId", group.at("id")}, {"eyeSide", side_label(side)}}, paths};
  }
  throw std::runtime_error("The scan misses an exam");
}

std::multiset<std::string> Site::notes_on_workstation(const std::string& file_id) {
  const Json listed = console->call("get_file_notes", {{"fileId", file_id}});
  // A multiset, so that a note stored twice shows as two equal texts.
  std::multiset<std::string> texts;
  for (const JsonView note : listed.at("notes")) texts.insert(note["content"].text_or(""));
  return texts;
}

std::multiset<std::string> Site::notes_on_platform(const std::string& file_id) const {
  const Json state = platform.state();
  std::multiset<std::string> texts;
  for (const JsonView note : state.at("notes")) {
    if (note["file"].text() == file_id) texts.insert(note["content"].text_or(""));
  }
  return texts;
}

void Site::expect_sound_files() const {
  EXPECT_EQ(check_integrity(database::cache_path(data_dir())), "ok");
  if (const auto settings = read_file(data_dir() / "config.json")) {
    EXPECT_TRUE(parse_json(*settings)) << *settings;
  }

  // Keyed by name and bytes without the folder, so a file moved to a subfolder is still found,
  // while a truncated one is lost.
  std::set<std::pair<fs::path, std::string>> found;
  for (const auto& entry : fs::recursive_directory_iterator(desktop())) {
    if (entry.is_regular_file()) found.emplace(entry.path().filename(), read_file(entry).value());
  }
  for (const auto& [name, bytes] : exported_) {
    EXPECT_TRUE(found.contains({to_path(name).filename(), bytes})) << name << " is lost";
  }
}

void run_trials(std::size_t count, const std::function<std::string(std::size_t)>& name,
                const std::function<void(std::size_t)>& trial) {
  constexpr int kAtOnce = 4;
  std::atomic<std::size_t> next = 0;
  const auto take_trials = [&] {
    // next++ hands each index to one thread: with a count of 2, two takers get 0 and 1, and later
    // ones see 2 or more and stop.
    for (std::size_t index = next++; index < count; index = next++) {
      SCOPED_TRACE(name(index));
      EXPECT_NO_THROW(trial(index));
    }
  };
  // Declared last, so the threads are joined before the counter and the lambda that they refer to
  // are destroyed.
  std::vector<std::jthread> threads;
  for (int i = 0; i < kAtOnce; ++i) threads.emplace_back(take_trials);
}

}  // namespace veltra::faults
