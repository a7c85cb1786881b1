/*
 * Decodes a tagged binary stream into a grid of rings and meridians. BcsReader walks the elements
 * in file order, sends those with a known tag to a handler, and keeps what they hold as state
 * until the end of the walk. Points are placed only then, because the counts, the ring step and
 * the maps may come in whatever order. Badly coded elements bring warnings, while a missing count,
 * step or curvature map is a failure.
 */
#include "formats/checks/sirius_bcs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "base/text.h"
#include "formats/bytes.h"
#include "formats/checks/refusal.h"
#include "formats/dates.h"

namespace veltra::formats {
namespace {

// A group in the high half and an element in the low one.
enum class Tag : std::uint32_t {
  // With the group high and the element low, 0x0023'0016 is what the messages write as
  // (0023,0016).
  CharacterSet = 0x0008'0005,
  ExamDate = 0x0008'0020,
  PatientName = 0x0010'0010,
  BirthDate = 0x0010'0030,
  Laterality = 0x0020'0060,
  RingCount = 0x0023'0002,
  MeridianCount = 0x0023'0003,
  // This text and the next are checked for their encoding, and their content is not kept.
  FirstText = 0x0023'0011,
  SecondText = 0x0023'0012,
  RingStep = 0x0023'0016,
  CurvatureMap = 0x0023'0200,
  ElevationMap = 0x0023'0210,
  // Checked for its length like the other maps, but its cells are not kept.
  ThirdMap = 0x0023'0220,
  FirstK = 0x0046'0076,
  SecondK = 0x0046'0077,
};

// Texts are names and dates, and each date that is unreadable is quoted in a warning of its own.
constexpr std::size_t kLongestText = 1000;
// Compared with the number of distinct warnings of every kind, so the others use up this allowance
// too.
constexpr std::size_t kMostWarningsOfDates = 100;

// Meridian by meridian, with kNotMeasured in the holes.
using Map = std::vector<double>;

// One object serves one stream: walk comes first, then finish, which moves the grid out and
// therefore asks for an rvalue.
class BcsReader {
 public:
  void walk(std::string_view bytes);
  Result<TopoGrid> finish() &&;

 private:
  using Handler = void (BcsReader::*)(Tag, std::string_view value);
  static Handler handler_of(Tag tag);

  void read_text(Tag tag, std::string_view value);
  void read_date(Tag tag, std::string_view text);
  void read_count(Tag tag, std::string_view value);
  void read_scalar(Tag tag, std::string_view value);
  void read_map(Tag tag, std::string_view value);
  Map to_heights(Map elevations);
  Result<> place_points();
  void push_warning_once(std::string warning);

