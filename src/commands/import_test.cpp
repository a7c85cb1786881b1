/*
 * Drives the four import commands from end to end, with a workstation whose files and clock the
 * tests control and a sandbox that plays the platform. A test writes exam files on the desktop,
 * injects faults into chosen requests, calls a command as a page would, then compares the reply
 * with the sandbox's state, the requests it received, the local cache, the archive and the
 * journal. Much of it guards two rules: nothing is created when an argument is refused, and
 * nothing that may have been made is told as not made, lest it be made twice.
 */
#include <SQLiteCpp/Database.h>
#include <gmock/gmock.h>

#include <set>

#include "database/topographies.h"
#include "harness/connected.h"
#include "sandbox/exports/exports.h"

namespace veltra {
namespace {

using namespace std::chrono_literals;
using sandbox::Fault;
using sandbox::kAlways;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

const std::string kFile = sandbox::kSoftWearer.file_id;  // Has lenses, and no topography.

// Its two parameters are what later tests count and compare: a diameter of 10.2 and a power of -3
// give a parametersCount of 2, and read-back differences are measured from these values.
const Json kLens = Json::parse(R"({
  "type": "lens:type:rigid", "model": "lens:one", "material": "m", "color": "c",
  "parameters": [{"name": "lens:param:totalDiameter", "value": 10.2}, {"name": "lens:param:power", "value": -3}]})");

// The text for an upload that may have reached the platform although no usable answer came back.
// The reason goes between the brackets, so each cause can be told apart.
std::string maybe_filed(std::string_view reason) {
  return fmt::format(
      "Orvane n'a pas répondu ({}) : la topographie a peut-être été enregistrée. Ouvrez le dossier avant de "
      "l'importer à nouveau.",
      reason);
}

// Carries no stamp, as from a caller that never saw a scan. Tests that need one add it from a
// scan's reply.
Json choice(const std::string& id, const std::string& side) {
  return {{"topographyId", id}, {"eyeSide", side}};
}

// The default result is a success, so result_of("left") is the entry of a left eye that was
// imported.
Json result_of(std::string_view eye, const Result<>& result = {}) {
  Json json = outcome(result);
  json["eye"] = eye;
  return json;
}

// Signs a fitter in before each test. GoogleTest builds a new fixture for every test, so files,
// faults and recorded requests do not pass from one to the next, though they do pass between the
// rounds of a loop inside a test.
class ImportCommands : public testing::Test, protected Connected {
 protected:
  ImportCommands() { sign_in(); }

  // An exam that the platform reads itself. Each file holds its own path.
  Json uploaded_exam(const std::string& stem, const std::string& side, const std::string& folder = "") {
    // The content is the path relative to the desktop, so an upload shows which folder its bytes
    // came from. The returned id is built from the stem alone: one stem in two folders gives two
    // exams with one id.
    for (const char* extension : {".dst", ".hgt", ".tgl"}) {
      workstation.home.write("Desktop/" + folder + stem + extension, folder + stem + extension);
    }
    return choice("medmont_" + stem, side);
  }

  // An exam of the right eye that is converted on the workstation.
  Json native_exam() {
    const fs::path desktop = workstation.home / "Desktop";
    sandbox::write_export(desktop, sandbox::Format::TomeyTms, {.cornea = {.k_flat = 8.2, .k_steep = 7.9}});
    // The id is taken from a scan instead of being built here. Since the first group is used, an
    // exam already on the desktop could be returned in its place.
    const Json scan = workstation.call("scan_folder", {{"path", to_utf8(desktop)}});
    return choice(scan["groups"].at(0)["id"].get<std::string>(), "OD");
  }

  Json import(Json::array_t groups, const char* command = "import_topos_to_file") {
    return workstation.call(command, {{"fileId", kFile}, {"groups", groups}});
  }

  std::string refusal(const std::string& file_id, Json::array_t groups) {
    return workstation.rejection("import_topos_to_file", {{"fileId", file_id}, {"groups", groups}});
  }

  // Arguments that create an empty file, or a wearer with one, once `changes` are applied.
  static Json creation(const Json& changes = Json::object()) {
    // One set of arguments serves both creating commands, because the command table ignores keys
    // that a command does not ask for. A change replaces a whole top-level member: update() does
    // not merge the objects below it.
    Json args = Json::parse(R"({"wearerId": "w5", "firstName": "Zoé", "lastName": "Roux", "birthDate": "",
      "createFile": true, "groups": [], "refractionOd": {}, "refractionOg": {}, "lenses": {}})");
    args.update(changes);
    return args;
  }

  // Makes each later write to it fail.
  void drop_cache_table(const std::string& table) {
    // Goes through a connection of its own to the cache file, behind the back of the running
    // workstation.
    SQLite::Database(to_utf8(database::cache_path(workstation.state().data_dir)), SQLite::OPEN_READWRITE)
        .exec("DROP TABLE " + table);
  }

  // Read straight from the sandbox's state, so looking at an eye adds no request to those the
  // tests count.
  Json eye(const std::string& file_id, Side side) {
    return platform.state()["eyes"][sandbox::eye_id(file_id, side)]["values"];
  }

  // The names of the files in the archive, or of those still waiting outside it.
  std::multiset<std::string> files(bool archived) {
    // The archive lies inside the desktop folder, so one walk sees both and is_within tells them
    // apart. A multiset keeps two files of one name and sorts the names, which the ElementsAre
    // checks rely on.
    std::multiset<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(workstation.home / "Desktop")) {
      if (entry.is_regular_file() &&
          is_within(entry.path(), workstation.state().archive_dir.get()) == archived) {
        names.insert(to_utf8(entry.path().filename()));
      }
    }
    return names;
  }
  auto archived_files() { return files(true); }
  auto waiting_files() { return files(false); }
};

