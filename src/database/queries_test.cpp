/*
 * Exercises the cache's reads and writes through their public functions, against a real database
 * opened in a temporary folder for each test. The fixture's helpers shorten the usual calls and
 * squeeze results into strings, so that "bca" means the records b, c and a in that order. Raw SQL
 * serves to damage rows, to force failures with triggers and to look at columns that the functions
 * do not return. Row ids and dates written in the tests matter: many expectations depend on
 * insertion order or on which date is newer.
 */
#include <gmock/gmock.h>

#include "database/batch.h"
#include "database/lens_orders.h"
#include "database/local_files.h"
#include "database/notes.h"
#include "database/platform_files.h"
#include "database/search_key.h"
#include "database/share_origins.h"
#include "database/topographies.h"
#include "database/wearers.h"
#include "support/log_capture.h"
#include "support/sql.h"
#include "support/temp_dir.h"

namespace veltra::database {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// One text member of each record, end to end.
std::string each(const std::vector<Json>& records, std::string_view key) {
  // A member that is missing or is not text shows up as "?", so it cannot pass unnoticed as an
  // empty string.
  std::string texts;
  for (const Json& record : records) texts += JsonView(record)[key].text_or("?");
  return texts;
}

class Cache : public testing::Test {
 protected:
  // Gives the number of wearers written, which the tests compare with the number sent.
  std::optional<std::size_t> sync(const std::vector<PlatformWearerRow>& wearers,
                                  std::string_view account = "A") {
    return upsert_wearers(db, wearers, account);
  }
  std::string found(std::string_view typed, WearerSort sort = WearerSort::Name, bool reversed = false) {
    return each(search_wearers(db, typed, 50, "A", reversed, sort), "id");
  }
  // The wearer goes in first, since a file whose wearer is not cached is refused.
  void add_file() {
    sync({{"w", "Zoé", "Martin"}});
    upsert_file(db, {.id = "f", .wearer_id = "w", .created_at = "2024"}, "A");
  }
  bool merge(const std::vector<PlatformNote>& notes) { return upsert_notes(db, "f", notes); }
  std::string notes() { return each(get_notes_for_file(db, "f", ""), "content"); }

