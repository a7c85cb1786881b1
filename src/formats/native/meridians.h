#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "formats/pivot.h"

// What the native readers of text exports share.
namespace veltra::formats {

constexpr std::uint64_t kTextMinimumPoints = 100;

using Numbers = std::vector<double>;
using LineSpan = std::span<const std::string_view>;

// NaN past the end.
double number_at(const Numbers& numbers, std::size_t position);

// The first line that is `title` once trimmed, and all that follow it. Empty when there is none.
LineSpan lines_from_title(LineSpan lines, std::string_view title);

// The numbers of the `count` lines that come after the first `skipped`. Nothing when there are fewer.
std::optional<std::vector<Numbers>> read_number_lines(LineSpan lines, std::size_t skipped, std::size_t count,
                                                      Numbers (*read_line)(std::string_view));

// What follows the key and the separator on a line that, once trimmed, begins with both.
std::optional<std::string_view> value_of_key(std::string_view line, std::string_view key, char separator);

// To 0.01 mm.
std::optional<double> diameter_of(std::optional<double> radius);

// A point of a half-meridian whose height was rebuilt, in mm.
struct ProfilePoint {
  double distance;
  double axial_radius;
  double height;
};

// Pairs distances with axial radii, and passes over the pairs that no cornea can give.
std::vector<ProfilePoint> rebuild_profile(const Numbers& distances, const Numbers& axial_radii);

void write_profile(PivotWriter& writer, std::span<const ProfilePoint> profile, std::size_t meridian,
                   std::size_t meridian_number);

// Full meridians, numbered from 0 to `count` - 1 over half a turn, out of `half_meridians` lines over a
// whole turn.
struct FullMeridians {
  std::size_t count;
  std::size_t half_meridians;
  std::function<std::optional<double>(std::size_t)> central_radius;
  std::function<std::optional<double>(std::size_t)> eccentricity;
};

// The flat meridian is the first of largest central radius, and the steep one is at a right angle to it.
void set_simulated_keratometry(PivotTopography& pivot, const FullMeridians& meridians);

}  // namespace veltra::formats
