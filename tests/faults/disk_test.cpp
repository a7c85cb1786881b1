/*
 * Disturbs the console's writes by killing it, by limiting the size of its files and by taking
 * away the right to write, and checks that what it acknowledged is kept. `Desk` pairs a site with
 * a ledger: a write is opened in the ledger, sent to the console and settled with its reply.
 * `restart_and_check` then compares what a new console shows with what the earlier ones
 * acknowledged. `UsedDesk` begins with one write of each kind, so that there is something to
 * change, remove and read back.
 */
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "faults/ledger.h"

namespace veltra::faults {
namespace {

using Stopwatch = std::chrono::steady_clock;

// A site whose console is signed in, and what it has been asked to write.
struct Desk : Site {
  Ledger ledger{*this};

  bool write(const WriteKind& kind) { return ledger.settle(console->try_call(ledger.open(kind))); }

  // The files are inspected as the dead console left them, before a new one can touch them. The
  // ledger reads through the console, so the sign-in has to come before its check.
  void restart_and_check() {
    console->kill();
    expect_sound_files();
    start();
    sign_in();
    ledger.expect_all_kept();
  }
};

// A moment within a task as long as the one that has just ended, so that the kills fall in the midst of
// the work on a slow machine as on a fast one.
Stopwatch::duration moment_within(Stopwatch::time_point began, std::mt19937& random) {
  // If the task took 2 s and the draw is 250, the moment is 500 ms. Draws run from 0 to 999, so
  // the moment is never longer than the task.
  return (Stopwatch::now() - began) * (random() % 1000) / 1000;
}

void kill_during_first_start(Desk& desk, std::mt19937& random) {
  // A home has only one first start, so the time is measured on another site and the desk keeps
  // its own for the kill.
  Site rehearsal;
  const auto began = Stopwatch::now();
  rehearsal.start();
  rehearsal.console->call("get_scan_paths");
  const auto moment = moment_within(began, random);

  desk.start();
  std::this_thread::sleep_for(moment);
  desk.restart_and_check();
}

void kill_during_write(Desk& desk, const WriteKind& kind, std::mt19937& random) {
  SCOPED_TRACE(kind.name);
  const Request rehearsal = desk.ledger.open(kind);
  const auto began = Stopwatch::now();
  EXPECT_TRUE(desk.ledger.settle(desk.console->try_call(rehearsal)));
  const auto moment = moment_within(began, random);

  desk.console->send(desk.ledger.open(kind));
  std::this_thread::sleep_for(moment);
  // A reply that left before the kill binds the console to its write. Without one the entry stays
  // unacknowledged, and the write may be there or not.
  if (const auto reply = desk.console->kill()) desk.ledger.settle(*reply);
  desk.restart_and_check();
}

TEST(Kills, LoseNothingThatWasAcknowledged) {
  constexpr std::size_t kHomes = 20;
  constexpr int kWritesKilledInEach = 10;
  const auto name = [](std::size_t seed) { return fmt::format("seed {}", seed); };
  run_trials(kHomes, name, [](std::size_t seed) {
    // The seed fixes which kinds are written and at which fraction of the measured time each kill
    // falls; the measured time itself varies from run to run.
    std::mt19937 random(seed);
    Desk desk;
    kill_during_first_start(desk, random);
    for (int i = 0; i < kWritesKilledInEach; ++i) {
      kill_during_write(desk, write_kinds()[random() % write_kinds().size()], random);
    }
  });
}

// Has made one write of each kind.
struct UsedDesk : Desk {
  UsedDesk() {
    start();
    sign_in();
    for (const WriteKind& kind : write_kinds()) EXPECT_TRUE(write(kind)) << kind.name;
  }