  // Members are destroyed in reverse order: the database closes before its folder is removed, and
  // the log capture outlives both. Keep `db` last.
  LogCapture log;
  TempDir folder;
  Database db = open(folder.path()).value();
};

TEST(SearchKey, FoldsCaseAccentsAndSpaces) {
  // The key holds both name orders with a bar between them, so a typed text can match "first last"
  // as well as "last first".
  EXPECT_EQ(wearer_search_key("Àbç-Dé", "ÉLÈVE"), "abc de eleve | eleve abc de");
  EXPECT_EQ(wearer_search_key("", "Büro"), " buro | buro ");
  // Hyphens, tabs and no-break spaces count as spaces, and runs of them shrink to one. An accent
  // written as a separate character disappears even when it stands alone. Apostrophes and percent
  // signs stay, and so do the marks of ğ and ș.
  const std::pair<const char*, const char*> cases[] = {
      {"Straße Œuf", "strasse oeuf"},
      {"e\u0301 \u0301 İnci", "e inci"},
      {" \ta -\u00A0 b\n", "a b"},
      {"L'Ovar 50%", "l'ovar 50%"},
      {"Ğș", "ğș"},
      {"ΟΔΟΣ", "οδος"},
      {" - ", ""},
  };
  for (const auto& [typed, normalised] : cases) EXPECT_EQ(normalize_search_text(typed), normalised);
}

TEST_F(Cache, OnlyNewOrChangedWearersAreRewritten) {
  EXPECT_EQ(sync({{"a", "", "old", {}, "1"},
                  {"b", "", "old", {}, "1"},
                  {"c", "", "old", {}, "1"},
                  {"d", "", "old"}}),
            4);
  // Only c and d are rewritten: c has a new date, and d has no date on either side to prove it
  // unchanged. a has the same date and b comes without one, so both keep the name "old", yet all
  // four move to account B and a gains its owner.
  EXPECT_EQ(
      sync(
          {{"a", "", "new", {}, "1", "Owner"}, {"b", "", "new"}, {"c", "", "new", {}, "2"}, {"d", "", "new"}},
          "B"),
      2);
  // An empty account leaves B in place, and a missing owner does not erase the one stored for a.
  EXPECT_EQ(sync({{"a", "", "new", {}, "1"}, {"c", "", "newer", {}, "3"}}, ""), 1);

  EXPECT_THAT(
      select_sql(db, "SELECT last_name || account_id || COALESCE(owner_name, '') FROM wearers ORDER BY id"),
      ElementsAre("oldBOwner", "oldB", "newerB", "newB"));
  EXPECT_EQ(count_wearers_for_account(db, "A"), 0);
  EXPECT_EQ(count_wearers_for_account(db, "B"), 4);
}

TEST_F(Cache, ARefusedWearerHoldsUpNoOther) {
  // The trigger makes SQLite refuse b alone, between two wearers that must still be written.
  run_sql(db,
          "CREATE TRIGGER t BEFORE INSERT ON wearers WHEN new.id = 'b' BEGIN SELECT RAISE(ABORT, 'no'); END");
  EXPECT_EQ(sync({{"a", "", "a"}, {"b", "", "b"}, {"c", "", "c"}}), 2);
  EXPECT_EQ(found(""), "ac");
  EXPECT_THAT(log.text(), HasSubstr(R"(upsert_wearer: echec ecriture error="no" wearer="b")"));
}

TEST_F(Cache, SearchMatchesEitherNameOrderWithinTheAccount) {
  sync({{"a", "Cadéa", "Blanc"}, {"b", "Luc", "DEMARO"}, {"c", "50%", "x_y\\"}});
  sync({{"d", "Luc", "Demaro"}}, "B");
  // Stored without an account, e is found neither from A nor, further down, by a search with an
  // empty account.
  sync({{"e", "Luc", "Demaro"}}, "");
  // Names written with the typographic apostrophe, as a letter or a phone spells them, and the straight one.
  sync({{"f", "Seán", "O\u2019Brien"}, {"g", "Jeanne", "D'Arc"}, {"h", "Ana", "D\u02BCAvila"}});
  // "%", "_" and the backslash match themselves and not as wildcards. " - " normalises to nothing
  // and so lists the whole account. The three apostrophes match one another but do not vanish or
  // become a space, so "o b" and "obrien" miss O’Brien. In the order, D'Arc comes before Demaro,
  // and the name spelt with U+02BC after it.
  const std::pair<const char*, const char*> cases[] = {
      {"Dé", "ab"},       {"luc  dem", "b"}, {"demaro-l", "b"}, {"%", "c"},     {"_", "c"},  {"\\", "c"},
      {" - ", "agbhfc"},  {"' OR 1 --", ""}, {"*", ""},         {"?", ""},      {"[a]", ""}, {"o'b", "f"},
      {"D\u2019A", "gh"}, {"d'", "gh"},      {"o b", ""},       {"obrien", ""},
  };
  for (const auto& [typed, ids] : cases) EXPECT_EQ(found(typed), ids) << typed;
  EXPECT_THAT(search_wearers(db, "", 50, "", false, WearerSort::Name), IsEmpty());
}

TEST_F(Cache, SearchSortsThenLimitsAndPutsMissingValuesLast) {
  sync({{"a", "Zoé", "Abel", "1990", "2020"},
        {"b", "Yves", "Émile", "2010"},
        {"c", "Anne", "Faure", "1950"},
        {"d", "Marc", "Gros"},
        {"e", "Luc", "Huet"}});
  // Activity takes the newest date among the wearer and their files: 2024 for b from this file,
  // 2022 for c from the local one, 2020 for a from the wearer's own row. d and e have none.
  upsert_file(db, {.id = "f", .wearer_id = "b", .created_at = "2019", .last_update = "2024"}, "A");
  create_local_file(db, {.id = "local_1", .wearer_id = "c", .created_at = "2022"});

  EXPECT_EQ(found(""), "abcde");
  EXPECT_EQ(found("", WearerSort::Name, true), "edcba");
  EXPECT_EQ(found("", WearerSort::Activity), "bcade");
  // Reversing turns the dated wearers round, but d and e stay at the end.
  EXPECT_EQ(found("", WearerSort::Activity, true), "acbde");
  EXPECT_EQ(found("", WearerSort::BirthDate), "bacde");
  EXPECT_EQ(found("", WearerSort::BirthDate, true), "cabde");
  // Sorting comes before the limit: cutting first by name would have given a. The wearer's own
  // lastUpdate stays null while lastActivity carries the file's date.
  EXPECT_EQ(Json(search_wearers(db, "", 1, "A", false, WearerSort::Activity)),
            R"([{"id": "b", "firstName": "Yves",
      "lastName": "Émile", "birthDate": "2010", "lastUpdate": null, "ownerName": null, "lastActivity": "2024"}])"_json);
}

