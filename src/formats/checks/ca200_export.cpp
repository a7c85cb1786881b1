/*
 * Splits one text export into header fields and a list of value lines, in a single pass. In Header
 * mode each line is offered to read_header_line first; among the lines it declines, the one with
 * the meridian count opens the values. A measure or date that cannot be read leaves its name in
 * unreadable_labels, while an unreadable count just stays empty for the caller to judge.
 */
#include "formats/checks/ca200_export.h"

#include "base/numbers.h"
#include "base/text.h"
#include "formats/dates.h"

namespace veltra::formats {
namespace {

std::optional<std::string_view> after_label(std::string_view line, std::string_view label) {
  return line.starts_with(label) ? second_field(line, label) : std::nullopt;
}

// The label is the name shown in the warning, not a text to find in the line.
std::optional<double> read_measure(std::string_view line, std::string_view label, Ca200Export& file) {
  const auto measure = parse_decimal(second_field(line, ":").value_or(""));
  if (!measure) file.unreadable_labels.emplace_back(label);
  return measure;
}

// An unreadable number leaves the earlier count in place.
void read_count(std::string_view line, std::optional<std::int64_t>& count) {
  if (const auto number = parse_number<std::int64_t>(second_field(line, ":").value_or(""))) count = number;
}

void read_date(std::string_view text, Ca200Export& file) {
  if (auto date = to_iso_date(text, "%d/%m/%Y")) {
    file.date = std::move(date);
  } else {
    file.unreadable_labels.emplace_back("date d'examen");
  }
}

// False for a line that is not of the header. Labels stop short of their accented letter.
bool read_header_line(std::string_view line, Ca200Export& file) {
  const bool is_flat = line.contains("piatto");
  const bool is_steep = !is_flat && line.contains("curvo");
  if (const auto patient = after_label(line, "Paziente:")) {
    file.patient = *patient;
  } else if (const auto eye = after_label(line, "Occhio:")) {
    // Any other text leaves the eye to the fitter, rather than calling it the left one.
    if (*eye == "d") file.eye = "OD";
    if (*eye == "s") file.eye = "OS";
  } else if (const auto date = after_label(line, "Esame:")) {
    read_date(*date, file);
  } else if (line.starts_with("Meridiano pi")) {
    if (is_flat) file.k_flat = read_measure(line, "K plat", file);
    if (is_steep) file.k_steep = read_measure(line, "K cambré", file);
  } else if (line.starts_with("Asse del Meridiano pi")) {
    if (is_flat) file.k_axis = read_measure(line, "axe plat", file);
    if (is_steep) read_measure(line, "axe cambré", file);  // The platform requires it.
  } else if (line.starts_with('N') && line.contains("Anelli")) {
    read_count(line, file.rings);
  } else {
    // Other lines in N are swallowed as header. The "Semimeridiani" line is declined, because
    // parse_ca200_export must see it to start the values.
    return line.starts_with('N') && !line.contains("Semimeridiani");
  }
  return true;
}

}  // namespace

Ca200Export parse_ca200_export(std::string_view text, Ca200Mode mode) {
  Ca200Export file;
  bool in_values = false;
  for (const std::string_view line : lf_lines(text)) {
    if (mode == Ca200Mode::Header && read_header_line(line, file)) continue;
    if (line.starts_with('N') && line.contains("Semimeridiani")) {
      read_count(line, file.meridians);
      in_values = true;
    } else if (in_values && !line.contains("------")) {
      // Unreadable lines are kept as well: values are found by their index, and dropping one would
      // shift all that follow.
      file.values.push_back(line);
    }
  }
  return file;
}

}  // namespace veltra::formats
