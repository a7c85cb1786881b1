#pragma once

#include <span>

#include "faults/site.h"

namespace veltra::faults {

// One way in which the user's work reaches the disk. Each write carries a mark of its own.
struct WriteKind {
  const char* name;
  Request (*prepare)(Site& site, const std::string& mark);
  Request read_back;      // Its reply shows the marks. An import, which has none, is found by its file.
  bool replaces = false;  // Each write takes the place of the one before.
};

std::span<const WriteKind> write_kinds();

// What was asked of a site's consoles, and what they said they had done.
class Ledger {
 public:
  explicit Ledger(Site& site) : site_(site) {}

  // The call for a new write, which counts as unanswered until `settle`.
  Request open(const WriteKind& kind);

  // Takes the reply to the latest write, and tells whether it acknowledges it.
  bool settle(const Result<Json>& reply);

  // Fails the test unless the running console, signed in, finds every acknowledged write, no attachment
  // is cut short, and a synchronisation leaves each note on the platform once.
  void expect_all_kept();

 private:
  struct Entry {
    const WriteKind* kind;
    std::string mark;
    std::optional<Json> acknowledgement;
  };

  void expect_kept(const WriteKind& kind);
  void expect_imports_kept();
  void expect_whole_attachments();
  void expect_notes_sent_once();

  Site& site_;
  std::vector<Entry> entries_;
};

}  // namespace veltra::faults
