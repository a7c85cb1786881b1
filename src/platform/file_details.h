#pragma once

#include <functional>

#include "database/database.h"
#include "platform/auth.h"
#include "platform/known_records.h"

namespace veltra {

// The failure of a file that the platform refused.
inline constexpr std::string_view kFileNotGiven = "Dossier introuvable";

// Brings the file's cached notes up to date, and says whether it could.
using SyncNotes = std::function<bool(const Api& api)>;

// {fileId, eyes, notes, warnings, topoSources, prescriberId}. The eyes are read side by side while
// `sync_notes` runs, and are written to the cache. `sync_notes` runs while the record is read, as do the
// reads of the eyes and lenses that `known` holds from the record's last read.
//
// A part that cannot be read comes from the cache, with a warning. So does the whole file when the
// platform is out of reach (`fromCache` then takes the place of `prescriberId`), but not when the
// platform refuses it.
Result<Json> read_file_details(Auth& auth, database::Database& db, KnownRecords& known,
                               const std::string& file_id, const SyncNotes& sync_notes);

}  // namespace veltra
