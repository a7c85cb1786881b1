/*
 * Checks which exams the scan of a folder finds, which files it puts together, and which eye,
 * patient and missing files it reports. Most tests write a small tree into a temporary folder,
 * scan it and compare one summary line per group, in order, with the expected lines. Empty files
 * do where names and places decide; where a patient is to be read, the files hold a few lines of
 * an export. The last three tests write sandbox exports instead, and pass the files of the groups
 * found to the format checks, so that scan and check must agree.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/text.h"
#include "formats/checks.h"
#include "sandbox/exports/exports.h"
#include "sandbox/exports/read_back.h"
#include "scanner/file_names.h"
#include "scanner/scan.h"
#include "support/temp_dir.h"

namespace veltra {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;
using Tree = std::vector<std::pair<std::string, std::string>>;

Tree empty_files(std::initializer_list<std::string> paths) {
  Tree tree;
  for (const std::string& path : paths) tree.emplace_back(path, "");
  return tree;
}

// "id | eye | what is missing | last/first/eye/birth", of the parts that there are.
std::string summary(const ScannedGroup& group) {
  // The group's eye goes through side_label and reads "OD" or "OG", while the patient's eye below
  // is printed as stored, so one left eye may show as "OG" and "OS" in the same line.
  std::string text = fmt::format("{} | {}", group.id, group.eye ? side_label(*group.eye) : "?");
  if (group.validation_message) text += " | " + *group.validation_message;
  if (const auto& patient = group.patient_info) {
    // An empty part keeps its slash: "DOE//OD" has no first name, and "//OG" has an eye alone.
    text += fmt::format(" | {}/{}/{}", patient->last_name, patient->first_name, patient->eye);
    if (patient->birth_date) text += "/" + *patient->birth_date;
  }
  return text;
}

// The summaries of the groups found in a folder holding `tree`.
std::vector<std::string> summaries_of(const Tree& tree) {
  const TempDir root;
  for (const auto& [path, bytes] : tree) root.write(to_path(path), bytes);
  std::vector<std::string> found;
  // `groups` is a data member of the temporary result, so the loop keeps the whole result alive
  // while it runs.
  for (const ScannedGroup& group : scan_topography_folder(root.path()).groups)
    found.push_back(summary(group));
  return found;
}

// For tests that change one folder between scans: nothing is kept from a scan, so a call of
// summaries() or files_of_only_exam() sees the folder as it then stands. googletest builds a new
// fixture, and so a new root, for each test.
class ScannerTest : public testing::Test {
 protected:
  void write(const Tree& tree) {
    for (const auto& [path, bytes] : tree) root.write(to_path(path), bytes);
  }

  ScanResult scan() const { return scan_topography_folder(root.path()); }

  std::vector<std::string> summaries() const {
    std::vector<std::string> all;
    for (const ScannedGroup& group : scan().groups) all.push_back(summary(group));
    return all;
  }

  std::vector<std::string> files_of_only_exam() const {
    const auto groups = scan().groups;
    // EXPECT_EQ reports and goes on, as ASSERT_EQ needs a function returning void; at(0) then
    // throws on an empty list instead of reading past its end.
    EXPECT_EQ(groups.size(), 1u);
    std::vector<std::string> files;
    for (const fs::path& file : groups.at(0).files)
      files.push_back(file.lexically_relative(root.path()).generic_string());
    return files;
  }

  TempDir root;
};

TEST(FileNames, TellTheInstrument) {
  // An empty id means that no instrument is detected. Near pairs mark the edge of a pattern: with
  // fourteen digits "JOHN_20240102123045_OD.csv" is an atlas file, with thirteen it falls to
  // phoenix. Case matters for some names only: "123BIS.TXT" is taken, "1_2_3.XML" is not.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"a.EXAM", "tms5_native"},
      {"xref.dat", "tms4"},
      {"hit_12_I3.dat", "tms4"},
      {"HIT_1.DAT", ""},
      {"HIT_12_I3.DAT.bak", ""},
      {"a.tms", "tms_native"},
      {".tms", ""},
      {"a_SaveIndex_OD.csv", "tms5"},
      {"a.hgt", "medmont"},
      {"123BIS.TXT", "orbscan"},
      {"123ter.txt", ""},
      {"x.ELE", "pentacam"},
      {"x.zlb", "keratron"},
      {"^A^B^C^OD.csv", "visionix"},
      {"^A^B^C.csv", ""},
      {"JOHN_20240102123045_OD.csv", "atlas"},
      {"JOHN_2024010212304_OD.csv", "phoenix"},
      {"X^OS.bcs", "phoenix"},
      {"1_2_3.xml", "opd_scan"},
      {"1_2_3.XML", ""},
      {"CENTER.OD", "easygraph"},
      {"pic-1.bmp", "easygraph"},
      {"CURVAT.OD", "keratograph"},
      {"patient.txt", "keratograph"},
      {"PatientExport.xml", ""},
      {"CURVAT_F.OD", "easygraph"},
      {"TOPOLC.CSV", "rexxam"},
      {"CASIAMAP(DATA)_instant.csv", "casia2"},
      {"RightTopo_Meas_3.TXT", "wam800"},
      {"x_lefttopo_meas.txt", "vx650"},
      {"RightTopo_Meas.csv", ""},
      {"rossi_instant.txt", "ca200"},
      {"notes.txt", ""},
  };
  for (const auto& [name, id] : cases) EXPECT_EQ(detect_topographer(name).value_or(""), id) << name;
}

TEST(FileNames, TellTheEye) {
  // The eye has to be a word of its own, so "ODILE.CSV" names none. "LÉOS 2.csv" and "OSÉ.csv"
  // hold the rule for accented letters: É must count as a letter, or the "OS" beside it would look
  // like a whole word. Of two eyes, as in "og-od", the first is taken.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Scan OS 2.csv", "OG"},
      {"og-od", "OG"},
      {"DUPONT_OD.CSV", "OD"},
      {"CORNEA_F.OS", "OG"},
      {"a_RightTopo_Meas.txt", "OD"},
      {"LEFT.txt", "OG"},
      {"topolc.csv", "OG"},
      {"X_R_1.TXT", "OD"},
      {"ODILE.CSV", ""},
      {"DUPONT_JEAN_OD_2024.CUR", ""},
      {"LÉOS 2.csv", ""},
      {"OSÉ.csv", ""},
  };
  for (const auto& [name, eye] : cases) {
    const auto side = eye_from_file_name(name);
    EXPECT_EQ(side ? side_label(*side) : "", eye) << name;
  }
}

TEST_F(ScannerTest, LooksOnlyWhereExportsLie) {
  // A folder that does not exist, and a path that leads to a file, are failures and not empty
  // results.
  EXPECT_FALSE(scan_topography_folder(root / "missing").success);
  EXPECT_FALSE(scan_topography_folder(root.write("desktop.ini", "")).success);

  // Depth depends on the kind of file: "3.tgl" is found two folders down and "4.tgl" is not found
  // three down, whereas "6.EXAM" is found five down and "7.exam" is not at six. The archive folder
  // is passed over only when spelled with its capitals, so "kept.tms" is found.
  write(empty_files({".hidden.tms", "a/b/3.tgl", "a/b/c/4.tgl", "a/b/c/d/e/6.EXAM", "a/b/c/d/e/f/7.exam",
                     "a/Topographies_Importees/archived.tms", "topographies_importees/kept.tms"}));
  const TempDir outside;
  // Links are not followed, be it to a file, to a folder or to nothing: none of the three may add
  // a group or stop the scan.
  fs::create_symlink(outside.write("linked.tms", ""), root / "link.tms");
  fs::create_directory_symlink(outside.path(), root / "linked");
  fs::create_symlink(root / "nowhere", root / "broken.tms");

  EXPECT_THAT(summaries(), ElementsAre("medmont_3 | ? | 1/3 fichiers", "tms5_native_6.EXAM | ?",
                                       "tms_native_kept.tms | ?"));
  // The three groups hold one file each, so the total is not the sum of the files in groups.
  EXPECT_EQ(scan().total_files, 4u);
  // The archive folder is passed over on the way down only; scanned as the root, it gives its
  // exam.
  EXPECT_EQ(scan_topography_folder(root / "a/Topographies_Importees").groups.size(), 1u);
}

TEST(Scanner, GroupsAndNamesTheExamsOfEachFamily) {
  // Cell 7 of both rows comes to exam "12", with or without a path before it. The first row takes
  // the tables and the second finds none left, so one group comes out and not two.
  // "ROC_0_I112.DAT" has the number 112 and lies in another folder: it must not fill the gap left
  // by the missing ROC table.
  const std::string xref = "header\r\n1,DOE,John,,,,os,C:\\TMS\\I12.TMS\r\n1,DOE,John,,,,OS,I12.TMS\r\n";
  // Points that the expected lines hold: a tms5 eye comes from the saved index, where "og" is
  // stored as "OS" and shown as "OG", and not from the "_R_" in the name. Two atlas files of one
  // name get different ids through the folder of the second, and a birth date without a name makes
  // no patient. A casia2 name after thirty blank lines is not read, while 20 MiB of commas do not
  // hide the lines before them. For phoenix, "a_OD.csv" keeps the eye of its name although its
  // text says "os".
  const std::pair<Tree, std::vector<std::string>> cases[] = {
      {{{"D_TMS-5_R_3_Ring_HIT.csv", ""},
        {"D_TMS-5_R_3_Ring_RAD.csv", ""},
        {"D_TMS-5_R_3_Merged_ROC_1.csv", ""},
        {"D_TMS-5_R_3_SaveIndex.csv", "\n\n\n,DOE, John ,og\n"},
        {"D_TMS-5_L_2_20240102123045_OS.csv", ""}},
       {"tms5_D_TMS-5_L_2 | ? | Manquants: HIT, RAD, ROC, SaveIndex", "tms5_D_TMS-5_R_3 | OG | DOE/John/OS"}},
      {{{"XREF.DAT", xref}, {"HIT_0_I12.DAT", ""}, {"rad_0_12.dat", ""}, {"t/ROC_0_I112.DAT", ""}},
       {"tms4_12 | OG | Manquants: ROC | DOE/John/OS", "tms4_noxref_t_112 | ? | Manquants: HIT, RAD"}},
      {{{"a/X_20240102123045_OD.csv", "Patient_Last_Name, DOE\nPatient_BirthDate, 1970-05-04"},
        {"b/X_20240102123045_OD.csv", "Patient_BirthDate, 1970-05-04"}},
       {"atlas_X_20240102123045_OD.csv | OD | DOE//OD/1970-05-04", "atlas_b_X_20240102123045_OD.csv | OD"}},
      {{{"a/TOPOLC.CSV", ""}, {"a/Summary.csv", "Last name,léger\nFirst name,Zoé"}, {"b/TOPORC.CSV", ""}},
       {"rexxam_a_TOPOLC.CSV | OG | LÉGER/Zoé/OG", "rexxam_b_TOPORC.CSV | OD"}},
      {{{"CASIA_MAP(DATA)1.csv", "Last Name, dupont\nFirst Name, Jean\nEye, Left"},
        {"CASIA_MAP(DATA)2.csv", std::string(30, '\n') + "Last Name,late"},
        {"CASIA_MAP(DATA)3.csv", "Last Name,Roe\nEye,Right\n" + std::string(20 << 20, ',')}},
       {"casia2_CASIA_MAP(DATA)1.csv | ? | DUPONT/Jean/OG", "casia2_CASIA_MAP(DATA)2.csv | ?",
        "casia2_CASIA_MAP(DATA)3.csv | ? | ROE//OD"}},
      {{{"LeftTopo_Meas.txt",
         "Surname = Doe\nBirthDate = 5/3/1970\nbirthdate=1999-01-02\n[TOPO]\nlastname=X"}},
       {"wam800_LeftTopo_Meas.txt | OG | Doe//OG/1970-03-05"}},
      {{{"^DUPONT^Jean^1^x^OS^2024.csv", "Patient_Date_of_Birth;7/04/1962"}},
       {"visionix_^DUPONT^Jean^1^x^OS^2024.csv | OG | DUPONT/Jean/OG/1962-04-07"}},
      {{{"a_OD.csv", "Patient_Last_Name;Doe;x\nExam_Eye;os"},
        {"b_OS.bcs", "\xFF^\x01\n1^2345\n Léger^Anne-Zoé^x \n"},
        {"DOE_JANE_OD.bcs", "\xFF"}},
       {"phoenix_DOE_JANE_OD.bcs | OD | DOE/JANE/OD", "phoenix_a_OD.csv | OD | Doe//OS",
        "phoenix_b_OS.bcs | OG | Léger/Anne-Zoé/OG"}},
      {{{"1_2_3.xml",
         "<FamilyName a=\"b\"> éCOLE </FamilyName>\n<LastName>X</LastName>\n<FirstName>JEAN</FirstName>\n"
         "<FirstName></FirstName>\n<Exam Eye=\"L\">"},
        // Both eyes in one file: the first exam is the one the preview shows and the platform imports.
        {"4_5_6.xml", "<FamilyName>DOE</FamilyName>\n<Exam Eye=\"R\">\n</Exam>\n<Exam Eye=\"L\">"}},
       {"opd_scan_1_2_3.xml | ? | École/Jean/OG", "opd_scan_4_5_6.xml | ? | Doe//OD"}},
      {empty_files({"DOE_JOHN.tgl", "DOE_JOHN.dst", "DOE_JANE_R_1.CUR", "DOE_JANE_R_1.ELE"}),
       {"medmont_DOE_JOHN | ? | 2/3 fichiers | DOE/JOHN/UNKNOWN",
        "pentacam_DOE_JANE_R_1 | OD | DOE/JANE/OD"}},
      {{{"a/CENTER.OS", ""},
        {"a/EY-PARA.DAT", ""},
        {"b/CENTER.OD", ""},
        {"b/CURVAT.OD", ""},
        {"b/PATIENT.TXT", "Nom;Prenom\nDUPONT;Jean"},
        {"c/PATIENT.TXT", "ID=12\nNom=DUPONT\nPrenom=Jean"},
        {"d/PATIENT.TXT",
         "\xEF\xBB\xBF"
         "DUPONT\nJean"}},
       {"easygraph_a | OG | //OG", "keratograph_b | OD | DUPONT/Jean/OD", "keratograph_c | ? | DUPONT/Jean/",
        "keratograph_d | ? | DUPONT/Jean/"}},
      {{{"Rossi_od_Instant.txt", "Patient:\nPaziente: Rossi Mario Luigi"},
        {"rossi_od_elev.txt", ""},
        {"b_elev.txt", ""}},
       {"ca200_b | ? | 2 fichiers attendus", "ca200_rossi_od | ? | Rossi/Mario Luigi/"}},
      {{{"12.txt", "Patient Eye:: OD"},
        {"12bis.txt", "Patient Pseudonym:: Doe John\nPatient Eye:: os"},
        {"13.txt", "Name: Roe"}},
       {"orbscan_12 | OG | Doe/John/OG", "orbscan_13 | ? | 2 fichiers attendus | Roe//UNKNOWN"}},
  };
  // Every tree gets a folder of its own, so no case sees the files of another, and the order of
  // the groups is compared too.
  for (const auto& [tree, expected] : cases) {
    EXPECT_THAT(summaries_of(tree), ElementsAreArray(expected));
  }
}

TEST(Scanner, AKeratographPatientIsReadWhateverTheFormOfItsTitles) {
  // Three records have a row of titles above a row of values, and two have a title and its value
  // on each line. All must give the same patient, so a title or a separator that is not recognised
  // shows up as a different name.
  const std::string records[] = {"Nom;Prénom\nDUPONT;Jean", "NOM,PRÉNOM\nDUPONT,Jean",
                                 "Nom=DUPONT\nPrénom=Jean", "Nom=DUPONT\nPrenom=Jean",
                                 "Nom;Prenom\nDUPONT;Jean"};
  for (const std::string& record : records) {
    const TempDir root;
    root.write("PATIENT.TXT", record);
    const auto groups = scan_topography_folder(root.path()).groups;
    // An ASSERT leaves the test here, because groups[0] below needs a group to exist.
    ASSERT_EQ(groups.size(), 1u);
    const PatientInfo patient = groups[0].patient_info.value();
    EXPECT_EQ(patient.last_name + "/" + patient.first_name, "DUPONT/Jean") << record;
  }
}

// Exports that write the patient as one text put the last name first. Written in capitals, a last name
// of several words stays whole: the new wearer is not made "LE" with the first name "GOFF Anne".
TEST(Scanner, ALastNameOfSeveralWordsStaysWhole) {
  // The capitals at the start decide the split: in "LE GOFF Anne" two words are in capitals and
  // the third is not, which gives "LE GOFF" and "Anne". When every word is in capitals, or the
  // first is not, the last name is the first word alone: "DUPONT JEAN PIERRE" gives "DUPONT" and
  // "JEAN PIERRE".
  const std::pair<std::string, std::string> names[] = {
      {"LE GOFF Anne", "LE GOFF/Anne"},
      {"DE LA FONTAINE  Jean-Pierre", "DE LA FONTAINE/Jean-Pierre"},
      {"N'DIAYE Awa Marie", "N'DIAYE/Awa Marie"},
      {"LÉ GOFF Anne", "LÉ GOFF/Anne"},
      {"Rossi Mario Luigi", "Rossi/Mario Luigi"},
      {"DUPONT JEAN PIERRE", "DUPONT/JEAN PIERRE"},
      {"Anne LE GOFF", "Anne/LE GOFF"},
      {"DUPONT", "DUPONT/"},
  };
  for (const auto& [name, expected] : names) {
    // One tree puts the name through two instruments. The second file of each exam is there only
    // to keep the message about missing files out of the summary. With no eye written, ca200
    // leaves the patient's eye empty and orbscan says "UNKNOWN", hence the two endings.
    const Tree tree = {{"a_instant.txt", "Paziente: " + name},
                       {"a_elev.txt", ""},
                       {"12.txt", "Patient Pseudonym:: " + name},
                       {"12bis.txt", ""}};
    EXPECT_THAT(summaries_of(tree),
                ElementsAre("ca200_a | ? | " + expected + "/", "orbscan_12 | ? | " + expected + "/UNKNOWN"))
        << name;
  }
  // This format changes the case of the last name as well. The split relies on the capitals, so it
  // has to come first: "LE GOFF" is found whole and then becomes "Le goff".
  const Tree opd_scan = {{"1_2_3.xml", "<PatientName>LE GOFF Anne</PatientName>"}};
  EXPECT_THAT(summaries_of(opd_scan), ElementsAre("opd_scan_1_2_3.xml | ? | Le goff/Anne/UNKNOWN"));
}

TEST_F(ScannerTest, TwoInstrumentsExamsOfOneStemStayApart) {
  // Three medmont files and two pentacam files share the stem "DOE_JOHN", and the prefix of the id
  // tells the exams apart.
  write(empty_files({"DOE_JOHN.tgl", "DOE_JOHN.dst", "DOE_JOHN.hgt", "DOE_JOHN.CUR", "DOE_JOHN.ELE"}));
  EXPECT_THAT(summaries(), ElementsAre("medmont_DOE_JOHN | ? | DOE/JOHN/UNKNOWN", "pentacam_DOE_JOHN | ?"));
}

// An eye that an export writes in a way its layout does not expect is left for the fitter to tell, never
// taken for one of the two.
TEST(Scanner, AnEyeWrittenOtherwiseIsUnknown) {
  // The group's eye and the patient's text are separate: orbscan keeps "R" as the patient's text
  // and still leaves the group's eye open, and "OD1" gives the patient "OD" but the group none.
  // The files with "Right" and "od" are the counterparts whose wording is understood.
  const Tree tree = {{"CASIA_MAP(DATA)1.csv", "Last Name,Doe\nEye, L"},
                     {"CASIA_MAP(DATA)2.csv", "Last Name,Doe\nEye, Right"},
                     {"^DOE^Ann^1^x^L^1.csv", ""},
                     {"^DOE^Ann^1^x^OD1^1.csv", ""},
                     {"12.txt", "Patient Pseudonym:: Doe John\nPatient Eye:: R"},
                     {"12bis.txt", ""},
                     {"13.txt", "Patient Pseudonym:: Doe John\nPatient Eye:: od"},
                     {"13bis.txt", ""}};
  EXPECT_THAT(summaries_of(tree),
              ElementsAre("casia2_CASIA_MAP(DATA)1.csv | ? | DOE//",
                          "casia2_CASIA_MAP(DATA)2.csv | ? | DOE//OD", "orbscan_12 | ? | Doe/John/R",
                          "orbscan_13 | OD | Doe/John/OD", "visionix_^DOE^Ann^1^x^L^1.csv | ? | DOE/Ann/",
                          "visionix_^DOE^Ann^1^x^OD1^1.csv | ? | DOE/Ann/OD"));
}

// A Keratograph folder that holds files of both eyes is previewed with the eye that has all its files,
// which need not be the first named: the folder names neither eye, and the preview tells which it shows.
TEST(Scanner, AFolderOfBothEyesNamesNeither) {
  // In "k" only the left eye has both CORNEA and CURVAT, yet the one CORNEA.OD is enough to leave
  // the eye open. "o" holds the same two left files and no right one, so it is named OG.
  const Tree tree = {
      {"k/CORNEA.OD", ""}, {"k/CORNEA.OS", ""}, {"k/CURVAT.OS", ""},   {"k/PATIENT.TXT", "DUPONT\nJean"},
      {"e/CENTER.OD", ""}, {"e/CENTER.OS", ""}, {"e/EY-PARA.DAT", ""}, {"o/CORNEA.OS", ""},
      {"o/CURVAT.OS", ""}};
  EXPECT_THAT(summaries_of(tree),
              ElementsAre("easygraph_e | ?", "keratograph_k | ? | DUPONT/Jean/", "keratograph_o | OG"));
}

// Exports write the day first. A text that gives no day of the calendar that way gives no birth date,
// and leaves an earlier one in place.
TEST(Scanner, ABirthDateIsADayOfTheCalendarOrNone) {
  // 05/03/1970 is 5 March; the next line would need a month 25, so the first date stays. April has
  // no day 31. 2000 is a leap year, being divisible by 400, and 1900 is not.
  const std::pair<std::string, std::string> cases[] = {
      {"BirthDate=05/03/1970\nBirthDate=12/25/1970", "1970-03-05"},
      {"BirthDate=31-04-1970", ""},
      {"BirthDate=29/2/2000", "2000-02-29"},
      {"BirthDate=29/2/1900", ""},
  };
  for (const auto& [lines, expected] : cases) {
    const TempDir root;
    // The dates go before "[TOPO]", since lines after that mark are not read for the patient, as
    // the wam800 case above shows.
    root.write("RightTopo_Meas.txt", "Surname=Doe\n" + lines + "\n[TOPO]");
    const auto groups = scan_topography_folder(root.path()).groups;
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].patient_info.value().birth_date.value_or(""), expected) << lines;
  }

  // A refused date costs the date alone: name and eye stay. For visionix the year may not come
  // first, and days and months may have one digit. Atlas reads 1970-05-04 in the case above, but
  // takes no date from 04/05/1970.
  const Tree others = {{"^DOE^Ann^1^x^OS^1.csv", "Patient_Date_of_Birth;1962/04/07"},
                       {"^DOE^Ann^1^x^OS^2.csv", "Patient_Date_of_Birth;30/02/1962"},
                       {"^DOE^Ann^1^x^OS^3.csv", "Patient_Date_of_Birth;7/4/1962"},
                       {"DOE_20240102103000_OD.csv", "Patient_Last_Name,DOE\nPatient_BirthDate,04/05/1970"}};
  EXPECT_THAT(summaries_of(others),
              ElementsAre("atlas_DOE_20240102103000_OD.csv | OD | DOE//OD",
                          "visionix_^DOE^Ann^1^x^OS^1.csv | OG | DOE/Ann/OG",
                          "visionix_^DOE^Ann^1^x^OS^2.csv | OG | DOE/Ann/OG",
                          "visionix_^DOE^Ann^1^x^OS^3.csv | OG | DOE/Ann/OG/1962-04-07"));
}

TEST_F(ScannerTest, NeverMixesTheFilesOfTwoPatients) {
  // Each entry is one exam made of two files, for four ways of pairing files by name.
  const std::vector<std::string> exams[] = {
      {"D_TMS-5_R_3_HIT.csv", "D_TMS-5_R_3_RAD.csv"},
      {"x.cur", "x.ele"},
      {"x_elev.txt", "x_instant.txt"},
      {"1.txt", "1bis.txt"},
  };
  for (const auto& names : exams) {
    // "b/" is written first, so that the choice of "a/" cannot come from the order of writing. The
    // same names in the second folder do not make a second exam.
    for (const std::string folder : {"b/", "a/"}) write(empty_files({folder + names[0], folder + names[1]}));
    EXPECT_THAT(files_of_only_exam(), ElementsAre("a/" + names[0], "a/" + names[1]));

    // "a" now holds one file against two in "b", so "b" is chosen although "a" comes first by
    // name.
    fs::remove(root / "a" / names[1]);
    EXPECT_THAT(files_of_only_exam(), ElementsAre("b/" + names[0], "b/" + names[1]))
        << "the fuller exam wins";

    // One half is left in each folder and no name occurs twice, so the halves are joined across
    // folders.
    fs::remove(root / "b" / names[0]);
    EXPECT_THAT(files_of_only_exam(), ElementsAre("a/" + names[0], "b/" + names[1]))
        << "no homonym: one exam";

    // The root is shared by all four pairs: files left here would give the next pair a second
    // group.
    for (const char* folder : {"a", "b"}) fs::remove_all(root / folder);
  }
}

// A scan gathers every file of an export that its check reads: the check of the exam found says that
// nothing is missing.
TEST(Scanner, FindsEveryFileThatTheCheckOfAnExamReads) {
  for (const sandbox::Format format : sandbox::readable_formats()) {
    SCOPED_TRACE(sandbox::name_of(format));
    const TempDir root;
    sandbox::write_export(root.path(), format, {.cornea = {.side = Side::Left}});
    const auto groups = scan_topography_folder(root.path()).groups;
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].validation_message, std::nullopt);
    // The check reads only the files that the scan put in the group. A file that lies in the
    // folder but was overlooked by the scan would therefore bring a warning here, even if the scan
    // itself reports nothing missing.
    EXPECT_THAT(sandbox::read_back(format, groups[0].files).value().grid.warnings, IsEmpty());
  }
}

// The words from which the exam list takes an eye, as exports write them.
std::optional<Side> side_written(std::string_view text) {
  const std::string word = to_upper(trim(text));
  // Whole words are compared, so a text such as "OD1" gives no eye rather than the nearest one.
  // "D" and "G" are the first letters of DROIT and GAUCHE.
  for (const std::string_view right : {"OD", "R", "D", "RIGHT", "DROIT"}) {
    if (word == right) return Side::Right;
  }
  for (const std::string_view left : {"OG", "OS", "L", "G", "LEFT", "GAUCHE"}) {
    if (word == left) return Side::Left;
  }
  return std::nullopt;
}

// Whatever tells the eye of an exam, the group's eye, its patient's or its check's, names the eye that was
// measured, and one of them does; the patient is the one measured, born when the export says.
TEST(Scanner, EveryExportTellsWhoseEyeWasMeasured) {
  for (const sandbox::Format format : sandbox::readable_formats()) {
    // With one side alone, a reader that gave the same eye for every file could pass.
    for (const Side side : kSides) {
      SCOPED_TRACE(fmt::format("{} {}", sandbox::name_of(format), side_label(side)));
      const TempDir root;
      sandbox::write_export(root.path(), format, {.cornea = {.side = side}});
      const auto groups = scan_topography_folder(root.path()).groups;
      ASSERT_EQ(groups.size(), 1u);
      const auto& patient = groups[0].patient_info;
      // The platform records every .bcs exam as a left eye, and the check of a right one says so.
      const auto grid_eye = format == sandbox::Format::SiriusBcs
                                ? std::nullopt
                                : sandbox::read_back(format, groups[0].files).value().grid.eye;
      const std::optional<Side> told[] = {groups[0].eye, side_written(patient ? patient->eye : ""),
                                          side_written(grid_eye.value_or(""))};
      // The loop at the end lets a source without an eye pass, as value_or(side) then agrees with
      // itself. This line makes sure that at least one of the three does tell an eye.
      EXPECT_TRUE(std::ranges::any_of(told, &std::optional<Side>::has_value));
      ASSERT_TRUE(patient);
      EXPECT_EQ(to_upper(patient->full_name), "DUPONT LÉA");
      // An export without a birth date passes; a wrong date fails.
      EXPECT_EQ(patient->birth_date.value_or("1988-05-04"), "1988-05-04");
      for (const std::optional<Side>& eye : told) EXPECT_EQ(eye.value_or(side), side);
    }
  }
}

// Two patients' TMS-4 exams of one number, each written in a folder of its own, and what is left of them:
// tables of one name in two folders are two exams, each named after its folder.
// Each exam is shown with what the check makes of its files: the patient, the keratometry, and whether
// it warns that the export has no cross-reference.
TEST(Scanner, ACrossReferenceNamesTheTablesOfItsOwnFolderOnly) {
  // The two exams differ in name, eye and keratometry, so that any of these carried over from the
  // other folder shows in the result.
  const sandbox::Exam anne{
      .cornea = {.side = Side::Right, .k_flat = 7.9, .k_steep = 7.7}, .last_name = "ANNE", .first_name = "A"};
  const sandbox::Exam bert{
      .cornea = {.side = Side::Left, .k_flat = 7.5, .k_steep = 7.3}, .last_name = "BERT", .first_name = "B"};
  struct Case {
    std::string_view what;
    std::vector<std::string> left_out;  // Of "a/", Anne's, and of "b/", Bert's.
    std::vector<std::string> expected;
    std::string renumbered = "";  // A folder whose tables are written as its exam 2.
  };
  // In the first case the list in "a" asks for exam 1 of its own folder, finds no table and makes
  // no group; the tables in "b" then form an unlisted exam named after "b". Tables spread over
  // both folders without a list make one exam, named after "a". With "b/" renumbered, its list
  // still names exam 1 while its tables say 2, so they count as unlisted although an XREF.dat lies
  // beside them.
  const Case cases[] = {
      {"a list left behind, and another folder's tables without theirs",
       {"a/HIT_0_I1.DAT", "a/RAD_0_I1.DAT", "a/ROC_0_I1.DAT", "b/XREF.dat"},
       {"tms4_noxref_b_1 | ? | TMS-4 (I1 sans XREF) | check: no patient, no K, no XREF"}},
      {"a list left behind, and another folder's whole exam",
       {"a/HIT_0_I1.DAT", "a/RAD_0_I1.DAT", "a/ROC_0_I1.DAT"},
       {"tms4_1 | OG | BERT/B/OS | TMS-4 (#1) | check: BERT B, K 7.50"}},
      {"a whole exam, and another folder's tables without their list",
       {"b/XREF.dat"},
       {"tms4_1 | OD | ANNE/A/OD | TMS-4 (#1) | check: ANNE A, K 7.90",
        "tms4_noxref_b_1 | ? | TMS-4 (I1 sans XREF) | check: no patient, no K, no XREF"}},
      {"two folders' tables of one number, both without their list",
       {"a/XREF.dat", "b/XREF.dat"},
       {"tms4_noxref_a_1 | ? | TMS-4 (I1 sans XREF) | check: no patient, no K, no XREF",
        "tms4_noxref_b_1 | ? | TMS-4 (I1 sans XREF) | check: no patient, no K, no XREF"}},
      {"one exam's tables spread over two folders",
       {"a/XREF.dat", "b/XREF.dat", "a/RAD_0_I1.DAT", "a/ROC_0_I1.DAT", "b/HIT_0_I1.DAT"},
       {"tms4_noxref_a_1 | ? | TMS-4 (I1 sans XREF) | check: no patient, no K, no XREF"}},
      {"a folder's tables of another number than its list names",
       {},
       {"tms4_1 | OD | ANNE/A/OD | TMS-4 (#1) | check: ANNE A, K 7.90",
        "tms4_noxref_b_2 | ? | TMS-4 (I2 sans XREF) | check: no patient, no K, not listed in XREF"},
       "b/"},
      {"a list whose tables are gone, beside its own folder's other exam",
       {"a/HIT_0_I1.DAT", "a/RAD_0_I1.DAT", "a/ROC_0_I1.DAT", "b/XREF.dat", "b/HIT_0_I1.DAT",
        "b/RAD_0_I1.DAT", "b/ROC_0_I1.DAT"},
       {}},
  };
  for (const auto& [what, left_out, expected, renumbered] : cases) {
    SCOPED_TRACE(what);
    const TempDir root;
    for (const auto& [folder, exam] : {std::pair{"a/", anne}, std::pair{"b/", bert}}) {
      for (const sandbox::ExportFile& file : sandbox::export_files(sandbox::Format::Tms4, exam)) {
        std::string path = folder + to_utf8(to_path(file.name).filename());
        if (std::ranges::find(left_out, path) != left_out.end()) continue;
        // In "b/HIT_0_I1.DAT" the fifth character from the end is the "1", which becomes "2". This
        // comes after the test against left_out, which therefore uses the names before the change.
        // The list itself keeps its name and content.
        if (renumbered == folder && path.ends_with("_I1.DAT")) path.replace(path.size() - 5, 1, "2");
        root.write(to_path(path), file.bytes);
      }
    }
    std::vector<std::string> found;
    for (const ScannedGroup& group : scan_topography_folder(root.path()).groups) {
      const auto grid = formats::check_tms4_export(group.files).value();
      // Only the start of a warning is compared, so its remaining words may vary.
      const auto warned = [&](std::string_view text) {
        return std::ranges::any_of(grid.warnings,
                                   [&](const std::string& warning) { return warning.starts_with(text); });
      };
      // The number 2 is fixed in the text because renumbered tables are the only ones that a list
      // beside them does not name.
      const bool unlisted = warned("Examen I2 absent de la liste XREF.dat de son dossier");
      found.push_back(fmt::format("{} | {} | check: {}, {}{}{}", summary(group), group.topographer_name,
                                  grid.patient_name.value_or("no patient"),
                                  grid.k_flat ? fmt::format("K {:.2f}", *grid.k_flat) : "no K",
                                  warned("Fichier XREF.dat absent") ? ", no XREF" : "",
                                  unlisted ? ", not listed in XREF" : ""));
    }
    EXPECT_THAT(found, ElementsAreArray(expected));
  }
}

}  // namespace
}  // namespace veltra
