/*
 * Drives the commands for local files, topographies, current lens marks, wearer cards and lens
 * orders by name, with JSON arguments, and compares their whole replies or their refusals. A
 * shared fixture supplies the workstation, a valid file to start from and a view of the rows that
 * hang on files. Direct SQL goes round the commands where a test needs rows that they would
 * refuse, a birth date, damaged data, or a trigger that makes a write fail halfway. After a
 * refusal, many tests read the data back, since a refused write has to leave what was stored
 * before.
 */
#include <gmock/gmock.h>

#include "harness/connected.h"
#include "support/sql.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

// Replies are compared whole, so an extra member in one of them fails the test just as a wrong
// value does.
const Json kDone = success();
const Json kNoSuchFile = failure("Dossier local introuvable");

// The workstation is a protected base, so test bodies, which are subclasses of the fixture, use
// call(), rejection(), state(), clock and log directly. GoogleTest builds a new fixture object for
// each test.
class LocalRecords : public testing::Test, protected Workstation {
 protected:
  // Creates a file for wearer "w" from arguments that are valid as they stand, and returns the raw
  // reply, so that a test can also expect a refusal.
  Json create(const std::string& id, const Json& more = Json::object()) {
    Json args{
        {"id", id}, {"wearerId", "w"}, {"createdAt", "2024-01-01T12:00:00.000Z"}, {"data", Json::object()}};
    // Members of the same name are replaced and new ones are added: {"wearerId": "w2"} moves the
    // file to another wearer, while {"motif": "x"} extends the defaults.
    args.update(more);
    return call("create_local_file", args);
  }
  // Lists the files of "w" only; a file created for another wearer does not appear here.
  Json listed() { return call("get_local_files", {{"wearerId", "w"}}).at("files"); }
  // Builds arguments for save_local_topography. The defaults pass its checks, so a test can spoil
  // one of them and know what caused the refusal.
  static Json topography(const std::string& file_id, const Json& points = {1}, const char* side = "OD") {
    return {{"fileId", file_id}, {"side", side}, {"points", points}};
  }

  // Hangs one of everything on a new local file, and gives the path of its attachment's copy.
  fs::path create_furnished(const std::string& id, const char* side) {
    // The file has to exist before it is marked as the current lens, because a mark naming an
    // unknown local file is refused.
    create(id);
    call("save_local_topography", topography(id));
    // A wearer has one mark per side. Two furnished files therefore need different sides, or the
    // second mark would replace the first and the row counts would be one short.
    call("set_current_lens", {{"wearerId", "w"}, {"side", side}, {"fileId", id}});
    run_sql(state().db, "INSERT INTO notes (file_id) VALUES ('" + id + "')");
    const Json added = call("add_attachment", {{"fileId", id},
                                               {"side", side},
                                               {"label", ""},
                                               {"followupId", "local_1"},
                                               {"sourcePath", to_utf8(home.write("scan.pdf", "x"))}});
    return to_path(added.at("filePath").get<std::string>());
  }
  // Gives the owning file id of each row in the five tables, so a furnished file appears five
  // times.
  std::vector<std::string> owners_of_rows() {
    // UNION ALL keeps duplicates; a plain UNION would fold the five rows of a file into one id and
    // hide a row left behind.
    return select_sql(state().db, R"(
        SELECT id FROM local_file UNION ALL SELECT file_id FROM notes UNION ALL SELECT file_id FROM attachments
        UNION ALL SELECT file_id FROM current_lens UNION ALL SELECT file_id FROM topographies)");
  }
};

TEST_F(LocalRecords, ADocumentSurvivesARestartUnchanged) {
  // Values that a careless round trip would change: the largest unsigned 64-bit integer, -(2^53 +
  // 1), which a double cannot hold, a fraction that needs 17 digits, and a text with a NUL and
  // both kinds of quote.
  const Json data = R"({"big": 18446744073709551615, "odd": -9007199254740993, "r": 0.30000000000000004,
      "text": "a\u0000é'\"", "none": null})"_json;
  // The length is given because the id holds a NUL: six characters of "local_", then a quote, the
  // NUL and a semicolon make 9. Without it the string would stop at the NUL.
  const std::string id("local_'\0;", 9);
  EXPECT_EQ(create(id, {{"data", data}, {"kind", "calcul"}}), success({{"id", id}}));
  EXPECT_EQ(create(id, {{"motif", "doublon"}}),
            failure("Un dossier local porte déjà cet identifiant", {{"id", id}}));
  create("local_2", {{"createdAt", "2025-06-01T12:00:00+02:00"}, {"sourceFileId", "f"}, {"motif", " Gêne"}});
  // What follows is read after a restart, so it has to come from what was stored on disk.
  restart();

  // The dumps are compared rather than the values, because JSON equality converts between number
  // types and would accept an integer that came back as a floating-point number.
  EXPECT_EQ(dump_json(call("get_local_file", {{"id", id}}).at("file").at("data")), dump_json(data));
  // The later visit comes first although it was created second. Its date keeps the offset it was
  // sent with, its motif is trimmed, and the list leaves out the document itself.
  EXPECT_EQ(
      listed().at(0),
      R"({"id": "local_2", "sourceFileId": "f", "kind": null, "createdAt": "2025-06-01T12:00:00+02:00", "motif": "Gêne"})"_json);
  // The refused second create carried the motif "doublon"; a null here shows that it did not touch
  // the existing file.
  EXPECT_EQ(listed().at(1).at("motif"), nullptr);
  // This is the part of the id before its NUL. Finding a file under it would mean that ids are cut
  // there.
  EXPECT_EQ(call("get_local_file", {{"id", "local_'"}}), failure("Dossier local introuvable"));
}

