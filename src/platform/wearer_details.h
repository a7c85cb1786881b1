#pragma once

#include "database/database.h"
#include "platform/auth.h"

namespace veltra {

enum class FollowUps { Read, Left };

// The failure of a wearer that the platform refused: unknown to it, or not given to this fitter.
inline constexpr std::string_view kWearerNotGiven = "Porteur introuvable";

// {wearer, files}: the wearer's names, and one flat list in which each file is followed by its
// follow-ups. Always read from the platform; the files are noted in the cache on the way. The follow-ups
// that did not come with the wearer cost a read of their file each, side by side; `Left` leaves them out
// of the list, with no read but the wearer's.
Result<Json> read_wearer_details(Auth& auth, database::Database& db, const std::string& wearer_id,
                                 FollowUps follow_ups = FollowUps::Read);

}  // namespace veltra
