#pragma once

#include <optional>
#include <string_view>

#include "base/json.h"
#include "database/database.h"

namespace veltra::database {

// The latest answers that a user's screens were given of a wearer or a file, as they were given, so that a
// screen opened again after a start can be drawn from them at once while the platform is asked afresh. Each
// user finds only their own; the oldest go beyond `kMostKeptReplies` a user.
inline constexpr int kMostKeptReplies = 100;

void keep_reply(Database& db, std::string_view key, std::string_view user_key, JsonView reply);
std::optional<Json> kept_reply(Database& db, std::string_view key, std::string_view user_key);
// Every user's copy: the platform refused what it was of.
void forget_kept_reply(Database& db, std::string_view key);

}  // namespace veltra::database
