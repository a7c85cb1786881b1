/*
 * Runs the scan, settings and preview commands by name with JSON arguments, against files written
 * under the home folder of a Workstation. In most preview tests scan_export writes one export and
 * returns the group that scan_folder finds, and preview_of turns this group into the arguments of
 * preview_topography. A call that resolves is read with call, even if it holds success false; one
 * that is rejected is read with rejection.
 */
#include <gmock/gmock.h>

#include "base/text.h"
#include "harness/workstation.h"
#include "sandbox/exports/exports.h"
#include "sandbox/sample_folder.h"

namespace veltra {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

class ScanCommands : public testing::Test {
 protected:
  // Can be called again for the same name, since create_directories accepts a folder that exists.
  std::string folder(const std::string& name) {
    fs::create_directories(w.home / name);
    return to_utf8(w.home / name);
  }

  Json watch(std::vector<std::string> paths) { return w.call("set_scan_paths", {{"paths", paths}}); }

  // The one exam of a folder of its own.
  Json scan_export(sandbox::Format format, const sandbox::Exam& exam) {
    // Each format gets its own folder, so the exports of a loop don't mix. Desktop can be
    // previewed without a call to watch.
    const std::string path = folder(fmt::format("Desktop/{}", sandbox::name_of(format)));
    sandbox::write_export(to_path(path), format, exam);
    const Json groups = w.call("scan_folder", {{"path", path}})["groups"];
    // An ASSERT can't be used in a function that returns a value; if there is no group, at(0)
    // throws and ends the test.
    EXPECT_EQ(groups.size(), 1u);
    return groups.at(0);
  }

  static Json preview_of(const Json& group, bool thumbnail) {
    return {{"topographer", group["topographer"]}, {"files", group["files"]}, {"thumbnail", thumbnail}};
  }

  Workstation w;
};

// Of the four paths, the missing one and the plain file are dropped, and b and a keep their order.
// The archive folder goes into b, the first one kept. The two refused calls must leave all this as
// it was.
TEST_F(ScanCommands, WatchedFoldersAreThoseThatExistAndOutliveARestart) {
  const std::string a = folder("é"), b = folder("b"), file = to_utf8(w.home.write("file", ""));
  EXPECT_EQ(watch({a + "/missing", b, file, a}), true);
  EXPECT_EQ(watch({file}), false);
  EXPECT_EQ(watch({}), false);
  EXPECT_EQ(w.state().archive_dir.get(), w.home / "b/Topographies_Importees");
  EXPECT_TRUE(is_folder(w.state().archive_dir.get()));

  w.restart();
  EXPECT_EQ(w.call("get_scan_paths"), Json::array({b, a}));
}

// Ids are matched with their case, so "TMS4" goes, and duplicates stay: four ids in, two out.
TEST_F(ScanCommands, PreferencesKeepOnlyTheInstrumentsOnOffer) {
  const Json kept = Json::array({"tms4", "tms4"});
  EXPECT_EQ(w.call("set_topographer_preferences", {{"topographers", {"tms4", "TMS4", "easygraph", "tms4"}}}),
            success({{"selected", kept}}));

  const Json preferences = w.call("get_topographer_preferences");
  EXPECT_EQ(preferences["selected"], kept);
  // Asserted, because indexing a const array past its end is undefined. A new instrument on offer
  // changes this count, and one listed before phoenix also moves index 6.
  ASSERT_EQ(preferences["all"].size(), 18u);
  EXPECT_EQ(preferences["all"][6], (Json{{"id", "phoenix"}, {"name", "Sirius / Phoenix"}}));
}

// Kept by an earlier version, or written by hand: an instrument no longer offered hid every exam of the
// import, though none is shown ticked.
TEST_F(ScanCommands, StoredPreferencesReadBackWithTheInstrumentsOnOfferAlone) {
  // Goes straight to the config, since the command would filter the ids before saving them.
  ASSERT_TRUE(w.state().config.save_topographer_preferences({"easygraph", "tms4", "TMS4", "gone"}));
  EXPECT_EQ(w.call("get_topographer_preferences")["selected"], Json::array({"tms4"}));
  ASSERT_TRUE(w.state().config.save_topographer_preferences({"gone"}));
  EXPECT_EQ(w.call("get_topographer_preferences")["selected"], Json::array());
}

TEST_F(ScanCommands, SettingsThatCannotBeWrittenChangeNothing) {
  const Json before = w.call("get_scan_paths");
  // A folder that isn't empty takes the place of the settings file, so the path can be neither
  // written as a file nor removed with fs::remove.
  fs::remove(w.state().data_dir / "config.json");
  fs::create_directories(w.state().data_dir / "config.json/in the way");

  EXPECT_THAT(w.rejection("set_scan_paths", {{"paths", {folder("a")}}}),
              StartsWith("Erreur ecriture config"));
  EXPECT_THAT(w.rejection("set_topographer_preferences", {{"topographers", {"tms4"}}}),
              StartsWith("Erreur ecriture config"));
  EXPECT_EQ(w.call("get_scan_paths"), before);
  // No archive folder was created in it, which holds only while saving comes before
  // ensure_archive_dir.
  EXPECT_TRUE(fs::is_empty(w.home / "a"));
}

TEST_F(ScanCommands, AnyFolderCanBeScanned) {
  // The name is split at the underscore into DOE and JOHN OS. The OS gives the left eye, "og", yet
  // stays in the first name. One file of three leaves the group incomplete, but it is still
  // listed.
  const fs::path written = w.home.write("unwatched/DOE_JOHN OS.tgl", "");
  const std::string file = to_utf8(written);
  Json group = Json::parse(R"({
    "id": "medmont_DOE_JOHN OS", "topographer": "medmont", "topographer_name": "Medmont", "icon": "📈",
    "file_count": 1, "is_complete": false, "validation_message": "1/3 fichiers", "eye": "og", "local_only": false,
    "patient_info": {"last_name": "DOE", "first_name": "JOHN OS", "eye": "OG", "full_name": "DOE JOHN OS"}})");
  group["files"] = {file};
  // Its size, and when it was written.
  group["stamp"] = fmt::format("0:{}", fs::last_write_time(written).time_since_epoch().count());

