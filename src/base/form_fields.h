#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace veltra {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Reads "a=1&b=2": a query, or the body of a form. The decoded bytes may not be valid UTF-8.
Fields parse_fields(std::string_view text);

// The value of the first field of exactly that name.
std::optional<std::string> find_field(const Fields& fields, std::string_view name);

}  // namespace veltra