TEST_F(Cache, TiesKeepTheOrderInWhichTheWearersCameInBothDirections) {
  // c and d share the name key "c a b" under different search keys; b and a share their whole names.
  sync(
      {{"b", "Luc", "Roy"}, {"a", "Luc", "Roy"}, {"c", "b", "c a"}, {"d", "a b", "c"}, {"e", "Ève", "Roux"}});
  EXPECT_EQ(found(""), "cdeba");
  // Groups are reversed but not the ties inside them: b stays before a, and c before d.
  EXPECT_EQ(found("", WearerSort::Name, true), "baecd");
  // Without any activity date the reversal has nothing to act on, and the name order stands.
  EXPECT_EQ(found("", WearerSort::Activity, true), "cdeba");
  EXPECT_EQ(found("", WearerSort::BirthDate), "cdeba");
  // The limit counts only the wearers that match, however far down the order they are.
  EXPECT_EQ(each(search_wearers(db, "ro", 2, "A", false, WearerSort::Name), "id"), "eb");
  EXPECT_EQ(each(search_wearers(db, "ve", 2, "A", true, WearerSort::Name), "id"), "e");
}

TEST_F(Cache, TheOrderFollowsEveryChangeToAWearerAfterASearch) {
  sync({{"a", "", "Abel", {}, "1"}, {"b", "", "Brun", {}, "1"}});
  EXPECT_EQ(found(""), "ab");
  // The date must differ from the stored "1", otherwise the new name would be ignored.
  sync({{"a", "", "Zola", {}, "2"}});
  // Three searches end to end: "ba" for everyone, "a" for the new name, and nothing for the old
  // one.
  EXPECT_EQ(found("") + found("zo") + found("abel"), "baa");
  sync({{"c", "", "Cros", "2000"}});
  EXPECT_EQ(found(""), "bca");
  EXPECT_EQ(found("", WearerSort::BirthDate), "cba");
  sync({{"c", "", "Cros", "1990", "3"}, {"a", "", "Zola", "2010", "4"}});
  EXPECT_EQ(found("", WearerSort::BirthDate), "acb");
  EXPECT_EQ(found("", WearerSort::Activity), "acb");

  // The date is unchanged, so the row is not rewritten, but the account still moves and b must
  // leave A's list.
  sync({{"b", "", "Brun", {}, "1"}}, "B");
  EXPECT_EQ(found(""), "ca");
  EXPECT_EQ(each(search_wearers(db, "", 50, "B", false, WearerSort::Name), "id"), "b");
  sync({{"b", "", "Brun", {}, "1"}}, "A");
  EXPECT_EQ(found(""), "bca");
  EXPECT_THAT(search_wearers(db, "", 50, "B", false, WearerSort::Name), IsEmpty());
}

TEST_F(Cache, TheActivityOrderFollowsEveryChangeToAFile) {
  sync({{"a", "", "Abel", {}, "2020"}, {"b", "", "Brun"}});
  // Both names contain a "b", so the filtered search returns the same wearers as the full one and
  // the two must agree.
  const auto order = [&] { return found("", WearerSort::Activity) + found("b", WearerSort::Activity); };
  EXPECT_EQ(order(), "abab");
  create_local_file(db, {.id = "local_1", .wearer_id = "b", .created_at = "2021"});
  // The filtered search goes first here, so it has to notice the new file without a full listing
  // before it.
  EXPECT_EQ(found("b", WearerSort::Activity), "ba");
  EXPECT_EQ(order(), "baba");
  upsert_file(db, {.id = "f", .wearer_id = "a", .created_at = "2022"}, "A");
  EXPECT_EQ(order(), "abab");
  set_local_file_date(db, "local_1", "2023");
  EXPECT_EQ(order(), "baba");
  delete_local_file(db, "local_1");
  EXPECT_EQ(order(), "abab");
  sync({{"b", "", "Brun", {}, "2024"}});
  EXPECT_EQ(order(), "baba");
  // This date of 2025 beats the 2024 that b has just received.
  upsert_file(db, {.id = "f", .wearer_id = "a", .last_update = "2025"}, "A");
  EXPECT_EQ(order(), "abab");
}

