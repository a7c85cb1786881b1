#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "base/side.h"
#include "import/fitter.h"

namespace veltra {

struct LensResult {
  Side side;
  Json lens;  // As it was sent.

  // Once the platform has accepted the lens: how what it stored differs from what was sent.
  Result<std::vector<std::string>> differences;
};

// Writes the lens of each side of `lenses` into the file and reads it back. One eye's failure does not
// stop the other. Each side asks the fitter for its token, as it comes after uploads that may have been
// long.
std::vector<LensResult> upload_computed_lenses(const Fitter& fitter, std::string_view file_id,
                                               const Json& lenses);

// The warning for the user, unless the lens is stored as it was sent.
std::optional<std::string> lens_result_line(const LensResult& result);

}  // namespace veltra
