#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/checks/file_choice.h"
#include "formats/grid.h"

// The comma tables of the TMS-4 and TMS-5 exports: a row for each meridian, a column for each ring.
namespace veltra::formats {

using NumberTable = std::vector<std::vector<std::optional<double>>>;

struct TmsTables {
  NumberTable rad;                 // Distances from the centre.
  std::string rad_name;            // Of its file.
  std::optional<NumberTable> hit;  // Heights.
  std::optional<NumberTable> roc;  // Curvatures.
  std::size_t row_count = 0;       // Of the heights, else of the distances.
  std::size_t column_count = 0;
};

// Whether the platform accepts rows that are longer than the first.
enum class RowLength { AtLeast, Exact };

enum class CurvatureUnit { Dioptres, Millimetres };

// Needs the distances and one other table. Warns of a missing table, or of tables that do not match.
Result<TmsTables> load_tms_tables(const OptionalFile& hit, const OptionalFile& rad, const OptionalFile& roc,
                                  RowLength row_length, Warnings& warnings);

// From the median of the curvatures; dioptres when there is none.
CurvatureUnit guess_curvature_unit(const TmsTables& tables);

// Sizes the grid and fills it. Fails when no point has a distance.
Result<> place_tms_points(const TmsTables& tables, CurvatureUnit unit, TopoGrid& grid);

// No cornea has such a radius in mm.
constexpr bool looks_like_dioptres(double curvature) {
  return curvature > 20 && curvature < 60;
}

}  // namespace veltra::formats
