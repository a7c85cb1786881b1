/*
 * Builds a cartesian grid from a pair of Pentacam files, one with elevations and one with sagittal
 * curvature radii. Each file is trimmed and rewritten as text, split into sections of keys and
 * values, and its matrix is read row by row at the size that the main file states. Either file
 * alone is enough: the matrix of the other is then filled with kNotMeasured, so that both have the
 * same layout when points are placed. Deviations that the platform would refuse become warnings,
 * while an unreadable file or a missing or rejected size ends the check.
 */
#include <algorithm>
#include <map>

#include "base/numbers.h"
#include "base/text.h"
#include "formats/checks.h"
#include "formats/checks/file_choice.h"
#include "formats/checks/refusal.h"
#include "formats/dates.h"
#include "formats/limits.h"

namespace veltra::formats {
namespace {

// Another size brings a warning and not a failure, so the loops run on the size read from the file
// and must not rely on 141.
constexpr std::uint64_t kExpectedSize = 141;
constexpr double kCellsPerMm = 10;

struct FileKind {
  std::string_view extension;
  std::string_view matrix_section;
  std::string_view measure;
  std::string_view matrix_label;
};

constexpr FileKind kElevation{"ELE", "Elevation_Matrix_FRONT", "élévation", "d'élévation (.ELE)"};
constexpr FileKind kCurvature{"CUR", "Curvature_Matrix_Sagittal_FRONT", "courbure", "de courbure (.CUR)"};

using Keys = std::map<std::string, std::string, std::less<>>;
using Sections = std::map<std::string, Keys, std::less<>>;

// Row by row. Cells that were not measured or not read hold kNotMeasured, as the file writes it.
using Matrix = std::vector<double>;

struct Size {
  std::uint64_t columns;
  std::uint64_t rows;
};

OptionalFile find_pentacam_file(Files sorted, const FileKind& kind, Warnings& warnings) {
  const std::string suffix = fmt::format(".{}", kind.extension);
  // An exact upper-case extension wins, even over a file earlier in the list whose extension
  // matches only after to_upper.
  if (auto file = first_file_named(sorted, [&](const std::string& name) { return name.ends_with(suffix); })) {
    return file;
  }
  auto file =
      first_file_named(sorted, [&](const std::string& name) { return to_upper(name).ends_with(suffix); });
  if (file) {
    warnings.push_back(fmt::format(
        "Extension de {} en minuscules : Orvane refuserait l'import (il n'accepte que « {} » en majuscules).",
        file_name(*file), suffix));
  }
  return file;
}

// As the platform reads it: without its last 23 bytes, with "_" for spaces, and without some punctuation.
std::string convert_text(std::string bytes) {
  // The min keeps the subtraction from wrapping below zero; a text shorter than 23 bytes becomes
  // empty.
  bytes.resize(bytes.size() - std::min<std::size_t>(bytes.size(), 23));
  std::string text = is_valid_utf8(bytes) ? std::move(bytes) : decode_latin1(bytes);
  // This turns the blanks between cells into the separator that read_row splits on, and a key
  // written "Matrixsize X" into the "Matrixsize_X" that read_size looks up. Values such as names
  // are changed in the same way.
  std::ranges::replace(text, ' ', '_');
  std::erase_if(text, [](char c) { return c == '\r' || c == '(' || c == ')' || c == '/'; });
  return text;
}

Result<std::optional<Sections>> read_pentacam_sections(const OptionalFile& file) {
  constexpr std::size_t kTrailerLines = 5;
  // No file is an empty result and not an error, which lets the other file carry the check. A file
  // that is there but cannot be read does end it.
  if (!file) return std::nullopt;
  ASSIGN_OR_RETURN(std::string bytes, read_export_bytes(*file));
  const std::string text = convert_text(std::move(bytes));
  if (!is_within_limits(text, "_")) return unreadable_file(*file, ReadFailure::TooLarge);
  Lines lines = split(text, '\n');
  lines.resize(lines.size() - std::min(lines.size(), kTrailerLines));

  Sections sections;
  // Keys that come before the first header need a section too. The pointer stays valid while
  // sections are added, because std::map does not move its nodes.
  Keys* section = &sections[""];
  for (const std::string_view line : lines) {
    if (line.starts_with('[') && line.contains(']')) {
      // In "[PATIENT]" the closing bracket is at 8, so 7 characters are taken from position 1. A
      // header seen twice reopens its section.
      section = &sections[std::string(line.substr(1, line.find(']') - 1))];
    } else if (const std::size_t equals = line.find('='); equals != line.npos) {
      // The first "=" splits the line, so "a=b=c" stores "b=c" under "a". emplace does not
      // overwrite: of two equal keys in a section the first stays.
      section->emplace(line.substr(0, equals), line.substr(equals + 1));
    }
  }
  return sections;
}

// A missing section and a missing key give the same empty optional, while a key with nothing after
// its "=" gives an empty view. The view points into sections, which must outlive it.
std::optional<std::string_view> pentacam_value(const Sections& sections, std::string_view section,
                                               std::string_view key) {
  const auto keys = sections.find(section);
  if (keys == sections.end()) return std::nullopt;
  const auto value = keys->second.find(key);
  if (value == keys->second.end()) return std::nullopt;
  return value->second;
}

void warn_of_missing_file(const FileKind& kind, Warnings& warnings) {
  warnings.push_back(fmt::format(
      "Fichier .{} absent : {} non affichée. Orvane refuserait l'import (il lui faut le .ELE et le "
      ".CUR du même examen).",
      kind.extension, kind.measure));
}

void read_identity(const Sections& sections, TopoGrid& grid) {
  const auto first_name = pentacam_value(sections, "PATIENT", "FirstName");
  const auto last_name = pentacam_value(sections, "PATIENT", "LastName");
  grid.patient_name = join_names(first_name, last_name);
  if (!first_name || !last_name) grid.warnings.push_back(would_be_refused("Prénom ou nom du patient absent"));

  grid.eye = pentacam_value(sections, "PATIENT", "Eye");
  if (!grid.eye) grid.warnings.push_back(would_be_refused("Œil non renseigné (OD/OS)"));

  const auto date = pentacam_value(sections, "EXAMINATION", "Date");
  if (!date) return grid.warnings.push_back(would_be_refused("Date d'examen absente"));
  // The day comes first: "07-02-2020" is the 7th of February.
  grid.capture_date = to_iso_date(*date, "%d-%m-%Y");
  if (!grid.capture_date)
    grid.warnings.push_back(would_be_refused("Date d'examen illisible (« {} »)", *date));
}

Result<Size> read_size(const Sections& sections, const FileKind& kind, Warnings& warnings) {
  const auto count = [&](std::string_view key) {
    return parse_number<std::uint64_t>(pentacam_value(sections, kind.matrix_section, key).value_or(""));
  };
  const auto columns = count("Matrixsize_X");
  const auto rows = count("Matrixsize_Y");
  if (!columns || !rows) return fail("Taille de la matrice Pentacam introuvable (Matrixsize X / Y)");
  // Both numbers come from the file, so they are bounded before read_pentacam_matrix multiplies
  // them into an allocation.
  RETURN_IF_ERROR(check_grid_size(*columns, *rows));
  if (*columns != kExpectedSize || *rows != kExpectedSize) {
    warnings.push_back(
        fmt::format("Matrice de {0} × {1} points : Orvane refuserait l'import (il n'accepte que les exports "
                    "Pentacam de {2} × {2}).",
                    *columns, *rows, kExpectedSize));
  }
  return Size{*columns, *rows};
}

// Fills what it can, and tells whether the row is complete. Every cell is followed by a separator.
bool read_row(std::string_view text, std::span<double> cells) {
  auto fields = split(text, '_');
  // "1_2_3_" splits into four fields, and the empty last one is dropped here. Without the final
  // separator a real cell would go instead, and a row of the right length would be reported as
  // incomplete.
  fields.pop_back();
  bool is_complete = fields.size() == cells.size();
  // The smaller count guards both sides: surplus fields are ignored, and cells without a field
  // keep what the matrix was filled with.
  for (std::size_t column = 0; column < std::min(fields.size(), cells.size()); ++column) {
    const auto value = parse_decimal(fields[column]);
    is_complete &= value.has_value();
    cells[column] = value.value_or(kNotMeasured);
  }
  return is_complete;
}

Matrix read_pentacam_matrix(const std::optional<Sections>& sections, const FileKind& kind, Size size,
                            Warnings& warnings) {
  constexpr std::size_t kRowsNamed = 5;
  // Starting from the marker, absent rows and an absent file need no further work.
  Matrix matrix(size.columns * size.rows, kNotMeasured);
  if (!sections) return matrix;

  std::size_t bad_rows = 0;
  std::vector<std::string> named;
  for (std::size_t row = 0; row < size.rows; ++row) {
    const auto text = pentacam_value(*sections, kind.matrix_section, "Matrix_" + std::to_string(row));
    // A row that fails keeps the cells that could be read, yet counts as bad. With 141 columns,
    // row 2 starts at cell 282.
    if (text && read_row(*text, std::span(matrix).subspan(row * size.columns, size.columns))) continue;
    // With seven bad rows, five are named, the message gives the count as 7, and "…" stands for
    // the other two.
    if (++bad_rows <= kRowsNamed) named.push_back(std::to_string(row));
  }
  if (bad_rows > 0) {
    warnings.push_back(would_be_refused("Matrice {} incomplète ou illisible ({} ligne(s) : {}{})",
                                        kind.matrix_label, bad_rows, join(named, ", "),
                                        bad_rows > kRowsNamed ? "…" : ""));
  }
  return matrix;
}

void place_points(const Matrix& micrometres, const Matrix& radii, Size size, TopoGrid& grid) {
  const auto coordinate = [](std::uint64_t index, std::uint64_t count) {
    // The numbers become doubles before the subtraction, because unsigned ones would wrap below
    // the centre. With 141 columns, index 0 lies at -7.05 mm and index 140 at 6.95 mm.
    return (static_cast<double>(index) - static_cast<double>(count) / 2) / kCellsPerMm;
  };
  grid.cartesian_points.reserve(radii.size());
  for (std::uint64_t row = 0; row < size.rows; ++row) {
    for (std::uint64_t column = 0; column < size.columns; ++column) {
      // Elevations go from micrometres to mm, so 25 gives 0.025. The marker is compared before the
      // division, since afterwards it would pass for a height.
      const double elevation = micrometres[row * size.columns + column];
      const double radius = radii[row * size.columns + column];
      grid.cartesian_points.push_back(
          {column, row, coordinate(column, size.columns), coordinate(row, size.rows),
           elevation == kNotMeasured ? kNotMeasured : measured_or_marker(elevation / 1000),
           radius == kNotMeasured ? kNotMeasured : convert_curvature(radius)});
    }
  }
}

}  // namespace

Result<TopoGrid> check_pentacam_export(Files files) {
  TopoGrid grid{.is_cartesian = true};
  const std::vector<fs::path> sorted = sorted_by_file_name(files);
  const OptionalFile ele_file = find_pentacam_file(sorted, kElevation, grid.warnings);
  const OptionalFile cur_file = find_pentacam_file(sorted, kCurvature, grid.warnings);
  ASSIGN_OR_RETURN(const auto ele, read_pentacam_sections(ele_file));
  ASSIGN_OR_RETURN(const auto cur, read_pentacam_sections(cur_file));
  if (!ele && !cur) return fail("Aucun fichier Pentacam (.ELE ou .CUR) dans ce groupe");
  if (!ele || !cur) warn_of_missing_file(ele ? kCurvature : kElevation, grid.warnings);

  // The elevation file takes precedence for identity and size. The test above ensures that cur is
  // there when ele is not.
  const Sections& main = ele ? *ele : *cur;
  read_identity(main, grid);
  ASSIGN_OR_RETURN(const Size size, read_size(main, ele ? kElevation : kCurvature, grid.warnings));
  const Matrix elevations = read_pentacam_matrix(ele, kElevation, size, grid.warnings);
  const Matrix radii = read_pentacam_matrix(cur, kCurvature, size, grid.warnings);
  place_points(elevations, radii, size, grid);
  return grid;
}

}  // namespace veltra::formats
