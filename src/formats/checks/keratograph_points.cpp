#include "formats/checks/keratograph_points.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "base/numbers.h"
#include "base/text.h"
#include "formats/checks/refusal.h"
#include "formats/text.h"

namespace veltra::formats {
namespace {

constexpr double kRingStep = 0.1;  // mm

// Reads "label number" pairs from the start of a line, with any blanks between them. A pattern with
// captures would take several times as long as all the rest of the check.
class LineScanner {
 public:
  explicit LineScanner(std::string_view line) : rest_(line) {}

  // Whether all that was asked for was there.
  bool matched() const { return matched_; }

  std::string_view integer_after(std::string_view label) {
    const char* start = step_past(label);
    step_past_digits();
    return {start, rest_.data()};
  }

  // Digits on both sides of a point.
  std::string_view decimal_after(std::string_view label, bool may_be_negative = false) {
    skip_blanks();
    const char* start = step_past(label);
    if (may_be_negative) skip("-");
    step_past_digits();
    matched_ &= skip(".");
    step_past_digits();
    return {start, rest_.data()};
  }

 private:
  bool skip(std::string_view text) {
    const bool is_there = rest_.starts_with(text);
    if (is_there) rest_.remove_prefix(text.size());
    return is_there;
  }

  void skip_blanks() {
    while (!rest_.empty() && (rest_[0] == ' ' || (rest_[0] >= '\t' && rest_[0] <= '\r')))
      rest_.remove_prefix(1);
  }

  const char* step_past(std::string_view label) {
    matched_ &= skip(label);
    skip_blanks();
    return rest_.data();
  }

  void step_past_digits() {
    matched_ &= !rest_.empty() && is_ascii_digit(rest_[0]);
    while (!rest_.empty() && is_ascii_digit(rest_[0])) rest_.remove_prefix(1);
  }

  std::string_view rest_;
  bool matched_ = true;
};

// The platform tells points apart by their texts: "1.0" and "1.00" are two places.
struct PointKey {
  std::uint64_t segment;
  double distance;
  std::string_view segment_text;
  std::string_view distance_text;

  auto operator<=>(const PointKey&) const = default;
};

struct Reading {
  PointKey key;
  std::optional<double> tangential_radius;
  std::string_view elevation;  // As written.
};

enum class Measure { Curvature, Elevation };

// "Seg: 3 y= 1.20 r(Sag)= 7.70 r(Tan)= 7.80", or "Seg: 3 y= 1.20 x= 0.094".
std::optional<Reading> read_line(std::string_view line, Measure measure) {
  LineScanner scanner(line);
  const std::string_view segment_text = scanner.integer_after("Seg:");
  const std::string_view distance_text = scanner.decimal_after("y=");
  if (measure == Measure::Curvature) scanner.decimal_after("r(Sag)=", true);
  const std::string_view value =
      measure == Measure::Curvature ? scanner.decimal_after("r(Tan)=", true) : scanner.decimal_after("x=");
  const auto segment = parse_number<std::uint64_t>(segment_text);
  if (!scanner.matched() || !segment) return std::nullopt;

  const PointKey key{*segment, parse_decimal(distance_text).value_or(0), segment_text, distance_text};
  if (measure == Measure::Elevation) return Reading{.key = key, .elevation = value};
  return Reading{.key = key, .tangential_radius = parse_decimal(value)};
}

// By key, and in file order within a key.
std::vector<Reading> read_lines(std::string_view text, Measure measure) {
  const Lines lines = lf_lines(text);
  std::vector<Reading> readings;
  for (const std::string_view line : lines) {
    if (const auto reading = read_line(line, measure)) readings.push_back(*reading);
  }
  if (!std::ranges::is_sorted(readings, {}, &Reading::key))
    std::ranges::stable_sort(readings, {}, &Reading::key);
  return readings;
}

// One reading for each key. Like the platform, keeps the last radius and the elevation whose text is
// greatest.
std::vector<Reading> merge_readings(const std::vector<Reading>& curvatures,
                                    const std::vector<Reading>& elevations) {
  std::vector<Reading> merged;
  merged.reserve(std::max(curvatures.size(), elevations.size()));
  auto curvature = curvatures.begin();
  auto elevation = elevations.begin();
  while (curvature != curvatures.end() || elevation != elevations.end()) {
    const bool curvature_is_next =
        elevation == elevations.end() || (curvature != curvatures.end() && curvature->key <= elevation->key);
    const Reading& next = curvature_is_next ? *curvature++ : *elevation++;
    if (merged.empty() || merged.back().key != next.key) merged.push_back({next.key});
    if (next.tangential_radius) merged.back().tangential_radius = next.tangential_radius;
    merged.back().elevation = std::max(merged.back().elevation, next.elevation);
  }
  return merged;
}

std::size_t count_distances(const std::vector<Reading>& readings) {
  std::unordered_set<std::string_view> texts;
  for (const Reading& reading : readings) texts.insert(reading.key.distance_text);
  return texts.size();
}

}  // namespace

Result<> place_keratograph_points(std::string_view curvature_text, std::string_view elevation_text,
                                  TopoGrid& grid) {
  const std::vector<Reading> readings = merge_readings(read_lines(curvature_text, Measure::Curvature),
                                                       read_lines(elevation_text, Measure::Elevation));
  grid.ring_number = count_distances(readings);
  grid.meridian_number = readings.empty() ? 0 : readings.back().key.segment + 1;
  grid.points.reserve(readings.size());

  std::size_t outside = 0;
  for (const auto& [key, radius, elevation] : readings) {
    // Halves go to the even ring, as on the platform.
    const auto ring = saturate<std::uint64_t>(std::nearbyint(key.distance / kRingStep));
    outside += !add_point(grid, ring, key.segment, key.distance, parse_decimal(elevation),
                          convert_curvature(radius));
  }
  if (grid.points.empty()) return fail("Aucun point lisible dans les fichiers CURVAT / CORNEA");
  if (outside > 0) {
    grid.warnings.push_back(would_be_refused(
        "{} point(s) hors de la grille attendue (distances au centre irrégulières) ont été ignorés",
        outside));
  }
  return {};
}

}  // namespace veltra::formats
