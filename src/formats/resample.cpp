#include "formats/resample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace veltra::formats {
namespace {

constexpr std::uint64_t kMeridians = 256;
constexpr double kRingStep = 0.1;   // mm
constexpr double kMaxRadius = 100;  // mm

double x_of(const TopoPoint& point) {
  return point.distance;
}

double y_of(const TopoPoint& point) {
  return point.angle;
}

// Which index of a point counts rows, along y, and which counts columns, along x.
struct Orientation {
  std::uint64_t TopoPoint::*row = &TopoPoint::ring;
  std::uint64_t TopoPoint::*column = &TopoPoint::meridian;
};

Orientation orientation_of(std::span<const TopoPoint> points) {
  const TopoPoint& first = points.front();
  const auto neighbour = std::ranges::find_if(points, [&](const TopoPoint& point) {
    return point.ring == first.ring && point.meridian != first.meridian;
  });
  const bool exchanged =
      neighbour != points.end() && x_of(*neighbour) == x_of(first) && y_of(*neighbour) != y_of(first);
  return exchanged ? Orientation{&TopoPoint::meridian, &TopoPoint::ring} : Orientation{};
}

struct CellTable {
  std::size_t rows = 0;
  std::size_t columns = 0;
  std::vector<const TopoPoint*> cells;  // Null where the grid has no point.

  const TopoPoint* at(std::size_t row, std::size_t column) const { return cells[row * columns + column]; }
};

Result<CellTable> build_table(std::span<const TopoPoint> points) {
  const auto [row, column] = orientation_of(points);
  const std::uint64_t last_row = std::ranges::max(points, {}, row).*row;
  const std::uint64_t last_column = std::ranges::max(points, {}, column).*column;
  RETURN_IF_ERROR(check_grid_size(last_row, last_column));  // So that adding one cannot wrap.
  RETURN_IF_ERROR(check_grid_size(last_row + 1, last_column + 1));

  CellTable table{last_row + 1, last_column + 1};
  table.cells.resize(table.rows * table.columns);
  for (const TopoPoint& point : points) table.cells[point.*row * table.columns + point.*column] = &point;
  return table;
}

// Maps a coordinate to a continuous index of the table.
struct Axis {
  double origin;
  double step;
  std::size_t count;

  // Nothing outside the table, which is also where equal or NaN coordinates lead.
  std::optional<double> index_of(double coordinate) const {
    const double index = (coordinate - origin) / step;
    return index >= 0 && index <= static_cast<double>(count - 1) ? std::optional(index) : std::nullopt;
  }
};

// Drawn through the first filled cells of the first and of the last line that has one.
template <class CellAt>
std::optional<Axis> fit_axis(std::size_t lines, std::size_t line_length, CellAt cell_at,
                             double (*coordinate)(const TopoPoint&)) {
  struct Anchor {
    double index;
    double coordinate;
  };
  std::optional<Anchor> first;
  std::optional<Anchor> last;
  for (std::size_t line = 0; line < lines; ++line) {
    for (std::size_t along = 0; along < line_length; ++along) {
      const TopoPoint* cell = cell_at(line, along);
      if (cell == nullptr) continue;
      last = Anchor{static_cast<double>(line), coordinate(*cell)};
      if (!first) first = last;
      break;
    }
  }
  if (!first || first->index == last->index) return std::nullopt;
  const double step = (last->coordinate - first->coordinate) / (last->index - first->index);
  return Axis{first->coordinate - first->index * step, step, lines};
}

double measured_radius(std::span<const TopoPoint> points) {
  double radius = 0;
  for (const TopoPoint& point : points) {
    if (point.curvature > 0 || point.elevation != kNotMeasured) {
      radius = std::fmax(radius, std::hypot(x_of(point), y_of(point)));
    }
  }
  return radius;
}

class WeightedMean {
 public:
  void add(double value, double weight) {
    sum_ += weight * value;
    weight_ += weight;
  }

  // A sample that lies mostly among missing cells is not measured.
  bool is_measured() const { return weight_ > 0.25; }
  double value() const { return is_measured() ? sum_ / weight_ : kNotMeasured; }

