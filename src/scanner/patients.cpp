/*
 * Finds out whom an export is of, from labelled lines in its content, from its name, or from both.
 * The readers scan the lines, hold the names as views into that text, and end in
 * make_patient_info, which copies them, so the text must live until that call. Where a reader goes
 * through named_patient, an export with neither name gives nothing instead of a blank record.
 * Birth dates pass through calendar_day, which drops what is no real date.
 */
#include "scanner/patients.h"

#include <fmt/format.h>

#include <algorithm>
#include <ranges>

#include "base/text.h"
#include "formats/dates.h"
#include "formats/text.h"
#include "scanner/export_lines.h"
#include "scanner/file_names.h"

namespace veltra {
namespace {

using Texts = std::vector<std::string_view>;

std::string_view eye_of_name(std::string_view name) {
  const auto side = eye_from_file_name(name);
  return side ? side_label(*side) : kUnknownEye;
}

std::optional<PatientInfo> named_patient(std::string_view last, std::string_view first,
                                         std::string_view eye) {
  if (last.empty() && first.empty()) return std::nullopt;
  return make_patient_info(last, first, eye);
}

// Around the first `separator`; the second half is empty when there is none.
std::pair<std::string_view, std::string_view> cut(std::string_view text, char separator) {
  const std::size_t at = text.find(separator);
  return {text.substr(0, at), at == text.npos ? "" : text.substr(at + 1)};
}

// A whole name, last name first, cut into its last and first names. A last name written in capitals ahead
// of a first name that is not, as in "LE GOFF Anne", keeps all its words; otherwise the first word is the
// last name.
std::pair<std::string_view, std::string_view> cut_whole_name(std::string_view name) {
  const auto in_capitals = [](std::string_view word) {
    // A word without letters, such as "-", is the same in both cases and so does not count as
    // capitals.
    return to_upper(word) == word && to_lower(word) != word;
  };
  std::size_t capitals_end = 0;
  for (std::size_t at = 0; at < name.size();) {
    // For the last word find gives npos, which min turns into the end of the name; at then steps
    // past that end and stops the loop.
    const std::size_t space = std::min(name.find(' ', at), name.size());
    const std::string_view word = name.substr(at, space - at);
    if (!word.empty() && !in_capitals(word)) {
      // For "LE GOFF Anne", capitals_end is 2 after LE and 7 after GOFF, and Anne then cuts the
      // name at 7. A word with no case, such as "-", leaves by the break instead.
      if (capitals_end > 0 && to_upper(word) != word)
        return {trim(name.substr(0, capitals_end)), trim(name.substr(capitals_end))};
      break;
    }
    if (!word.empty()) capitals_end = space;
    at = space + 1;
  }
  // Reached by "Dupont Anne", and by "DUPONT ANNE", where no word marks the end of the capitals:
  // both are cut at the first space.
  const auto [last, first] = cut(name, ' ');
  return {trim(last), trim(first)};
}

// A birth date that is a day of the calendar, written year-month-day. The pages compare it with the
// wearer's: an export whose month comes first would give 1970-25-12, which matches no wearer and makes
// the exam look like another person's.
std::optional<std::string> calendar_day(std::string_view year_month_day) {
  return formats::to_iso_date(year_month_day, "%Y-%m-%d");
}

// From day, month and year.
std::optional<std::string> iso_date(const Texts& parts) {
  if (parts.size() != 3) return std::nullopt;
  // 5, 3 and 1970 give 1970-03-05: the parts go in reverse order and short ones are padded with a
  // zero.
  return calendar_day(fmt::format("{}-{:0>2}-{:0>2}", parts[2], parts[1], parts[0]));
}

std::string capitalize_name(std::string_view name) {
  const std::string_view initial = take_chars(name, 1);
  // The rest starts at initial.size() and not at 1, because an accented initial takes more than
  // one byte in UTF-8.
  return to_upper(initial) + to_lower(name.substr(initial.size()));
}

// The text of an element that opens and closes on this line. Nothing when its tags touch.
std::optional<std::string_view> xml_element_text(std::string_view line, std::string_view name) {
  if (!line.contains(name)) return std::nullopt;
  const std::size_t close = line.find(fmt::format("</{}>", name));
  // The character after the name keeps it from matching a longer tag that begins alike; the space
  // admits a tag with attributes.
  for (const char after_name : {'>', ' '}) {
    const std::size_t open_end = line.find('>', line.find(fmt::format("<{}{}", name, after_name)));
    // For ROUX between LastName tags at the start of a line, open_end is 9 and close 14, which
    // leaves 4 characters from 10. A search from npos gives npos, so a missing opening tag fails
    // this test.
    if (close != line.npos && open_end != line.npos && open_end + 1 < close) {
      return trim(line.substr(open_end + 1, close - open_end - 1));
    }
  }
  return std::nullopt;
}

std::optional<PatientInfo> read_sirius_csv_patient(const ExportLines& lines) {
  std::string_view last, first, eye;
  for (const std::string_view line : lines) {
    const auto value = [&] { return formats::second_field(line, ";").value_or(""); };
    if (line.starts_with("Patient_First_Name")) first = value();
    if (line.starts_with("Patient_Last_Name")) last = value();
    if (line.starts_with("Exam_Eye")) eye = value();
  }
  return named_patient(last, first, to_upper(eye));
}

bool looks_like_a_name(std::string_view text) {
  // Digits and control characters are refused, which helps keep chance carets in the binary data
  // from passing for a patient.
  const auto is_name_character = [](char32_t c) { return is_alphabetic(c) || c == '-' || c == ' '; };
  return text.size() >= 2 && std::ranges::all_of(decode_utf8(text), is_name_character);
}

// The file is binary, with the patient on a short line of its own: LAST^FIRST.
std::optional<PatientInfo> read_sirius_bcs_patient(std::string_view bytes, std::string_view eye) {
  for (const auto raw_line : std::views::split(bytes, '\n')) {
    const std::string_view line = trim({raw_line.begin(), raw_line.end()});
    // The caret test also ensures that split gives two parts, so parts[1] exists.
    if (line.size() >= 80 || !line.contains('^')) continue;
    const Texts parts = split(line, '^');
    const std::string_view last = trim(parts[0]), first = trim(parts[1]);
    if (looks_like_a_name(last) && looks_like_a_name(first)) return make_patient_info(last, first, eye);
  }
  return std::nullopt;
}

struct Names {
  std::string_view last, first;
};

// Whether a title names the first name. French titles bear their accent or not, and "Prénom" holds "nom"
// as the last name's titles do.
bool titles_first_name(std::string_view key, bool exactly) {
  // Expects a key already in lower case. The exact match serves key and value lines, the loose one
  // column titles with other words around.
  for (const std::string_view title : {"prenom", "prénom"}) {
    if (exactly ? key == title : key.contains(title)) return true;
  }
  return false;
}

// Two lines: the names themselves, or column titles and their values.
Names keratograph_header_names(std::string_view titles, std::string_view values) {
  if (titles.find_first_of(";,=\t") == titles.npos) return {titles, values};

  const char separator = titles.contains(';') ? ';' : titles.contains(',') ? ',' : '\t';
  const Texts keys = split(titles, separator), cells = split(values, separator);
  Names names;
  for (std::size_t column = 0; column < std::min(keys.size(), cells.size()); ++column) {
    const std::string key = to_lower(trim(keys[column]));
    if (key.contains('=')) continue;  // Nom=DUPONT is a record of its own, not a title.
    // Only the exact key "name" is a last name, since "first name" holds that word too.
    if (key.contains("last") || (key.contains("nom") && !titles_first_name(key, false)) || key == "name") {
      names.last = trim(cells[column]);
    } else if (key.contains("first") || titles_first_name(key, false)) {
      names.first = trim(cells[column]);
    }
  }
  return names;
}

Names keratograph_key_value_names(const ExportLines& lines) {
  Names names;
  for (const std::string_view line : lines) {
    // An equals sign wins, so that a value after it may hold a semicolon.
    const char separator = line.contains('=') ? '=' : ';';
    if (!line.contains(separator)) continue;
    const auto [written_key, value] = cut(line, separator);
    const std::string key = to_lower(trim(written_key));
    if (key.contains("last") || key == "name" || key == "nom") {
      names.last = trim(value);
    } else if (key.contains("first") || titles_first_name(key, true)) {
      names.first = trim(value);
    }
  }
  return names;
}

}  // namespace

// Makes a record even when both names are empty; callers that must refuse that go through
// named_patient. The birth date is left for the caller to fill.
PatientInfo make_patient_info(std::string_view last_name, std::string_view first_name, std::string_view eye) {
  return {.last_name = std::string(last_name),
          .first_name = std::string(first_name),
          .eye = std::string(eye),
          .full_name = join_full_name(last_name, first_name).value_or(""),
          .birth_date = std::nullopt};
}

std::optional<std::string> join_full_name(std::string_view a, std::string_view b) {
  // The trim removes the space left over when one of the two is empty.
  std::string name(trim(fmt::format("{} {}", a, b)));
  if (name.empty()) return std::nullopt;
  return name;
}

std::optional<PatientInfo> patient_from_leading_names(std::string_view stem) {
  const Texts parts = split(stem, '_');
  if (parts.size() < 2) return std::nullopt;
  return make_patient_info(parts[0], parts[1], eye_of_name(stem));
}

std::optional<PatientInfo> patient_from_file_stem(std::string_view name) {
  const Texts parts = split(stem_of(name), '_');
  // A third part is required: DUPONT_ANNE_OD.csv gives a patient, DUPONT_ANNE.csv does not.
  if (parts.size() < 3) return std::nullopt;
  return make_patient_info(parts[0], parts[1], eye_of_name(name));
}

std::optional<PatientInfo> read_atlas_patient(const fs::path& file) {
  const ExportLines lines(file);
  auto patient = named_patient(lines.last_value("Patient_Last_Name,").value_or(""),
                               lines.last_value("Patient_First_Name,").value_or(""),
                               eye_of_name(formats::file_name(file)));
  const std::string_view birth_date = lines.last_value("Patient_BirthDate,").value_or("");
  if (patient && !birth_date.empty()) patient->birth_date = calendar_day(birth_date);
  return patient;
}

std::optional<PatientInfo> read_casia2_patient(const fs::path& file) {
  const ExportLines lines(file, 30, formats::kCasia2Limits);
  std::string_view eye;
  if (const auto written = lines.last_value("Eye,")) {
    // eye is given literals only, so it stays valid after this string is gone.
    const std::string upper = to_upper(*written);
    const auto names = [&](std::string_view code, std::string_view word) {
      return upper.contains(code) || upper.contains(word);
    };
    // A word that names neither eye leaves it unknown: the fitter says which.
    eye = names("OS", "LEFT") ? "OG" : names("OD", "RIGHT") ? "OD" : "";
  }
  return named_patient(to_upper(lines.last_value("Last Name,").value_or("")),
                       lines.last_value("First Name,").value_or(""), eye);
}

std::optional<PatientInfo> read_rexxam_patient(const fs::path& file) {
  const ExportLines lines(file.parent_path() / "Summary.csv", 20);
  return named_patient(to_upper(lines.last_value("Last name,").value_or("")),
                       lines.last_value("First name,").value_or(""), eye_of_name(formats::file_name(file)));
}

std::optional<PatientInfo> read_key_value_patient(const fs::path& file) {
  const ExportLines lines(file);
  Names names;
  std::optional<std::string> birth_date;
  for (const std::string_view line : lines) {
    // Keys after this mark are not read, so they cannot replace those above.
    if (line.starts_with("[TOPO]")) break;
    if (!line.contains('=')) continue;
    const std::string key = to_lower(trim(cut(line, '=').first));
    const std::string_view value = trim(cut(line, '=').second);
    if (key == "surname" || key == "lastname") names.last = value;
    if (key == "firstname") names.first = value;
    if (key == "birthdate") {
      // A named copy, because the parts are views into it. 05-03-1970 becomes 05/03/1970.
      const std::string date = replace_all(value, "-", "/");
      const Texts parts = split(date, '/');
      // Only a date that ends in a four-digit year passes: 1970/03/05 has 05 last and is skipped.
      if (parts.size() != 3 || parts[2].size() != 4) continue;
      if (auto day = iso_date(parts)) birth_date = std::move(day);
    }
  }
  auto patient = named_patient(names.last, names.first, eye_of_name(formats::file_name(file)));
  if (patient) patient->birth_date = birth_date;
  return patient;
}

std::optional<PatientInfo> read_visionix_patient(const fs::path& file) {
  const std::string name = formats::file_name(file);
  const Texts parts = split(stem_of(name), '^');
  // Parts 1, 2 and 5, counted from 0, serve as last name, first name and eye, so six are required
  // before they are read.
  if (parts.size() < 6) return std::nullopt;

  // A sixth part that names neither eye leaves it unknown, rather than calling it the right one.
  const std::string eye = to_upper(parts[5]);
  PatientInfo patient = make_patient_info(trim(parts[1]), trim(parts[2]),
                                          eye.starts_with("OS") || eye.starts_with("OG") ? "OG"
                                          : eye.starts_with("OD")                        ? "OD"
                                                                                         : "");
  for (const std::string_view line : ExportLines(file, 10)) {
    // The first such line ends the search, even when its date is refused.
    if (const auto date = value_after(line, "Patient_Date_of_Birth;")) {
      patient.birth_date = iso_date(split(*date, '/'));
      break;
    }
  }
  return patient;
}

std::optional<PatientInfo> read_sirius_patient(const fs::path& file) {
  const std::string name = formats::file_name(file);
  std::optional<PatientInfo> patient;
  if (equals_ignoring_ascii_case(extension_of(name), "csv")) {
    const ExportLines lines(file);
    // An unreadable file gives nothing at all; the names in the file's name serve only when it was
    // read but names nobody.
    if (!lines.is_readable()) return std::nullopt;
    patient = read_sirius_csv_patient(lines);
  } else {
    const auto bytes = formats::read_export_bytes(file);
    if (!bytes) return std::nullopt;
    patient = read_sirius_bcs_patient(*bytes, eye_of_name(name));
  }
  return patient ? patient : patient_from_file_stem(name);
}

std::optional<PatientInfo> read_opd_scan_patient(const fs::path& file) {
  const ExportLines lines(file);
  Names names;
  std::string_view eye = eye_of_name(formats::file_name(file));
  // A file may hold both eyes: the first exam is the one previewed and imported.
  bool has_exam_eye = false;
  for (const std::string_view line : lines) {
    // FamilyName replaces any last name so far, LastName only fills an empty one, and PatientName
    // sets the last name and, when it has a space, the first. One line yields one element at most,
    // the first in this order.
    if (const auto family = xml_element_text(line, "FamilyName")) {
      names.last = *family;
    } else if (const auto last = xml_element_text(line, "LastName")) {
      if (names.last.empty()) names.last = *last;
    } else if (const auto first = xml_element_text(line, "FirstName")) {
      names.first = *first;
    } else if (const auto whole = xml_element_text(line, "PatientName")) {
      const auto [last, first] = cut_whole_name(*whole);
      names.last = last;
      if (whole->contains(' ')) names.first = first;
    }
    if (!has_exam_eye && line.contains("<Exam") && line.contains("Eye=")) {
      // This line counts as the first exam even when it shows neither letter; the eye from the
      // file name then stays.
      eye = line.contains("\"R\"") ? "OD" : line.contains("\"L\"") ? "OG" : eye;
      has_exam_eye = true;
    }
  }
  return named_patient(capitalize_name(names.last), capitalize_name(names.first), eye);
}

std::optional<PatientInfo> read_keratograph_patient(const fs::path& file, std::optional<Side> eye) {
  const ExportLines lines(file);
  Names names = lines.size() >= 2 ? keratograph_header_names(lines[0], lines[1]) : Names{};
  // A first line such as Nom=DUPONT yields no header names, so the same lines are then read as
  // keys and values.
  if (names.last.empty() && names.first.empty()) names = keratograph_key_value_names(lines);
  return named_patient(names.last, names.first, eye ? side_label(*eye) : "");
}

std::optional<PatientInfo> read_ca200_patient(std::span<const fs::path> files) {
  for (const fs::path& file : files) {
    for (const std::string_view line : ExportLines(file)) {
      if (!line.starts_with("Paziente:") && !line.starts_with("Patient:")) continue;
      const auto [last, first] = cut_whole_name(trim(cut(line, ':').second));
      // A label with no name after it is passed over, and the search goes on through the other
      // lines and files.
      if (!last.empty()) return make_patient_info(last, first, "");
    }
  }
  return std::nullopt;
}

std::optional<PatientInfo> read_orbscan_patient(std::span<const fs::path> files) {
  for (const fs::path& file : files) {
    const ExportLines lines(file);
    if (!lines.is_readable()) break;

    std::string_view name;
    for (const std::string_view line : lines) {
      // A pseudonym replaces whatever name was found, while "Patient:" and "Name:" are tried only
      // as long as there is none.
      name = value_after(line, "Patient Pseudonym::").value_or(name);
      if (name.empty())
        name = value_after(line, "Patient:").value_or(value_after(line, "Name:").value_or(""));
    }
    if (name.empty()) continue;

    std::string eye = to_upper(lines.last_value("Patient Eye::").value_or(""));
    // OS and OG are the same left eye. An eye written otherwise is kept as it stands; only an
    // empty one falls back on the file name.
    if (eye == "OS") eye = "OG";
    if (eye.empty()) eye = eye_of_name(formats::file_name(file));
    const auto [last, first] = cut_whole_name(name);
    return make_patient_info(last, first, eye);
  }
  return std::nullopt;
}

}  // namespace veltra