TEST_F(LocalRecords, AnUpdateKeepsTheKindUnlessAKnownOneIsGiven) {
  create("l", {{"kind", "control"}});
  // A known kind replaces the old one; the next update sends none and has to leave
  // "vevuder-control" in place.
  EXPECT_EQ(call("update_local_file", {{"id", "l"}, {"data", 1}, {"kind", "vevuder-control"}}), kDone);
  EXPECT_EQ(call("update_local_file", {{"id", "l"}, {"data", 2}}), kDone);
  // Kinds are matched exactly, capitals included. The check precedes the write, so data 3 is not
  // stored either and the file still holds 2 below.
  EXPECT_EQ(call("update_local_file", {{"id", "l"}, {"data", 3}, {"kind", "Control"}}),
            failure("Type de dossier local inconnu"));
  EXPECT_EQ(call("update_local_file", {{"id", "other"}, {"data", 4}}), kNoSuchFile);
  // The reply carries the cleaned motif even when there is no file to put it on.
  EXPECT_EQ(call("set_local_file_motif", {{"id", "other"}, {"motif", "x"}}),
            failure("Dossier local introuvable", {{"motif", "x"}}));

  const Json file = call("get_local_file", {{"id", "l"}}).at("file");
  EXPECT_EQ(file.at("kind"), "vevuder-control");
  EXPECT_EQ(file.at("data"), 2);
}

TEST_F(LocalRecords, AMotifIsCleaned) {
  std::string longest;
  // Each of these takes four bytes in UTF-8, so 120 of them make 480 bytes: the limit of 120 has
  // to count characters.
  for (int i = 0; i < 120; ++i) longest += "😀";
  create("l");
  // In the second case the newline is removed before the cut, so it uses none of the 120 places
  // and only "trop" is lost. In the third nothing is left after cleaning, and the motif becomes
  // null rather than an empty text.
  const std::pair<Json, Json> cases[] = {{"  Gêne\a ", "Gêne"},
                                         {"\n" + longest + "trop", longest},
                                         {" \t\u0085\u00A0", nullptr},
                                         {nullptr, nullptr}};
  for (const auto& [typed, stored] : cases) {
    EXPECT_EQ(call("set_local_file_motif", {{"id", "l"}, {"motif", typed}}), success({{"motif", stored}}));
    EXPECT_EQ(listed().at(0).at("motif"), stored);
  }
}

TEST_F(LocalRecords, AVisitIsDatedUpToOneDayAhead) {
  const auto set_date = [&](const std::string& date, const char* id = "l") {
    return call("set_local_file_date", {{"id", id}, {"createdAt", date}});
  };
  // Writes the UTC time after the delay and appends the zone without converting. So 25h with
  // "+01:00" is 24 hours ahead, while 24h with "-00:30" is 24 hours and a half ahead.
  const auto in = [&](auto delay, const char* zone) {
    return format_utc(clock.now() + delay, "%FT%T") + zone;
  };
  create("l");

  // The first two stand exactly on the limit. The others show the accepted forms: a space or a
  // small "t" as separator, a small "z", a leap second and a long fraction. The last one, 23:59
  // behind UTC, falls at 23:59 UTC on 31 December 1899, within the margin.
  for (const std::string& date :
       {in(24h, "Z"), in(25h, "+01:00"), std::string("2024-02-29 23:59:60.1234567891z"),
        std::string("1899-12-31t00:00:00-23:59")}) {
    EXPECT_EQ(set_date(date), success({{"error", nullptr}})) << date;
    // The date is stored as it was typed, neither converted to UTC nor rewritten.
    EXPECT_EQ(listed().at(0).at("createdAt"), date);
  }
  for (const std::string& date :
       {in(24h + 1s, "Z"), in(24h, "-00:30"), std::string("9999-12-31T23:59:59Z")}) {
    EXPECT_EQ(set_date(date), failure("La date d'un contrôle ne peut pas être dans le futur")) << date;
  }
  // The limit is 31 December 1899 at midnight UTC. The first date misses it by a millisecond; the
  // second, a minute ahead of UTC, is 23:59 UTC on the 30th.
  for (const char* date : {"1899-12-30T23:59:59.999Z", "1899-12-31T00:00:00+00:01", "0001-01-01T00:00:00Z"}) {
    EXPECT_EQ(set_date(date), failure("La date d'un contrôle ne peut pas être avant 1900")) << date;
  }
  // A time and a zone are both required. The others fail on a day that does not exist, an hour of
  // 24, a point with no digits after it, an offset without its colon and a trailing space.
  for (const char* date :
       {"", "2024-05-01", "2024-05-01T12:00:00", "2024-02-30T12:00:00Z", "2024-05-01T24:00:00Z",
        "2024-05-01T12:00:00.Z", "2024-05-01T12:00:00+0200", "2024-05-01T12:00:00Z "}) {
    EXPECT_EQ(set_date(date), failure("Date illisible")) << date;
  }
  // The date itself is acceptable, so the refusal can only come from the file. An unknown file has
  // no wearer, the birth check is skipped, and the write then finds no row to change.
  EXPECT_EQ(set_date(in(0s, "Z"), "other"), failure("Suivi introuvable"));
}

