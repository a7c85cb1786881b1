/*
 * Turns a grid of measured points into a topography whose points are one compact JSON string. The
 * grid is resampled and converted to axial curvature where its flags ask for it, then filtered,
 * then written, and its keratometry is copied last. The writer also serves readers that make their
 * own points: they add them one by one and finish it once.
 */
#include "formats/pivot.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <span>
#include <string_view>

#include "base/numbers.h"
#include "formats/axial_curvature.h"
#include "formats/resample.h"

namespace veltra::formats {
namespace {

constexpr int kElevationDecimals = 6;
constexpr int kAngleDecimals = 5;
constexpr std::size_t kLongestPoint = 128;  // Of a grid of any size that is allowed.

// Room made in advance for an ordinary list costs more, in fresh pages, than its growth does.
constexpr std::size_t kLongList = 100'000;

// The text of one point, built on the stack.
class PointText {
 public:
  void put(std::string_view text) { end_ = std::ranges::copy(text, end_).out; }

  void put_index(std::string_view key, std::uint64_t index) {
    put(key);
    end_ = std::to_chars(end_, end_ + kLongestNumber, index).ptr;
  }

  void put_measure(std::string_view key, double value, int decimals) {
    put(key);
    const double rounded = round_to(value, decimals) + 0.0;  // The sum turns -0 into 0.
    // Rounding can itself overflow: a distance of 1e306 at 3 decimals ends up here as null.
    if (!std::isfinite(rounded)) return put("null");
    end_ = std::to_chars(end_, end_ + kLongestNumber, rounded).ptr;
  }

  std::string_view text() const { return {buffer_.data(), end_}; }

 private:
  static constexpr std::size_t kLongestNumber = 24;

  // Nothing checks the room left while text is put. Six numbers of at most 24 characters, 30
  // characters of keys, a comma and a brace make 176, so one point fits.
  std::array<char, 256> buffer_;
  // Points into the object's own buffer, so a copy would go on writing into the original.
  char* end_ = buffer_.data();
};

// One usable value is enough, and a distance of 0 is accepted. The explicit finite test on the
// distance is needed because NaN is not below 0.
std::optional<PivotPoint> to_pivot_point(const TopoPoint& point) {
  const bool has_curvature = point.curvature > 0 && std::isfinite(point.curvature);
  const bool has_elevation = point.elevation != kNotMeasured && std::isfinite(point.elevation);
  if (point.distance < 0 || !std::isfinite(point.distance) || !(has_curvature || has_elevation)) {
    return std::nullopt;
  }
  return PivotPoint{.distance = point.distance,
                    .curvature = has_curvature ? std::optional(point.curvature) : std::nullopt,
                    .elevation = has_elevation ? std::optional(point.elevation) : std::nullopt,
                    .meridian = point.meridian,
                    .ring = point.ring,
                    .angle = point.angle};
}

Result<PivotTopography> write_points(std::span<const TopoPoint> points) {
  PivotWriter writer;
  if (points.size() > kLongList) writer.reserve(points.size());
  std::uint64_t rings = 0;
  std::uint64_t meridians = 0;
  for (const TopoPoint& point : points) {
    // Indices are counted before the filter, so a dropped point on ring 9 still makes the ring
    // number 10.
    rings = std::max(rings, point.ring + 1);
    meridians = std::max(meridians, point.meridian + 1);
    if (const auto usable = to_pivot_point(point)) writer.add(*usable);
  }
  if (writer.count() == 0) return fail("Aucun point exploitable dans cette topographie");
  return std::move(writer).finish(rings, meridians);
}

}  // namespace

Result<PivotTopography> build_pivot(const TopoGrid& grid) {
  // Stays empty for a polar axial grid, whose points are read in place.
  std::vector<TopoPoint> copied;
  if (grid.is_cartesian) {
    ASSIGN_OR_RETURN(copied, resample_to_polar(grid.cartesian_points));
  } else if (grid.is_tangential) {
    copied = grid.points;
  }
  // Must follow the resampling, which is what puts cartesian points on rings and meridians.
  if (grid.is_tangential) tangential_to_axial(copied);
  const bool is_copied = grid.is_cartesian || grid.is_tangential;
  ASSIGN_OR_RETURN(PivotTopography pivot, write_points(is_copied ? copied : grid.points));
  pivot.k_flat = grid.k_flat;
  pivot.k_steep = grid.k_steep;
  pivot.k_axis = grid.k_axis;
  pivot.eccentricity = grid.eccentricity;
  pivot.steep_eccentricity = grid.steep_eccentricity;
  return pivot;
}

void PivotWriter::reserve(std::size_t points) {
  text_.reserve(points * kLongestPoint);
}

void PivotWriter::add(const PivotPoint& point) {
  PointText object;
  // The comma goes before every object but the first, so the closing bracket can be added at any
  // time.
  if (count_++ > 0) object.put(",");
  object.put_measure(R"({"a":)", point.distance, decimals_.distance);
  // An absent value leaves out its key, unlike one that is not finite, which is written as null.
  if (point.curvature) object.put_measure(R"(,"c":)", *point.curvature, decimals_.curvature);
  if (point.elevation) object.put_measure(R"(,"e":)", *point.elevation, kElevationDecimals);
  object.put_index(R"(,"m":)", point.meridian);
  if (point.ring) object.put_index(R"(,"r":)", *point.ring);
  object.put_measure(R"(,"t":)", point.angle, kAngleDecimals);
  object.put("}");
  text_ += object.text();
}

// Takes the text out of the writer, which must not be used afterwards. Without points the list is
// "[]".
PivotTopography PivotWriter::finish(std::uint64_t ring_number, std::uint64_t meridian_number) && {
  text_ += ']';
  return {.points = std::move(text_),
          .point_count = count_,
          .ring_number = ring_number,
          .meridian_number = meridian_number};
}

}  // namespace veltra::formats
