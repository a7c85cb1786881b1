/*
 * Reads a VX 650 text export, in which each meridian has a numbered line of distances and another
 * of axial radii. The two sets are paired by position, rebuilt into one profile per meridian and
 * passed to a shared writer. The remaining values are then looked up by key in the same lines.
 */
#include <algorithm>
#include <map>

#include "base/numbers.h"
#include "base/text.h"
#include "formats/native.h"
#include "formats/native/meridians.h"
#include "formats/text.h"

namespace veltra::formats {
namespace {

// An unreadable word is skipped, so the numbers after it move down.
Numbers vx650_numbers(std::string_view text) {
  Numbers numbers;
  for (const std::string_view word : split_words(text)) {
    if (const auto number = parse_comma_number(word)) numbers.push_back(*number);
  }
  return numbers;
}

// The lines "<prefix><index>=<numbers>", by rising index.
std::vector<Numbers> read_vx650_rows(LineSpan lines, std::string_view prefix) {
  // Sorting by number puts row 2 before row 10, whatever the order in the file. A repeated index
  // keeps both rows, in reading order, and moves later ones down.
  std::multimap<std::uint64_t, Numbers> by_index;
  for (std::string_view line : lines) {
    line = trim(line);
    const std::size_t equals = line.find('=');
    if (!line.starts_with(prefix) || equals == line.npos) continue;
    // For "Radii_12=" the prefix takes 6 characters and the equals sign is at 8, which leaves
    // "12".
    const auto index = parse_number<std::uint64_t>(trim(line.substr(prefix.size(), equals - prefix.size())));
    if (index) by_index.emplace(*index, vx650_numbers(line.substr(equals + 1)));
  }
  std::vector<Numbers> rows;
  // The index itself is dropped: rows 1, 2 and 10 become meridians 0, 1 and 2.
  for (auto& [index, row] : by_index) rows.push_back(std::move(row));
  return rows;
}

// The first readable one.
std::optional<double> key_value(LineSpan lines, std::string_view key) {
  for (const std::string_view line : lines) {
    const auto value = value_of_key(line, key, '=');
    if (const auto number = value ? parse_comma_number(*value) : std::nullopt) return number;
  }
  return std::nullopt;
}

}  // namespace

Result<PivotTopography> read_vx650_export(const fs::path& file) {
  const auto text = read_text_without_mark(file, kWordSeparators);
  if (!text) return unreadable_export("VX 650", text.error());
  const Lines lines = split_lines(*text);

  const auto distances = read_vx650_rows(lines, "Radii_");
  const auto axial_radii = read_vx650_rows(lines, "Axial_");
  const std::size_t count = axial_radii.size();
  // Both sets are indexed together below, so their sizes must match.
  if (count < 8 || distances.size() != count) {
    return fail("Sections Ring_Geometry/Topography_Data invalides ({} / {} méridiens)", distances.size(),
                count);
  }

  PivotWriter writer;
  std::size_t rings = 0;
  for (std::size_t meridian = 0; meridian < count; ++meridian) {
    write_profile(writer, rebuild_profile(distances[meridian], axial_radii[meridian]), meridian, count);
    // The longest row of axial radii gives the ring number, not the points written.
    rings = std::max(rings, axial_radii[meridian].size());
  }
  // Checked while the writer still holds its points, as finishing it moves them out.
  if (writer.count() < kTextMinimumPoints) return fail("Trop peu de points valides dans l'export VX 650");

  PivotTopography pivot = std::move(writer).finish(rings, count);
  pivot.k_flat = key_value(lines, "K1");
  pivot.k_steep = key_value(lines, "K2");
  pivot.k_axis = key_value(lines, "K1_axis");
  pivot.pupil_diameter = diameter_of(key_value(lines, "RadiusAperture_Photo"));
  if (const auto eccentricity = key_value(lines, "Geo_e")) pivot.eccentricity = round_to(*eccentricity, 3);
  return pivot;
}

}  // namespace veltra::formats
