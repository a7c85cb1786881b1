/*
 * Reads an exam for display, dates it by its newest file and, for a thumbnail, thins out its
 * points. build_topography_preview calls keep_meridian_multiples only above 64 meridians, and that
 * function rewrites the point list and its count together, leaving the meridian count alone.
 */
#include "import/preview.h"

#include <algorithm>
#include <charconv>

namespace veltra {
namespace {

constexpr std::uint64_t kThumbnailMeridians = 64;

// Expects the number right after the key: `{"m":12,` gives 12. from_chars skips no space and
// leaves 0 when it reads no digit.
std::uint64_t meridian_of(std::string_view point) {
  constexpr std::string_view kKey = R"("m":)";
  const std::string_view value = point.substr(point.find(kKey) + kKey.size());
  std::uint64_t meridian = 0;
  std::from_chars(value.data(), value.data() + value.size(), meridian);
  return meridian;
}

// A point is a flat object of numbers, so the list is cut as text: parsing it would cost more than
// reading the exam did.
void keep_meridian_multiples(formats::PivotTopography& topography, std::uint64_t step) {
  std::string kept = "[";
  topography.point_count = 0;
  std::string_view rest = topography.points;
  for (std::size_t start = 0; (start = rest.find('{')) != rest.npos;) {
    const std::string_view point = rest.substr(start, rest.find('}') + 1 - start);
    rest.remove_prefix(start + point.size());
    if (meridian_of(point) % step != 0) continue;
    // The count also tells whether a comma is due: none goes before the first point kept.
    if (topography.point_count++ > 0) kept += ',';
    kept += point;
  }
  // Replaced only now, since `rest` and `point` are views into the old text.
  topography.points = std::move(kept) + ']';
}

std::optional<Instant> modification_time(const fs::path& file) {
  std::error_code error;
  const fs::file_time_type written = fs::last_write_time(file, error);
  if (error) return std::nullopt;
#ifdef _MSC_VER  // Its file clock has no to_sys, and libstdc++ 12 has no clock_cast.
  return std::chrono::clock_cast<Instant::clock>(written);
#else
  return std::chrono::time_point_cast<Instant::duration>(fs::file_time_type::clock::to_sys(written));
#endif
}

std::optional<Instant> newest_write_time(std::span<const fs::path> files) {
  std::optional<Instant> newest;
  // An empty optional compares below any date, so an unreadable file is passed over; if none can
  // be read, the result stays empty.
  for (const fs::path& file : files) newest = std::max(newest, modification_time(file));
  return newest;
}

}  // namespace

Result<TopographyPreview> build_topography_preview(std::string_view topographer_id,
                                                   std::span<const fs::path> files, bool thumbnail) {
  ASSIGN_OR_RETURN(ExamContent exam, read_exam(topographer_id, files));
  const std::uint64_t meridians = exam.topography.meridian_number;
  if (thumbnail && meridians > kThumbnailMeridians) {
    // Rounds the division up so that the limit holds: 256 meridians give a step of 4, and 100 give
    // 99 / 64 + 1 = 2, which keeps about 50.
    keep_meridian_multiples(exam.topography, (meridians - 1) / kThumbnailMeridians + 1);
  }
  return TopographyPreview{std::move(exam), newest_write_time(files)};
}

}  // namespace veltra
