#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/files.h"
#include "platform/api.h"

namespace veltra {

// The platform's name for an instrument. What is not a topographer's id passes in lower case.
std::string platform_topographer_code(std::string_view topographer_id);

// Posts an exam's export files as they are, for the platform to read.
Result<> upload_topography(const Api& api, std::string_view file_id, std::string_view eye_id,
                           std::string_view topographer_id, std::span<const fs::path> files);

}  // namespace veltra
