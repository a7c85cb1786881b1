/*
 * Creates the records of the shared state and ties them together by id. A wearer comes first, then
 * its file with eyes and lenses, and after that topographies, notes and follow-ups, since each
 * step reads ids from the record before it. The account passes down from parent to child along the
 * same path. The functions that add a record return a reference into the state, through which the
 * caller can change it further.
 */
#include "sandbox/records.h"

#include <fmt/core.h>

namespace veltra::sandbox {
namespace {

std::string text_of(const Json& record, const char* key) {
  return record.at(key).get<std::string>();
}

// Replaces whatever was stored under the same id. The parent must have an "account", even a null
// one, or at() throws.
Json& store(Json& state, const char* collection, const std::string& id, const Json& parent, Json record) {
  record["id"] = id;
  record["account"] = parent.at("account");
  return state[collection][id] = std::move(record);
}

// What a first file and a follow-up have in common.
Json& store_file(Json& state, const std::string& id, Json& wearer, const Json& author, Instant now) {
  wearer["lastUpdate"] = format_utc(now);
  for (const Side side : kSides) {
    const Json blank = {{"file", id}, {"side", side_code(side)}, {"values", {{"eye", side_code(side)}}}};
    // Only eyes get a vertex distance; the lens is stored from the same untouched blank.
    store(state, "eyes", eye_id(id, side), wearer, blank)["values"]["vertexDistance"] = 12;
    store(state, "lenses", lens_id(id, side), wearer, blank);
  }
  // The wearer's list of files is left to the caller, because follow-ups are listed in their first
  // file instead. The null prescriber keeps the key present for add_follow_up, which reads it with
  // at().
  return store(state, "files", id, wearer,
               {{"wearer", wearer.at("id")},
                {"createdAt", format_utc(now)},
                {"lastUpdate", format_utc(now)},
                {"createdBy", text_of(author, "firstName") + " " + text_of(author, "lastName")},
                {"prescriberId", nullptr},
                {"followUps", Json::array()}});
}

// Only the values are copied, so the target keeps its own id and file. If the source was erased,
// the blank target goes too, and the follow-up lacks that record as well.
void copy_values(Json& records, const std::string& from, const std::string& to) {
  if (records.contains(from)) {
    records[to]["values"] = records[from]["values"];
  } else {
    records.erase(to);
  }
}

}  // namespace

std::string eye_id(const std::string& file_id, Side side) {
  return fmt::format("eye-{}-{}", file_id, side_code(side));
}

std::string lens_id(const std::string& file_id, Side side) {
  return fmt::format("lens-{}-{}", file_id, side_code(side));
}

std::string topography_id(const std::string& file_id, Side side) {
  return fmt::format("topo-{}-{}", file_id, side_code(side));
}

// Any code other than the right one counts as left.
Side side_of(const Json& record) {
  return text_of(record, "side") == side_code(Side::Right) ? Side::Right : Side::Left;
}

// All prefixes share one counter, kept in the state: "n100001" may be followed by "w100002".
// Starting at six digits keeps text order equal to number order up to 999999, and keeps clear of
// ids like "w1".
std::string next_id(Json& state, const std::string& prefix) {
  const std::int64_t number = JsonView(state)["lastId"].integer().value_or(100000) + 1;
  state["lastId"] = number;
  return prefix + std::to_string(number);
}

Json& add_wearer(Json& state, const std::string& id, const Person& person, const std::string& owner_id,
                 const std::string& account_id, Instant now) {
  Json& wearer = state["wearers"][id];
  wearer["id"] = id;
  wearer["account"] = account_id;
  wearer["owner"] = owner_id;
  wearer["firstName"] = person.first_name;
  wearer["lastName"] = person.last_name;
  // An unknown birth date leaves the key out instead of storing an empty string.
  if (!person.birth_date.empty()) wearer["birthDate"] = person.birth_date;
  wearer["lastUpdate"] = format_utc(now);
  wearer["files"] = Json::array();
  return wearer;
}

Json& add_file(Json& state, const std::string& id, Json& wearer, const Json& author, Instant now) {
  wearer["files"].push_back(id);
  return store_file(state, id, wearer, author, now);
}

Json& add_follow_up(Json& state, const Json& file, const Json& author, Instant now) {
  const std::string file_id = text_of(file, "id");
  // A first file has no "first", so its own id stands in. Following up either "f1" or "f1-1" thus
  // extends the series of "f1", and with one follow-up listed the next is "f1-2".
  const std::string first_id = JsonView(file)["first"].text_or(file_id);
  Json& first = state["files"][first_id];
  const std::size_t number = first["followUps"].size() + 1;
  const std::string id = fmt::format("{}-{}", first_id, number);
  first["followUps"].push_back(id);
  first["lastUpdate"] = format_utc(now);

  Json& follow_up = store_file(state, id, state["wearers"][text_of(file, "wearer")], author, now);
  follow_up.update({{"first", first_id}, {"followUp", number}, {"prescriberId", file.at("prescriberId")}});
  for (const Side side : kSides) {
    // The values come from the given `file`, which may itself be a follow-up, not from the first
    // of the series.
    copy_values(state["eyes"], eye_id(file_id, side), eye_id(id, side));
    copy_values(state["lenses"], lens_id(file_id, side), lens_id(id, side));
  }
  return follow_up;
}

Json& add_topography(Json& state, Json& eye, const std::string& topographer) {
  // The eye holds the code with its prefix, the topography record without it.
  eye["values"]["topographer"] = "topographer:" + topographer;
  return store(state, "topographies", topography_id(text_of(eye, "file"), side_of(eye)), eye,
               {{"file", eye.at("file")}, {"side", eye.at("side")}, {"topographer", topographer}});
}

Json& add_note(Json& state, const Json& file, const Json& author, const std::string& content, Instant now) {
  // The account comes from the file, not from the author, who may have none.
  return store(state, "notes", next_id(state, "n"), file,
               {{"file", file.at("id")},
                {"user", author.at("id")},
                {"content", content},
                {"createdAt", format_utc(now)},
                {"fromTavrelis", author.at("role") == "tavrelis"},
                {"public", true}});
}

}  // namespace veltra::sandbox
