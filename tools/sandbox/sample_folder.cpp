/*
 * Fills a folder with exports as various topographers would write them. A table of sittings gives
 * the format, the person and the right eye; each take of each side becomes a cornea, then an exam
 * with its own time and number, then files that are adjusted and written. The exam number and the
 * clock run on through the whole table, so the order of its rows sets both.
 */
#include "sandbox/sample_folder.h"

#include "base/text.h"
#include "sandbox/cases.h"
#include "sandbox/exports/exports.h"

namespace veltra::sandbox {
namespace {

using namespace std::chrono_literals;

// One patient at one instrument.
struct Sitting {
  Format format;
  Person person;
  // The left eye is not stored, as take_of derives it from this one.
  SampleEye right_eye;
  int takes = 1;  // Of each eye.
};

// A wearer in ortho-K comes with a moulded cornea.
Sitting of_wearer(Format format, std::size_t number) {
  // Numbers count from 1 like the wearers' ids, so 1 is the first case, "w1".
  const Case& story = cases()[number - 1];
  // A share of 1 brings the sphere to 0 and puts all of its correction into the moulding; a share
  // of 0 leaves the cornea unmoulded.
  return {format, story.person, moulded(story.right_eye, is_ortho_k(story.design) ? 1 : 0)};
}

std::vector<Sitting> sittings() {
  using enum Format;
  // Rows with of_wearer take their person and cornea from a case, so the exports carry the name
  // and birth date of a wearer in the practice. The others spell out a person, and eye fields they
  // leave out keep their defaults. A final 2 asks for two takes of each eye.
  return {
      of_wearer(Tms5, 1),
      of_wearer(Tms4, 2),
      of_wearer(Atlas, 3),
      of_wearer(TomeyTms, 4),
      of_wearer(TomeyExam, 5),
      of_wearer(Pentacam, 6),
      of_wearer(Keratograph, 7),
      of_wearer(SiriusCsv, 10),
      of_wearer(Medmont, 22),
      of_wearer(Ca200, 20),
      of_wearer(OpdScan, 24),
      {Tms4, {"Maëlys", "Fauré", "2016-02-09"}, {.axis = 175, .k_flat = 7.74, .k_steep = 7.62}, 2},
      {TomeyTms, {"Rémi", "Gaudré", "1990-10-21"}, {.axis = 10, .k_flat = 7.98, .k_steep = 7.55}, 2},
      {Pentacam,
       {"Yaël", "Sénéchal", "2002-06-06"},
       {.axis = 30, .k_flat = 7.6, .k_steep = 7.3, .cone = 6},
       2},
      {Casia2, {"Adèle", "Thévenin", "1985-03-12"}, {.axis = 5, .k_flat = 7.66, .k_steep = 7.58}},
      {Easygraph, {"Cédric", "Bérard", "1979-12-03"}, {.axis = 95, .k_flat = 7.92, .k_steep = 7.8}},
      {Keratron, {"Solène", "Hébert", "1993-07-29"}, {.axis = 170, .k_flat = 7.84, .k_steep = 7.7}},
      {Orbscan, {"Joël", "Crépin", "1968-05-15"}, {.axis = 85, .k_flat = 8.02, .k_steep = 7.9}},
      {Rexxam, {"Eugénie", "Larivière", "2011-11-08"}, {.axis = 0, .k_flat = 7.7, .k_steep = 7.61}},
      {SiriusBcs, {"Aurélien", "Pétri", "1997-01-17"}, {.axis = 15, .k_flat = 7.88, .k_steep = 7.52}},
      {Visionix, {"Mélina", "Roussé", "2005-08-25"}, {.axis = 165, .k_flat = 7.58, .k_steep = 7.46}},
      {Vx650, {"Félix", "Dégremont", "2012-04-30"}, {.axis = 5, .k_flat = 7.81, .k_steep = 7.7}},
      {Wam800, {"Irène", "Vallée", "1974-09-19"}, {.axis = 100, .k_flat = 7.77, .k_steep = 7.69}},
  };
}

formats::DateTime local_time(Instant instant) {
  constexpr const char* kPattern = "%Y-%m-%d %H:%M:%S";
  // Writing and reading share one pattern, since value() throws if the text cannot be parsed. The
  // result is the wall clock time of the local zone.
  return formats::parse_datetime(format_local(instant, kPattern), kPattern).value();
}

// No two takes of an eye come out quite the same.
Cornea take_of(const Sitting& sitting, Side side, int take) {
  Cornea cornea = cornea_of(side == Side::Right ? sitting.right_eye : fellow_eye(sitting.right_eye), side);
  // Take 0 is the eye itself. For radii of 7.74 and 7.62, take 1 gives 7.76 and 7.63.
  cornea.k_flat += 0.02 * take;
  cornea.k_steep += 0.01 * take;
  return cornea;
}

// A scan passes over the PatientExport.xml that Oculus instruments may write, and an import would leave it
// behind. Under the plain name of its curvatures, an Easygraph exam scans as a Keratograph's.
std::vector<ExportFile> as_a_scan_finds(std::vector<ExportFile> files) {
  std::erase_if(files, [](const ExportFile& file) { return file.name.ends_with("PatientExport.xml"); });
  for (ExportFile& file : files) file.name = replace_all(file.name, "CURVAT_F.", "CURVAT.");
  return files;
}

}  // namespace

void write_sample_folder(const fs::path& folder, Instant now) {
  int number = 0;
  for (const Sitting& sitting : sittings()) {
    // Each sitting starts about three hours before the one above it in the table, and its exams
    // follow 40 seconds apart. Even two takes of both eyes last under three minutes, so sittings
    // never overlap and no exam is later than the `now` passed in.
    now -= 3h;
    for (int take = 0; take < sitting.takes; ++take) {
      for (const Side side : kSides) {
        now += 40s;
        // Every person in the table needs a full birth date, because value() throws on one that
        // does not parse. Numbers start at 1 and differ for each take and side.
        const Exam exam{.cornea = take_of(sitting, side, take),
                        .last_name = sitting.person.last_name,
                        .first_name = sitting.person.first_name,
                        .born = formats::parse_datetime(sitting.person.birth_date, "%Y-%m-%d").value(),
                        .taken = local_time(now),
                        .number = ++number};
        write_export(folder, as_a_scan_finds(export_files(sitting.format, exam)));
      }
    }
  }
}

}  // namespace veltra::sandbox
