#pragma once

#include "base/clock.h"
#include "import/conversion.h"

namespace veltra {

struct TopographyPreview {
  ExamContent exam;
  std::optional<Instant> file_date;  // When its newest file was written.
};

// A thumbnail keeps the points of at most 64 meridians, evenly spread; the ring and meridian counts
// stay those of the exam.
Result<TopographyPreview> build_topography_preview(std::string_view topographer_id,
                                                   std::span<const fs::path> files, bool thumbnail);

}  // namespace veltra