  EXPECT_EQ(
      w.call("scan_folder", {{"path", folder("unwatched")}}),
      success({{"groups", Json::array({group})}, {"total_files", 1}, {"scanned_path", folder("unwatched")}}));
  // A path to a file resolves with success false and no groups; it doesn't reject the call.
  EXPECT_EQ(
      w.call("scan_folder", {{"path", file}}),
      (Json{{"success", false}, {"groups", Json::array()}, {"total_files", 0}, {"scanned_path", file}}));
}

TEST_F(ScanCommands, OnlyFilesOfTheWatchedFoldersArePreviewedOrRevealed) {
  watch({folder("gone"), folder("exports")});
  // A watched folder that has vanished must not stop the files of the others from being accepted.
  fs::remove_all(w.home / "gone");
  const fs::path inside = w.home.write("exports/a.pup", "");
  // The name exports2 begins with exports, so comparing paths as plain text would let this file
  // through.
  const fs::path outside = w.home.write("exports2/b.pup", "");
  fs::create_symlink(outside, w.home / "exports/link.pup");

  const std::string kOutside = "Fichier hors des dossiers surveillés";
  const std::pair<fs::path, std::string> refused[] = {
      {outside, kOutside},
      {w.home / "exports/../exports2/b.pup", kOutside},
      {w.home / "exports/link.pup", kOutside},
      {w.home / "exports/c.pup", "Fichier introuvable : " + to_utf8(w.home / "exports/c.pup")},
  };
  for (const auto& [path, text] : refused) {
    // The first file is acceptable, so this also shows that one bad file refuses the whole
    // preview.
    const Json files = Json::array({to_utf8(inside), to_utf8(path)});
    EXPECT_EQ(
        w.rejection("preview_topography", {{"topographer", "tms4"}, {"files", files}, {"thumbnail", false}}),
        text);
    EXPECT_EQ(w.call("reveal_topography", {{"file", to_utf8(path)}}), failure(text));
  }
  // The reverse case: the path passes through exports2 but ends in a watched folder. The host
  // receives it resolved, and as the only file shown, so none of the refused ones reached it.
  EXPECT_EQ(w.call("reveal_topography", {{"file", to_utf8(w.home / "exports2/../exports/a.pup")}}),
            success());
  EXPECT_THAT(w.host.shown_files.get(), ElementsAre(inside));
}

