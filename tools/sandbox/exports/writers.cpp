/*
 * Samples the cornea of an exam and turns numbers, dates and names into the forms that the writers
 * share. A Quantity is evaluated at each ring and meridian to build a table, and table_text()
 * writes that table as a Layout says. The functions keep no state between calls, so their order
 * does not matter.
 */
#include "sandbox/exports/writers.h"

#include <cmath>

#include "base/text.h"
#include "formats/grid.h"

namespace veltra::sandbox {

double Sampling::angle(int meridian) const {
  return formats::meridian_angle(static_cast<std::uint64_t>(meridian), static_cast<std::uint64_t>(meridians));
}

// The unused parameters keep the signature of Quantity, so that ring distances go through the same
// tables as the measures.
double quantity::distance(const Cornea&, double distance, double) {
  return distance;
}

double quantity::height(const Cornea& cornea, double distance, double angle) {
  return cornea.height(distance, angle);
}

double quantity::axial_radius(const Cornea& cornea, double distance, double angle) {
  return cornea.axial_radius(distance, angle);
}

double quantity::axial_power(const Cornea& cornea, double distance, double angle) {
  return formats::convert_curvature(cornea.axial_radius(distance, angle));
}

double quantity::tangential_radius(const Cornea& cornea, double distance, double angle) {
  return cornea.tangential_radius(distance, angle);
}

double quantity::tangential_power(const Cornea& cornea, double distance, double angle) {
  return formats::convert_curvature(cornea.tangential_radius(distance, angle));
}

Table by_meridian(const Exam& exam, const Sampling& sampling, Quantity quantity) {
  Table table;
  for (int meridian = 0; meridian < sampling.meridians; ++meridian) {
    auto& row = table.emplace_back();
    for (int ring = 1; ring <= sampling.rings; ++ring) {
      row.push_back(quantity(exam.cornea, ring * sampling.step, sampling.angle(meridian)));
    }
  }
  return table;
}

// Transposes by_meridian(): value m of row r is ring r + 1 on meridian m. The rows are made
// beforehand, so with no meridians there is still an empty row for each ring.
Table by_ring(const Exam& exam, const Sampling& sampling, Quantity quantity) {
  Table table(static_cast<std::size_t>(sampling.rings));
  for (const auto& meridian : by_meridian(exam, sampling, quantity)) {
    for (std::size_t ring = 0; ring < table.size(); ++ring) table[ring].push_back(meridian[ring]);
  }
  return table;
}

std::optional<double> measure_at_xy(const Exam& exam, Quantity quantity, double x, double y) {
  constexpr double kCoveredRadius = 4.45;
  const double distance = std::hypot(x, y);
  // The limit itself is still covered. The point (3, 3) is 4.24 mm out and is measured; (3, 4) is
  // 5 mm out and gives nothing.
  if (distance > kCoveredRadius) return std::nullopt;
  // The angle is in radians from -π to π, so a point below the x axis reaches the quantity with a
  // negative one.
  return quantity(exam.cornea, distance, std::atan2(y, x));
}

std::string table_text(const Table& table, const Layout& layout) {
  std::string text;
  for (std::size_t row = 0; row < table.size(); ++row) {
    if (layout.label) text += layout.label(row);
    for (const double& value : table[row]) {
      // The first value is known by its address, so the loop must take references: a copy would
      // have an address of its own.
      if (&value != table[row].data()) text += layout.separator;
      text += fmt::format("{:.{}f}", value * layout.scale, layout.decimals);
    }
    text += layout.line_end;
  }
  return text;
}

std::string date_text(const formats::DateTime& moment, std::string_view pattern) {
  const std::pair<std::string_view, std::int64_t> fields[] = {
      {"%Y", moment.year}, {"%y", moment.year % 100}, {"%m", moment.month}, {"%d", moment.day},
      {"%H", moment.hour}, {"%M", moment.minute},     {"%S", moment.second}};
  std::string text(pattern);
  // The fields can be replaced one after another because the values are digits and bring in no new
  // "%". Other text in the pattern stays, so it may hold labels. Values get at least two digits:
  // March becomes "03", and 2005 by %y becomes "05".
  for (const auto& [field, value] : fields) text = replace_all(text, field, fmt::format("{:02}", value));
  return text;
}

std::string_view eye_word(const Exam& exam, std::string_view right, std::string_view left) {
  // Returns one of its arguments, so the caller's words must outlive the result.
  return exam.cornea.side == Side::Right ? right : left;
}

std::string person(const Exam& exam) {
  return exam.last_name + "_" + exam.first_name;
}

std::string exam_name(const Exam& exam) {
  return fmt::format("{}_{}_{}", person(exam), eye_word(exam, "R", "L"), exam.number);
}

double flat_power(const Exam& exam) {
  return formats::convert_curvature(exam.cornea.measured_flat());
}

double steep_power(const Exam& exam) {
  return formats::convert_curvature(exam.cornea.measured_steep());
}

std::string to_latin1(std::string_view text) {
  std::string bytes;
  // Latin-1 is the first 256 code points, so "é", U+00E9, becomes the single byte E9, while "č",
  // U+010D, becomes "?".
  for (const char32_t character : decode_utf8(text))
    bytes += character <= 0xFF ? static_cast<char>(character) : '?';
  return bytes;
}

std::string escape_xml(std::string_view text) {
  // "&" must go first: done second, it would turn "&lt;" into "&amp;lt;".
  return replace_all(replace_all(text, "&", "&amp;"), "<", "&lt;");
}

}  // namespace veltra::sandbox