TEST_F(Cache, ABatchKeepsTheWritesThatSucceeded) {
  sync({{"w", "", "Abel"}});
  {
    // The inner block ends the batch before the checks below.
    const Batch batch(db);
    // Each id serves as file and wearer alike: "unknown" has no wearer and is refused, while "w"
    // is kept although it comes after the failure.
    for (const char* wearer : {"unknown", "w"}) upsert_file(db, {.id = wearer, .wearer_id = wearer}, "A");
  }
  EXPECT_THAT(select_sql(db, "SELECT id FROM files"), ElementsAre("w"));
  EXPECT_EQ(sync({{"x", "", "Brun"}}), 1);  // Its own transaction could not begin inside one left open.
}

TEST_F(Cache, AKnownFileKeepsItsOriginAndItsAccount) {
  add_file();
  upsert_file(db, {.id = "f", .wearer_id = "w", .created_at = "other", .last_update = "2025"}, "");
  EXPECT_THAT(select_sql(db, "SELECT created_at || last_update || account_id FROM files"),
              ElementsAre("20242025A"));
}

TEST_F(Cache, AnEyeComesBackAsItWasWritten) {
  Json eye = R"({"sphere": -2, "cylinder": -0.75, "axis": 170, "addition": 1.5, "kFlat": 7.91, "kSteep": 7.62,
      "keratometryAxis": 12, "eccentricity": 0.48, "steepEccentricity": 0.51, "hvid": 11.7, "pupilDiameter": 3.9,
      "topographer": "tms_4", "hasTopography": true,
      "topography": {"ringNumber": 25, "meridianNumber": 256, "pointCount": 6400}})"_json;
  upsert_eye(db, "e", "f", Side::Left, eye);
  EXPECT_FALSE(file_has_eyes(db, "f")) << "its file is not cached";

  add_file();
  // An empty eye first, so that the full one goes through the update and not the insert.
  upsert_eye(db, "e", "f", Side::Left, Json::object());
  upsert_eye(db, "e", "f", Side::Left, eye);
  upsert_eye(db, "odd", "f", Side::Right, R"({"sphere": "2", "hasTopography": "true"})"_json);
  // A text and an infinite value in numeric columns: both must read back as null.
  run_sql(db, "UPDATE eyes SET hvid = 'large', k_flat = 9e999 WHERE id = 'odd'");

  const std::vector<CachedEye> eyes = get_eyes_for_file(db, "f");
  eye["side"] = "OG";
  // Index 1 is the left eye, as OD sorts before OG. The whole record is compared, so a count left
  // at the top level would fail here.
  EXPECT_EQ(eyes.at(1), eye);
  for (const char* key : {"sphere", "hvid", "kFlat"}) EXPECT_EQ(eyes[0].at(key), nullptr) << key;
  EXPECT_EQ(eyes[0].at("hasTopography"), false);
  EXPECT_FALSE(eyes[0].contains("topography"));
}

TEST_F(Cache, LensesAreListedByFileAndAsAHistory) {
  add_file();
  upsert_file(db, {.id = "g", .wearer_id = "w", .created_at = "2025"}, "A");
  upsert_lens(db, "1", "f", Side::Left, Json::object());
  upsert_lens(db, "2", "f", Side::Right,
              R"({"model": "m", "type": "t", "material": "x", "color": "c", "parameters": [7.8]})"_json);
  upsert_lens(db, "3", "g", Side::Left, Json::object());
  // Damaged JSON is read as an empty list, unlike the null given for a lens written without
  // parameters.
  run_sql(db, "UPDATE lenses SET parameters = '[broken' WHERE id = '3'");

  EXPECT_EQ(Json(get_lenses_for_file(db, "f")), R"([
      {"side": "OD", "model": "m", "type": "t", "material": "x", "color": "c", "parameters": [7.8]},
      {"side": "OG", "model": null, "type": null, "material": null, "color": null, "parameters": null}])"_json);
  const std::vector<LensHistoryEntry> history = get_wearer_lens_history(db, "w");
  // The file ids "gff" followed by the sides "OG", "OD", "OG": the newer file first, then the
  // right lens before the left within f.
  EXPECT_EQ(each(history, "fileId") + each(history, "side"), "gffOGODOG");
  EXPECT_EQ(history.at(0).at("params"), Json::array());
}

