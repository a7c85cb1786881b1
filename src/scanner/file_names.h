#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/side.h"

// What the name of an export tells. Nothing here opens a file.
namespace veltra {

// The name without its last extension, and that extension without its dot. A leading dot starts none.
std::string_view stem_of(std::string_view name);
std::string_view extension_of(std::string_view name);

// The id of the instrument that writes files of this name.
std::optional<std::string_view> detect_topographer(std::string_view name);

std::optional<Side> eye_from_file_name(std::string_view name);

}  // namespace veltra
