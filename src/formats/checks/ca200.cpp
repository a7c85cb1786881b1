/*
 * Rebuilds one exam's grid from two text exports, elevation and local curvature, either of which
 * may be absent. choose_files tells them apart by their contents, read_windows_text decodes them,
 * and parse_ca200_export splits each into header fields and a flat list of values. apply_header
 * has to size the grid before place_points turns each ring and meridian into indexes in those
 * lists. What the platform would not accept gathers in grid.warnings along the way, while a
 * failure ends the check.
 */
#include <algorithm>

#include "base/text.h"
#include "formats/checks.h"
#include "formats/checks/ca200_export.h"
#include "formats/checks/file_choice.h"
#include "formats/checks/refusal.h"

namespace veltra::formats {
namespace {

// Where the platform puts a point that it cannot read, in mm.
constexpr double kEmptyPointDistance = 6;

// The first file offered is kept; a later offer changes nothing but the flag, which leads to a
// warning.
struct Choice {
  OptionalFile file;
  bool met_again = false;

  void offer(const fs::path& candidate) {
    met_again = file.has_value();
    if (!file) file = candidate;
  }
};

struct ChosenFiles {
  Choice elevation;
  Choice curvature;
};

// Goes by the labels inside the files. Once both kinds are found, the remaining files are not
// opened and are listed as unrecognised, like those without "txt" in their name and those that
// cannot be read.
ChosenFiles choose_files(Files sorted, Warnings& warnings) {
  ChosenFiles chosen;
  std::vector<std::string> unrecognised;
  for (const fs::path& file : sorted) {
    const bool is_wanted =
        file_name(file).contains("txt") && !(chosen.elevation.file && chosen.curvature.file);
    const auto text = is_wanted ? read_text_file(file) : std::unexpected(ReadFailure::Unreadable);
    if (!text) {
      unrecognised.push_back(file_name(file));
      continue;
    }
    for (const std::string_view line : lf_lines(*text)) {
      // Tested first, so a line with both labels counts as curvature.
      if (line.contains("Curvatura Locale")) {
        chosen.curvature.offer(file);
      } else if (line.contains("Elevazione")) {
        chosen.elevation.offer(file);
      }
    }
  }

  if (!unrecognised.empty()) {
    warnings.push_back(fmt::format(
        "Fichier(s) non reconnu(s) : {}. Orvane refuserait l'import : le dossier ne doit contenir que "
        "les deux exports .txt (élévation et courbure locale).",
        join(unrecognised, ", ")));
  }
  const auto warn_of_second = [&](std::string_view kind) {
    warnings.push_back(would_be_refused("Plusieurs exports {}", kind) + " Le premier est affiché.");
  };
  if (chosen.curvature.met_again) warn_of_second("de courbure (« Curvatura Locale »)");
  if (chosen.elevation.met_again) warn_of_second("d'élévation (« Elevazione »)");
  return chosen;
}

// As the platform decodes it, whatever the file's real encoding.
Result<std::optional<std::string>> read_windows_text(const OptionalFile& file, Warnings& warnings) {
  // An absent export is a success without text, which lets the other one be shown alone. A file
  // that is there but cannot be read is a failure.
  if (!file) return std::nullopt;
  ASSIGN_OR_RETURN(const std::string bytes, read_export_bytes(*file));
  Windows1252Text decoded = decode_windows_1252(bytes);
  if (decoded.has_undefined_byte) {
    warnings.push_back(
        would_be_refused("{} contient des caractères invalides en Windows-1252", file_name(*file)));
  }
  return std::move(decoded.text);
}

// At least one export must be set, since header() falls back on the curvature without a test. It
// has to return the one parsed in Header mode, which is the elevation whenever there is one.
struct Exam {
  std::optional<Ca200Export> elevation;
  std::optional<Ca200Export> curvature;

