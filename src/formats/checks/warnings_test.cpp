/*
 * Runs one table of cases per export format through expect_texts. A case pairs a list of edits
 * with the texts that the edited export must give; an empty list of texts means that the edits
 * have to go unnoticed. A text that starts with "!" stands alone in its case, while the others can
 * pile up, so one case often joins several damages and also pins the order of their texts. The
 * counts quoted depend on the sample exports.
 */
#include <gtest/gtest.h>

#include "formats/test_edits.h"

// Damaged exports, and what each check says of them, word for word and in order.
namespace veltra::formats {
namespace {

using namespace std::string_literals;

// Three wordings of one verdict, which differ in tense and in whether they stand before or after
// the reason. Swapping one for another breaks the comparison although the meaning stays.
const std::string kRefusedBecause = "Orvane refuserait l'import : ";
const std::string kWouldRefuse = " : Orvane refuserait l'import.";
const std::string kWillRefuse = " : Orvane refusera l'import.";
// Built from kWillRefuse, so it has to stay below it: these constants are initialised from top to
// bottom.
const std::string kUnevenTables =
    "Tables HIT / RAD / ROC incomplètes ou de tailles différentes" + kWillRefuse;

TEST(Warnings, Tms4) {
  // The grid case has 1999 commas, hence 2000 fields in the first row, and 1000 line ends. An
  // extra column in RAD together with XREF.DAT in capitals must give no text. In the last case the
  // one-line ROC causes both the uneven tables and the text on radii, which the 43 among its
  // values does not prevent. I7 comes from the name put in place of I1.TMS.
  expect_texts(Format::Tms4,
               {{{drop("RAD_")}, {"!Fichier RAD (distances au centre) absent : points impossibles à placer"}},
                {{drop("HIT_"), drop("ROC_")}, {"!Fichiers HIT et ROC absents : aucune donnée à afficher"}},
                {{drop("HIT_"), drop("ROC_"), drop("RAD_")},
                 {"!Fichiers HIT, RAD et ROC absents : aucune topographie dans ce groupe"}},
                {{vanish("ROC_")}, {"!Fichier illisible : ROC_0_I1.DAT"}},
                {{rewrite("RAD_", "a,b")}, {"!Tables HIT / RAD / ROC vides"}},
                {{rewrite("HIT_", repeat(",", 1999) + repeat("\n", 1000))},
                 {"!Grille aberrante : 2000 anneaux × 1000 méridiens"}},
                {{change("RAD_", "\r\n", ",3\r\n"), rename("XREF", "XREF.DAT")}, {}},
                {{rename("HIT_", "hit_1.dat"), drop("XREF")},
                 {"Fichier HIT (élévation) absent" + kWillRefuse,
                  "Fichier XREF.dat absent : Orvane refusera l'import de cette topographie (données patient "
                  "manquantes)."}},
                {{drop("ROC_"), rewrite("XREF", "a\nb\n")},
                 {"Fichier ROC (courbure) absent" + kWillRefuse,
                  "Fichier XREF.dat illisible : Orvane refusera l'import (données patient manquantes)."}},
                {{change("XREF", "SimK1 Ang.", "Other"), change("XREF", "43.269", "abc"),
                  change("XREF", "I1.TMS", "HIT_I7.DAT"), rewrite("ROC_", "7.8,7.8,43")},
                 {kUnevenTables, "XREF.dat incomplet (SimK2 illisible, SimK1 Ang.)" + kWillRefuse,
                  "XREF.dat commence par un autre examen (I7) que celui-ci (I1) : Orvane reprendra l'en-tête "
                  "de I7 (patient, "
                  "date, kératométrie), qui ne correspond pas à cette topographie.",
                  "Courbures exportées en rayons (mm) : le lecteur TMS-4 de Orvane échoue sur ce cas, "
                  "l'import sera refusé."}}});
}

TEST(Warnings, Tms5) {
  const auto merged = [](std::string kind) {
    return rename("Ring_" + kind, "DUPONT_Léa_TMS-5_L_1_Merged_" + kind + "_1.csv");
  };
  // Merged tables may replace the ring tables without any text, and a merged file holding only x
  // beside them has to change nothing. Unlike in the Tms4 cases, one column too many in RAD is
  // reported, and a ROC file full of 7.8 brings no text about radii. In the last case the date is
  // well formed but has the day first, and it is listed before the label that is gone.
  expect_texts(Format::Tms5,
               {{{merged("HIT"), merged("RAD"), merged("ROC")}, {}},
                {{add("DUPONT_Léa_TMS-5_L_1_Merged_HIT_1.csv", "x")}, {}},
                {{change("_RAD", "\r\n", ",3\r\n")}, {kUnevenTables}},
                {{change("_HIT", "0.", "x.")}, {kUnevenTables}},
                {{drop("SaveIndex"), rewrite("_ROC", repeat("7.8,7.8,7.8\n", 8))},
                 {"Fichier SaveIndex absent : Orvane refusera l'import de cette topographie (données patient "
                  "manquantes)."}},
                {{rewrite("SaveIndex", "a\nb\nc\n")},
                 {"Fichier SaveIndex illisible : Orvane refusera l'import (données patient manquantes)."}},
                {{change("SaveIndex", "2024/03/07", "07/03/2024"), change("SaveIndex", "Ks Axis", "Other")},
                 {"SaveIndex incomplet (Date&Time illisible, Ks Axis)" + kWillRefuse}}});
}

TEST(Warnings, Medmont) {
  const auto because = [](const std::string& reason) { return kRefusedBecause + reason + "."; };
  const std::string uneven =
      " méridien(s) n'ont pas le même nombre d'anneaux dans les fichiers .tgl, .dst et .hgt";
  // 32 × 31250 is exactly one million, and the grid case goes one meridian beyond. The doubled
  // space and the blank line are the 2 unreadable lines of a.DST; that rename follows the edits
  // that find the file by .dst. The last case adds one line of 33 values to .hgt: it is meridian
  // 301 where 300 are expected, one ring over 32, and the single meridian whose ring count differs
  // between the files.
  expect_texts(
      Format::Medmont,
      {{{drop(".tgl"), drop(".dst"), rename(".hgt", "a.txt")},
        {"!Aucun fichier .tgl, .dst ou .hgt Medmont dans ce groupe"}},
       {{rewrite(".dst", "\n")},
        {"!Fichier .dst (distances au centre) manquant ou vide : topographie non affichable"}},
       {{drop(".tgl"), drop(".hgt")}, {"!Aucun point exploitable dans cette topographie"}},
       {{rewrite(".hgt", repeat("1\n", 31'251))}, {"!Grille aberrante : 32 anneaux × 31251 méridiens"}},
       {{rename(".tgl", "A_B_Left_2024-13-07_14-05-09.tgl")},
        {because("date illisible dans le nom du fichier .tgl (« 2024-13-07_14-05-09 »)")}},
       {{rename(".tgl", "A_B_C_D.tgl"), change(".dst", " ", "  "), append(".dst", "\n"),
         rename(".dst", "a.DST"), drop(".hgt")},
        {because("extension inattendue pour a.DST (.dst attendu)"),
         because("2 ligne(s) illisible(s) dans a.DST"), because("fichier .hgt manquant"),
         because("le nom du fichier .tgl doit suivre le modèle NOM_PRÉNOM_Right_AAAA-MM-JJ_HH-MM-SS")}},
       {{append(".hgt", repeat("1 ", 33))},
        {because("300 méridiens attendus, 301 dans le fichier .hgt"),
         because("33 anneaux sur un méridien, 32 au maximum"), because("1" + uneven)}}});
}

TEST(Warnings, Keratograph) {
  const auto both_eyes = [](const std::string& shown) {
    return "Ce dossier contient des fichiers des deux yeux (.OD et .OS) : Orvane refuserait l'import (« "
           "Multiple file "
           "with different eye »). Seul l'œil " +
           shown + " est affiché. Placez chaque œil dans un dossier séparé avant d'importer.";
  };
  // With CORNEA.OD added, the left eye still has both of its maps and is the one shown. With
  // CORNEA renamed instead, each eye has one map, the right eye is shown, and its curvature is
  // reported as absent. Without PATIENT the patient files count as absent, yet the date in
  // EXAM.TXT is still read and refused for its four-digit year. Renaming the opening tag SteepAxis
  // must cost that value and not the whole file.
  expect_texts(Format::Keratograph,
               {{{drop("CURVAT"), drop("CORNEA")},
                 {"!Fichiers de courbure (CURVAT) et d'élévation (CORNEA) introuvables"}},
                {{vanish("CORNEA")}, {"!Fichier illisible : CORNEA.OS"}},
                {{rewrite("CURVAT", "Seg: 0 y= 1 r(Sag)= 7.0 r(Tan)= 7.0"),
                  rewrite("CORNEA", "Seg: 0 y= 0.0 x= -0.005")},
                 {"!Aucun point lisible dans les fichiers CURVAT / CORNEA"}},
                {{add("CORNEA.OD"), add("CURVAT_F.OS")}, {both_eyes("gauche (OS)")}},
                {{rename("CORNEA", "CORNEA.OD")},
                 {both_eyes("droit (OD)"), "Fichier de courbure CURVAT.OD absent" + kWouldRefuse +
                                               " Seule l'élévation est affichée."}},
                {{drop("CORNEA"), drop(".xml"), drop("PATIENT"), change("EXAM", ".24", ".2024"),
                  append("CURVAT", "Seg: 0 y= 0.5 r(Sag)= 7.0 r(Tan)= 7.0")},
                 {"Fichier d'élévation CORNEA.OS absent" + kWouldRefuse + " Seule la courbure est affichée.",
                  "Fichiers patient absents (PATIENT.TXT et EXAM.TXT, ou PatientExport.xml)" + kWouldRefuse,
                  "Date d'examen illisible dans EXAM.TXT" + kWouldRefuse,
                  "1 point(s) hors de la grille attendue (distances au centre irrégulières) ont été ignorés" +
                      kWouldRefuse}},
                {{change(".xml", ":09<", ":09.5<"), change(".xml", "<FlatK>", "<FlatK>x"),
                  change(".xml", "<SteepAxis>", "<Other>")},
                 {"Date d'examen illisible dans PatientExport.xml" + kWouldRefuse,
                  "Kératométrie illisible dans PatientExport.xml (FlatK, SteepAxis)" + kWouldRefuse}}});
}

TEST(Warnings, Atlas) {
  // The line with Ring_Total_Count is added at the very end, after the table, and still has to
  // count as a header value; it makes the ring count both unreadable and absent, hence two texts.
  // Of the lines put before #End, the short one and the blank one are the 2 unreadable lines, and
  // the one with 8 in second place is the single point beyond the announced numbers.
  expect_texts(Format::Atlas,
               {{{rename(".csv", "a.txt")}, {"!Aucun fichier CSV Atlas dans ce groupe"}},
                {{change(".csv", "Power(D)", "Power")},
                 {"!Table de puissance (Power Table) absente ou vide dans ce fichier Atlas"}},
                {{change(".csv", ":09.000", ":09"), append(".csv", "Ring_Total_Count, x\rignored"),
                  change(".csv", "#End", "0, 0, 1\n\n0, 8, 1, 1, 43\n#End"), rename(".csv", "scan.CSV"),
                  add("scan.jpg")},
                 {"Plusieurs fichiers pour cet examen : Orvane refuserait l'import (il attend un seul "
                  "fichier CSV Atlas).",
                  "Valeur(s) illisible(s) dans l'en-tête (Export_Date_Time, Ring_Total_Count)" + kWouldRefuse,
                  "Nombre d'anneaux ou de points par anneau absent" + kWouldRefuse,
                  "2 ligne(s) illisible(s) dans la table de puissance" + kWouldRefuse,
                  "1 point(s) hors du nombre d'anneaux ou de points annoncé" + kWouldRefuse}}});
}

TEST(Warnings, Ca200) {
  // 125001 rings × 8 meridians make 1000008 points, just over a million. The next case pairs the
  // largest signed 64-bit number with 0 meridians and has to end as no point, not as an oversized
  // grid. Curvatura.TXT is not recognised, so the curvature also counts as absent. Byte 0x81 has
  // no character in Windows-1252. In the last case 0.75 and 0.750 are the same number, yet one
  // difference is expected.
  expect_texts(
      Format::Ca200,
      {{{drop("_elev"), rewrite("_instant", "")},
        {"!Aucun export CA-200 reconnu (« Elevazione » ou « Curvatura Locale »)"}},
       {{change("_elev", "Anelli: 3", "Anelli: x")},
        {"!Le nombre de méridiens (8) ou d'anneaux (inconnu) n'est pas correct"}},
       {{change("_elev", "Anelli: 3", "Anelli: 125001")},
        {"!Grille aberrante : 125001 anneaux × 8 méridiens"}},
       {{change("_elev", "Anelli: 3", "Anelli: 9223372036854775807"),
         change("_elev", "diani: 8", "diani: 0")},
        {"!Aucun point dans l'export CA-200"}},
       {{rename("_instant", "Curvatura.TXT"), append("_elev", "Elevazione\x81")},
        {"Fichier(s) non reconnu(s) : Curvatura.TXT. Orvane refuserait l'import : le dossier ne doit "
         "contenir que les "
         "deux exports .txt (élévation et courbure locale).",
         "Plusieurs exports d'élévation (« Elevazione »)" + kWouldRefuse + " Le premier est affiché.",
         "DUPONT_Léa_L_1_elev.txt contient des caractères invalides en Windows-1252" + kWouldRefuse,
         "Export de courbure (« Curvatura Locale ») absent" + kWouldRefuse +
             " Seule l'élévation est affichée."}},
       {{drop("_elev"), add("z.txt", "Curvatura Locale"), change("_instant", "2024", "2024 10:15"),
         change("_instant", "7.800", "7.8 mm"), change("_instant", ": 120", ":")},
        {"Plusieurs exports de courbure (« Curvatura Locale »)" + kWouldRefuse + " Le premier est affiché.",
         "Export d'élévation (« Elevazione ») absent" + kWouldRefuse + " Seule la courbure est affichée.",
         "En-tête illisible (date d'examen, K plat, axe cambré)" + kWouldRefuse}},
       {{change("_instant", "0.750", "0.75")},
        {"Les distances au centre diffèrent entre les deux exports (1 valeur(s))" + kWouldRefuse +
         " Les deux fichiers ne viennent sans doute pas du même examen."}}});
}

TEST(Warnings, Orbscan) {
  // 1.TXT holds the curvature and the bis file the elevation, so losing one leaves the other to
  // show. That is why an unreadable file gives no "!" text here, in contrast to Tms4, Keratograph
  // and Pentacam. The grid case has 1001 X rows and 1000 values after Y. In the last case the
  // added X row makes the curvature 6 × 5 against 5 × 5.
  expect_texts(
      Format::Orbscan,
      {{{drop("bis"), change("1.TXT", "Y [mm]", "Z")}, {"!Aucune carte Orbscan lisible dans ces fichiers"}},
       {{rewrite("1.TXT", "Anterior Tangential\n" + repeat("X::0\n", 1001) + "Y::" + repeat("0\t", 1000))},
        {"!Grille aberrante : 1001 anneaux × 1000 méridiens"}},
       {{drop("bis"), rename("1.TXT", "map.txt")},
        {"Extension « .txt » en minuscules : Orvane refuserait l'import (il ne lit que les fichiers « .TXT "
         "»).",
         "Carte d'élévation (True Elevation Anterior) introuvable : élévation non affichée. Orvane "
         "refuserait l'import."}},
       {{vanish("1.TXT")},
        {"Fichier illisible : 1.TXT",
         "Carte de courbure (Keratometric / Anterior Tangential) introuvable : courbure non affichée. Orvane "
         "refuserait l'import."}},
       {{change("1.TXT", "Y [mm]", "X::0.3\tNULL\nY [mm]"), change("bis", "07/03/2024", "2024-03-07")},
        {"Ligne de table au format inattendu" + kWouldRefuse,
         "Cartes de tailles différentes (élévation 5 × 5, courbure 6 × 5)" + kWouldRefuse,
         "Date d'acquisition illisible (« 2024-03-07\t14:05:09 »)" + kWouldRefuse,
         "9 valeur(s) absente(s) ou illisible(s) dans les tables" + kWouldRefuse}}});
}

TEST(Warnings, SiriusCsv) {
  // Section names are matched with their case, as radii shows. The grid case announces 1 meridian,
  // but its table line has 1000 semicolons, and the text must give the 1000 found. An unreadable
  // second meridian count does not replace the first: abc is reported, and -3 as well, after the
  // missing table. With 8 lowered to 6, the surplus columns cost only their own points.
  expect_texts(
      Format::SiriusCsv,
      {{{rename(".csv", "a.txt")}, {"!Aucun fichier .csv ou .bcs Sirius dans ce groupe"}},
       {{change(".csv", "Radii", "radii")},
        {"!Export Sirius sans distances d'anneaux (ligne « Radii » absente ou vide)"}},
       {{change(".csv", "Tangential", "Sagittal")},
        {"!Export Sirius sans tableau « Tangential » : aucune courbure, Orvane importerait une topographie "
         "vide"}},
       {{change(".csv", "Tangential [mm]", "Tangential\n7,8")}, {"!Export Sirius sans méridien lisible"}},
       {{rewrite(".csv", "Exam_Number_of_Meridians;1\nRadii\n" + repeat(";", 1001) + "\nTangential\n" +
                             repeat(";", 1000))},
        {"!Grille aberrante : 1001 anneaux × 1000 méridiens"}},
       {{add("a.bcs"),
         change(".csv", "Meridians;8", "Meridians;-3\nK_Steep_Axis;a b\nExam_Number_of_Meridians;abc"),
         change(".csv", "Elevation", "Curvature")},
        {kRefusedBecause + "le dossier ne doit contenir que le fichier CSV du Sirius (en trop : a.bcs).",
         kRefusedBecause + "valeur K_Steep_Axis illisible (« a b »).",
         kRefusedBecause + "nombre de méridiens illisible (« abc »).",
         kRefusedBecause + "le tableau « Elevation » est absent du CSV.",
         kRefusedBecause + "nombre de méridiens incorrect (-3)."}},
       {{change(".csv", "Meridians;8", "Meridians;6"), change(".csv", "0,750;", "x;")},
        {kRefusedBecause + "1 valeur(s) illisible(s) dans le CSV, ignorée(s) dans l'aperçu.",
         kRefusedBecause +
             "les tableaux ont plus de colonnes que les 6 méridiens annoncés (6 points ignorés)."}}});
}

TEST(Warnings, SiriusBcs) {
  // One element in bytes: a four-byte tag, the length as a little-endian 32-bit number, then the
  // value. Only the first length byte is filled, so a value has to stay under 256 bytes. The s
  // suffix keeps the zero bytes, at which a plain literal would end.
  const auto element = [](std::string tag, std::string value) {
    return append("", tag + static_cast<char>(value.size()) + "\0\0\0"s + value);
  };
  const auto because = [](const std::string& reason) { return kRefusedBecause + reason + "."; };
  // A tag is two little-endian 16-bit numbers. The bytes of elevations, for example, are 23 00 10
  // 02 in hexadecimal, which the texts write as (0023,0210).
  const std::string rings = "#\0\2\0"s;
  const std::string meridians = "#\0\3\0"s;
  const std::string exam_date = "\x08\0 \0"s;
  const std::string elevations = "#\0\x10\2"s;
  // The counts are little-endian and signed: FF 7F gives 32767, and 00 80 gives -32768, which is
  // not valid. An unknown tag with length FFFFFFFF must pass, but the same length on the ring tag
  // means a damaged file, and 7FFFFFFF runs past the end. Each change keeps the number of bytes,
  // as UTF-8 and its replacement both have five, so the stored lengths stay right. The bad date is
  // given twice and reported once. The three bytes of "cut" are too few for a tag.
  expect_texts(
      Format::SiriusBcs,
      {{{element(rings, "\0\x80"s)}, {"!Fichier .bcs sans nombre d'anneaux valide"}},
       {{element(meridians, "\0\0"s)}, {"!Fichier .bcs sans nombre de méridiens valide"}},
       {{change("", "#\0\x16"s, "#\0\x17"s)}, {"!Fichier .bcs sans pas entre les anneaux (0023,0016)"}},
       {{change("", "#\0\0\2"s, "#\0\0\3"s)}, {"!Fichier .bcs sans carte de courbure (0023,0200)"}},
       {{element(rings, "\xFF\x7F"), element(meridians, "\xFF\x7F")},
        {"!Grille aberrante : 32767 anneaux × 32767 méridiens"}},
       {{append("", "????\xFF\xFF\xFF\xFF")}, {}},
       {{append("", rings + "\xFF\xFF\xFF\xFF")}, {because("le fichier .bcs est endommagé")}},
       {{append("", rings + "\xFF\xFF\xFF\x7F")}, {because("le fichier .bcs est tronqué")}},
       {{rename("", "A.BCS"), add("b.jpg"), change("", "UTF-8", "UTF\xFF-"), element(exam_date, "x"),
         element(exam_date, "x"), element(rings, "1"), element("F\0v\0"s, "1"),
         element(elevations, "\xFF\xFF\x7F\xFF!"), append("", "cut")},
        {because("le dossier ne doit contenir qu'un seul fichier .bcs (en trop : b.jpg)"),
         because("l'extension du fichier doit être « .bcs » en minuscules"),
         because("texte non UTF-8 dans le fichier .bcs"),
         because("le fichier .bcs n'est pas encodé en UTF-8"),
         because("date illisible dans le fichier .bcs (« x »)"),
         because("nombre d'anneaux ou de méridiens mal codé dans le fichier .bcs"),
         because("valeur de kératométrie mal codée dans le fichier .bcs"),
         because("carte de mesures mal codée dans le fichier .bcs"),
         because("aucune élévation valide dans le fichier .bcs"), because("le fichier .bcs est tronqué"),
         because("les cartes du fichier .bcs sont plus courtes que la grille annoncée")}},
       {{change("", elevations, "????"), element(" \0`\0"s, "R "), element("\x10\0\x30\0"s, "19880504")},
        {because("carte d'élévation (0023,0210) absente du fichier .bcs"),
         "Œil droit (R) dans le fichier, mais Orvane l'enregistrerait comme œil gauche (OS).",
         "Orvane retiendrait la date de naissance du patient comme date d'examen (défaut de son lecteur "
         ".bcs)."}}});
}

TEST(Warnings, OpdScan) {
  // A second Exam without an eye is passed over, while one with Eye R makes the file hold both
  // eyes. A meridian of 10000 stops the reading, but -1 only spoils its point. That point and the
  // one whose first Height is now empty are the 2 incomplete ones. The header text lists missing
  // values first (name, steep axis), then the unreadable ones (flat K with a comma, date with the
  // day first).
  expect_texts(
      Format::OpdScan,
      {{{rename("", "a.txt")}, {"!Aucun fichier XML OPD-Scan dans ce groupe"}},
       {{append("", "<!--")}, {"!Fichier XML OPD-Scan mal formé"}},
       {{change("", "<Exam ", "<exam ")}, {"!Aucun examen dans le fichier OPD-Scan"}},
       {{change("", "Eye=", "Side=")}, {"!Œil de l'examen non renseigné"}},
       {{change("", "Axial Anterior", "Axial")},
        {"!Aucun point de courbure axiale antérieure dans le fichier OPD-Scan"}},
       {{change("", "</Exam>", "</Exam><Exam/>")}, {}},
       {{change("", "t=\"0\"", "t=\"10000\"")},
        {"!Numéro de méridien incohérent dans le fichier OPD-Scan (10000)"}},
       {{rename("", "Exam.XML"), change("", "Scan3", "Scan"), change("", "</Exam>", "</Exam><Exam Eye='R'/>"),
         change("", "2024-03-07T", "07/03/2024 "), change("", "7.800", "7,80"),
         change("", "<Steep_deg>", "<Other>"), change("", "DUPONT", ""), change("", "t=\"1\"", "t=\"-1\""),
         change("", "<Height>", "<Height/><Height>")},
        {"Orvane attend un seul fichier dont le nom contient « xml » en minuscules : l'import de ce groupe "
         "sera refusé.",
         "Format OPD-Scan inattendu (racine <OPD-Scan>)" + kWillRefuse,
         "Ce fichier contient les deux yeux : aperçu de l'œil gauche (OS), le premier du fichier.",
         "En-tête OPD-Scan incomplet (nom, axe serré, K plat illisible, date illisible)" + kWillRefuse,
         "2 point(s) incomplet(s) ou illisible(s) dans le fichier" + kWillRefuse}}});
}

TEST(Warnings, Pentacam) {
  const std::string no_size = "!Taille de la matrice Pentacam introuvable (Matrixsize X / Y)";
  // The sample grid is 5 × 5, so this text turns up in both cases below that expect no "!" text.
  const auto other_size = [](const std::string& size) {
    return "Matrice de " + size +
           " points : Orvane refuserait l'import (il n'accepte que les exports Pentacam de 141 × 141).";
  };
  // 0 × 4000000000 has a product of 0, so the size check cannot rest on the product alone. The bad
  // date 7/3 24 is quoted back as 73_24, without its slash and with an underscore for the space.
  // The rename to a.cur stands last because the edits before it find the file by .CUR. In the last
  // case 11 rows are announced and 5 present: rows count from 0, so 5 to 10 are missing, 6 in all,
  // and the text lists the first five.
  expect_texts(
      Format::Pentacam,
      {{{drop(".ELE"), rename(".CUR", "a.txt")}, {"!Aucun fichier Pentacam (.ELE ou .CUR) dans ce groupe"}},
       {{vanish(".CUR")}, {"!Fichier illisible : DUPONT_Léa_1-OS.CUR"}},
       {{change(".ELE", "X=5", "X = 5")}, {no_size}},
       {{change(".ELE", "X=5", "X=0"), change(".ELE", "Y=5", "Y=4000000000")},
        {"!Grille aberrante : 0 anneaux × 4000000000 méridiens"}},
       {{drop(".ELE"), change(".CUR", "FirstName", "Other"), change(".CUR", "Eye", "Other"),
         change(".CUR", "07-03-2024", "7/3 24"), change(".CUR", " \r\nMatrix 2", "\r\nMatrix 2"),
         change(".CUR", "[END]\r\n", ""), rename(".CUR", "a.cur")},
        {"Extension de a.cur en minuscules : Orvane refuserait l'import (il n'accepte que « .CUR » en "
         "majuscules).",
         "Fichier .ELE absent : élévation non affichée. Orvane refuserait l'import (il lui faut le .ELE et "
         "le .CUR du même examen).",
         "Prénom ou nom du patient absent" + kWouldRefuse, "Œil non renseigné (OD/OS)" + kWouldRefuse,
         "Date d'examen illisible (« 73_24 »)" + kWouldRefuse, other_size("5 × 5"),
         "Matrice de courbure (.CUR) incomplète ou illisible (2 ligne(s) : 1, 4)" + kWouldRefuse}},
       {{drop(".CUR"), change(".ELE", "Date", "Other"), change(".ELE", "Y=5", "Y=11")},
        {"Fichier .CUR absent : courbure non affichée. Orvane refuserait l'import (il lui faut le .ELE et le "
         ".CUR du même examen).",
         "Date d'examen absente" + kWouldRefuse, other_size("5 × 11"),
         "Matrice d'élévation (.ELE) incomplète ou illisible (6 ligne(s) : 5, 6, 7, 8, 9…)" +
             kWouldRefuse}}});
}

}  // namespace
}  // namespace veltra::formats