TEST_F(ImportCommands, UploadsTheVeryExamThatTheScanShowed) {
  // Only the files matter here, so the returned choice is dropped. Writing "b/" before "a/" means
  // that the order of creation would favour the wrong exam.
  uploaded_exam("DOE_JOHN", "OD", "b/");
  const Json exam = uploaded_exam("DOE_JOHN", "os", "a/");
  const Json shown = workstation.call("scan_folder", {{"path", to_utf8(workstation.home / "Desktop")}});
  // Makes sure of the premise: of the two exams with one id, the scan shows the one in "a/".
  ASSERT_THAT(shown["groups"][0]["files"][0].get<std::string>(), HasSubstr("/a/"));

  EXPECT_EQ(import({exam}), success({{"fileId", kFile},
                                     {"partial", false},
                                     {"topographies", Json::array({result_of("left")})},
                                     {"warnings", Json::array()}}));
  const auto uploads = platform.requests("POST", "/eyes/*-left/topographies");
  ASSERT_EQ(uploads.size(), 1u);
  std::vector<std::string> parts;
  for (const auto& part : uploads[0].parts) parts.push_back(part.file_name + "=" + part.content);
  // Form fields have no file name and so begin with "=". The three files follow, and their
  // contents begin with "a/", which proves that the exam shown was the one sent.
  EXPECT_THAT(parts, ElementsAre("=topographer:medmont_6", "=true", "=99", "=false", "=false", "=" + kFile,
                                 "DOE_JOHN.dst=a/DOE_JOHN.dst", "DOE_JOHN.hgt=a/DOE_JOHN.hgt",
                                 "DOE_JOHN.tgl=a/DOE_JOHN.tgl"));

  // The archive folder is named after the local time, the file and the eye. The time comes from
  // the workstation's clock, so the name can be built here exactly.
  const std::string folder = format_local(workstation.clock.now(), "%Y%m%d-%H%M%S_") + kFile + "_OG";
  EXPECT_EQ(read_file(workstation.state().archive_dir.get() / folder / "DOE_JOHN.tgl"), "a/DOE_JOHN.tgl");
  // Six files were written and three archived; those that remain belong to the exam in "b/", which
  // was not chosen.
  EXPECT_EQ(waiting_files().size(), 3u);
}

// Files of one name in two watched folders make two exams of one id, of which the pages show the one they
// found first. Here the first folder had none when the pages scanned: a share offline, or an export since.
TEST_F(ImportCommands, ImportsTheExamThatThePagesPreviewedOfTwoOfOneId) {
  const fs::path desktop = workstation.home / "Desktop";
  fs::create_directories(desktop / "first");
  Json exam = uploaded_exam("DOE_JOHN", "OD", "second/");
  workstation.call("set_scan_paths", {{"paths", {to_utf8(desktop / "first"), to_utf8(desktop / "second")}}});
  // The stamp comes from a scan of the second folder alone. The same exam appears in the first
  // folder only afterwards, so taking the first match by id would upload the wrong files.
  exam["stamp"] =
      workstation.call("scan_folder", {{"path", to_utf8(desktop / "second")}})["groups"][0]["stamp"];
  uploaded_exam("DOE_JOHN", "OD", "first/");

  EXPECT_EQ(import({exam})["topographies"], Json::array({result_of("right")}));
  const auto uploads = platform.requests("POST", "/eyes/*-right/topographies");
  ASSERT_EQ(uploads.size(), 1u);
  // The last part is the .tgl file, and its content names the folder it was read from.
  EXPECT_EQ(uploads[0].parts.back().content, "second/DOE_JOHN.tgl");
  // The three files still waiting are those of the first folder, as the next check confirms for
  // one of them.
  EXPECT_THAT(waiting_files(), ElementsAre("DOE_JOHN.dst", "DOE_JOHN.hgt", "DOE_JOHN.tgl"));
  EXPECT_TRUE(is_file(desktop / "first/DOE_JOHN.tgl"));
}

// An instrument may write another exam under the same names between the scan, which the pages preview,
// and the import.
TEST_F(ImportCommands, ImportsNothingOfAnExamWrittenAgainSinceItsPreview) {
  const std::string kChanged =
      "La topographie OD a changé depuis son aperçu : relancez le scan pour la revoir";
  struct Case {
    std::string_view what;
    void (*change)(const fs::path& file);
    bool sends_stamp;
    std::string refusal;  // Empty when the exam is imported.
  };
  // The third case keeps the bytes and moves only the modification time by one second, which is
  // enough for a refusal. The last one changes the content but sends no stamp, and is imported
  // because there is no preview to contradict.
  const Case cases[] = {
      {"untouched", [](const fs::path&) {}, true, ""},
      {"another exam under its name",
       [](const fs::path& file) { ASSERT_TRUE(write_file(file, "ROUX_ZOE.tgl of another day")); }, true,
       kChanged},
      {"the same bytes written again",
       [](const fs::path& file) { fs::last_write_time(file, fs::last_write_time(file) + 1s); }, true,
       kChanged},
      {"changed, by a caller that saw no scan",
       [](const fs::path& file) { ASSERT_TRUE(write_file(file, "ROUX_ZOE.tgl of another day")); }, false, ""},
  };
  for (const auto& [what, change, sends_stamp, refusal] : cases) {
    SCOPED_TRACE(what);
    Json exam = uploaded_exam("ROUX_ZOE", "OD");
    const Json scan = workstation.call("scan_folder", {{"path", to_utf8(workstation.home / "Desktop")}});
    if (sends_stamp) exam["stamp"] = scan["groups"].at(0)["stamp"];
    change(workstation.home / "Desktop/ROUX_ZOE.tgl");
    // Counted in each round, because the rounds that import do create files and their requests
    // stay recorded.
    const std::size_t files_before = platform.requests("POST", "/wearers/w5/files").size();

    const Json args = creation({{"groups", Json::array({exam})}});
    if (refusal.empty()) {
      EXPECT_EQ(workstation.call("new_file_and_import", args)["topographies"],
                Json::array({result_of("right")}));
      EXPECT_THAT(waiting_files(), IsEmpty());
    } else {
      // All four commands must refuse with the same text, whether they would create something
      // first or write into an existing file.
      for (const char* command : {"new_file_and_import", "create_wearer_and_import"}) {
        EXPECT_EQ(workstation.rejection(command, args), refusal);
      }
      for (const char* command : {"import_topos_to_file", "create_followup_and_import"}) {
        EXPECT_EQ(workstation.rejection(command, {{"fileId", kFile}, {"groups", {exam}}}), refusal);
      }
      // The refusal has to come before the creation; otherwise an empty file or a lone wearer
      // would remain on the platform.
      EXPECT_EQ(platform.requests("POST", "/wearers/w5/files").size(), files_before);
      EXPECT_THAT(platform.requests("POST", "/users/*/wearers"), IsEmpty());
      EXPECT_THAT(waiting_files(), ElementsAre("ROUX_ZOE.dst", "ROUX_ZOE.hgt", "ROUX_ZOE.tgl"));
    }
    // Removes the archive along with the exams, so that the next round starts from an empty
    // desktop.
    fs::remove_all(workstation.home / "Desktop");
  }
  // Of the four rounds two import, the untouched exam and the one without a stamp, with one upload
  // each.
  EXPECT_THAT(platform.requests("POST", "/eyes/*/topographies"), testing::SizeIs(2));
}