  const Ca200Export& header() const { return elevation ? *elevation : *curvature; }
};

void warn_of_missing_parts(const Exam& exam, Warnings& warnings) {
  if (!exam.elevation) {
    warnings.push_back(would_be_refused("Export d'élévation (« Elevazione ») absent") +
                       " Seule la courbure est affichée.");
  }
  if (!exam.curvature) {
    warnings.push_back(would_be_refused("Export de courbure (« Curvatura Locale ») absent") +
                       " Seule l'élévation est affichée.");
  }
  if (const auto& labels = exam.header().unreadable_labels; !labels.empty()) {
    warnings.push_back(would_be_refused("En-tête illisible ({})", join(labels, ", ")));
  }
}

std::string optional_count_text(std::optional<std::int64_t> count) {
  return count ? std::to_string(*count) : "inconnu";
}

// An absent count is replaced by a value that the test refuses, 0 rings or -1 meridians. Past both
// tests the counts are positive, so the casts to unsigned keep their value.
Result<> apply_header(const Ca200Export& header, TopoGrid& grid) {
  if (header.rings.value_or(0) <= 0 || header.meridians.value_or(-1) < 0) {
    return fail("Le nombre de méridiens ({}) ou d'anneaux ({}) n'est pas correct",
                optional_count_text(header.meridians), optional_count_text(header.rings));
  }
  if (header.meridians == 0) return fail("Aucun point dans l'export CA-200");
  grid.k_flat = header.k_flat;
  grid.k_steep = header.k_steep;
  grid.k_axis = header.k_axis;
  grid.patient_name = header.patient;
  grid.capture_date = header.date;
  grid.eye = header.eye;
  return size_grid(grid, static_cast<std::uint64_t>(*header.rings),
                   static_cast<std::uint64_t>(*header.meridians));
}

// Compares the distances as text, so "1.5" and "1.50" differ. A place that only one list reaches
// counts too: with 2 rings of 3 meridians and lists of 4 and 12 values, places 0 to 5 are compared
// and 4 and 5 differ. The limit of 6 keeps the map values out.
void warn_of_other_distances(const Lines& first, const Lines& second, TopoGrid& grid) {
  const std::size_t end =
      std::min(std::max(first.size(), second.size()), *grid.ring_number * *grid.meridian_number);
  std::size_t differing = 0;
  for (std::size_t index = 0; index < end; ++index) {
    differing += index >= first.size() || index >= second.size() || first[index] != second[index];
  }
  if (differing == 0) return;
  grid.warnings.push_back(
      would_be_refused("Les distances au centre diffèrent entre les deux exports ({} valeur(s))", differing) +
      " Les deux fichiers ne viennent sans doute pas du même examen.");
}

// Nothing for an absent export, a list that is too short or a text that is not a number;
// place_points treats the three alike.
std::optional<double> value_at(const std::optional<Ca200Export>& file, std::size_t index) {
  return file && index < file->values.size() ? parse_decimal(file->values[index]) : std::nullopt;
}

Result<> place_points(const Exam& exam, TopoGrid& grid) {
  const std::size_t meridians = *grid.meridian_number;
  // The number of distances, and so also the index of the first map value in each list.
  const std::size_t cells = *grid.ring_number * meridians;
  const auto& distances = exam.curvature ? exam.curvature : exam.elevation;
  for (std::size_t ring = 0; ring < *grid.ring_number; ++ring) {
    for (std::size_t meridian = 0; meridian < meridians; ++meridian) {
      // The platform walks the distances askew, one place further on each ring.
      const std::size_t skewed =
          ring * (meridians + 1) + (meridian + meridians - 1 - ring % meridians) % meridians;
      // With 2 rings of 4 meridians, ring 0 takes distances 3, 0, 1, 2 and ring 1 takes 7, 8, 5,
      // 6. Index 8 is already the first map value, so the limit leaves that point without a
      // distance.
      const auto distance = skewed < cells ? value_at(distances, skewed) : std::nullopt;
      const auto elevation = value_at(exam.elevation, cells + ring * meridians + meridian);
      const auto radius = value_at(exam.curvature, cells + ring * meridians + meridian);
      // An absent export is not held against the point, but one that is present must have a value
      // here.
      if (distance && (elevation || !exam.elevation) && (radius || !exam.curvature)) {
        RETURN_IF_ERROR(add_point(grid, ring, meridian, *distance, elevation, convert_curvature(radius)));
      } else {
        RETURN_IF_ERROR(add_point(grid, ring, meridian, kEmptyPointDistance, std::nullopt, std::nullopt));
      }
    }
  }
  return {};
}

}  // namespace

Result<TopoGrid> check_ca200_export(Files files) {
  TopoGrid grid{.is_tangential = true};  // The "Curvatura Locale" is the instantaneous one.
  const ChosenFiles chosen = choose_files(sorted_by_file_name(files), grid.warnings);
  ASSIGN_OR_RETURN(const auto elevation_text, read_windows_text(chosen.elevation.file, grid.warnings));
  ASSIGN_OR_RETURN(const auto curvature_text, read_windows_text(chosen.curvature.file, grid.warnings));
  if (!elevation_text && !curvature_text) {
    return fail("Aucun export CA-200 reconnu (« Elevazione » ou « Curvatura Locale »)");
  }

  // The values are views into elevation_text and curvature_text, which must therefore outlive the
  // exam.
  Exam exam;
  if (elevation_text) exam.elevation = parse_ca200_export(*elevation_text, Ca200Mode::Header);
  if (curvature_text) {
    exam.curvature =
        parse_ca200_export(*curvature_text, exam.elevation ? Ca200Mode::ValuesOnly : Ca200Mode::Header);
  }
  warn_of_missing_parts(exam, grid.warnings);
  RETURN_IF_ERROR(apply_header(exam.header(), grid));
  if (exam.elevation && exam.curvature)
    warn_of_other_distances(exam.elevation->values, exam.curvature->values, grid);
  RETURN_IF_ERROR(place_points(exam, grid));
  return grid;
}

}  // namespace veltra::formats