  // Calls that alter or remove what is there.
  std::vector<Request> changes() {
    const auto first_id = [&](const char* command, const char* list) {
      const Json owner{{"wearerId", sandbox::kSoftWearer.id}, {"fileId", sandbox::kSoftWearer.file_id}};
      return console->call(command, owner).at(list).at(0).at("id");
    };
    const Json file = first_id("get_local_files", "files");
    const Json order = first_id("get_lens_orders", "orders");
    const Json attachment = first_id("get_attachments", "attachments");
    const Json note = first_id("get_file_notes", "notes");
    // Deletions stand among other changes to the same records. That works only because each of
    // these calls is meant to fail.
    return {
        {"update_local_file", {{"id", file}, {"data", 1}}},
        {"set_local_file_motif", {{"id", file}, {"motif", "Gêne"}}},
        {"set_local_file_date", {{"id", file}, {"createdAt", "2020-01-01T12:00:00Z"}}},
        {"delete_local_file", {{"id", file}}},
        {"set_lens_order_status", {{"id", order}, {"status", "placed"}}},
        {"delete_lens_order", {{"id", order}}},
        {"update_attachment_label", {{"attachmentId", attachment}, {"label", "Fluo"}}},
        {"delete_attachment", {{"attachmentId", attachment}}},
        {"update_note", {{"id", note}, {"content", "Revoir"}}},
        {"delete_note", {{"id", note}}},
        {"clear_current_lens", {{"wearerId", sandbox::kSoftWearer.id}, {"side", "OD"}}},
        {"save_local_topography", {{"fileId", file}, {"side", "OD"}, {"points", {1, 2}}}},
        {"set_topographer_preferences", {{"topographers", {"medmont"}}}},
        {"refresh_file_notes", {{"fileId", sandbox::kOrthoKChild.file_id}}},
        {"sync_wearers"},
    };
  }

  void expect_every_write_to_fail() {
    for (const WriteKind& kind : write_kinds()) EXPECT_FALSE(write(kind)) << kind.name;
    for (const Request& change : changes())
      EXPECT_FALSE(is_success(console->try_call(change))) << change.command;
    // Here `body` stands beside `command` and not within `args`, which a `Request` cannot express,
    // so the line is written by hand.
    console->send_line(R"({"command": "prepare_share_bytes", "body": "e30="})");
    EXPECT_FALSE(is_success(console->receive()));
  }
};

// For as long as it lives.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(fs::path folder) : folder_(std::move(folder)) { allow(fs::perm_options::remove); }
  ~ReadOnlyFolder() { allow(fs::perm_options::add); }

 private:
  void allow(fs::perm_options change) const {
    fs::permissions(folder_, fs::perms::owner_write, change);
    for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
      fs::permissions(entry, fs::perms::owner_write, change);
    }
  }

  const fs::path folder_;
};

TEST(FullDisk, FailsEveryWriteUntilThereIsRoomAgain) {
  UsedDesk desk;
  desk.console->limit_file_size(0);
  desk.expect_every_write_to_fail();

  desk.console->limit_file_size(RLIM_INFINITY);
  desk.ledger.expect_all_kept();
  for (const WriteKind& kind : write_kinds()) EXPECT_TRUE(desk.write(kind)) << kind.name;
  desk.restart_and_check();
}

TEST(FullDisk, LeavesNoHalfOfAWriteThatItCuts) {
  // The settings are cut first, then the cache's journal and an attachment, then the cache itself.
  constexpr rlim_t kLimits[] = {50, 5'000, 15'000, 60'000, 150'000, 250'000, 300'000, 400'000};
  const auto name = [&](std::size_t i) { return fmt::format("files of {} bytes at most", kLimits[i]); };
  run_trials(std::size(kLimits), name, [&](std::size_t i) {
    UsedDesk desk;
    desk.console->limit_file_size(kLimits[i]);
    // Whether a write fits under the limit is left open. `write` notes those that are
    // acknowledged, and they must survive the restart.
    for (const WriteKind& kind : write_kinds()) desk.write(kind);
    desk.restart_and_check();
  });
}

TEST(ReadOnlyDataFolder, FailsEveryWriteAndStillShowsWhatIsThere) {
  UsedDesk desk;
  {
    const ReadOnlyFolder read_only(desk.data_dir());
    desk.expect_every_write_to_fail();
    // This restart comes while the folder is still read-only: a new console has to start and show
    // the earlier writes without being able to write.
    desk.restart_and_check();
    desk.expect_every_write_to_fail();
  }
  desk.restart_and_check();
}

TEST(ReadOnlyDataFolder, StopsAFirstStartWithAnError) {
  constexpr int kStartRefused = 101;
  Site site;
  fs::create_directories(site.data_dir());
  const ReadOnlyFolder read_only(site.data_dir());
  site.start();
  EXPECT_EQ(site.console->finish(), kStartRefused);
}

}  // namespace
}  // namespace veltra::faults
