/*
 * Reads a TMS file into a topography, and separately the patient's names and eye. The topography
 * path finds sections by name, turns three of them into ring tables and writes the points. Only
 * then does it add keratometry: the stored one if it passes its checks, otherwise one computed
 * from the tables. The patient path shares the size limit and the header test, and answers a
 * failure with nothing instead of an error.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/text.h"
#include "formats/bytes.h"
#include "formats/limits.h"
#include "formats/native.h"
#include "formats/native/geometry.h"
#include "formats/native/tomey_rings.h"
#include "formats/text.h"

// A .TMS file holds named sections, most of them rings of 256 signed 16-bit integers.
namespace veltra::formats {
namespace {

bool is_tms_file(std::string_view bytes) {
  return bytes.size() >= 1024 && bytes.starts_with("EXAM");
}

// From the start of the section's data to the end of the file: a section does not tell its length.
std::optional<std::string_view> find_tms_section(std::string_view bytes, std::string_view name) {
  constexpr std::string_view kMarker = "TMSVIDEO";
  constexpr std::size_t kNameBefore = 16;
  constexpr std::size_t kDataAfter = 33;
  // Starting at byte 16 keeps the subtraction below from going under zero, since the name stands
  // before its marker.
  for (auto at = bytes.find(kMarker, kNameBefore); at != bytes.npos; at = bytes.find(kMarker, at + 1)) {
    if (trim(decode_latin1(until_zero(bytes.substr(at - kNameBefore, 15)))) != name) continue;
    if (at + kDataAfter >= bytes.size()) break;
    return bytes.substr(at + kDataAfter);
  }
  return std::nullopt;
}

// The table ends at the first ring that is mostly empty. Only positive integers are measures.
Result<RingTable> read_tms_table(std::string_view bytes, std::string_view name, double steps_per_unit) {
  constexpr std::size_t kMaxRings = 34;
  constexpr std::size_t kRingBytes = 2 * kTomeyMeridians;
  const auto data = find_tms_section(bytes, name);
  if (!data) return fail("Section « {} » introuvable dans le fichier TMS", name);

  RingTable table;
  // Only whole rings count, which is what lets the reads below be dereferenced unchecked. With
  // 5,000 bytes left in the file the limit is 9 rings, and with 20,000 it is 34 instead of 39. As
  // the data runs to the end of the file, this bound may take in bytes of later sections.
  while (table.size() < std::min(kMaxRings, data->size() / kRingBytes)) {
    RingTable::value_type ring;
    for (std::size_t meridian = 0; meridian < kTomeyMeridians; ++meridian) {
      const std::int16_t steps = *read_le<std::int16_t>(*data, table.size() * kRingBytes + 2 * meridian);
      // At 1000 steps per unit, 1500 steps become 1.5.
      ring[meridian] = steps > 0 ? steps / steps_per_unit : kNoValue;
    }
    // A quarter of the 256 meridians must be filled. Stopping here instead of skipping the ring
    // keeps the indices of the three tables aligned.
    if (std::ranges::count_if(ring, [](double value) { return value > 0; }) < 64) break;
    table.push_back(ring);
  }
  return table;
}

// The instrument's own keratometry, when it is plausible and agrees with its cylinder.
std::optional<Keratometry> tms_statistics(std::string_view bytes) {
  const auto data = find_tms_section(bytes, "Statistics");
  // The last value read is the four bytes from offset 20.
  if (!data || data->size() < 24) return std::nullopt;
  const double steep = *read_le<float>(*data, 0);
  const double flat = *read_le<float>(*data, 4);
  const double cylinder = *read_le<float>(*data, 12);
  const double axis = *read_le<float>(*data, 20);
  // A steep power of 44.5 and a flat one of 43.25 need a stored cylinder within 0.1 of 1.25. NaN
  // fails these comparisons, so it is refused too.
  const bool is_valid = is_plausible_k(flat) && is_plausible_k(steep) && steep >= flat &&
                        std::abs(cylinder - (steep - flat)) < 0.1 && axis >= 0 && axis <= 360;
  return is_valid ? std::optional(Keratometry{flat, steep, normalise_axis(axis)}) : std::nullopt;
}

// The mean and the second harmonic of the powers between 1.2 and 1.8 mm from the centre.
std::optional<Keratometry> tms_sim_k(const TomeyRings& rings) {
  struct Sample {
    double angle;
    double power;
  };
  std::vector<Sample> samples;
  double sum = 0;
  for (std::size_t ring = 0; ring < std::min(rings.distances.size(), rings.powers.size()); ++ring) {
    for (std::size_t meridian = 0; meridian < kTomeyMeridians; ++meridian) {
      const double distance = rings.distances[ring][meridian];
      const double power = rings.powers[ring][meridian];
      // Written as a negated condition so that a NaN distance or power is skipped as well.
      if (!(distance >= 1.2 && distance <= 1.8 && power > 0)) continue;
      samples.push_back({meridian_angle(meridian, kTomeyMeridians), power});
      sum += power;
    }
  }
  if (samples.size() < 64) return std::nullopt;

  const auto count = static_cast<double>(samples.size());
  const double mean = sum / count;
  double x = 0;
  double y = 0;
  for (const auto [angle, power] : samples) {
    // Taking the mean out first keeps it from leaking into the harmonic when the samples do not
    // cover the circle evenly. The angle is doubled because astigmatism repeats every half turn.
    x += std::cos(2 * angle) * (power - mean);
    y += std::sin(2 * angle) * (power - mean);
  }
  // Powers of 43 + cos 2φ, evenly sampled, give x = count / 2 and y = 0. The amplitude is then 1,
  // and the two results are 42 and 44.
  const double amplitude = 2 * std::sqrt(x * x + y * y) / count;
  // Halving undoes the doubled angle and points to the highest power, so the flat axis returned
  // below lies 90° further on.
  const double steep_axis = normalise_axis(std::atan2(y, x) * (180 / std::numbers::pi) * 0.5);
  return Keratometry{mean - amplitude, mean + amplitude, normalise_axis(steep_axis + 90)};
}

// A field that does not fit in the data reads as an empty name.
std::string read_name(std::string_view patient, std::size_t offset) {
  std::string name(until_zero(slice(patient, offset, 20).value_or("")));
  std::erase_if(name, [](unsigned char byte) { return is_control(byte); });
  return std::string(trim(decode_latin1(name)));
}

}  // namespace

Result<PivotTopography> read_tomey_tms(const fs::path& file) {
  const auto bytes = read_file_within(file, kMaxTomeyBytes);
  if (!bytes) return unreadable_export("TMS", bytes.error().failure, bytes.error().reason);
  if (!is_tms_file(*bytes)) return fail("Fichier TMS invalide (en-tête EXAM absent)");

  TomeyRings rings;
  ASSIGN_OR_RETURN(rings.distances, read_tms_table(*bytes, "Radii", 1000));
  ASSIGN_OR_RETURN(rings.heights, read_tms_table(*bytes, "Heights", 10000));
  ASSIGN_OR_RETURN(rings.powers, read_tms_table(*bytes, "Diopters", 100));

  PivotTopography pivot = write_tomey_points(rings, {.distance = 3, .curvature = 2});
  // This counts the rings placed in the tables, including one whose points were all skipped.
  if (pivot.ring_number < 5) return fail("Trop peu d'anneaux exploitables dans le fichier TMS");
  if (pivot.point_count < kTomeyMinimumPoints) return fail("Trop peu de points valides dans le fichier TMS");

  auto keratometry = tms_statistics(*bytes);
  if (!keratometry) keratometry = tms_sim_k(rings);
  // With neither source usable, the topography is still returned, its keratometry left unset.
  if (keratometry) set_keratometry(pivot, *keratometry, rings);
  return pivot;
}

std::optional<TomeyIdentity> read_tomey_tms_patient(const fs::path& file) {
  const auto bytes = read_file_within(file, kMaxTomeyBytes);
  if (!bytes || !is_tms_file(*bytes)) return std::nullopt;
  const std::size_t start = bytes->find("Patient History");
  if (start == bytes->npos) return std::nullopt;

  const std::string_view patient = std::string_view(*bytes).substr(start);
  TomeyIdentity identity{.name1 = read_name(patient, 50), .name2 = read_name(patient, 70)};
  const auto eye = slice(patient, 697, 2);
  // Any other text leaves the eye unset, and the names can still make the result worth returning.
  if (eye == "OD") identity.eye = Side::Right;
  if (eye == "OS") identity.eye = Side::Left;
  if (identity.name1.empty() && identity.name2.empty() && !identity.eye) return std::nullopt;
  return identity;
}

}  // namespace veltra::formats
