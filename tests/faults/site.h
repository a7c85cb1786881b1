#pragma once

#include <set>

#include "config/data_folder.h"
#include "faults/console.h"
#include "sandbox/exports/exports.h"
#include "sandbox/sandbox.h"
#include "support/temp_dir.h"

namespace veltra::faults {

// An instrument whose exams the platform reads, and one whose exams are converted on the workstation.
constexpr sandbox::Format kUploadedFormat = sandbox::Format::Medmont;
constexpr sandbox::Format kNativeFormat = sandbox::Format::TomeyTms;

struct WrittenExam {
  Json group;  // Names it in an import.
  std::vector<fs::path> files;

  // Whether all of it is still in the watched folder.
  bool is_waiting() const;
};

// A home folder and the services, which outlive the consoles that run on them.
class Site {
 public:
  Site();

  // Ends the running console, if any, and starts another.
  void start();
  void sign_in();

  // Writes an exam of a new patient into the watched folder.
  WrittenExam add_exam(sandbox::Format format, Side side);

  // The texts of a file's notes.
  std::multiset<std::string> notes_on_workstation(const std::string& file_id);
  std::multiset<std::string> notes_on_platform(const std::string& file_id) const;

  // Fails the test unless the cache is whole, the settings can be read, and every exported file is in
  // its folder or in the archive.
  void expect_sound_files() const;

  fs::path data_dir() const { return config_dir(home.path()); }
  fs::path desktop() const { return home / "Desktop"; }

  sandbox::Sandbox platform;
  TempDir home;
  std::optional<Console> console;

 private:
  int exam_count_ = 0;
  std::vector<sandbox::ExportFile> exported_;
};

// Runs the trials 0 to count - 1, a few at a time. One that throws fails the test under its name.
void run_trials(std::size_t count, const std::function<std::string(std::size_t)>& name,
                const std::function<void(std::size_t)>& trial);

}  // namespace veltra::faults
