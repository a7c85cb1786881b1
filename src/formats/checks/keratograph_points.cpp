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

enum class Sign { None, Any };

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
  std::string_view decimal_after(std::string_view label, Sign sign = Sign::None) {
    skip_blanks();
    const char* start = step_past(label);
    if (sign == Sign::Any) skip("-");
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
struct Place {
  std::string_view segment;
  std::string_view distance;

  auto operator<=>(const Place&) const = default;
};

struct PointKey {
  std::uint64_t segment;
  double distance;
  Place place;

  auto operator<=>(const PointKey&) const = default;
};

struct Reading {
  PointKey key;
  std::optional<double> tangential_radius;
  std::string_view elevation;  // As written.
};

Place read_place(LineScanner& scanner) {
  return {.segment = scanner.integer_after("Seg:"), .distance = scanner.decimal_after("y=")};
}

void add_reading(std::vector<Reading>& readings, const Place& place, std::optional<double> radius,
                 std::string_view elevation) {
  const auto segment = parse_number<std::uint64_t>(place.segment);
  if (segment)
    readings.push_back({{*segment, parse_decimal(place.distance).value_or(0), place}, radius, elevation});
}

// From lines such as "Seg: 3 y= 1.20 r(Sag)= 7.70 r(Tan)= 7.80".
std::vector<Reading> read_curvatures(const Lines& lines) {
  std::vector<Reading> readings;
  readings.reserve(lines.size());
  for (const std::string_view line : lines) {
    LineScanner scanner(line);
    const Place place = read_place(scanner);
    scanner.decimal_after("r(Sag)=", Sign::Any);
    const auto radius = parse_decimal(scanner.decimal_after("r(Tan)=", Sign::Any));
    if (scanner.matched() && radius) add_reading(readings, place, radius, "");
  }
  return readings;
}

// From lines such as "Seg: 3 y= 1.20 x= 0.094". The two files nearly always list the same places in the
// same order, and then there is nothing left to sort or to merge.
void add_elevations(const Lines& lines, std::vector<Reading>& readings) {
  const std::size_t curvatures = readings.size();
  std::size_t next = 0;
  for (const std::string_view line : lines) {
    LineScanner scanner(line);
    const Place place = read_place(scanner);
    const std::string_view elevation = scanner.decimal_after("x=");
    if (!scanner.matched()) continue;
    if (next < curvatures && readings[next].key.place == place) {
      readings[next++].elevation = elevation;
    } else {
      add_reading(readings, place, std::nullopt, elevation);
    }
  }
}

// Leaves one reading for each key, in order. Like the platform, keeps the last radius and the elevation whose
// text is greatest.
void merge_readings(std::vector<Reading>& readings) {
  if (!std::ranges::is_sorted(readings, {}, &Reading::key))
    std::ranges::stable_sort(readings, {}, &Reading::key);
  std::size_t kept = 0;
  for (const Reading& reading : readings) {
    if (kept == 0 || readings[kept - 1].key != reading.key) {
      readings[kept++] = reading;
      continue;
    }
    Reading& merged = readings[kept - 1];
    if (reading.tangential_radius) merged.tangential_radius = reading.tangential_radius;
    merged.elevation = std::max(merged.elevation, reading.elevation);
  }
  readings.resize(kept);
}

std::size_t count_distances(const std::vector<Reading>& readings) {
  std::unordered_set<std::string_view> texts;
  for (const Reading& reading : readings) texts.insert(reading.key.place.distance);
  return texts.size();
}

}  // namespace

Result<> place_keratograph_points(std::string_view curvature_text, std::string_view elevation_text,
                                  TopoGrid& grid) {
  std::vector<Reading> readings = read_curvatures(lf_lines(curvature_text));
  add_elevations(lf_lines(elevation_text), readings);
  merge_readings(readings);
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
