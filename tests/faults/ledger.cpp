/*
 * Prepares marked writes, with one function for each kind, and later looks for them in what the
 * console shows. `open` adds an entry and builds its request; `settle` stores the reply if it
 * reports success. `expect_all_kept` demands every acknowledged write back unless a later one has
 * replaced it, while an unacknowledged one may be there or not. It also runs a synchronisation, so
 * it changes the site that it judges.
 */
#include "faults/ledger.h"

#include <gtest/gtest.h>

#include <ranges>

namespace veltra::faults {
namespace {

constexpr const char* kFile = sandbox::kSoftWearer.file_id;
constexpr const char* kWearer = sandbox::kSoftWearer.id;
constexpr const char* kDate = "2024-03-07T14:05:09Z";

// Spans several pages of the cache. The mark comes last, so that it shows the whole is there.
std::string bulky(const std::string& mark) {
  return std::string(20'000, '.') + mark;
}

Request import_exams(Site& site, const std::string&) {
  const Json groups = Json::array(
      {site.add_exam(kUploadedFormat, Side::Left).group, site.add_exam(kNativeFormat, Side::Right).group});
  return {"new_file_and_import",
          {{"wearerId", sandbox::kWearerWithoutFile.id},
           {"groups", groups},
           {"refractionOd", Json::object()},
           {"refractionOg", Json::object()},
           {"lenses", Json::object()}}};
}

Request save_file(Site&, const std::string& mark) {
  return {"create_local_file",
          {{"id", "local_" + mark},
           {"wearerId", kWearer},
           {"createdAt", kDate},
           {"data", {{"text", bulky(mark)}}}}};
}

Request save_order(Site&, const std::string& mark) {
  return {"add_lens_order",
          {{"id", mark},
           {"wearerId", kWearer},
           {"wearerName", "Chloé Noël"},
           {"createdAt", kDate},
           {"data", {{"text", bulky(mark)}}}}};
}

Request save_card(Site&, const std::string& mark) {
  return {"set_wearer_local_info", {{"wearerId", kWearer}, {"data", {{"text", bulky(mark)}}}}};
}

Request save_worn_lens(Site&, const std::string& mark) {
  return {"set_current_lens", {{"wearerId", kWearer}, {"side", "OD"}, {"model", mark}}};
}

Request attach(Site& site, const std::string& mark) {
  const fs::path source = site.home.write(mark + ".pdf", bulky(mark));
  return {"add_attachment",
          {{"fileId", kFile}, {"side", "OD"}, {"sourcePath", to_utf8(source)}, {"label", mark}}};
}

Request watch_folder(Site& site, const std::string& mark) {
  fs::create_directory(site.home / mark);
  return {"set_scan_paths", {{"paths", Json::array({to_utf8(site.desktop()), to_utf8(site.home / mark)})}}};
}

Request write_note(Site&, const std::string& mark) {
  return {"add_note", {{"fileId", kFile}, {"content", mark}, {"author", "Camille"}}};
}

// Ledger entries point into this table and are compared by address, so a copy of a `WriteKind`
// would not be recognised.
const WriteKind kKinds[] = {
    {"import", import_exams},
    {"local file", save_file, {"get_local_files", {{"wearerId", kWearer}}}},
    {"order", save_order, {"get_lens_orders"}},
    {"wearer card", save_card, {"get_wearer_local_info", {{"wearerId", kWearer}}}, true},
    {"worn lens", save_worn_lens, {"get_all_current_lenses"}, true},
    {"attachment", attach, {"get_attachments", {{"fileId", kFile}}}},
    {"settings", watch_folder, {"get_scan_paths"}, true},
    {"note", write_note, {"get_file_notes", {{"fileId", kFile}}}},
};

}  // namespace

std::span<const WriteKind> write_kinds() {
  return kKinds;
}

Request Ledger::open(const WriteKind& kind) {
  // With four digits, no mark is part of another among the first 10,000. A plain mark1 would be
  // found within mark10, but mark0001 is not within mark0010.
  entries_.push_back({&kind, fmt::format("mark{:04}", entries_.size())});
  return kind.prepare(site_, entries_.back().mark);
}

bool Ledger::settle(const Result<Json>& reply) {
  // The reply is put down to the last entry, so a write has to be settled before the next is
  // opened.
  if (is_success(reply)) entries_.back().acknowledgement.emplace(*reply);
  return is_success(reply);
}

void Ledger::expect_all_kept() {
  for (const WriteKind& kind : kKinds)
    kind.prepare == import_exams ? expect_imports_kept() : expect_kept(kind);
  expect_whole_attachments();
  expect_notes_sent_once();
}

void Ledger::expect_kept(const WriteKind& kind) {
  const std::string shown = dump_json(site_.console->try_call(kind.read_back).value());
  // The newest entries come first. Say a kind that replaces has mark0003 acknowledged and mark0007
  // unanswered: if mark0007 is shown, it took the place of mark0003 and the search ends; if not,
  // mark0003 must still be there.
  for (const Entry& entry : entries_ | std::views::reverse) {
    if (entry.kind != &kind) continue;
    const bool is_there = shown.contains(entry.mark);
    EXPECT_TRUE(is_there || !entry.acknowledgement) << kind.name << " " << entry.mark << " is lost";
    if (is_there && kind.replaces) return;
  }
}

void Ledger::expect_imports_kept() {
  for (const Entry& entry : entries_) {
    if (entry.kind->prepare != import_exams || !entry.acknowledgement) continue;
    // `import_exams` adds the exam in the native format for the right eye, and that is the one
    // whose points are asked for.
    const Json args{{"fileId", entry.acknowledgement->at("fileId")}, {"side", "OD"}};
    EXPECT_TRUE(is_success(site_.console->call("get_topography_points", args))) << entry.mark << " is lost";
  }
}

void Ledger::expect_whole_attachments() {
  const Json listed = site_.console->call("get_attachments", {{"fileId", kFile}});
  for (const JsonView attachment : listed.at("attachments")) {
    const std::string mark = attachment["label"].text_or("");
    // The label is the mark, so the expected content can be built again from it. Listed
    // attachments are judged even if their write was never acknowledged.
    EXPECT_TRUE(read_file(to_path(attachment["filePath"].text_or(""))) == bulky(mark)) << mark << " is cut";
  }
}

void Ledger::expect_notes_sent_once() {
  EXPECT_EQ(site_.console->call("sync_pending_notes").at("left"), 0);
  const auto here = site_.notes_on_workstation(kFile);
  EXPECT_EQ(here, site_.notes_on_platform(kFile));
  // Each note's content is a mark of its own, so two equal neighbours mean that one note was
  // stored twice.
  EXPECT_EQ(std::ranges::adjacent_find(here), here.end()) << "a note is there twice";
}

}  // namespace veltra::faults