 private:
  double sum_ = 0;
  double weight_ = 0;
};

// The astigmatism of a map of curvatures along the direction from the centre, as axial and tangential
// maps' are: b·cos 2φ + c·sin 2φ, which changes with the direction φ but not with the distance at the apex.
// Mixed by bilinear weights, the cells around the centre, each along its own direction, would blur it into
// every meridian. So it is taken out of each cell before the mix and put back along the sample's
// meridian, which leaves the cells' own values unchanged.
class Astigmatism {
 public:
  // Fitted, with a smooth part, over the cells within a few of the centre.
  Astigmatism(std::span<const TopoPoint> points, double cell_size) {
    const double reach = kFitCells * cell_size;
    Normal normal{};
    std::size_t count = 0;
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -lowest;
    for (const TopoPoint& point : points) {
      const double x = x_of(point) / reach;
      const double y = y_of(point) / reach;
      const double r2 = x * x + y * y;
      const double value = point.curvature;
      if (!(value > 0 && std::isfinite(value) && r2 > 0 && r2 <= 1)) continue;
      const double x2 = x * x;
      const double y2 = y * y;
      // Its two terms, then the smooth part: even up to the fourth degree, and a tilt.
      const std::array<double, kTerms> terms{
          (x2 - y2) / r2, 2 * x * y / r2, 1,       x,          y,      x2, x * y, y2,
          x2 * x2,        x2 * x * y,     x2 * y2, x * y2 * y, y2 * y2};
      for (std::size_t row = 0; row < kTerms; ++row) {
        for (std::size_t column = 0; column < kTerms; ++column)
          normal[row][column] += terms[row] * terms[column];
        normal[row][kTerms] += terms[row] * value;
      }
      ++count;
      lowest = std::min(lowest, value);
      highest = std::max(highest, value);
    }
    const auto solution = count >= kLeastCells ? solve(normal) : std::nullopt;
    // A fit that the cells do not hold up would add more than the map has.
    if (!solution || std::hypot((*solution)[0], (*solution)[1]) > highest - lowest) return;
    cos_ = (*solution)[0];
    sin_ = (*solution)[1];
    apex_ = (*solution)[2];
    is_fitted_ = true;
  }

  // What to take out of a cell. The cell at the centre has no direction of its own, and instruments
  // differ on the one they give it: it is taken along the one that brings it closest to the smooth part.
  double of_cell(const TopoPoint& cell) const {
    if (!is_fitted_) return 0;
    const double x = x_of(cell);
    const double y = y_of(cell);
    const double r2 = x * x + y * y;
    if (r2 > 0) return (cos_ * (x * x - y * y) + sin_ * 2 * x * y) / r2;
    const double amplitude = std::hypot(cos_, sin_);
    return cell.curvature - std::clamp(apex_, cell.curvature - amplitude, cell.curvature + amplitude);
  }

  // What to put back on a meridian.
  double along(double angle) const { return cos_ * std::cos(2 * angle) + sin_ * std::sin(2 * angle); }

 private:
  static constexpr std::size_t kTerms = 13;
  static constexpr std::size_t kLeastCells = 20;
  static constexpr double kFitCells = 3;  // Further out, a cone would pass for astigmatism.

  using Normal = std::array<std::array<double, kTerms + 1>, kTerms>;

  // The least squares, by elimination with partial pivoting. Nothing when the cells cannot tell the
  // terms apart.
  static std::optional<std::array<double, kTerms>> solve(Normal normal) {
    for (std::size_t column = 0; column < kTerms; ++column) {
      const auto rows = std::span(normal).subspan(column);
      const auto pivot =
          std::ranges::max_element(rows, {}, [&](const auto& row) { return std::abs(row[column]); });
      if (!(std::abs((*pivot)[column]) > 1e-9)) return std::nullopt;
      std::swap(*pivot, normal[column]);
      for (std::size_t row = column + 1; row < kTerms; ++row) {
        const double factor = normal[row][column] / normal[column][column];
        for (std::size_t at = column; at <= kTerms; ++at) normal[row][at] -= factor * normal[column][at];
      }
    }
    std::array<double, kTerms> solution{};
    for (std::size_t row = kTerms; row-- > 0;) {
      double sum = normal[row][kTerms];
      for (std::size_t at = row + 1; at < kTerms; ++at) sum -= normal[row][at] * solution[at];
      solution[row] = sum / normal[row][row];
    }
    if (!std::ranges::all_of(solution, [](double value) { return std::isfinite(value); }))
      return std::nullopt;
    return solution;
  }