  TopoGrid grid_{.is_tangential = true};  // The curvature map holds tangential radii, as the CSV does.
  std::set<std::string> warned_;
  // Zero until the element is met. finish demands more than zero before the counts become unsigned
  // sizes.
  std::int16_t rings_ = 0;
  std::int16_t meridians_ = 0;
  std::optional<double> step_;
  std::optional<Map> radii_;
  std::optional<Map> heights_;
  // Kept apart because grid_.eye says "OS" for a right eye as well.
  bool is_right_eye_ = false;
  bool date_is_birth_date_ = false;
};

// A null result marks a tag that is not read; walk then steps over the value by its length alone.
BcsReader::Handler BcsReader::handler_of(Tag tag) {
  switch (tag) {
    case Tag::CharacterSet:
    case Tag::ExamDate:
    case Tag::PatientName:
    case Tag::BirthDate:
    case Tag::Laterality:
    case Tag::FirstText:
    case Tag::SecondText:
      return &BcsReader::read_text;
    case Tag::RingCount:
    case Tag::MeridianCount:
      return &BcsReader::read_count;
    case Tag::RingStep:
    case Tag::FirstK:
    case Tag::SecondK:
      return &BcsReader::read_scalar;
    case Tag::CurvatureMap:
    case Tag::ElevationMap:
    case Tag::ThirdMap:
      return &BcsReader::read_map;
  }
  return nullptr;
}

// Each element is a group, an element number, a length and a value. Damage ends the walk, and matters to
// the platform only inside an element that it reads.
void BcsReader::walk(std::string_view bytes) {
  constexpr std::size_t kHeaderSize = 8;
  while (!bytes.empty()) {
    if (bytes.size() < kHeaderSize) return push_warning_once(refused_because("le fichier .bcs est tronqué"));
    // Group and element are two little-endian 16-bit numbers, group first, so a 32-bit read leaves
    // the group in the low half and the rotation swaps them. Bytes 10 00 30 00 read as 0x00300010
    // and become 0x00100030, the birth date.
    const Tag tag{std::rotl(*read_le<std::uint32_t>(bytes, 0), 16)};
    const std::int32_t length = *read_le<std::int32_t>(bytes, 4);
    const auto value =
        length < 0 ? std::nullopt : slice(bytes, kHeaderSize, static_cast<std::uint64_t>(length));
    const Handler handler = handler_of(tag);
    if (!value) {
      if (handler)
        push_warning_once(refused_because("le fichier .bcs est {}", length < 0 ? "endommagé" : "tronqué"));
      return;
    }
    if (handler) (this->*handler)(tag, *value);
    // At least the 8 bytes of the header go, so an empty value still moves the walk forward.
    bytes.remove_prefix(kHeaderSize + value->size());
  }
}

void BcsReader::read_text(Tag tag, std::string_view value) {
  if (!is_valid_utf8(value)) push_warning_once(refused_because("texte non UTF-8 dans le fichier .bcs"));
  // Validity was judged on the whole value. The cut at 1000 bytes may split a character, so the
  // conversion has to come after it.
  const std::string text = to_valid_utf8(value.substr(0, kLongestText));
  if (tag == Tag::CharacterSet && !text.contains("UTF-8")) {
    push_warning_once(refused_because("le fichier .bcs n'est pas encodé en UTF-8"));
  }
  if (tag == Tag::PatientName) grid_.patient_name = text;
  if (tag == Tag::ExamDate || tag == Tag::BirthDate) read_date(tag, text);
  if (tag == Tag::Laterality) {
    is_right_eye_ = trim(text) == "R";
    // Cleared first, so that a value other than R or L does not leave the eye of an earlier
    // element in place.
    grid_.eye.reset();
    if (is_right_eye_ || trim(text) == "L") grid_.eye = "OS";  // The platform records every eye as the left.
  }
}

// The platform keeps the last date it meets, of whichever kind.
void BcsReader::read_date(Tag tag, std::string_view text) {
  auto date = to_iso_datetime(text, "%Y%m%d");
  if (date) {
    // An unreadable date changes neither field, so the flag always describes the date that was
    // kept. "20210305" is the 5th of March.
    grid_.capture_date = std::move(date);
    date_is_birth_date_ = tag == Tag::BirthDate;
  } else if (warned_.size() < kMostWarningsOfDates) {
    push_warning_once(refused_because("date illisible dans le fichier .bcs (« {} »)", text));
  }
}

void BcsReader::read_count(Tag tag, std::string_view value) {
  if (value.size() != 2) {
    return push_warning_once(
        refused_because("nombre d'anneaux ou de méridiens mal codé dans le fichier .bcs"));
  }
  (tag == Tag::RingCount ? rings_ : meridians_) = *read_le<std::int16_t>(value, 0);
}

void BcsReader::read_scalar(Tag tag, std::string_view value) {
  if (value.size() != 2 && value.size() != 4) {
    push_warning_once(refused_because("valeur de kératométrie mal codée dans le fichier .bcs"));
  }
  // Only a four-byte float sets the step. A two-byte value passes the width test but leaves step_
  // as it was, and the K values are checked for width alone.
  if (tag == Tag::RingStep && value.size() == 4) step_ = *read_le<float>(value, 0);
}

void BcsReader::read_map(Tag tag, std::string_view value) {
  if (value.empty() || value.size() % sizeof(float) != 0) {
    push_warning_once(refused_because("carte de mesures mal codée dans le fichier .bcs"));
  }
  // After a bad length the whole floats are still used: 10 bytes give 2 cells.
  Map map(value.size() / sizeof(float));
  for (std::size_t index = 0; index < map.size(); ++index) {
    const float cell = *read_le<float>(value, index * sizeof(float));
    // The lowest float stands for a hole. NaN fails this comparison as well, so it becomes a hole
    // too.
    map[index] = cell > std::numeric_limits<float>::lowest() ? cell : kNotMeasured;
  }
  if (tag == Tag::CurvatureMap) {
    radii_ = std::move(map);
  } else if (tag == Tag::ElevationMap) {
    heights_ = to_heights(std::move(map));
  }
}

// Heights count from the smallest elevation of the map.
Map BcsReader::to_heights(Map elevations) {
  std::optional<double> apex;
  for (const double elevation : elevations) {
    // For -5, -2 and 3 the smallest magnitude is 2, and the heights become 3, 0 and 1.
    if (elevation != kNotMeasured && (!apex || std::abs(elevation) < *apex)) apex = std::abs(elevation);
  }
  if (!apex) push_warning_once(refused_because("aucune élévation valide dans le fichier .bcs"));
  for (double& elevation : elevations) {
    // When apex is empty every cell is kNotMeasured, so the dereference is not reached.
    if (elevation != kNotMeasured) elevation = std::abs(elevation) - *apex;
  }
  return elevations;
}

Result<> BcsReader::place_points() {
  const auto rings = static_cast<std::size_t>(rings_);
  const auto meridians = static_cast<std::size_t>(meridians_);
  RETURN_IF_ERROR(size_grid(grid_, rings, meridians));
  bool is_short = false;
  const auto cell_of = [&](const Map& map, std::size_t index) {
    // A map that is too short gives holes and one warning after the loops, not a failure.
    is_short |= index >= map.size();
    return index < map.size() ? map[index] : kNotMeasured;
  };
  for (std::size_t ring = 0; ring < rings; ++ring) {
    for (std::size_t meridian = 0; meridian < meridians; ++meridian) {
      // With 20 rings, ring 3 of meridian 2 is cell 43.
      const std::size_t index = meridian * rings + ring;
      const double radius = cell_of(*radii_, index);
      const double curvature = radius == kNotMeasured ? kNotMeasured : convert_curvature(radius);
      // A point without curvature gets no height either, even if the elevation map has one.
      const double height = heights_ && curvature != kNotMeasured ? cell_of(*heights_, index) : kNotMeasured;
      RETURN_IF_ERROR(
          add_point(grid_, ring, meridian, static_cast<double>(ring) * *step_, height, curvature));
    }
  }
  if (is_short) {
    push_warning_once(refused_because("les cartes du fichier .bcs sont plus courtes que la grille annoncée"));
  }
  return {};
}

Result<TopoGrid> BcsReader::finish() && {
  // These four tests must come before place_points, which makes the counts unsigned and
  // dereferences step_ and radii_ without a test.
  if (rings_ <= 0) return fail("Fichier .bcs sans nombre d'anneaux valide");
  if (meridians_ <= 0) return fail("Fichier .bcs sans nombre de méridiens valide");
  if (!step_) return fail("Fichier .bcs sans pas entre les anneaux (0023,0016)");
  if (!radii_) return fail("Fichier .bcs sans carte de courbure (0023,0200)");

  if (!heights_) push_warning_once(refused_because("carte d'élévation (0023,0210) absente du fichier .bcs"));
  if (is_right_eye_) {
    push_warning_once("Œil droit (R) dans le fichier, mais Orvane l'enregistrerait comme œil gauche (OS).");
  }
  if (date_is_birth_date_) {
    push_warning_once(
        "Orvane retiendrait la date de naissance du patient comme date d'examen (défaut de son lecteur "
        ".bcs).");
  }
  RETURN_IF_ERROR(place_points());
  return std::move(grid_);
}

void BcsReader::push_warning_once(std::string warning) {
  // insert takes a copy, which leaves the string intact for the move after it.
  if (warned_.insert(warning).second) grid_.warnings.push_back(std::move(warning));
}

}  // namespace

Result<TopoGrid> check_sirius_bcs(std::string_view bytes) {
  BcsReader reader;
  reader.walk(bytes);
  return std::move(reader).finish();
}

}  // namespace veltra::formats
