#pragma once

#include <string>

#include "base/clock.h"
#include "base/json.h"
#include "base/side.h"

// The state of every service is one JSON object, so that it is saved, shown and edited whole. A
// collection maps ids to records, and a record holds its "id" and the "account" that may see it.
//
//   users, accounts, prescribers
//   wearers        firstName, lastName, birthDate, lastUpdate, owner, files
//   files          wearer, createdAt, lastUpdate, createdBy, prescriberId, followUps;
//                  a follow-up also has its number, followUp, and its series' file, first
//   eyes, lenses   file, side, and values: the document as it is read and written
//   topographies   file, side, topographer, and the uploaded points or the cornea that they are drawn from
//   notes          file, user, content, createdAt, fromTavrelis, public
//   shares         clientId, reference, status, unread, payload as it was sent, files, messages;
//                  a file is the announced one with received, complete and storedAt, the path of its bytes
//   tickets        the ticket as it was sent, user, reference, status, unread, messages
//
// A file whose eye, lens or topography is erased has no link to it.
namespace veltra::sandbox {

// The id of the maker's own account.
constexpr const char* kHouseAccount = "a0";

// "eye-f1-right", "lens-f1-right", "topo-f1-right": a fault can aim at one side with "/lenses/*-left".
std::string eye_id(const std::string& file_id, Side side);
std::string lens_id(const std::string& file_id, Side side);
std::string topography_id(const std::string& file_id, Side side);

// Of an eye, a lens or a topography.
Side side_of(const Json& record);

// The prefix and a number that was never given before. Ids of one prefix sort by age.
std::string next_id(Json& state, const std::string& prefix);

struct Person {
  std::string first_name;
  std::string last_name;
  std::string birth_date;  // "YYYY-MM-DD", or empty.
};

// Each stores a record and returns it.

Json& add_wearer(Json& state, const std::string& id, const Person& person, const std::string& owner_id,
                 const std::string& account_id, Instant now);

// With two blank eyes and two blank lenses.
Json& add_file(Json& state, const std::string& id, Json& wearer, const Json& author, Instant now);

// The next of the series that `file` belongs to, "<first file>-<number>". It starts with the eyes and
// the lenses of `file`, and without topography.
Json& add_follow_up(Json& state, const Json& file, const Json& author, Instant now);

// Takes the place of the eye's former one. `topographer` is the platform's code of the instrument.
Json& add_topography(Json& state, Json& eye, const std::string& topographer);

// A public one.
Json& add_note(Json& state, const Json& file, const Json& author, const std::string& content, Instant now);

}  // namespace veltra::sandbox