TEST_F(Cache, TheLatestTopographyOfASideIsRead) {
  ASSERT_TRUE(upsert_topography(db, {"z", "e", "f", Side::Right, {1, 1, 1}, "[1]"}));
  ASSERT_TRUE(upsert_topography(db, {"a", "e", "f", Side::Right, {2, {}, 2}, "[2]"}));
  // Equal times force a tie, and a, written after z, must win it.
  run_sql(db, "UPDATE topographies SET synced_at = '2020-01-01 00:00:00'");
  EXPECT_EQ(get_topography_points(db, "f", Side::Right).value().points, "[2]");
  EXPECT_EQ(get_topography_meta(db, "f", Side::Right), (TopographyMeta{2, {}, 2}));

  // A known topography keeps its file and side, whatever the new row says. z is therefore still
  // the right side of f, now with the latest time, and the left side stays empty.
  ASSERT_TRUE(upsert_topography(db, {"z", "e", "elsewhere", Side::Left, {3, 3, 3}, "[3]"}));
  EXPECT_EQ(get_topography_points(db, "f", Side::Right).value().points, "[3]");
  EXPECT_FALSE(get_topography_meta(db, "f", Side::Left));

  // A null, cut-off JSON, text that goes on after a NUL character, and a string that is not valid
  // UTF-8.
  for (const std::string damaged : {"NULL", "'[1,'", "'[1]' || char(0) || 'x'", "CAST(x'22ff22' AS TEXT)"}) {
    run_sql(db, "UPDATE topographies SET points = " + damaged);
    EXPECT_EQ(get_topography_points(db, "f", Side::Right).value().points, "[]") << damaged;
  }
}

TEST_F(Cache, ATopographyOriginIsAlwaysAnotherFile) {
  // In turn: the other side's origin, an empty id, the file itself, a number, and a list in place
  // of an object. The write succeeds each time, but the read finds no origin.
  for (const Json& none : R"([{"OG": "g"}, {"OD": ""}, {"OD": "f"}, {"OD": 3}, ["g"]])"_json) {
    ASSERT_TRUE(set_file_topo_origin(db, "f", none));
    EXPECT_EQ(get_file_topo_origin(db, "f", Side::Right), std::nullopt) << none;
  }
  set_file_topo_origin(db, "f", {{"OD", "g"}});
  EXPECT_EQ(get_file_topo_origin(db, "f", Side::Right), "g");
}

TEST_F(Cache, ANoteGoesThroughTheQueue) {
  const std::int64_t id = add_note_to_send(db, "f", "a", "Camille", false, "camille").value();
  add_local_note(db, "local_1", "never sent", "Camille");
  EXPECT_THAT(files_with_pending_notes(db), ElementsAre("f"));
  EXPECT_EQ(pending_notes(db, "f", "camille").at(0).sync_op, NoteSyncOp::Create);
  EXPECT_FALSE(note_is_sent(db, id));
  // A note that the platform does not have yet cannot be edited as a remote one.
  EXPECT_FALSE(edit_remote_note(db, id, "x", "camille"));

  // The last argument is the text that was sent. It equals the stored text, so nothing is left to
  // send.
  ASSERT_TRUE(mark_note_sent(db, id, "/notes/1", "/users/1", "a"));
  EXPECT_TRUE(note_is_sent(db, id));
  // Once sent, the note is out of reach of the functions for local notes.
  EXPECT_FALSE(update_local_note(db, id, "x") || delete_local_note(db, id));

  ASSERT_TRUE(edit_remote_note(db, id, "b", "camille"));
  CachedNote shown = get_notes_for_file(db, "f", "camille").at(0);
  // The creation date comes from the clock, so it is left out of the comparison.
  shown.erase("createdAt");
  EXPECT_EQ(shown, R"({"id": 1, "content": "b", "author": "Camille", "fromTavrelis": false, "local": false,
      "authorHref": "/users/1", "public": false, "pending": true, "awaitsAuthor": false})"_json);

  run_sql(db, "UPDATE notes SET is_public = 'maybe'");
  EXPECT_FALSE(note_by_id(db, id)) << "a damaged row is never sent";

  ASSERT_TRUE(remove_note(db, id));
  // A note that no longer exists has nothing left to send; a read that fails, as after the table
  // is dropped, must not pass for the same thing.
  EXPECT_TRUE(note_is_sent(db, id));
  run_sql(db, "DROP TABLE notes");
  EXPECT_FALSE(note_is_sent(db, id));
}