// A new control is dated with the day typed for it: the same dates are refused, and nothing is stored.
TEST_F(LocalRecords, AVisitIsCreatedOnlyWithADateThatItCouldBeGiven) {
  // The year 0202 is a readable date, so it is refused by the limit of 1900 and not as illegible.
  const std::pair<std::string, const char*> refused[] = {
      {format_utc(clock.now() + 24h + 1s, "%FT%TZ"), "La date d'un contrôle ne peut pas être dans le futur"},
      {"0202-03-05T12:00:00Z", "La date d'un contrôle ne peut pas être avant 1900"},
      {"2024-05-01", "Date illisible"},
      {"", "Date illisible"}};
  for (const auto& [date, reason] : refused) {
    // Unlike the command that only changes a date, create names the file's id in its refusal.
    EXPECT_EQ(create("l", {{"createdAt", date}}), failure(reason, {{"id", "l"}})) << date;
  }
  EXPECT_EQ(listed(), Json::array());
  // The same id is still free after four refusals, and midnight UTC on the earliest day is
  // accepted.
  EXPECT_EQ(create("l", {{"createdAt", "1899-12-31T00:00:00Z"}}), success({{"id", "l"}}));
}

// Born on 12 March 2015: a day's margin, since the day began earlier in some places than in others.
TEST_F(LocalRecords, AVisitIsNeverDatedBeforeItsWearerWasBorn) {
  // The birth date is stored with a time, of which only the day counts.
  run_sql(state().db,
          "INSERT INTO wearers (id, first_name, last_name, birth_date, account_id, search_key)"
          " VALUES ('w', 'Léo', 'Martin', '2015-03-12T00:00:00', 'a', 'martin leo')");
  const char* kBefore = "La date d'un contrôle ne peut pas être avant la naissance du porteur";

  // The limit is midnight UTC on 12 March less one day, so midnight UTC on 11 March. This date is
  // one second too early, and the one accepted below is exactly on it.
  EXPECT_EQ(create("l", {{"createdAt", "2015-03-10T23:59:59Z"}}), failure(kBefore, {{"id", "l"}}));
  EXPECT_EQ(listed(), Json::array());
  EXPECT_EQ(create("l", {{"createdAt", "2015-03-11T00:00:00Z"}}), success({{"id", "l"}}));

  const auto set_date = [&](const char* date) {
    return call("set_local_file_date", {{"id", "l"}, {"createdAt", date}});
  };
  // This command receives no wearer; the birth date is found through the wearer recorded on the
  // file.
  EXPECT_EQ(set_date("2014-12-31T12:00:00Z"), failure(kBefore));
  EXPECT_EQ(listed().at(0).at("createdAt"), "2015-03-11T00:00:00Z");
  EXPECT_EQ(set_date("2015-03-12T11:00:00Z"), success({{"error", nullptr}}));

  // A birth date ahead is no birth date, and refuses nothing.
  run_sql(state().db, "UPDATE wearers SET birth_date = '2999-01-01'");
  // The same date was refused a few lines above, so only the changed birth date can explain that
  // it is now taken.
  EXPECT_EQ(set_date("2014-12-31T12:00:00Z"), success({{"error", nullptr}}));
}

TEST_F(LocalRecords, DeletingAFileRemovesItsRowsAndCopiesAndNothingElse) {
  const fs::path doomed = create_furnished("local_1", "OD");
  const fs::path spared = create_furnished("local_2", "OG");

  // Makes the deletion fail on one of the dependent tables, so that the test can see whether the
  // others are restored.
  run_sql(state().db, "CREATE TRIGGER t BEFORE DELETE ON topographies BEGIN SELECT RAISE(ABORT, 'no'); END");
  EXPECT_EQ(call("delete_local_file", {{"id", "local_1"}}), failure(kCacheRefused));
  // Two files with five rows each: nothing is gone, not even from tables that the trigger leaves
  // alone.
  EXPECT_EQ(owners_of_rows().size(), 10);
  // The copies on disk are removed only after the database has accepted the deletion. In the other
  // order, a refused deletion would leave a row whose file is gone.
  EXPECT_TRUE(is_file(doomed));

  run_sql(state().db, "DROP TRIGGER t");
  EXPECT_EQ(call("delete_local_file", {{"id", "local_1"}}), kDone);
  EXPECT_EQ(owners_of_rows(), std::vector<std::string>(5, "local_2"));
  // The folder two levels above the copy has to go as well, not just the copy.
  EXPECT_FALSE(fs::exists(doomed.parent_path().parent_path()));

  // The rows of what is no local file, such as a platform file, are not touched.
  run_sql(state().db, "DELETE FROM local_file");
  EXPECT_EQ(call("delete_local_file", {{"id", "local_2"}}), kNoSuchFile);
  // The five rows of "local_2" less its local_file row, which the SQL above removed. The refused
  // command deletes neither these rows nor the copy.
  EXPECT_EQ(owners_of_rows().size(), 4);
  EXPECT_TRUE(is_file(spared));
}

