/*
 * Sizes a polar grid and fills it with points. The size comes first, because add_point checks each
 * ring and meridian, both counted from 0, against the counts that size_grid stores. A refused size
 * leaves the grid as it was.
 */
#include "formats/grid.h"

#include <numbers>

namespace veltra::formats {

double meridian_angle(std::uint64_t meridian, std::uint64_t meridian_number) {
  // The casts come before the division: meridian 8 of 32 gives 0.25 of a turn, or π/2, where whole
  // numbers would give 0.
  return static_cast<double>(meridian) / static_cast<double>(meridian_number) * (2 * std::numbers::pi);
}

Result<> add_point(TopoGrid& grid, std::uint64_t ring, std::uint64_t meridian, double distance,
                   std::optional<double> elevation, std::optional<double> curvature) {
  if (!grid.meridian_number) return fail("Nombre de méridiens inconnu");
  if (!grid.ring_number) return fail("Nombre d'anneaux inconnu");
  if (meridian >= *grid.meridian_number || ring >= *grid.ring_number) {
    return fail("Point hors grille : anneau {}/{}, méridien {}/{}", ring, *grid.ring_number, meridian,
                *grid.meridian_number);
  }
  grid.points.push_back({ring, meridian, distance, meridian_angle(meridian, *grid.meridian_number),
                         measured_or_marker(elevation), measured_or_marker(curvature)});
  return {};
}

Result<> check_grid_size(std::uint64_t rings, std::uint64_t meridians) {
  constexpr std::uint64_t kMaxCells = 1'000'000;
  // Each count is bounded alone first, so the product is at most 10^12 and cannot wrap around in
  // 64 bits.
  if (rings > kMaxCells || meridians > kMaxCells || rings * meridians > kMaxCells) {
    return fail("Grille aberrante : {} anneaux × {} méridiens", rings, meridians);
  }
  return {};
}

Result<> size_grid(TopoGrid& grid, std::uint64_t rings, std::uint64_t meridians) {
  RETURN_IF_ERROR(check_grid_size(rings, meridians));
  grid.ring_number = rings;
  grid.meridian_number = meridians;
  grid.points.reserve(rings * meridians);
  return {};
}

}  // namespace veltra::formats
