/*
 * Checks the import's validators, its instrument codes and its archive, the last with real files
 * in a temporary folder. The tables pair an input with the exact refusal expected, an empty text
 * standing for acceptance; expect_documents parses its inputs as JSON and hands them to
 * expect_texts, so that one loop judges both sorts of check. The fixed kNow makes the limits on
 * dates and the names of archive folders predictable.
 */
#include <gmock/gmock.h>

#include "import/archive.h"
#include "import/import_group.h"
#include "import/upload.h"
#include "import/validation.h"
#include "support/temp_dir.h"

namespace veltra {
namespace {

using namespace std::chrono;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// The same day in nearly every time zone.
constexpr Instant kNow = sys_days{2025y / May / 14} + 11h;

// An input and the text that refuses it; none for a valid one.
using Cases = std::initializer_list<std::pair<std::string, std::string>>;

// Takes any check whose result tests true on success and otherwise holds its text in error(). What
// a success carries is not looked at. EXPECT_EQ lets the loop go on after a mismatch, and the
// input printed with it tells which case failed.
template <class Check>
void expect_texts(Check check, Cases cases) {
  for (const auto& [input, refusal] : cases) {
    const auto result = check(input);
    EXPECT_EQ(result ? "" : result.error(), refusal) << input;
  }
}

// Each input must be well-formed JSON: Json::parse throws on anything else, which ends the test
// instead of counting as a refusal.
template <class Check>
void expect_documents(Check check, Cases cases) {
  expect_texts([&](const std::string& text) { return check(Json::parse(text)); }, cases);
}

TEST(Validation, NewWearer) {
  // Blanks go before the length is measured: a space and 100 letters pass. The limit counts bytes,
  // although the text speaks of characters: 99 letters and "é" are 100 characters but 101 bytes,
  // hence refused. The explicit length 3 keeps the NUL and the "b" after it, which a plain literal
  // would lose.
  expect_texts([](const std::string& name) { return validate_person_name(name, "Nom"); },
               {{" " + std::string(100, 'a'), ""},
                {"\u00A0 ", "Nom ne peut pas etre vide"},
                {std::string(99, 'a') + "é", "Nom trop long (max 100 caracteres)"},
                {std::string("a\0b", 3), "Nom contient des caracteres invalides"}});
  // The day of kNow is still accepted, the next one is not. 1992 is a leap year and 1900 is not,
  // being divisible by 100 but not by 400. Day 257 would become 1 if it were narrowed to a byte
  // before the check, and so pass for a valid date.
  expect_texts([](const std::string& date) { return validate_birth_date(date, kNow); },
               {{"", ""},
                {"1992-2-29", ""},
                {"2025-05-14", ""},
                {"2025-05-15", "Date de naissance dans le futur"},
                {"1899-12-31", "Annee hors limites: 1899 (1900-2025)"},
                {"1990-13-01", "Mois invalide: 13"},
                {"1900-02-29", "Jour invalide: 29"},
                {"1990-01-257", "Jour invalide: 257"},
                {"1990-01-xx", "Jour invalide"},
                {"1990/01/01", "Format de date invalide (attendu: YYYY-MM-DD)"}});
  // The prefix is right in the last case, so it is the characters after it that get the path
  // refused.
  expect_texts(validate_account_href,
               {{"/accounts/ABC-12", ""},
                {"/account/ABC", "Compte client invalide"},
                {"/accounts/../me", "Compte client contient des caracteres invalides"}});
}

// The limits themselves are valid, such as a sphere of -30 or a cylinder of 0. A cylinder of 1e-5
// breaks two rules, and the range is the one reported, with the number written out in full.
// 0.30000000000000004 passes as 0.30: the test for hundredths must allow for binary rounding.
TEST(Validation, Measures) {
  // As the forms type them: the axis in whole degrees, the powers to the hundredth, the iris diameter open.
  expect_documents(validate_refraction,
                   {{R"({"sphere":-30,"cylinder":0,"axis":"any"})", ""},
                    {R"({"sphere":30.25})", "Sphere hors limites: 30.25 (doit etre entre -30 et +30)"},
                    {R"({"cylinder":1e-5})", "Cylindre hors limites: 0.00001 (doit etre entre -10 et 0)"},
                    {R"({"hvid":7})", "HVID hors limites: 7 (doit etre entre 8 et 15 mm)"},
                    {R"({"axis":12.5})", "Axe invalide: 12.5 (degres entiers)"},
                    {R"({"sphere":-2.125})", "Sphere invalide: -2.125 (au centieme)"},
                    {R"({"addition":1.001})", "Addition invalide: 1.001 (au centieme)"},
                    {R"({"sphere":0.30000000000000004,"cylinder":-1.25,"axis":90,"hvid":11.55})", ""}});
  // Equal radii are valid, as only a Ks above Kf is refused, and a null measure counts as not
  // given. Keys are matched by case, so "kflat" is unknown rather than ignored.
  expect_documents(validate_keratometry,
                   {{R"({"kFlat":7.8,"kSteep":7.8,"eccentricity":null})", ""},
                    {"[]", "Kératométrie : objet attendu"},
                    {R"({"kflat":7.8})", "Kératométrie : champ inconnu « kflat »"},
                    {R"({"kFlat":"7.8"})", "Kératométrie : kFlat invalide"},
                    {R"({"eccentricity":2.5})", "Kératométrie : eccentricity hors limites (-1.5 à 2)"},
                    {R"({"kFlat":7.2,"kSteep":7.8})", "Kératométrie : Ks doit être inférieur ou égal à Kf"}});
}

TEST(Validation, GroupsOriginsAndLenses) {
  // A bare number has no topographyId and is refused like an object without one. The id of 501
  // letters is one over the limit, and the side is quoted with its leading space, since it is not
  // trimmed.
  expect_documents([](const Json& group) { return read_import_groups({group}); },
                   {{R"({"topographyId":"a","eyeSide":"LEFT"})", ""},
                    {"3", "topographyId manquant dans un groupe d'import"},
                    {R"({"topographyId":")" + std::string(501, 'a') + "\"}", "topographyId trop long"},
                    {R"({"topographyId":"a","eyeSide":" od"})",
                     "Cote d'oeil invalide: ' od' (attendu: OD, OG, right, left)"}});
  expect_documents(validate_topo_origin,
                   {{R"({"od":"f1"})", "Origine des topographies : côté inconnu « od »"},
                    {R"({"OD":1})", "Origine des topographies : identifiant attendu"},
                    {R"({"OD":"a/b"})", "topoOrigin contient des caracteres invalides"}});

