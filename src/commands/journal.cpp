/*
 * Registers two synchronous commands: one writes a caller's message to the log after shortening it
 * and blanking its control characters, the other asks the host to reveal the journal and names its
 * folder when that fails.
 */
#include "config/journal.h"

#include <algorithm>

#include "base/log.h"
#include "base/text.h"
#include "commands/areas.h"

namespace veltra {
namespace {

constexpr Logger kLog{"orvane_veltra_lib::commands::journal"};

Reply log_event(AppState&, const std::string& level, const std::string& message) {
  constexpr std::size_t kMaxChars = 300;
  // The cut comes first, so at most 300 characters are decoded. A control character becomes a
  // space, which keeps the words around it apart.
  std::u32string characters = decode_utf8(take_chars(message, kMaxChars));
  std::ranges::replace_if(characters, is_control, U' ');
  // Only the exact text "warn" raises the level; "error" is written as Info.
  kLog.write(level == "warn" ? LogLevel::Warn : LogLevel::Info, encode_utf8(characters));
  return {};
}

Reply reveal_journal(AppState& state) {
  const fs::path journal = journal_path(state.data_dir);
  const Result<> revealed = state.host.opener.reveal(journal);
  if (revealed) return success();
  kLog.warn("Affichage du journal echoue", {{"error", revealed.error()}});
  // The folder is named, so that the fitter can find the journal by hand and send it.
  return failure("Impossible d'ouvrir le dossier du journal", {{"folder", to_utf8(journal.parent_path())}});
}

}  // namespace

void add_journal_commands(CommandTable& table) {
  table.add("log_event", Kind::Sync, log_event, "level", "message");
  table.add("reveal_journal", Kind::Sync, reveal_journal);
}

}  // namespace veltra