TEST_F(Cache, AChangeMadeWhileANoteIsSentIsSentAfter) {
  const std::int64_t id = add_note_to_send(db, "f", "a", "Camille", true, "camille").value();
  ASSERT_TRUE(update_local_note(db, id, "b"));
  // The text sent was "a" but the row already holds "b": the address is recorded and an update
  // stays queued.
  ASSERT_TRUE(mark_note_sent(db, id, "/notes/1", "/users/1", "a"));
  EXPECT_EQ(note_by_id(db, id)->sync_op, NoteSyncOp::Update);
  EXPECT_EQ(note_by_id(db, id)->remote_href, "/notes/1");

  ASSERT_TRUE(edit_remote_note(db, id, "c", "camille"));
  // The confirmation of "b" arrives after the edit to "c", so it must not clear the pending
  // change.
  EXPECT_FALSE(settle_note_update(db, id, "b"));
  EXPECT_FALSE(note_is_sent(db, id));
  EXPECT_TRUE(settle_note_update(db, id, "c"));
  EXPECT_TRUE(note_is_sent(db, id));

  ASSERT_TRUE(set_note_sync(db, id, NoteSyncOp::Delete));
  EXPECT_FALSE(settle_note_update(db, id, "c")) << "a deletion asked meanwhile stays asked";
  EXPECT_FALSE(edit_remote_note(db, id, "d", "camille")) << "nor does an edit bring the note back";
  EXPECT_FALSE(mark_note_sent(db, 99, "/notes/2", "/users/1", "x"));
}

TEST_F(Cache, TheMergeFollowsThePlatformButSparesLocalWork) {
  const auto note = [](const char* href, const char* content) {
    // The address doubles as creation date, so a higher number is a newer note. In a new database
    // the row ids follow the insertion order, hence ids 2 and 3 below.
    return PlatformNote{.href = href, .content = content, .created_at = href};
  };
  const PlatformNote without_address{.content = "n", .created_at = "0"};
  ASSERT_TRUE(merge({note("1", "a"), note("2", "b"), note("3", "c"), note("4", "d"), without_address}));
  edit_remote_note(db, 2, "E", "");
  set_note_sync(db, 3, NoteSyncOp::Delete);
  add_note_to_send(db, "f", "L", "Camille", true, "camille");

  ASSERT_TRUE(merge({note("1", "A"), note("2", "b"), note("3", "c"), note("5", "e"), without_address}));
  // Newest first: L is still to be sent, e is new, E keeps the local edit, A follows the platform
  // and n is there once. Note 3 is hidden while it waits for its deletion, and note 4 is gone
  // because it is no longer listed.
  EXPECT_EQ(notes(), "LeEAn");
  EXPECT_EQ(note_by_id(db, 1).value().content, "A");

  run_sql(db, "CREATE TRIGGER t BEFORE INSERT ON notes BEGIN SELECT RAISE(ABORT, 'no'); END");
  // Note 1 is updated to "half" before the insertion of note 6 is refused, so the unchanged "A"
  // below shows that the whole merge was undone.
  EXPECT_FALSE(merge({note("1", "half"), note("6", "way")}));
  EXPECT_EQ(notes(), "LeEAn");

  ASSERT_TRUE(merge({}));
  EXPECT_EQ(notes(), "LE");
  // The edit of note 2, the deletion of note 3 and the new note L outlive even an empty list.
  EXPECT_EQ(pending_notes(db, "f", "camille").size(), 3);
}