  // Builds each case from one valid lens, so that a refusal can only come from the patch. A merge
  // patch removes a key given as null, which is how the cases below get a lens without color or
  // parameters. It replaces an array whole, so a case on parameters gives its full list.
  const auto patched_lens = [](const Json& patch) {
    Json lens = Json::parse(R"({"model":"lens:a_1","type":"lens:type:b","material":"","color":"c",
                                "parameters":[{"name":"lens:param:d","value":1}]})");
    lens.merge_patch(patch);
    return validate_lenses({{"OG", lens}});
  };
  expect_documents(
      patched_lens,
      {{"{}", ""},
       {R"({"model":"lens:a-1"})", "Lentille OG : modele, type, materiau ou teinte invalide"},
       {R"({"color":null})", "Lentille OG : modele, type, materiau ou teinte invalide"},
       {R"({"material":"single_vision:material:boston_xo2_141",
            "color":"single_vision:color:boston_xo2_141:light_blue"})",
        ""},
       {R"({"material":"orthok_material:contamac_opt_100","color":"orthok_material:color:contamac_opt_100:purple"})",
        ""},
       {R"j({"material":"Boston XO-2 (Dk100)"})j", "Lentille OG : modele, type, materiau ou teinte invalide"},
       {R"({"color":"bleu clair"})", "Lentille OG : modele, type, materiau ou teinte invalide"},
       {R"({"color":"soft_material:color:sih:bleu\u0085"})",
        "Lentille OG : modele, type, materiau ou teinte invalide"},
       {R"({"material":"soft-49"})", "Lentille OG : modele, type, materiau ou teinte invalide"},
       {Json{{"material", std::string(120, 'x')}}.dump(), ""},
       {Json{{"material", std::string(121, 'x')}}.dump(),
        "Lentille OG : modele, type, materiau ou teinte invalide"},
       {R"({"parameters":null})", "Lentille OG : parametres manquants"},
       {R"({"parameters":[]})", "Lentille OG : nombre de parametres invalide"},
       {R"({"parameters":[{"name":"lens:param:d","value":"1"}]})", "Lentille OG : parametre invalide"},
       // A cylinder's axis is marked on the lens in whole degrees.
       {R"({"parameters":[{"name":"lens:param:cylinderAxis","value":92.5}]})",
        "Lentille OG : axe du cylindre non entier (92.5)"},
       {R"({"parameters":[{"name":"lens:param:cylinderAxis","value":90},{"name":"lens:param:cornealAxis","value":37.4}]})",
        ""}});
}