  double cos_ = 0;
  double sin_ = 0;
  double apex_ = 0;
  bool is_fitted_ = false;
};

struct Sample {
  double elevation;
  double curvature;
};

Sample interpolate(const CellTable& table, const Astigmatism& astigmatism, double row, double column,
                   double angle) {
  const auto i0 = static_cast<std::size_t>(row);
  const auto j0 = static_cast<std::size_t>(column);
  const std::size_t i1 = std::min(i0 + 1, table.rows - 1);
  const std::size_t j1 = std::min(j0 + 1, table.columns - 1);
  const double ty = row - static_cast<double>(i0);
  const double tx = column - static_cast<double>(j0);

  WeightedMean elevation;
  WeightedMean curvature;
  const auto weigh = [&](const TopoPoint* cell, double weight) {
    if (cell == nullptr) return;
    if (cell->curvature > 0) curvature.add(cell->curvature - astigmatism.of_cell(*cell), weight);
    if (cell->elevation != kNotMeasured) elevation.add(cell->elevation, weight);
  };
  weigh(table.at(i0, j0), (1 - tx) * (1 - ty));
  weigh(table.at(i0, j1), tx * (1 - ty));
  weigh(table.at(i1, j0), (1 - tx) * ty);
  weigh(table.at(i1, j1), tx * ty);
  return {elevation.value(),
          curvature.is_measured() ? curvature.value() + astigmatism.along(angle) : kNotMeasured};
}

std::vector<TopoPoint> sample_rings(const CellTable& table, const Axis& x, const Axis& y,
                                    const Astigmatism& astigmatism, std::uint64_t rings) {
  std::vector<TopoPoint> points;
  points.reserve(rings * kMeridians);
  for (std::uint64_t meridian = 0; meridian < kMeridians; ++meridian) {
    const double angle = meridian_angle(meridian, kMeridians);
    const double cos = std::cos(angle);
    const double sin = std::sin(angle);
    for (std::uint64_t ring = 0; ring < rings; ++ring) {
      const double distance = static_cast<double>(ring) * kRingStep;
      const auto column = x.index_of(distance * cos);
      const auto row = y.index_of(distance * sin);
      if (!row || !column) continue;
      const auto [elevation, curvature] = interpolate(table, astigmatism, *row, *column, angle);
      if (elevation == kNotMeasured && curvature == kNotMeasured) continue;
      points.push_back({ring, meridian, distance, angle, elevation, curvature});
    }
  }
  return points;
}

}  // namespace

Result<std::vector<TopoPoint>> resample_to_polar(std::span<const TopoPoint> cartesian_points) {
  if (cartesian_points.empty()) return {};
  ASSIGN_OR_RETURN(const CellTable table, build_table(cartesian_points));
  const auto x = fit_axis(
      table.columns, table.rows, [&](std::size_t column, std::size_t row) { return table.at(row, column); },
      x_of);
  const auto y = fit_axis(
      table.rows, table.columns, [&](std::size_t row, std::size_t column) { return table.at(row, column); },
      y_of);
  const double radius = measured_radius(cartesian_points);
  if (!x || !y || radius > kMaxRadius) return {};
  const Astigmatism astigmatism(cartesian_points, std::fmax(std::abs(x->step), std::abs(y->step)));
  return sample_rings(table, *x, *y, astigmatism, static_cast<std::uint64_t>(radius / kRingStep) + 1);
}

}  // namespace veltra::formats