// What one fitter wrote here goes out under their name alone; a note that names nobody, as those of the
// versions before, goes out as it did.
TEST_F(Cache, ANoteWrittenHereWaitsForItsWriter) {
  const std::int64_t own = add_note_to_send(db, "f", "de Camille", "Camille", true, "camille").value();
  // An empty writer stands for a note that names nobody.
  add_note_to_send(db, "f", "d'avant", "Camille", true, "");
  const auto sendable = [&](std::string_view writer) {
    std::string texts;
    for (const NoteRow& note : pending_notes(db, "f", writer)) texts += note.content + ";";
    return texts;
  };
  const struct {
    std::string_view user;
    std::string sendable;
    std::vector<bool> awaiting;  // Newest first.
  } cases[] = {
      {"camille", "de Camille;d'avant;", {false, false}},
      {"ines", "d'avant;", {false, true}},
      {"", "d'avant;", {false, true}},
  };
  // Pending texts come oldest first, while the flags follow the display order, newest first. For
  // ines, {false, true} thus marks Camille's note, the older one.
  for (const auto& [user, texts, awaiting] : cases) {
    EXPECT_EQ(sendable(user), texts) << user;
    std::vector<bool> flags;
    for (const CachedNote& note : get_notes_for_file(db, "f", user))
      flags.push_back(note.at("awaitsAuthor") == true);
    EXPECT_EQ(flags, awaiting) << user;
  }
  ASSERT_TRUE(mark_note_sent(db, own, "/notes/1", "/users/1", "de Camille"));
  EXPECT_EQ(get_notes_for_file(db, "f", "ines").back().at("awaitsAuthor"), false) << "nothing waits any more";
}

// A platform note changed or deleted here by its author waits for them too; the synchronisation's own marks
// leave its writer as it was.
TEST_F(Cache, AChangeToAPlatformNoteWaitsForTheFitterWhoMadeIt) {
  ASSERT_TRUE(merge({{.href = "/notes/1", .content = "a", .created_at = "1"},
                     {.href = "/notes/2", .content = "b", .created_at = "2"}}));
  ASSERT_TRUE(edit_remote_note(db, 1, "A", "camille"));
  ASSERT_TRUE(set_note_sync(db, 2, NoteSyncOp::Delete, "camille"));
  EXPECT_TRUE(pending_notes(db, "f", "ines").empty());
  EXPECT_EQ(pending_notes(db, "f", "camille").size(), 2U);

  // No writer is passed here, so the one recorded by the edit must stay.
  ASSERT_TRUE(set_note_sync(db, 1, NoteSyncOp::Update));
  EXPECT_EQ(note_by_id(db, 1)->written_by, "camille");
}

TEST_F(Cache, OrdersAreListedByAccountNewestFirst) {
  add_lens_order(db, {"a", "A", "w", "", {}, "2023", "{}"});
  add_lens_order(db, {"b", "A", "v", "", {}, "2025", "{}"});
  add_lens_order(db, {"c", "A", "w", "", {}, "2024", "{}"});
  add_lens_order(db, {"d", "B", "w", "", {}, "2026", "{}"});
  // The limit applies after the account and the order: d, the newest, belongs to B, and a falls
  // outside the first two.
  EXPECT_EQ(each(get_lens_orders(db, "A", std::nullopt, 2), "id"), "bc");
  EXPECT_EQ(each(get_lens_orders(db, "A", "w", 9), "id"), "ca");
}

TEST_F(Cache, AShareOriginNamesItsWearerWhenCached) {
  add_file();
  set_share_origin(db, "s", "gone", "old", false);
  // A second origin for the same client replaces the first.
  set_share_origin(db, "s", "w", "f", true);
  set_share_origin(db, "t", "gone", "g", false);
  // Rows whose client id is null or a blob are left out, so two origins remain and s keeps its
  // file f.
  run_sql(
      db,
      "INSERT INTO share_origin (client_id, wearer_id, file_id) VALUES (NULL, 'w', 'f'), (X'73', 'w', 'x')");
  const auto origins = share_origins(db);
  EXPECT_THAT(origins, testing::SizeIs(2));
  EXPECT_EQ(origins.at("s"), R"({"clientId": "s", "wearerId": "w", "fileId": "f", "lastName": "Martin",
      "firstName": "Zoé", "birthDate": null, "includeName": true})"_json);
  EXPECT_EQ(origins.at("t").at("lastName"), nullptr);
}

}  // namespace
}  // namespace veltra::database