TEST(Upload, NamesTheInstrumentAsThePlatformDoes) {
  // Cases serves here as plain pairs of id and expected code. Only the first loses its digits; the
  // others are put in lower case, with their space or underscore kept.
  for (const auto& [id, code] :
       Cases{{"WAM800", "wam"}, {"Tms_4", "tms_4"}, {"vx650", "vx650"}, {"My 5M", "my 5m"}}) {
    EXPECT_EQ(platform_topographer_code(id), code);
  }
}

TEST(Archive, OverwritesNothingAndLeavesTheCrossReference) {
  const TempDir root;
  // Two files share a name and "gone" is never created, so one call meets both a clash and a
  // missing file.
  const std::vector files{root.write("Xref.dat", "list"), root.write("a/HIT.DAT", "a"), root / "gone",
                          root.write("b/HIT.DAT", "b")};
  // The id's unfit bytes each become an underscore: two for "é", one for the slash and one for the
  // dot, which makes four before "-1_OD".
  const std::string folder = "archive/" + format_local(kNow, "%Y%m%d-%H%M%S") + "____-1_OD";

  EXPECT_THAT(archive_files(files, root / "archive", "é/.-1_OD", kNow), IsEmpty());
  EXPECT_EQ(read_file(root / folder / "HIT.DAT"), "a");
  EXPECT_EQ(read_file(root / folder / "HIT (2).DAT"), "b");
  EXPECT_EQ(read_file(root / folder / "Xref.dat"), "list");
  // The cross-reference was copied and stays where it was, while the exam's own file was moved
  // away.
  EXPECT_TRUE(is_file(files[0]));
  EXPECT_FALSE(is_file(files[1]));

  // Same instant and same id, hence the same folder name: the second run must take a folder ending
  // in _2 and leave the first one's content alone.
  root.write("a/HIT.DAT", "again");
  EXPECT_THAT(archive_files(files, root / "archive", "é/.-1_OD", kNow), IsEmpty());
  EXPECT_EQ(read_file(root / (folder + "_2") / "HIT.DAT"), "again");
  EXPECT_EQ(read_file(root / folder / "HIT.DAT"), "a");

  // files[0] is a regular file, so no folder can be made under it. That gives one message for the
  // whole call, not one for each file.
  EXPECT_THAT(archive_files(files, files[0] / "archive", "x", kNow),
              ElementsAre(StartsWith("Dossier d'archive inaccessible : ")));
}

TEST(Archive, CopiesThenDeletesAcrossVolumesAndLosesNothing) {
  // Stands in for the rename and fails as one between two volumes does, which forces the copy and
  // delete without needing a second volume.
  const auto across_volumes = [](const fs::path&, const fs::path&) {
    return make_error_code(std::errc::cross_device_link);
  };
  const TempDir root;
  // A folder passed where a file is expected: its copy fails, and the file after it must still be
  // archived.
  const fs::path uncopyable = root.write("a.cur/held", "held").parent_path();
  const fs::path file = root.write("a.ele", "heights");
  const fs::path folder = root / "archive" / format_local(kNow, "%Y%m%d-%H%M%S_x");

  EXPECT_THAT(archive_files(std::vector{uncopyable, file}, root / "archive", "x", kNow, across_volumes),
              ElementsAre(StartsWith("a.cur : ")));
  EXPECT_EQ(read_file(uncopyable / "held"), "held");
  // The failed copy leaves nothing behind in the archive, and its source is intact.
  EXPECT_FALSE(fs::exists(folder / "a.cur"));
  EXPECT_EQ(read_file(folder / "a.ele"), "heights");
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace veltra