TEST_F(LocalRecords, ATopographyReplacesThatOfItsSide) {
  // 200,000 points is the largest map accepted; 200,001 are refused below. No local file was
  // created first: a map is stored under the file's id whether or not that file exists.
  EXPECT_EQ(call("save_local_topography", topography("local_1", std::vector(200'000, 0))),
            success({{"pointCount", 200'000}}));
  Json second = topography("local_1", R"([{"r": 7.8}, {"r": -1}])"_json);
  second["ringNumber"] = 25;
  call("save_local_topography", second);

  // The id joins the file and the side, and the two new points have replaced all 200,000. A count
  // that was not sent reads as null.
  EXPECT_EQ(call("get_topography_points", {{"fileId", "local_1"}, {"side", "OD"}}), R"({"success": true,
      "topography": {"id": "local_1_OD", "ringNumber": 25, "meridianNumber": null, "pointCount": 2,
                     "points": [{"r": 7.8}, {"r": -1}]}})"_json);
  EXPECT_EQ(call("get_topography_points", {{"fileId", "local_1"}, {"side", "OG"}}),
            failure("Topographie non disponible"));

  // A file id needs the "local_" prefix and may not hold a slash, and the side is matched with its
  // capitals. Points have to be an array of 1 to 200,000 entries, so an object is refused too.
  const std::pair<Json, const char*> refused[] = {
      {topography("local_/"), "fileId contient des caracteres invalides"},
      {topography("42"), "Réservé aux dossiers locaux"},
      {topography("local_1", {1}, "od"), "side doit etre OD ou OG"},
      {topography("local_1", Json::array()), "Points de topographie invalides"},
      {topography("local_1", {{"r", 1}}), "Points de topographie invalides"},
      {topography("local_1", std::vector(200'001, 0)), "Points de topographie invalides"},
  };
  // A rejection is an error in place of a reply, whereas failure() is a reply whose success is
  // false. The two are checked by different helpers.
  for (const auto& [args, reason] : refused) EXPECT_EQ(rejection("save_local_topography", args), reason);

  // A count beyond any grid of points is refused, and the side keeps what it had.
  for (const char* count : {"ringNumber", "meridianNumber"}) {
    Json args = topography("local_1", {1});
    args[count] = 200'001;
    EXPECT_EQ(rejection("save_local_topography", args), "Points de topographie invalides") << count;
  }
  // Still the two points of the second map: none of the refused maps, some of them for this same
  // file and side, replaced it.
  EXPECT_EQ(call("get_topography_points", {{"fileId", "local_1"}, {"side", "OD"}})
                .at("topography")
                .at("pointCount"),
            2);
}

TEST_F(LocalRecords, ADocumentAndTheMapsSentWithItAreStoredTogetherOrNotAtAll) {
  // Gives a null for a side without a map, so that its absence can be compared like any other
  // value.
  const auto points_of = [&](const char* file, const char* side) {
    const Json reply = call("get_topography_points", {{"fileId", file}, {"side", side}});
    return reply.value("success", false) ? reply.at("topography").at("points") : Json();
  };
  const auto document = [&](const char* file) { return call("get_local_file", {{"id", file}}).at("file"); };
  create("local_1", {{"data", {{"lens", "old"}}}});
  call("save_local_topography", topography("local_1", {1}));

  // The right eye's map is good, the left one's is refused: the file keeps its lens and its right map.
  const Json refused_left{{"OD", {{"points", {2}}, {"ringNumber", 3}}}, {"OG", {{"points", Json::array()}}}};
  // All the maps are checked before anything is written, so the empty left map stops the update
  // although the right one passed.
  EXPECT_EQ(rejection("update_local_file",
                      {{"id", "local_1"}, {"data", {{"lens", "new"}}}, {"topographies", refused_left}}),
            "Points de topographie invalides");
  EXPECT_EQ(document("local_1").at("data"), Json({{"lens", "old"}}));
  EXPECT_EQ(points_of("local_1", "OD"), Json({1}));

  EXPECT_EQ(rejection("create_local_file", {{"id", "local_2"},
                                            {"wearerId", "w"},
                                            {"createdAt", "2024-01-01T12:00:00.000Z"},
                                            {"data", Json::object()},
                                            {"topographies", refused_left}}),
            "Points de topographie invalides");
  EXPECT_EQ(call("get_local_file", {{"id", "local_2"}}), kNoSuchFile);
  // Checked apart from the file, because maps can be read under an id that has no file: a stray
  // map would not show in the line above.
  EXPECT_EQ(points_of("local_2", "OD"), Json());

  // A write that the cache refuses after the first map is written undoes that map and the document.
  run_sql(state().db, R"(CREATE TRIGGER no_left BEFORE INSERT ON topographies WHEN NEW.side = 'OG'
      BEGIN SELECT RAISE(ABORT, 'full'); END;)");
  // Both maps pass the checks this time. The right one is written first, then the trigger stops
  // the left one, so the document and the right map have to be rolled back.
  const Json both{{"OD", {{"points", {2}}}}, {"OG", {{"points", {3}}}}};
  EXPECT_EQ(
      call("update_local_file", {{"id", "local_1"}, {"data", {{"lens", "new"}}}, {"topographies", both}}),
      failure("La base locale a refusé l'écriture."));
  EXPECT_EQ(document("local_1").at("data"), Json({{"lens", "old"}}));
  EXPECT_EQ(points_of("local_1", "OD"), Json({1}));

  run_sql(state().db, "DROP TRIGGER no_left");
  // The same arguments succeed once the trigger is gone, so nothing else in them caused the
  // refusal.
  EXPECT_EQ(
      call("update_local_file", {{"id", "local_1"}, {"data", {{"lens", "new"}}}, {"topographies", both}}),
      kDone);
  EXPECT_EQ(document("local_1").at("data"), Json({{"lens", "new"}}));
  EXPECT_EQ(points_of("local_1", "OD"), Json({2}));
  EXPECT_EQ(points_of("local_1", "OG"), Json({3}));
}

TEST_F(LocalRecords, AMarkOfTheCurrentLensIsReplacedWhole) {
  const auto marks = [&] { return call("get_all_current_lenses").at("lenses"); };
  // Wearer and side are what identifies a mark; the remaining members describe it.
  const Json eye{{"wearerId", "w"}, {"side", "OD"}};
  // The lens type is sent as "lensType" but read back as "type".
  call("set_current_lens", R"({"wearerId": "w", "side": "OD", "fileId": "f", "model": "m", "lensType": "t",
      "material": "x", "color": "c", "params": [7.8]})"_json);
  EXPECT_EQ(marks(), R"([{"wearerId": "w", "side": "OD", "fileId": "f", "model": "m", "type": "t",
      "material": "x", "color": "c", "params": [7.8]}])"_json);

  // Sending only the wearer and the side clears the other members to null; they do not keep their
  // old values.
  call("set_current_lens", eye);
  EXPECT_EQ(marks(), R"([{"wearerId": "w", "side": "OD", "fileId": null, "model": null, "type": null,
      "material": null, "color": null, "params": null}])"_json);

  call("clear_current_lens", eye);
  EXPECT_EQ(marks(), Json::array());
  // Clearing a mark that is already gone succeeds, whereas deleting an unknown file or order is a
  // failure.
  EXPECT_EQ(call("clear_current_lens", eye), kDone);
}

TEST_F(LocalRecords, AWornLensIsMarkedOnlyInAFileOfItsWearer) {
  create("local_1");
  create("local_9", {{"wearerId", "w2"}});
  // The files table holds platform files, here one that belongs to the other wearer.
  run_sql(state().db, R"(
      INSERT INTO wearers (id) VALUES ('w2');
      INSERT INTO files (id, wearer_id) VALUES ('p2', 'w2');)");
  const auto mark = [&](const char* file) {
    return call("set_current_lens", {{"wearerId", "w"}, {"side", "OD"}, {"fileId", file}});
  };
  // Three ways to be refused: a local file of another wearer, a local id with no file behind it,
  // and a platform file cached under another wearer.
  for (const char* other : {"local_9", "local_gone", "p2"}) {
    EXPECT_THAT(mark(other).value("error", ""), HasSubstr("n'est pas un dossier de ce porteur")) << other;
  }
  // A platform file that the cache does not hold yet may be the wearer's.
  for (const char* own : {"local_1", "p_uncached"}) EXPECT_EQ(mark(own), kDone) << own;

  // A mark written before it was checked is read as naming no file.
  run_sql(state().db, R"(
      INSERT INTO current_lens (wearer_id, side, file_id, updated_at) VALUES ('w', 'OG', 'local_9', '');
      INSERT INTO current_lens (wearer_id, side, file_id, updated_at) VALUES ('w2', 'OD', 'p2', '');)");
  const Json marks = call("get_all_current_lenses").at("lenses");
  std::map<std::string, Json> files;
  for (const Json& lens : marks) {
    // Keyed by wearer and side, as in "wOD", so that the comparison does not depend on the order
    // of the list.
    files[lens.at("wearerId").get<std::string>() + lens.at("side").get<std::string>()] = lens.at("fileId");
  }
  // The second accepted mark replaced "local_1" on the right side. The left one names a file of
  // "w2" and reads as null, while "p2" stays, since it does belong to "w2".
  EXPECT_EQ(files, (std::map<std::string, Json>{{"wOD", "p_uncached"}, {"wOG", nullptr}, {"w2OD", "p2"}}));
}

TEST_F(LocalRecords, AFailedReadIsNotTakenForAnEmptyCard) {
  const auto card = [&] { return call("get_wearer_local_info", {{"wearerId", "w"}}); };
  EXPECT_EQ(card(), success({{"info", nullptr}}));
  call("set_wearer_local_info", {{"wearerId", "w"}, {"data", {{"email", "a"}}}});
  // A save replaces the whole card: the e-mail of the first one is gone from the reply below.
  call("set_wearer_local_info", {{"wearerId", "w"}, {"data", {{"phone", "06"}}}});
  EXPECT_EQ(card(), success({{"info", {{"phone", "06"}}}}));

  // A card that is not valid JSON reads as having no card, whereas a failed query, provoked next
  // by dropping the table, is reported as a failure.
  run_sql(state().db, "UPDATE wearer_info SET data = '{'");
  EXPECT_EQ(card(), success({{"info", nullptr}}));
  run_sql(state().db, "DROP TABLE wearer_info");
  EXPECT_EQ(card(), failure("fiche locale illisible"));
}

TEST_F(LocalRecords, TheCardTakesTheRefractionItsFormTakes) {
  // The phone travels with each of these cards, so that a test can tell whether the rest of the
  // card was saved along with the refraction.
  const auto save = [&](const Json& od, const Json& og = Json::object()) {
    return call("set_wearer_local_info",
                {{"wearerId", "w"}, {"data", {{"refractionOD", od}, {"refractionOG", og}, {"phone", "06"}}}});
  };
  const auto card = [&] { return call("get_wearer_local_info", {{"wearerId", "w"}}).at("info"); };
  // Forms that a fitter may type: a typographic minus, a decimal comma, a plus sign, spaces around
  // the number and an empty field.
  const Json typed{
      {"sphere", "−2,25"}, {"cylinder", "+1.50"}, {"axis", " 180 "}, {"addition", ""}, {"hvid", "11,55"}};
  // The other eye stands on the limits, which are included, and mixes numbers with texts.
  EXPECT_EQ(
      save(typed, {{"sphere", -30}, {"cylinder", "10"}, {"axis", 0}, {"addition", "4,00"}, {"hvid", 8}}),
      kDone);

  // The reason repeats the value as it was typed, except for true, which is neither a number nor a
  // text.
  const std::tuple<const char*, Json, const char*> refused[] = {
      {"sphere", "30,25", "Sph OD 30,25 : entre -30 et 30"},
      {"sphere", "-2,125", "Sph OD -2,125 : 2 décimales au plus"},
      {"cylinder", -10.5, "Cyl OD -10.5 : entre -10 et 10"},
      {"axis", "90,5", "Axe OD 90,5 : pas un nombre entier"},
      {"axis", "181", "Axe OD 181 : entre 0 et 180"},
      {"addition", "-0,25", "Add OD -0,25 : entre 0 et 4"},
      {"addition", "1e2", "Add OD 1e2 : pas un nombre"},
      {"hvid", 11.555, "DIV 30° OD 11.555 : 2 décimales au plus"},
      {"hvid", "16,1", "DIV 30° OD 16,1 : entre 8 et 16"},
      {"hvid", true, "DIV 30° OD : pas un nombre"},
  };
  for (const auto& [key, value, reason] : refused) {
    // One field at a time is changed in a refraction known to pass, so the reason can only come
    // from that field.
    Json od = typed;
    od[key] = value;
    EXPECT_EQ(rejection("set_wearer_local_info", {{"wearerId", "w"}, {"data", {{"refractionOD", od}}}}),
              std::string("Réfraction initiale non enregistrée : ") + reason);
  }
  // The refused cards left the first one in place, and its values come back as typed, without
  // being turned into numbers.
  EXPECT_EQ(card().at("refractionOD"), typed);

  // A value stored before, handed back unchanged, does not stand in the way of the rest of the card.
  run_sql(state().db, R"(UPDATE wearer_info SET data = '{"refractionOG": {"axis": 200, "hvid": "x"}}')");
  // The stored axis is the number 200 and the one sent is the text "200": they count as the same
  // value, so the range is not checked.
  EXPECT_EQ(save(typed, {{"axis", "200"}, {"hvid", "x"}}), kDone);
  EXPECT_EQ(card().at("phone"), "06");
  // Once changed to 201 the axis is checked again and refused, while the unchanged "x" still
  // raises no objection.
  EXPECT_EQ(rejection("set_wearer_local_info",
                      {{"wearerId", "w"}, {"data", {{"refractionOG", {{"axis", "201"}, {"hvid", "x"}}}}}}),
            "Réfraction initiale non enregistrée : Axe OG 201 : entre 0 et 180");
}

TEST_F(LocalRecords, TheCardTakesTheTitlesAndFittingDatesTheirDialogsTake) {
  const auto save = [&](const Json& names, const Json& dates) {
    return call("set_wearer_local_info",
                {{"wearerId", "w"}, {"data", {{"fileNames", names}, {"fittingDates", dates}}}});
  };
  // Fitting dates are plain days, so today is taken in local time and not in UTC.
  const std::string today = format_local(clock.now(), "%Y-%m-%d");
  const std::string title(60, 'e');
  // The title has 62 characters with its spaces and 60 without them, so they are not counted. An
  // empty date is accepted.
  EXPECT_EQ(save({{"f1", " " + title + " "}}, {{"f1", today}, {"f2", "1900-01-01"}, {"f3", ""}}), kDone);

  // The added "é" is one character but two bytes, and the reason says 61, so characters are
  // counted. Tomorrow is refused here, without the day's margin that visits have.
  const std::pair<Json, const char*> refused[] = {
      {{{"fileNames", {{"f1", title + "é"}}}}, "Nom du dossier trop long (61 caractères : 60 au plus)"},
      {{{"fittingDates", {{"f1", format_local(clock.now() + 24h, "%Y-%m-%d")}}}},
       "La date de pose ne peut pas être après aujourd'hui."},
      {{{"fittingDates", {{"f1", "1899-12-31"}}}}, "La date de pose ne peut pas être avant 1900."},
      {{{"fittingDates", {{"f1", "2023-02-29"}}}}, "Date de pose illisible : 2023-02-29"},
      {{{"fittingDates", {{"f1", "12/03/2023"}}}}, "Date de pose illisible : 12/03/2023"},
  };
  for (const auto& [data, reason] : refused) {
    EXPECT_EQ(rejection("set_wearer_local_info", {{"wearerId", "w"}, {"data", data}}), reason);
  }

  // What was stored before the dialogs held their values passes unchanged.
  run_sql(state().db, R"(UPDATE wearer_info SET data = '{"fittingDates": {"f1": "1850-01-01"}}')");
  // The date of 1850 is the one already stored under "f1"; only new or changed dates are held to
  // the limits.
  EXPECT_EQ(save(Json::object(), {{"f1", "1850-01-01"}, {"f2", today}}), kDone);

  // Born on 12 March 2015; a birth date still to come is the record's mistake, and refuses nothing.
  run_sql(state().db,
          "INSERT INTO wearers (id, first_name, last_name, birth_date, account_id, search_key)"
          " VALUES ('w', 'Léo', 'Martin', '2015-03-12T00:00:00', 'a', 'martin leo')");
  // No margin here either: the day before the birth is refused and the day itself is accepted.
  EXPECT_EQ(rejection("set_wearer_local_info",
                      {{"wearerId", "w"}, {"data", {{"fittingDates", {{"f3", "2015-03-11"}}}}}}),
            "La date de pose ne peut pas être avant la naissance du porteur.");
  EXPECT_EQ(save(Json::object(), {{"f3", "2015-03-12"}}), kDone);
  run_sql(state().db, "UPDATE wearers SET birth_date = '2999-01-01'");
  // "f3" changes from the 12th to the 11th, so it does not pass as an unchanged value; it passes
  // because the birth date no longer counts.
  EXPECT_EQ(save(Json::object(), {{"f3", "2015-03-11"}}), kDone);
}

TEST_F(LocalRecords, TheCardTakesTheTextsItsFieldsTake) {
  const auto save = [&](const Json& data) {
    return call("set_wearer_local_info", {{"wearerId", "w"}, {"data", data}});
  };
  const auto repeated = [](std::size_t count, std::string_view text) {
    std::string repeated;
    for (std::size_t i = 0; i < count; ++i) repeated += text;
    return repeated;
  };
  // The longest texts accepted. The phone has 42 characters but 40 once trimmed, and the e-mail is
  // 243 plus the 11 of "@exemple.fr", which makes 254.
  EXPECT_EQ(save({{"phone", " " + repeated(40, "0") + " "},
                  {"practitioner", repeated(200, "é")},
                  {"email", repeated(243, "é") + "@exemple.fr"},
                  {"collyre", repeated(120, "é")},
                  {"notes", repeated(10'000, "é")}}),
            kDone);

  // Each text is one character over its limit: the e-mail, for instance, is 244 + 11 = 255.
  const std::pair<Json, const char*> refused[] = {
      {{{"phone", repeated(41, "0")}}, "Téléphone trop long (41 caractères : 40 au plus)"},
      {{{"practitioner", repeated(201, "é")}}, "Praticien référent trop long (201 caractères : 200 au plus)"},
      {{{"email", repeated(244, "é") + "@exemple.fr"}}, "E-mail trop long (255 caractères : 254 au plus)"},
      {{{"deproteinisation", repeated(121, "é")}}, "Nom du produit trop long (121 caractères : 120 au plus)"},
      {{{"notes", repeated(10'001, "é")}}, "Notes trop longues (10001 caractères : 10000 au plus)"},
  };
  for (const auto& [data, reason] : refused) {
    EXPECT_EQ(rejection("set_wearer_local_info", {{"wearerId", "w"}, {"data", data}}), reason);
  }

  // A text stored before the fields held their lengths passes unchanged.
  run_sql(state().db, "UPDATE wearer_info SET data = json_object('phone', '" + repeated(50, "0") + "')");
  // Fifty digits are over the limit of 40, but they are what is stored, so they pass and do not
  // keep the practitioner from being saved.
  EXPECT_EQ(save({{"phone", repeated(50, "0")}, {"practitioner", "Dr Martin"}}), kDone);
}

TEST_F(LocalRecords, ARefusedWriteSaysSo) {
  create("local_1");
  // Written by SQL because the command that adds an order needs a signed-in account. The order
  // shares the file's id, so one set of arguments serves the file commands and the order commands.
  run_sql(state().db, "INSERT INTO lens_order VALUES ('local_1', '', '', '', '', '', '', '', '')");
  // Has to follow the two rows above, which could not be written afterwards.
  refuse_writes(state().db);

  // Holds the members that all the commands below need between them; a command is not troubled by
  // those it does not use.
  const Json args = R"({"id": "local_1", "wearerId": "w", "side": "OD", "data": {}, "status": "placed",
      "createdAt": "2024-01-01T12:00:00Z"})"_json;
  for (const std::string command :
       {"update_local_file", "set_local_file_motif", "set_local_file_date", "delete_local_file",
        "set_current_lens", "clear_current_lens", "set_lens_order_status", "delete_lens_order"}) {
    const Json reply = call(command, args);
    EXPECT_EQ(reply.at("success"), false) << command;
    EXPECT_EQ(reply.at("error"), kCacheRefused) << command;
    // The refusal also leaves a line in the log that names the command.
    EXPECT_THAT(log.text(), HasSubstr(command + " echec"));
  }
  // The id is not taken, so the reason is the refused write and not a duplicate.
  EXPECT_EQ(create("local_2"), failure(kCacheRefused, {{"id", "local_2"}}));
  EXPECT_EQ(call("set_wearer_local_info", args), failure(kCacheRefused));
  // This command reports a refused write as a rejection with its own wording, not as a failure
  // reply.
  EXPECT_EQ(rejection("save_local_topography", topography("local_1")),
            "Enregistrement impossible sur le poste");
}

// Uses a workstation that can sign in, in place of the fixture, because orders are listed and
// added only for an account.
TEST(LensOrders, BelongToTheSignedInAccount) {
  Connected connected;
  Workstation& app = connected.workstation;
  const auto orders = [&] { return app.call("get_lens_orders").at("orders"); };
  Json order = R"({"id": "o1", "wearerId": "w", "wearerName": " Martin Zoé ", "fileId": "f",
      "createdAt": "2024-01-01T12:00:00.000Z", "data": {"sheet": 1}})"_json;

  // An order tied to no account must not be listed, neither now, while nobody is signed in, nor
  // after signing in below.
  run_sql(app.state().db,
          "INSERT INTO lens_order VALUES ('without account', '', '', '', '', '', '', '', '')");
  EXPECT_EQ(orders(), Json::array());
  EXPECT_EQ(app.call("add_lens_order", order), failure("Aucun compte Orvane connecté"));

  connected.sign_in();
  EXPECT_EQ(app.call("add_lens_order", order), kDone);
  // The same id cannot be added twice; the second attempt does not overwrite the first order.
  EXPECT_EQ(app.call("add_lens_order", order), failure("Enregistrement impossible sur le poste"));
  // The wearer's name is trimmed, the status starts as "prepared", and the update time starts
  // equal to the creation time.
  EXPECT_EQ(orders(),
            R"([{"id": "o1", "wearerId": "w", "wearerName": "Martin Zoé", "fileId": "f", "status": "prepared",
      "createdAt": "2024-01-01T12:00:00.000Z", "updatedAt": "2024-01-01T12:00:00.000Z", "data": {"sheet": 1}}])"_json);
  order["fileId"] = "a/b";
  EXPECT_EQ(app.rejection("add_lens_order", order), "fileId contient des caracteres invalides");

  // Statuses are matched exactly, so a capital is enough to make one unknown.
  EXPECT_EQ(app.call("set_lens_order_status", {{"id", "o1"}, {"status", "Placed"}}),
            failure("Statut de commande inconnu"));
  EXPECT_EQ(app.call("set_lens_order_status", {{"id", "o1"}, {"status", "placed"}}), kDone);
  EXPECT_EQ(orders().at(0).at("status"), "placed");
  // Both times are texts, and with the year first their alphabetical order is their order in time.
  EXPECT_GT(orders().at(0).at("updatedAt"), order.at("createdAt"));

  EXPECT_EQ(app.call("delete_lens_order", {{"id", "o1"}}), kDone);
  // Once deleted, the order is unknown to a second deletion and to a change of status alike.
  EXPECT_EQ(app.call("delete_lens_order", {{"id", "o1"}}), failure("Commande introuvable"));
  EXPECT_EQ(app.call("set_lens_order_status", {{"id", "o1"}, {"status", "placed"}}),
            failure("Commande introuvable"));
}

}  // namespace
}  // namespace veltra
