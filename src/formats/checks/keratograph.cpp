/*
 * Checks a corneal export that holds, for an eye, one text file of curvatures and one of
 * elevations, beside the patient files. The file names alone settle which eye is shown; its two
 * files are then read, the patient fields are filled from PatientExport.xml or else from
 * PATIENT.TXT and EXAM.TXT, and both texts go to place_keratograph_points. The steps share one
 * TopoGrid, which collects the results and the warnings. A missing point file or an unreadable
 * date leaves a warning, whereas a lack of both point files ends the check.
 */
#include <re2/re2.h>

#include <algorithm>
#include <array>

#include "base/numbers.h"
#include "base/text.h"
#include "formats/checks.h"
#include "formats/checks/file_choice.h"
#include "formats/checks/keratograph_points.h"
#include "formats/checks/refusal.h"
#include "formats/checks/xml.h"
#include "formats/dates.h"

namespace veltra::formats {
namespace {

struct EyeFiles {
  std::string mark;  // "OD", "OS", or empty when no file bears one.
  OptionalFile curvature;
  OptionalFile elevation;

  bool is_complete() const { return curvature && elevation; }
};

OptionalFile file_named(Files files, std::string_view wanted) {
  return first_file_named(files, [&](const std::string& name) { return name == wanted; });
}

// Of files that bear the same name in several folders, the platform keeps the last of some kinds.
OptionalFile last_file_named(Files files, std::string_view wanted) {
  // Searching a reversed copy makes the first match the last one of the list.
  return file_named(std::vector(files.rbegin(), files.rend()), wanted);
}

// In the order in which they are met.
std::vector<std::string> eye_marks(Files sorted) {
  std::vector<std::string> marks;
  for (const fs::path& file : sorted) {
    for (const std::string mark : {"OD", "OS"}) {
      // Only the last two letters are tested, whatever the file holds, and a mark is kept once, so
      // at most two come back. Names met as CORNEA.OS, then CURVAT.OD, give OS, then OD.
      if (file_name(file).ends_with(mark) && std::ranges::count(marks, mark) == 0) marks.push_back(mark);
    }
  }
  return marks;
}

EyeFiles classify_keratograph_files(Files sorted, const std::string& mark) {
  // For CURVAT and OD, the last CURVAT.OD wins; only when there is none does the first CURVAT_F.OD
  // serve.
  const auto point_file = [&](std::string_view kind) {
    const OptionalFile plain = last_file_named(sorted, fmt::format("{}.{}", kind, mark));
    return plain ? plain : file_named(sorted, fmt::format("{}_F.{}", kind, mark));
  };
  return {mark, point_file("CURVAT"), point_file("CORNEA")};
}

// Of two eyes, the first that has both its files.
EyeFiles choose_eye(Files sorted, Warnings& warnings) {
  const std::vector<std::string> marks = eye_marks(sorted);
  // With no mark there are no files either, which require_point_files turns into a failure with an
  // empty suffix.
  if (marks.empty()) return {};
  EyeFiles eye = classify_keratograph_files(sorted, marks.front());
  if (marks.size() == 1) return eye;

  const EyeFiles other = classify_keratograph_files(sorted, marks.back());
  // The first eye met stays unless it alone lacks a file. With CORNEA.OD, CORNEA.OS and CURVAT.OS,
  // OD is met first but has no curvature, so OS is shown. When neither eye is complete, the first
  // one stays. The warning is given in all these cases.
  if (!eye.is_complete() && other.is_complete()) eye = other;
  warnings.push_back(
      fmt::format("Ce dossier contient des fichiers des deux yeux (.OD et .OS) : Orvane refuserait l'import "
                  "(« Multiple file with different eye »). Seul l'œil {} est affiché. "
                  "Placez chaque œil dans un dossier séparé avant d'importer.",
                  eye.mark == "OD" ? "droit (OD)" : "gauche (OS)"));
  return eye;
}

Result<> require_point_files(const EyeFiles& eye, Warnings& warnings) {
  const std::string suffix = eye.mark.empty() ? "" : "." + eye.mark;
  // Only the lack of both files fails. Past this test at least one is present, so each warning
  // below can say that the other one is displayed.
  if (!eye.curvature && !eye.elevation) {
    return fail("Fichiers de courbure (CURVAT{0}) et d'élévation (CORNEA{0}) introuvables", suffix);
  }
  if (!eye.elevation) {
    warnings.push_back(would_be_refused("Fichier d'élévation CORNEA{} absent", suffix) +
                       " Seule la courbure est affichée.");
  }
  if (!eye.curvature) {
    warnings.push_back(would_be_refused("Fichier de courbure CURVAT{} absent", suffix) +
                       " Seule l'élévation est affichée.");
  }
  return {};
}

// An absent file reads as empty text, so callers need no separate path for it; a file that is
// there but cannot be read still gives its error.
Result<std::string> read_or_empty(const OptionalFile& file, std::string_view separators = "") {
  return file ? read_export_text(*file, separators) : std::string();
}

// A date, and as much of a time and a zone as the instrument wrote.
std::optional<std::string> read_xml_date(const std::string& text) {
  // Static, so that the pattern is compiled once. The time may stop after the hour, the minute or
  // the second, a fraction has three or six digits, and a zone needs at least an hour before it:
  // "2019-03-12T10:20+01:00" matches, with second and fraction left empty.
  static const RE2 pattern(
      R"(([0-9]{4})-([0-9]{2})-([0-9]{2}))"
      R"((?:.([0-9]{2})(?::([0-9]{2})(?::([0-9]{2})(?:\.([0-9]{3}(?:[0-9]{3})?))?)?)?([+-][0-9]{2}:[0-9]{2})?)?)");
  std::string year, month, day, hour, minute, second, fraction, zone;
  if (!RE2::FullMatch(text, pattern, &year, &month, &day, &hour, &minute, &second, &fraction, &zone)) {
    return std::nullopt;
  }
  // Groups that matched nothing are empty and count as zero, so "2019-03-12T10" means 10:00:00.
  const auto number = [](const std::string& digits) {
    return parse_number<std::int64_t>(digits).value_or(0);
  };
  return format_iso_datetime(
      {number(year), number(month), number(day), number(hour), number(minute), number(second)},
      parse_microseconds(fraction).value_or(0), zone);
}

Result<> read_patient_export(const fs::path& file, TopoGrid& grid) {
  ASSIGN_OR_RETURN(const std::string text, read_export_text(file));
  const XmlDocument document(text);
  const auto xml_child_text = [&](std::string_view parent, std::string_view child) {
    return document.find_below_root(parent, child).text();
  };
  grid.patient_name =
      join_names(xml_child_text("Patient", "FirstName"), xml_child_text("Patient", "LastName"));
  grid.eye = xml_child_text("Exam", "Eye");
  grid.capture_date = read_xml_date(xml_child_text("Exam", "Date"));
  if (!grid.capture_date)
    grid.warnings.push_back(would_be_refused("Date d'examen illisible dans PatientExport.xml"));

  std::vector<std::string> unreadable;
  // Returns the number and, as a side effect, notes the name when it does not read. One warning
  // can then list them all in the order of the calls, and SteepAxis is measured for that effect
  // alone.
  const auto measure = [&](std::string_view name) {
    const auto number = parse_decimal(xml_child_text("Exam", name));
    if (!number) unreadable.emplace_back(name);
    return number;
  };
  grid.k_flat = convert_curvature(measure("FlatK"));
  grid.k_steep = convert_curvature(measure("SteepK"));
  grid.k_axis = measure("FlatAxis");
  measure("SteepAxis");  // The platform requires it.
  if (!unreadable.empty()) {
    grid.warnings.push_back(
        would_be_refused("Kératométrie illisible dans PatientExport.xml ({})", join(unreadable, ", ")));
  }
  return {};
}

std::array<std::string_view, 2> first_two_lines(std::string_view text) {
  Lines lines = lf_lines(text);
  // Pads a shorter text with empty lines, so that both indexes below exist. The views returned
  // must not outlive the text.
  lines.resize(2);
  return {lines[0], lines[1]};
}

// From "EXAM DATE: 12.03.19" and "EXAM TIME: 10:20:30". Years run from 1950 to 2049.
std::optional<std::string> read_exam_date(std::string_view text) {
  const auto [date_line, time_line] = first_two_lines(text);
  const auto date = split(trim(split_at(date_line, "EXAM DATE: ").back()), '.');
  const auto time = split(trim(split_at(time_line, "EXAM TIME: ").back()), ':');
  // Each must split into exactly three parts; a time without seconds loses the whole date.
  if (date.size() != 3 || time.size() != 3) return std::nullopt;

  // What does not read is negative, as no part of a date is.
  const auto number = [](std::string_view part) {
    return parse_number<std::int64_t>(trim(part)).value_or(-1);
  };
  // Stops an unreadable year before its text is joined to a century.
  if (number(date[2]) < 0) return std::nullopt;
  // The digits are joined as written, since the number would lose a leading zero: "05" gives
  // "2005", not "205". "49" gives 2049 and "50" gives 1950.
  const std::string year = fmt::format("{}{}", number(date[2]) >= 50 ? "19" : "20", date[2]);
  return format_iso_datetime(
      {number(year), number(date[1]), number(date[0]), number(time[0]), number(time[1]), number(time[2])});
}

Result<> read_patient_texts(const OptionalFile& patient, const OptionalFile& exam, TopoGrid& grid) {
  // One file of the two is enough to go on: the warning is given, and the one that is there is
  // still read below.
  if (!patient || !exam) {
    grid.warnings.push_back(
        would_be_refused("Fichiers patient absents (PATIENT.TXT et EXAM.TXT, ou PatientExport.xml)"));
  }
  ASSIGN_OR_RETURN(const std::string patient_text, read_or_empty(patient));
  ASSIGN_OR_RETURN(const std::string exam_text, read_or_empty(exam, ".:"));
  const auto [last_name, first_name] = first_two_lines(patient_text);
  if (patient) grid.patient_name = join_names(last_name, first_name);
  grid.capture_date = read_exam_date(exam_text);
  // An absent EXAM.TXT was already reported above, so only a file that is there gets this second
  // warning.
  if (exam && !grid.capture_date)
    grid.warnings.push_back(would_be_refused("Date d'examen illisible dans EXAM.TXT"));
  return {};
}

}  // namespace

Result<TopoGrid> check_keratograph_export(Files files) {
  TopoGrid grid{.is_tangential = true};  // Of r(Tan), not r(Sag).
  const std::vector<fs::path> sorted = sorted_by_file_name(files);
  const EyeFiles eye = choose_eye(sorted, grid.warnings);
  RETURN_IF_ERROR(require_point_files(eye, grid.warnings));
  ASSIGN_OR_RETURN(const std::string curvature_text, read_or_empty(eye.curvature));
  ASSIGN_OR_RETURN(const std::string elevation_text, read_or_empty(eye.elevation));

  // When the XML is there, the two text files are not looked at, and the eye is the one it states
  // rather than the mark of the file names.
  if (const OptionalFile xml = last_file_named(sorted, "PatientExport.xml")) {
    RETURN_IF_ERROR(read_patient_export(*xml, grid));
  } else {
    RETURN_IF_ERROR(
        read_patient_texts(file_named(sorted, "PATIENT.TXT"), file_named(sorted, "EXAM.TXT"), grid));
    grid.eye = eye.mark;
  }
  RETURN_IF_ERROR(place_keratograph_points(curvature_text, elevation_text, grid));
  return grid;
}

}  // namespace veltra::formats
