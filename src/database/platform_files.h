#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/side.h"
#include "database/database.h"

// The copy of the platform's fitting files, with their eyes and lenses. A file needs its wearer in the
// cache, and an eye or a lens its file: the write fails otherwise.
namespace veltra::database {

struct PlatformFileRow {
  std::string id;
  std::string wearer_id;
  std::optional<std::string> created_at;
  std::optional<std::string> last_update;
  std::int64_t last_follow_up = 0;
  std::optional<std::string> created_by;
};

// {side, sphere, cylinder, axis, addition, kFlat, kSteep, keratometryAxis, eccentricity,
// steepEccentricity, hvid, pupilDiameter, topographer, hasTopography}, and when the last is true
// topography: {ringNumber, meridianNumber, pointCount}.
using CachedEye = Json;

// {side, model, type, material, color, parameters}
using CachedLens = Json;

// {fileId, createdAt, side, model, type, material, color, params}
using LensHistoryEntry = Json;

// A known file keeps its creation date, its account when the key is empty, and its wearer when the new one is
// not cached: a file moved to another wearer is theirs.
void upsert_file(Database& db, const PlatformFileRow& file, std::string_view account_key);

// `eye` and `lens` are read by the keys of their cached records. A known id keeps its file and side.
void upsert_eye(Database& db, std::string_view id, std::string_view file_id, Side side, JsonView eye);
void upsert_lens(Database& db, std::string_view id, std::string_view file_id, Side side, JsonView lens);

// The platform no longer names that eye of the file, or that eye's lens: the copy kept here goes too.
void forget_eye(Database& db, std::string_view file_id, Side side);
void forget_lens(Database& db, std::string_view file_id, Side side);

bool file_has_eyes(Database& db, std::string_view file_id);

// Whether the file was last listed here for an account other than that one, which an empty key is not.
bool file_of_another_account(Database& db, std::string_view file_id, std::string_view account_key);

// Right eye first.
std::vector<CachedEye> get_eyes_for_file(Database& db, std::string_view file_id);
std::vector<CachedLens> get_lenses_for_file(Database& db, std::string_view file_id);

// The lenses of the wearer's platform files, newest file first.
std::vector<LensHistoryEntry> get_wearer_lens_history(Database& db, std::string_view wearer_id);

}  // namespace veltra::database
