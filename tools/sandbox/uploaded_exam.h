#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "formats/pivot.h"
#include "sandbox/http.h"

namespace veltra::sandbox {

// Whether the platform knows an instrument by this code.
bool is_topographer_code(std::string_view code);

// What the files of an upload hold, by the program's own readers. Nothing when those cannot read them.
// Keratometry that the export does not state is worked out from its heights.
// The file names must be plain ones, without a folder.
std::optional<formats::PivotTopography> read_uploaded_exam(std::string_view code,
                                                           std::span<const FormPart> files);

}  // namespace veltra::sandbox