TEST_F(ImportCommands, ArchivesOnlyTheEyeThatGotThrough) {
  // The right eye meets 503 twice and gets through on the third attempt, after waits of 500 and
  // 1000 ms. The left eye's 413 is final: it adds no wait to the list checked below.
  platform.inject({.path = "/eyes/*-right/topographies", .times = 2, .status = 503});
  platform.inject({.path = "/eyes/*-left/topographies", .status = 413, .body = "DOE_L.dst is too large"});

  const Json reply = import({uploaded_exam("DOE_R", "OD"), uploaded_exam("DOE_L", "OG")});
  EXPECT_EQ(reply["topographies"],
            Json::array({result_of("right"), result_of("left", fail("Erreur upload (413)"))}));
  EXPECT_EQ(reply["success"], false);
  EXPECT_EQ(reply["partial"], true);
  EXPECT_THAT(workstation.clock.sleeps.get(), ElementsAre(500ms, 1000ms));
  // Index 2 is the third attempt. It must carry the file's content again, not a body that the
  // first attempt has used up.
  EXPECT_EQ(platform.requests("POST", "/eyes/*-right/topographies").at(2).parts.back().content, "DOE_R.tgl");
  EXPECT_THAT(archived_files(), ElementsAre("DOE_R.dst", "DOE_R.hgt", "DOE_R.tgl"));
  EXPECT_THAT(waiting_files(), ElementsAre("DOE_L.dst", "DOE_L.hgt", "DOE_L.tgl"));
  EXPECT_THAT(workstation.log.text(), Not(HasSubstr("DOE")));
}

// A refusal's body may quote what it was sent: the exam's content or the lens's wearer. The journal keeps
// its status and its size, not its words.
TEST_F(ImportCommands, APlatformRefusalReachesTheJournalWithoutItsBody) {
  const std::string echo = R"({"error": "Patient ROUX Zoé, née le 12/03/1984 : refusé"})";
  platform.inject({.path = "/eyes/*/topographies", .status = 422, .body = echo});
  platform.inject({.method = "PUT", .path = "/lenses/*-right", .status = 400, .body = echo});

  // One call meets both refusals, the upload's 422 and the lens's 400, so both ways into the
  // journal are checked at once.
  const Json reply = workstation.call(
      "new_file_and_import",
      creation({{"groups", Json::array({uploaded_exam("EXAM", "od")})}, {"lenses", {{"OD", kLens}}}}));
  EXPECT_EQ(reply["topographies"], Json::array({result_of("right", fail("Erreur upload (422)"))}));
  EXPECT_EQ(reply["compute"].at(0)["error"], "Erreur sauvegarde lentille (400)");

  const std::string journal = workstation.log.text();
  // The size is counted in bytes, as size() gives it for the UTF-8 text, so each accented letter
  // counts for two.
  const std::string size = fmt::format("body_bytes={}", echo.size());
  EXPECT_THAT(journal, HasSubstr("Erreur upload topographie status=422 " + size));
  EXPECT_THAT(journal, HasSubstr("Erreur sauvegarde lentille side=\"OD\" status=400 " + size));
  // The birth date whole: the journal's times may hold its year among their digits.
  for (const char* held : {"ROUX", "12/03/1984"}) EXPECT_THAT(journal, Not(HasSubstr(held))) << held;
}

TEST_F(ImportCommands, AnUploadThatMayHaveArrivedIsNotSentAgain) {
  // The request arrives and its answer is lost, each time. A command that tried again would
  // therefore show up as a second recorded upload.
  platform.inject({.path = "/eyes/*/topographies", .times = kAlways, .lose_answer = true});
  const Json reply = import({uploaded_exam("DOE_R", "OD"), choice("medmont_DOE_L", "OG")});
  // The two failures are worded apart: the first exam may have been filed, while the second was
  // not found on the workstation and was never sent.
  EXPECT_EQ(reply["topographies"],
            Json::array({result_of("right", fail(maybe_filed("Erreur reseau upload_topo"))),
                         result_of("left", fail("Topo non trouvee"))}));
  // Nothing is known to be imported, so the result is a failure and not a partial success.
  EXPECT_EQ(reply["partial"], false);
  EXPECT_EQ(platform.requests("POST", "/eyes/*/topographies").size(), 1u);
  // An exam whose fate is unknown is not archived, so its three files stay where the fitter can
  // choose them again.
  EXPECT_EQ(waiting_files().size(), 3u);
  EXPECT_THAT(workstation.log.text(), Not(HasSubstr("DOE")));
}

// Told as not imported, an exam that the platform may have filed would be imported again, and be there twice.
TEST_F(ImportCommands, AnUploadWhoseAnswerAGatewayLostMayHaveBeenFiled) {
  // Unlike the 503 of ArchivesOnlyTheEyeThatGotThrough, which is tried again, these two leave it
  // open whether the platform handled the request.
  for (const int status : {502, 504}) {
    platform.inject({.path = "/eyes/*/topographies", .status = status});
    const Json reply = import({uploaded_exam("DOE_R", "OD")});
    EXPECT_EQ(
        reply["topographies"],
        Json::array({result_of("right", fail(maybe_filed(fmt::format("Erreur upload ({})", status))))}));
  }
}

TEST_F(ImportCommands, AnExamServesOnceAndItsPathStaysOutOfTheJournal) {
  const fs::path file = workstation.home.write("Desktop/DOE/DOE_RightTopo_Meas.txt.cur", "");
  const std::string id = "pentacam_DOE_RightTopo_Meas.txt";
  // Both choices name the same exam. The first is uploaded and its file moved to the archive, so
  // the second finds no file at the scanned path.
  const Json reply = import({choice(id, "OD"), choice(id, "OG")});
  EXPECT_EQ(reply["topographies"][1], result_of("left", fail("Fichier introuvable: " + to_utf8(file))));
  // The folder's name, "DOE", also begins the file's name and is taken off before the file is
  // sent.
  EXPECT_EQ(platform.requests("POST", "/eyes/*/topographies").at(0).parts.back().file_name,
            "RightTopo_Meas.txt.cur");
  EXPECT_THAT(workstation.log.text(), Not(HasSubstr("DOE")));
}

TEST_F(ImportCommands, AnExamThatCannotBeArchivedIsImportedWithAWarning) {
  const Json exam = uploaded_exam("DOE", "OD");
  // A plain file now has the name of the archive folder, so the folder cannot be made again. The
  // upload has already succeeded by then, which is why the reply holds a warning and not an error.
  fs::remove(workstation.state().archive_dir.get());
  workstation.home.write("Desktop/Topographies_Importees", "in the way");

  const Json reply = import({exam});
  EXPECT_EQ(reply["success"], true);
  EXPECT_THAT(reply["warnings"].at(0).get<std::string>(),
              HasSubstr("Topographie OD importée mais non archivée (Dossier d'archive inaccessible : "));
  EXPECT_EQ(waiting_files().size(), 3u);
}