TEST_F(ScanCommands, AnExportOfEveryInstrumentIsFoundAndPreviewed) {
  using enum sandbox::Format;
  for (const sandbox::Format format : sandbox::all_formats()) {
    SCOPED_TRACE(sandbox::name_of(format));
    const Json group = scan_export(format, {.cornea = {.side = Side::Left}});
    const std::string topographer(sandbox::topographer_of(format));
    EXPECT_EQ(group["topographer"], topographer);
    EXPECT_EQ(group["is_complete"], true);
    // Compared in upper case because the case of the name may differ between formats.
    EXPECT_EQ(to_upper(JsonView(group)["patient_info"]["full_name"].text_or("")), "DUPONT LÉA");
    // The side may also be "unknown", so only the wrong eye is ruled out.
    EXPECT_NE(group["eye"], "od");

    // These two are found by the scan but have no preview, and the rejection names the instrument.
    if (format == Keratron || format == Wam800) {
      EXPECT_EQ(w.rejection("preview_topography", preview_of(group, false)),
                "Aperçu non disponible pour ce topographe (" + topographer + ")");
      continue;
    }
    const Json preview = w.call("preview_topography", preview_of(group, false));
    EXPECT_EQ(preview["pointCount"], preview["points"].size());
    EXPECT_GT(preview["pointCount"], 0);

    const auto& points = preview["points"].get_ref<const Json::array_t&>();
    // Takes the first point beyond 0.2 that has a c. The expected value is 337.5 / 7.7, about
    // 43.83, so c may lie between 42.83 and 44.83.
    const auto central = std::ranges::find_if(
        points, [](JsonView point) { return point["a"].number() > 0.2 && point["c"].number(); });
    ASSERT_TRUE(central != points.end());
    EXPECT_NEAR(central->at("c").get<double>(), 337.5 / 7.7, 1);
  }
}

TEST_F(ScanCommands, TheDemonstrationsOculusExamsAreFoundWhole) {
  sandbox::write_sample_folder(w.home / "Desktop", w.clock.now());
  const Json scan = w.call("scan_folder", {{"path", folder("Desktop")}});
  int found = 0;
  for (const Json& group : scan["groups"]) {
    if (group["topographer_name"] != "Keratograph / Easygraph") continue;
    ++found;
    // The exam's folder is taken from its first file. Counting its entries shows whether the scan
    // left one out.
    const fs::directory_iterator files(to_path(group["files"][0].get<std::string>()).parent_path());
    EXPECT_EQ(group["file_count"], std::ranges::distance(files));
    EXPECT_EQ(w.call("preview_topography", preview_of(group, true))["warnings"], Json::array());
  }
  // Without this count the test would pass even if no group matched and the loop checked nothing.
  EXPECT_EQ(found, 4);
}

TEST_F(ScanCommands, AThumbnailKeepsAQuarterOf256Meridians) {
  const Json group = scan_export(sandbox::Format::TomeyExam, {});
  const Json full = w.call("preview_topography", preview_of(group, false));
  ASSERT_EQ(full["meridianNumber"], 256);
  EXPECT_EQ(group["eye"], "od");
  EXPECT_EQ(full["eye"], "OD");
  EXPECT_EQ(full["patientName"], "DUPONT Léa");
  EXPECT_EQ(full["captureDate"], "2024-03-07T14:05:09");
  EXPECT_NEAR(full["kFlat"].get<double>(), 7.8, 0.02);

  // Starts from the full preview and keeps the points whose m is a multiple of 4: 0, 4, up to 252,
  // so 64 meridians of 256. Only points and pointCount may differ; meridianNumber must still be
  // 256.
  Json expected = full;
  std::erase_if(expected["points"].get_ref<Json::array_t&>(),
                [](const Json& point) { return point["m"].get<int>() % 4 != 0; });
  expected["pointCount"] = expected["points"].size();
  EXPECT_TRUE(w.call("preview_topography", preview_of(group, true)) == expected);
}

TEST_F(ScanCommands, AThumbnailSurvivesTheLargestMeridianNumber) {
  // The second meridian is 2^64 - 2, so a count that starts at 0 reaches 2^64 - 1, the largest
  // value 64 bits can hold. One of the two points must remain.
  const fs::path file =
      w.home.write("Desktop/CORNEA.OD", "Seg: 0 y= 0.0 x= 0.1\nSeg: 18446744073709551614 y= 0.0 x= 0.1");
  const Json group{{"topographer", "keratograph"}, {"files", {to_utf8(file)}}};
  EXPECT_EQ(w.call("preview_topography", preview_of(group, true))["pointCount"], 1);
}

TEST_F(ScanCommands, APreviewIsDatedByItsNewestFile) {
  using namespace std::chrono;
  const Json group = scan_export(sandbox::Format::Medmont, {.coarse = true});
  const sys_seconds newest = sys_days{2024y / March / 7} + 13h;
  for (const Json& file : group["files"]) {
    // The second file is the newest and the others are 48 hours older, so taking the date of the
    // first file would fail.
    const sys_seconds written = file == group["files"][1] ? newest : newest - 48h;
    fs::last_write_time(to_path(file.get<std::string>()), file_clock::from_sys(written));
  }
  // The expected text goes through format_local too, so the test holds in any time zone.
  EXPECT_EQ(w.call("preview_topography", preview_of(group, true))["fileDate"],
            format_local(newest, "%Y-%m-%dT%H:%M:%S"));
}

}  // namespace
}  // namespace veltra