TEST_F(ImportCommands, ANativeExamIsCachedAndGivesTheEyeItsKeratometry) {
  const Json exam = native_exam();
  const Json before = eye(kFile, Side::Right);
  // `local` marks an exam that was converted on the workstation: its points go to the cache, and
  // only its keratometry goes to the platform.
  EXPECT_EQ(import({exam})["topographies"].at(0), success({{"eye", "right"}, {"local", true}}));

  const Json after = eye(kFile, Side::Right);
  EXPECT_NEAR(after["kParameter"].get<double>(), 8.2, 0.02);
  EXPECT_NEAR(after["steepKParameter"].get<double>(), 7.9, 0.02);
  // The eye is written as a whole, so the members that the exam says nothing about must come back
  // with their former values.
  for (const char* kept : {"sphere", "cylinder", "refractionAxis", "vertexDistance"}) {
    EXPECT_EQ(after.at(kept), before.at(kept)) << kept;
  }
  const auto cached = database::get_topography_points(workstation.state().db, kFile, Side::Right);
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->id, "local_" + kFile + "_OD");
  // The stored count must agree with the points themselves, since the two are kept separately.
  EXPECT_EQ(cached->meta.point_count, Json::parse(cached->points).size());
  EXPECT_THAT(platform.requests("POST", "/eyes/*/topographies"), IsEmpty());
  EXPECT_THAT(waiting_files(), IsEmpty());

  // The platform received no topography, so the refusal of a second exam for this eye has to come
  // from the local cache.
  EXPECT_THAT(refusal(kFile, {native_exam()}), HasSubstr("L'œil OD a déjà sa topographie"));
}

// An export that writes 0 for a K it did not measure gave the platform's eye a K of 0 mm. The fitter is
// told which measures stayed out by the names and the decimal comma of the eye card.
TEST_F(ImportCommands, ANativeExamSendsNoMeasureThatTheChecksRefuse) {
  // `kept` lists the members that must not change, `written` those that must. The three texts
  // replace the export's own values, with a decimal comma.
  struct Case {
    std::string k1, k2, e;
    std::string warning;
    std::vector<std::string> kept, written;
  };
  // The two K values and their axis stand or fall together: in the first case K1 is 0, outside 5
  // to 11, so the valid 7,6 stays out as well. Eccentricity is judged apart: 3,5 is above 2 and is
  // held back, while 0,5 passes even when the K values do not. The pupil is written each time.
  const Case cases[] = {
      {"0",
       "7,6",
       "3,5",
       "Mesures OD de l'examen non envoyées à Orvane : Kf 0 hors limites (5 à 11), e f 3,5 hors limites "
       "(-1,5 à 2)",
       {"kParameter", "steepKParameter", "keratometryAxis", "eccentricity", "steepEccentricity"},
       {"pupilDiameter"}},
      {"7,5",
       "7,9",
       "0,5",
       "Mesures OD de l'examen non envoyées à Orvane : Ks doit être inférieur ou égal à Kf",
       {"kParameter", "steepKParameter", "keratometryAxis"},
       {"eccentricity", "steepEccentricity", "pupilDiameter"}},
      // A Kf without its Ks would sit beside the Ks and axis of the eye's former exam.
      {"7,5",
       "abc",
       "0,5",
       "Mesures OD de l'examen non envoyées à Orvane : Ks absent",
       {"kParameter", "steepKParameter", "keratometryAxis"},
       {"eccentricity", "steepEccentricity", "pupilDiameter"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    const auto written = sandbox::write_export(workstation.home / "Desktop", sandbox::Format::Vx650,
                                               {.cornea = {.axis = 20, .pupil = 5}});
    std::string text = read_file(written.at(0)).value();
    // Replaces one whole line of the export. The search includes the newline before the key, so
    // that a longer key with the same ending is not taken, and the line ends at its carriage
    // return.
    for (const auto& [key, value] : {std::pair{"K1", c.k1}, {"K2", c.k2}, {"Geo_e", c.e}}) {
      const std::size_t at = text.find(std::string("\n") + key + "=") + 1;
      text.replace(at, text.find('\r', at) - at, std::string(key) + "=" + value);
    }
    workstation.home.write("Desktop/" + to_utf8(written[0].filename()), text);
    // Each round gets a file of its own, because an eye that already has a topography would refuse
    // the next exam.
    const std::string file = workstation.call("new_file_and_import", creation())["fileId"].get<std::string>();
    const Json before = eye(file, Side::Right);

    const Json reply = workstation.call(
        "import_topos_to_file",
        {{"fileId", file}, {"groups", {choice("vx650_" + to_utf8(written[0].filename()), "OD")}}});
    // A measure that was held back does not make the import fail: the topography is kept and the
    // warning tells the rest.
    EXPECT_EQ(reply["success"], true);
    EXPECT_EQ(reply["warnings"], Json::array({c.warning}));
    const Json after = eye(file, Side::Right);
    for (const std::string& key : c.kept)
      EXPECT_EQ(after.value(key, Json()), before.value(key, Json())) << key;
    for (const std::string& key : c.written)
      EXPECT_NE(after.value(key, Json()), before.value(key, Json())) << key;
  }
}

TEST_F(ImportCommands, ANativeExamThatFailsStaysInItsFolder) {
  const Json exam = native_exam();
  const auto error_of_import = [&] {
    // Each attempt makes a new file for the same exam, which works only while the exam stays in
    // its folder. With its one exam failed, the reply is still partial, since the file was made.
    const Json reply = workstation.call("new_file_and_import", creation({{"groups", Json::array({exam})}}));
    EXPECT_THAT(archived_files(), IsEmpty());
    EXPECT_EQ(reply["partial"], true);
    return reply["topographies"].at(0)["error"];
  };
  platform.inject({.method = "PUT", .path = "/eyes/*", .status = 500});
  EXPECT_EQ(error_of_import(), "Erreur envoi kératométrie (500)");

  // Drops the PUT of the first attempt, so that the last check covers only the attempts that
  // follow. They fail while the eye is read or while the points are cached, and none of them may
  // send a measure.
  platform.clear_requests();
  platform.inject({.path = "/eyes/*", .status = 404});
  EXPECT_EQ(error_of_import(), "Erreur lecture œil (404)");
  platform.inject({.path = "/eyes/*", .body = "<html>"});
  EXPECT_EQ(error_of_import(), "Erreur lecture œil (réponse invalide)");

  // With no table to write to, the cache refuses the points. That no PUT follows shows that the
  // points are stored before the keratometry is sent.
  drop_cache_table("topographies");
  EXPECT_EQ(error_of_import(), "Enregistrement impossible sur le poste");
  EXPECT_THAT(platform.requests("PUT", "/eyes/*"), IsEmpty());
  EXPECT_THAT(workstation.log.text(), Not(HasSubstr("DUPONT")));
}

TEST_F(ImportCommands, ANativeExamWhoseKeratometryWasRefusedCanBeTriedAgain) {
  const Json exam = native_exam();
  platform.inject({.method = "PUT", .path = "/eyes/*", .status = 500});
  EXPECT_EQ(import({exam})["success"], false);
  // The same call works the second time. Had the failed attempt left its points in the cache, the
  // eye would count as taken and the import would be refused.
  EXPECT_EQ(import({exam})["success"], true);
  EXPECT_NEAR(eye(kFile, Side::Right)["kParameter"].get<double>(), 8.2, 0.02);
}

TEST_F(ImportCommands, ANativeExamThatFailsLeavesTheEyeItsFormerPoints) {
  const Json first = native_exam();
  const auto second = sandbox::write_export(workstation.home / "Desktop", sandbox::Format::Vx650);
  // Both exams are for the right eye. The skip lets the first keratometry through, and the fault
  // hits the second, after the first exam's points have been cached.
  platform.inject({.method = "PUT", .path = "/eyes/*", .skip = 1, .status = 500});

  const Json reply =
      import({first, choice("vx650_" + to_utf8(second[0].filename()), "OD")}, "create_followup_and_import");
  EXPECT_EQ(reply["topographies"].at(1)["error"], "Erreur envoi kératométrie (500)");
  // The sandbox names a follow-up after its file with "-1" added. The points found there must
  // still be those of the first exam, so a failed second exam puts them back or never replaces
  // them.
  const auto cached = database::get_topography_points(workstation.state().db, kFile + "-1", Side::Right);
  EXPECT_TRUE(Json::parse(cached.value().points).at(0).contains("r"))
      << "only the first exam numbers its rings";
}

TEST_F(ImportCommands, RefusesBeforeAnythingIsSent) {
  const Json right = uploaded_exam("DOE", "OD"), left = uploaded_exam("ROE", "OG");
  // Each refusal meets a later check than the one before: the form of the id, the choice itself,
  // then what the platform says of the file and its eyes.
  EXPECT_EQ(refusal("../me", {right}), "fileId contient des caracteres invalides");
  EXPECT_EQ(refusal(kFile, {}), "Aucune topographie choisie");
  EXPECT_EQ(refusal(kFile, {right, choice("x", "right")}), "Une seule topographie par œil (OD en double)");
  EXPECT_EQ(refusal("unknown", {right}), "Dossier introuvable");
  EXPECT_THAT(refusal(sandbox::kOrthoKChild.file_id, {left}), HasSubstr("L'œil OG a déjà sa topographie"));

  // The left eye is free, but one unreadable eye refuses both exams: nothing is sent for the left
  // one either.
  platform.inject({.path = "/eyes/*-right", .status = 500});
  EXPECT_EQ(refusal(kFile, {left, right}), "Œil OD illisible (HTTP 500)");
  platform.edit([](Json& state) { state["eyes"].erase(sandbox::eye_id(kFile, Side::Left)); });
  EXPECT_EQ(refusal(kFile, {right, left}), "Œil OG absent du dossier");
  EXPECT_THAT(platform.requests("POST", "/eyes/*/topographies"), IsEmpty());
}

TEST_F(ImportCommands, AFollowUpReceivesTheExamsAndSucceedsOnlyWithThem) {
  // A follow-up has eyes of its own, so the exam is accepted without regard to those of the
  // original file.
  const Json reply = import({uploaded_exam("DOE", "OG")}, "create_followup_and_import");
  EXPECT_EQ(reply, success({{"fileId", kFile + "-1"},
                            {"fileUrl", platform.services().web_base + "/file/" + kFile + "-1"},
                            {"followUpNumber", 0},
                            {"topographies", Json::array({result_of("left")})},
                            {"warnings", Json::array()}}));
  EXPECT_TRUE(platform.state()["topographies"].contains(sandbox::topography_id(kFile + "-1", Side::Left)));

  // The follow-up is made even though the exam cannot be found, so the call resolves with success
  // false and is not rejected.
  EXPECT_EQ(import({choice("gone", "OD")}, "create_followup_and_import")["success"], false);
  EXPECT_EQ(workstation.rejection("create_followup_and_import",
                                  {{"fileId", sandbox::kUnfittedWearer.file_id}, {"groups", Json::array()}}),
            "Erreur creation suivi (409). Le dossier doit avoir des lentilles calculees.");
}

TEST_F(ImportCommands, ExamsMeantForAFollowUpNeverGoIntoTheFileItself) {
  const Json args{{"fileId", kFile}, {"groups", Json::array({native_exam()})}};
  // The follow-up is made but the answer holds no id. With nowhere to put the exams the command
  // must stop, and the checks below look for traces on the platform, in the cache and in the
  // archive.
  platform.inject({.path = "/files/*/follow-up", .body = "<html>"});

  EXPECT_THAT(workstation.rejection("create_followup_and_import", args), HasSubstr("Suivi cree mais ID"));
  EXPECT_THAT(platform.requests("PUT", "/eyes/*"), IsEmpty());
  EXPECT_FALSE(database::get_topography_meta(workstation.state().db, kFile, Side::Right));
  EXPECT_THAT(archived_files(), IsEmpty());
}

TEST_F(ImportCommands, ANewFileGetsMeasuresExamsAndLenses) {
  // The platform stores other values than those sent. The diameter is 0.05 away and gets reported;
  // the power is 0.0005 away, under the thousandth that counts, and does not.
  platform.force_lens_parameter("lens:param:totalDiameter", 10.25);
  platform.force_lens_parameter("lens:param:power", -3.0005);
  platform.inject({.method = "PUT", .path = "/lenses/*-right", .status = 500});

  const Json reply =
      workstation.call("new_file_and_import", creation({{"groups", Json::array({uploaded_exam("DOE", "od")})},
                                                        {"refractionOd", {{"sphere", -2.5}, {"axis", 0}}},
                                                        {"keratometryOd", {{"kFlat", 8.42}}},
                                                        {"keratometryOg", {{"kSteep", 7.11}}},
                                                        {"topoOrigin", {{"OG", "local_17"}}},
                                                        {"lenses", {{"OD", kLens}, {"OG", kLens}}}}));
  const auto file_id = reply["fileId"].get<std::string>();
  // Success speaks of the exams alone. The right lens was not saved, and that is told under
  // "compute" and in the warnings.
  EXPECT_EQ(reply["success"], true);
  EXPECT_EQ(reply["created"], (Json{{"file", true}}));
  EXPECT_EQ(reply["compute"], Json::parse(R"json([
    {"side": "OD", "success": false, "error": "Erreur sauvegarde lentille (500)"},
    {"side": "OG", "success": true, "model": "lens:one", "material": "m", "color": "c", "parametersCount": 2,
     "differences": ["totalDiameter 10.25 au lieu de 10.2"]}])json"));
  EXPECT_EQ(reply["warnings"],
            Json::array({"Lentille OD non enregistrée : Erreur sauvegarde lentille (500)",
                         "Lentille OG relue avec des écarts : totalDiameter 10.25 au lieu de 10.2"}));

  const Json right = eye(file_id, Side::Right);
  EXPECT_EQ(right["sphere"], -2.5);
  EXPECT_EQ(right["refractionAxis"], 0);
  EXPECT_EQ(right["kParameter"], 8.42) << "the fitter's keratometry is written over the exam's";
  EXPECT_TRUE(right.contains("vertexDistance"));
  // The left eye has no exam here, and its typed keratometry is written all the same.
  EXPECT_EQ(eye(file_id, Side::Left)["steepKParameter"], 7.11);
  EXPECT_EQ(database::get_file_topo_origin(workstation.state().db, file_id, Side::Left), "local_17");
}

// The pages hand a sum of two typed values as binary gives it: a plus cylinder transposed gives its sphere as
// -2.1 + 1.2, an addition may be 0.1 + 0.2. The platform's eye keeps the decimals the forms type with.
TEST_F(ImportCommands, ARefractionGoesToThePlatformAsTheFormsWriteIt) {
  const Json reply = workstation.call("new_file_and_import", creation({{"refractionOd",
                                                                        {{"sphere", -2.1 + 1.2},
                                                                         {"cylinder", -1.2},
                                                                         {"axis", 90.00000000000001},
                                                                         {"addition", 0.1 + 0.2},
                                                                         {"hvid", 11.55}}}}));
  ASSERT_EQ(reply["success"], true) << reply.dump();
  const Json right = eye(reply["fileId"].get<std::string>(), Side::Right);
  // Compared exactly on purpose: -2.1 + 1.2 gives -0.9000000000000001 and 0.1 + 0.2 gives
  // 0.30000000000000004, which a tolerance would let through unrounded.
  EXPECT_EQ(right["sphere"], -0.9);
  EXPECT_EQ(right["cylinder"], -1.2);
  EXPECT_EQ(right["refractionAxis"], 90);
  EXPECT_EQ(right["addition"], 0.3);
  EXPECT_EQ(right["visibleIrisDiameterAt30"], 11.55);
}

TEST_F(ImportCommands, AnOriginThatCannotBeKeptIsAWarning) {
  // The table is gone for both calls. The first gives an empty origin, so nothing is written and
  // there is nothing to warn about.
  drop_cache_table("file_topo_origin");
  EXPECT_EQ(workstation.call("new_file_and_import", creation({{"topoOrigin", Json::object()}}))["warnings"],
            Json::array());

  const Json reply =
      workstation.call("new_file_and_import",
                       creation({{"topoOrigin", {{"OD", "local_17"}}}, {"refractionOd", {{"sphere", 1}}}}));
  // The file and its measures do not depend on the origin, so they still go through.
  EXPECT_EQ(reply["success"], true);
  EXPECT_EQ(eye(reply["fileId"].get<std::string>(), Side::Right)["sphere"], 1);
  EXPECT_EQ(reply["warnings"],
            Json::array({"Origine des topographies non enregistrée sur le poste : le dossier "
                         "ne les affichera pas"}));
}

TEST_F(ImportCommands, OnceTheFileExistsFailuresAreWarnings) {
  const std::pair<Fault, std::string> cases[] = {
      {{.method = "GET", .path = "/files/*", .status = 403},
       "Mesures non envoyées : dossier illisible (403)"},
      {{.method = "GET", .path = "/files/*", .patch = {{"_links", {{"righteye", nullptr}}}}},
       "Mesures OD non envoyées : œil absent du dossier"},
      {{.method = "GET", .path = "/eyes/*", .body = "null"},
       "Mesures OD non envoyées : réponse Orvane invalide"},
      {{.method = "GET", .path = "/eyes/*", .status = 404},
       "Mesures OD non envoyées : lecture de l'œil impossible (404)"},
      {{.method = "PUT", .path = "/eyes/*", .status = 409}, "Mesures OD non enregistrées par Orvane (409)"},
      {{.path = "/eyes/*", .times = kAlways, .cut = true}, "Mesures OD non envoyées : Orvane injoignable"},
      {{.method = "GET", .path = "/lenses/*", .status = 500},
       "Lentille OG relue avec des écarts : relecture impossible"},
      {{.method = "GET", .path = "/lenses/*", .body = "<html>"},
       "Lentille OG relue avec des écarts : totalDiameter absent, power absent"},
      {{.method = "GET", .path = "/files/*", .skip = 1, .patch = {{"_links", {{"leftlens", nullptr}}}}},
       "Lentille OG non enregistrée : Lentille absente du dossier"},
      {{.method = "GET", .path = "/files/*", .skip = 1, .status = 404},
       "Lentille OG non enregistrée : Dossier inaccessible pour enregistrer la lentille (Dossier "
       "introuvable)"},
  };
  for (const auto& [fault, warning] : cases) {
    // Some faults last for ever, so they are removed before the next round.
    platform.clear_faults();
    platform.inject(fault);
    const Json reply = workstation.call(
        "new_file_and_import", creation({{"refractionOd", {{"sphere", 1}}}, {"lenses", {{"OG", kLens}}}}));
    EXPECT_EQ(reply["warnings"], Json::array({warning}));
    // Whatever step failed, the eye still has a member that the call never sent, so no write left
    // it with the given sphere alone.
    EXPECT_TRUE(eye(reply["fileId"].get<std::string>(), Side::Right).contains("vertexDistance")) << warning;
  }
}

// A sign-out and another fitter's sign-in while one request is answered: nothing that should follow it
// goes out, under either token, and the reply says why.
TEST_F(ImportCommands, AFileBegunForOneFitterGetsNothingMoreOnceAnotherSignsIn) {
  // Each case names a request to hold and the one that would normally come next. The pointer leads
  // to the part of the reply that must account for the missing step.
  const struct {
    std::string command;
    Json args;
    std::string method;  // Of the request held while the fitters change, and of the one that must not follow.
    std::string held, later;
    std::string pointer;  // To what the reply tells of the step that was not made.
    Json outcome;
  } cases[] = {
      {"import_topos_to_file",
       {{"fileId", kFile}, {"groups", {uploaded_exam("R", "OD", "a/"), uploaded_exam("L", "OG", "a/")}}},
       "POST",
       "/eyes/*-right/topographies",
       "/eyes/*-left/topographies",
       "/topographies/1",
       result_of("left", fail("Non connecté"))},
      {"new_file_and_import",
       creation({{"refractionOd", {{"sphere", -1}}}, {"refractionOg", {{"sphere", -2}}}}),
       "PUT",
       "/eyes/*-right",
       "/eyes/*-left",
       "/warnings",
       {"Mesures OG non envoyées : Non connecté"}},
      {"new_file_and_import", creation({{"lenses", {{"OD", kLens}, {"OG", kLens}}}}), "PUT",
       "/lenses/*-right", "/lenses/*-left", "/compute/1", failure("Non connecté", {{"side", "OG"}})},
      {"create_wearer_and_import", creation(), "POST", "/users/*/wearers", "/wearers/*/files", "/error",
       "Porteur cree mais dossier non cree (Non connecté). Le porteur Zoé Roux existe sur Orvane."},
  };
  for (const auto& [command, args, method, held, later, pointer, expected] : cases) {
    // The round before ended with the other fitter signed in, so the first one is brought back.
    // The requests are cleared after that, and the count at the end concerns this round alone.
    workstation.call("orvane_logout");
    sign_in();
    platform.clear_requests();
    // Returns while the held request is still waiting for its answer. The fitters change during
    // that wait, and only then does release() let the command go on.
    auto call = start_held(command, args, held, method);
    workstation.call("orvane_logout");
    sign_in(sandbox::kOtherOptician);
    platform.release();
    const Result<Json> reply = call.get();
    // The call resolves, because its first step was made: the held request did reach the platform.
    ASSERT_TRUE(reply.has_value()) << command << ": " << reply.error();
    EXPECT_EQ(reply->at(Json::json_pointer(pointer)), expected) << reply->dump();
    EXPECT_EQ(platform.requests(method, later).size(), 0u) << later;
  }
}

TEST_F(ImportCommands, ALensReadBackAThousandthAwayIsReported) {
  // Sent and stored values are decimals: 8.001 is 0.001 away from 8, whatever the binary difference.
  const std::tuple<double, double, Json> cases[] = {
      {8, 8.001, {"totalDiameter 8.001 au lieu de 8"}},
      {10.2, 10.199, {"totalDiameter 10.199 au lieu de 10.2"}},
      {-3, -3.001, {"totalDiameter -3.001 au lieu de -3"}},
      {0.05, 0.051, {"totalDiameter 0.051 au lieu de 0.05"}},
      {10.2, 10.20000001, Json::array()},
      {7.85, 7.8495, Json::array()},
      {0, -0.0009, Json::array()},
  };
  for (const auto& [sent, stored, differences] : cases) {
    platform.clear_faults();
    // The lens is stored as sent and only its reading is changed, so the test controls the value
    // compared to the last digit.
    platform.inject({.method = "GET",
                     .path = "/lenses/*",
                     .patch = {{"parameters", {{{"name", "lens:param:totalDiameter"}, {"value", stored}}}}}});
    Json lens = kLens;
    lens["parameters"] = {{{"name", "lens:param:totalDiameter"}, {"value", sent}}};
    const Json reply = workstation.call("new_file_and_import", creation({{"lenses", {{"OD", lens}}}}));
    EXPECT_EQ(reply["compute"].at(0)["differences"], differences) << sent << " read back as " << stored;
  }
}

TEST_F(ImportCommands, BadArgumentsCreateNothing) {
  const std::pair<Json, std::string> cases[] = {
      {{{"refractionOd", {{"sphere", 31}}}},
       "Refraction OD: Sphere hors limites: 31 (doit etre entre -30 et +30)"},
      {{{"keratometryOg", {{"foo", 1}}}}, "OG : Kératométrie : champ inconnu « foo »"},
      {{{"lenses", {{"XX", kLens}}}}, "Lentille : cote inconnu « XX »"},
      {{{"groups", {1}}}, "topographyId manquant dans un groupe d'import"},
  };
  // Forgets the requests of the sign-in, so that the final check can demand that none was sent at
  // all.
  platform.clear_requests();
  for (const auto& [changes, text] : cases) {
    // Both creating commands get the same bad arguments and must refuse them in the same words.
    EXPECT_EQ(workstation.rejection("new_file_and_import", creation(changes)), text);
    EXPECT_EQ(workstation.rejection("create_wearer_and_import", creation(changes)), text);
  }
  // These last two belong to one command each: only a new file takes a wearer's id, and only a new
  // wearer takes a name.
  EXPECT_EQ(workstation.rejection("new_file_and_import", creation({{"wearerId", "../x"}})),
            "wearerId contient des caracteres invalides");
  EXPECT_EQ(workstation.rejection("create_wearer_and_import", creation({{"firstName", " "}})),
            "Prenom ne peut pas etre vide");
  EXPECT_THAT(platform.requests(), IsEmpty());
}

TEST_F(ImportCommands, ANewWearerIsSummedUpByWhatWasImported) {
  const Json groups = Json::array({uploaded_exam("DOE", "OD"), choice("gone", "OG")});
  const Json args = creation({{"groups", groups}, {"birthDate", "2012-03-05"}, {"accountHref", "/users/12"}});

  const Json reply = workstation.call("create_wearer_and_import", args);
  EXPECT_EQ(reply["message"],
            "Porteur Zoé Roux cree — 1/2 topographie(s) importee(s), 1 echec(s). Le dossier est accessible "
            "sur Orvane.");
  EXPECT_EQ(reply["partial"], true);
  EXPECT_EQ(reply["created"], (Json{{"wearer", true}, {"file", true}, {"topos", 1}}));
  const Json wearer = platform.state()["wearers"][reply["wearerId"].get<std::string>()];
  EXPECT_EQ(wearer["birthDate"], "2012-03-05");
  EXPECT_EQ(wearer["files"], Json::array({reply["fileId"]}));

  // The first call archived the one exam that existed, so this time neither is found. With 0 of 2
  // imported the wording changes and `partial` is false.
  const Json again = workstation.call("create_wearer_and_import", args);
  EXPECT_THAT(again["message"].get<std::string>(), HasSubstr("cree mais aucune topographie importee"));
  EXPECT_EQ(again["partial"], false);
}

// Until a synchronisation brings them, the exams of the wearer just made would be offered a new wearer again.
TEST_F(ImportCommands, ANewWearerIsFoundAtOnceWithoutASynchronisation) {
  // The first wearer loses the file to this fault, and the second is made without asking for one.
  // Both must be in the local search all the same.
  platform.inject({.path = "/wearers/*/files", .status = 500});
  const Json made = workstation.call("create_wearer_and_import", creation())["wearerId"];
  const Json alone = workstation.call("create_wearer_and_import",
                                      creation({{"createFile", false}, {"firstName", "Zoë"}}))["wearerId"];

  // The query has no accents and finds both spellings of the first name. The count of 2 below
  // shows that two records were kept, not one overwritten.
  const Json found = workstation.call("search_wearers", {{"query", "roux zoe"}})["wearers"];
  ASSERT_EQ(found.size(), 2u);
  for (const Json& wearer : found) {
    EXPECT_THAT(wearer["id"], testing::AnyOf(made, alone));
    EXPECT_EQ(wearer["lastName"], "Roux");
    EXPECT_EQ(wearer["birthDate"], nullptr);
  }
  EXPECT_EQ(workstation.call("get_wearers_count")["count"], 2);
}

TEST_F(ImportCommands, AWearerLeftWithoutFileIsNeverARejection) {
  // Three ways to lose the file once the wearer exists: no answer, a refusal, and an answer
  // without an id. In each the call resolves with the wearer's id, so that a page can go on from
  // there.
  const std::pair<Fault, std::string> cases[] = {
      {{.path = "/wearers/*/files", .cut = true}, "Erreur reseau creation dossier"},
      {{.path = "/wearers/*/files", .status = 500},
       "Porteur cree mais erreur creation dossier (500). Le porteur Zoé Roux existe sur Orvane."},
      {{.path = "/wearers/*/files", .body = "{}"},
       "Porteur cree mais ID dossier introuvable dans la reponse API"},
  };
  for (const auto& [fault, text] : cases) {
    platform.inject(fault);
    Json reply = workstation.call("create_wearer_and_import", creation());
    EXPECT_EQ(reply["error"], text);
    EXPECT_EQ(reply["partial"], true);
    EXPECT_EQ(reply["created"], (Json{{"wearer", true}, {"file", false}}));
    EXPECT_TRUE(platform.state()["wearers"].contains(reply["wearerId"].get<std::string>()));
  }
}

// Sent again, a file that the platform made without its answer coming back would be there twice.
TEST_F(ImportCommands, ANewFileWhoseAnswerWasLostIsNotToldAsNotMade) {
  const auto files_of_w5 = [&] { return platform.state()["wearers"]["w5"]["files"].size(); };
  const std::size_t before = files_of_w5();
  platform.inject({.method = "POST", .path = "/wearers/*/files", .times = kAlways, .lose_answer = true});
  EXPECT_EQ(
      workstation.rejection("new_file_and_import", creation()),
      "Orvane n'a pas répondu : le dossier a peut-être été créé. Rouvrez le porteur pour voir ses dossiers "
      "avant de réessayer.");
  // One more, not two: the fault lasts, so a silent second attempt would have made another file.
  EXPECT_EQ(files_of_w5(), before + 1);

  platform.clear_faults();
  // Offline, the request never leaves the workstation, so the file cannot exist and the plain
  // network error is right.
  platform.set_offline(true);
  EXPECT_EQ(workstation.rejection("new_file_and_import", creation()), "Erreur reseau");
  EXPECT_EQ(files_of_w5(), before + 1);
}

TEST_F(ImportCommands, AWearerOrFollowUpWhoseAnswerWasLostIsNotToldAsNotMade) {
  const struct {
    const char* command;
    Json args;
    Fault fault;
    const char* collection;
    const char* error;
  } cases[] = {
      {"create_wearer_and_import",
       creation(),
       {.method = "POST", .path = "/users/*/wearers"},
       "wearers",
       "Orvane n'a pas répondu : le porteur a peut-être été créé. Cherchez-le dans la liste avant de "
       "réessayer."},
      {"create_followup_and_import",
       {{"fileId", kFile}, {"groups", Json::array()}},
       {.method = "PUT", .path = "/files/*/follow-up"},
       "files",
       "Orvane n'a pas répondu : le suivi a peut-être été créé. Rouvrez le porteur pour voir ses dossiers "
       "avant de réessayer."},
  };
  // Taken by value, because the fault is completed inside the loop with what both cases share.
  for (auto [command, args, fault, collection, error] : cases) {
    const std::size_t before = platform.state()[collection].size();
    fault.times = kAlways;
    fault.lose_answer = true;
    platform.inject(fault);
    EXPECT_EQ(workstation.rejection(command, args), error);
    // The platform did make one, which is why the text sends the fitter to look for it first.
    EXPECT_EQ(platform.state()[collection].size(), before + 1) << command;
    platform.clear_faults();
  }
}

// A creation answered without the id of what it made made it all the same: told as not made, it would be
// asked for again, and be there twice.
TEST_F(ImportCommands, AWearerOrFileMadeWithoutItsIdIsNotToldAsNotMade) {
  const struct {
    const char* command;
    const char* path;
    const char* collection;
    const char* error;
  } cases[] = {
      {"new_file_and_import", "/wearers/*/files", "files",
       "Orvane a créé le dossier sans en donner l'identifiant : rouvrez le porteur pour voir ses dossiers "
       "avant de réessayer."},
      {"create_wearer_and_import", "/users/*/wearers", "wearers",
       "Orvane a créé le porteur sans en donner l'identifiant : cherchez-le dans la liste avant de "
       "réessayer."},
  };
  for (const auto& [command, path, collection, error] : cases) {
    const std::size_t before = platform.state()[collection].size();
    // The empty object replaces the answer only: the sandbox still creates the item, as the count
    // afterwards shows.
    platform.inject({.method = "POST", .path = path, .body = "{}"});
    EXPECT_EQ(workstation.rejection(command, creation()), error);
    EXPECT_EQ(platform.state()[collection].size(), before + 1) << command;
  }
}

TEST_F(ImportCommands, TheMakersStaffCreateWearersForAClient) {
  sign_in(sandbox::kStaff);
  // Staff of the maker have to name a client, and the call is refused until they do.
  EXPECT_EQ(workstation.rejection("create_wearer_and_import", creation()),
            "Choisissez le compte client du porteur");

  const Json args = creation({{"accountHref", "/accounts/a2"}, {"createFile", false}});
  const Json reply = workstation.call("create_wearer_and_import", args);
  EXPECT_EQ(reply["message"], "Porteur Zoé Roux cree, sans dossier");
  const Json wearer = platform.state()["wearers"][reply["wearerId"].get<std::string>()];
  // The wearer belongs to the account given by the link, not to the staff member who is signed in.
  EXPECT_EQ(wearer["account"], "a2");
  EXPECT_EQ(wearer["files"], Json::array());

  const std::size_t wearers = platform.state()["wearers"].size();
  platform.inject({.path = "/accounts", .status = 416});
  EXPECT_EQ(workstation.rejection("create_wearer_and_import", args),
            "Équipe Tavrelis introuvable sur Orvane");
  // An owner link that leads nowhere is no owner: the wearer would go to the bare collection.
  platform.inject({.path = "/accounts",
                   .status = 200,
                   .body = R"([{"number": "0000000000", "_links": {"owner": {"href": ""}}}])"});
  EXPECT_EQ(workstation.rejection("create_wearer_and_import", args),
            "Équipe Tavrelis introuvable sur Orvane");
  // Neither attempt created a wearer: the owner is looked up first, and without one nothing is
  // sent.
  EXPECT_EQ(platform.state()["wearers"].size(), wearers);
}

}  // namespace
}  // namespace veltra
