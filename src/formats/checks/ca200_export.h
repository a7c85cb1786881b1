#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/text.h"

namespace veltra::formats {

// One of the two text files of a CA-200 exam, which have Italian labels.
struct Ca200Export {
  std::optional<std::string> patient;
  std::optional<std::string> eye;
  std::optional<std::string> date;
  std::optional<double> k_flat;
  std::optional<double> k_steep;
  std::optional<double> k_axis;
  std::optional<std::int64_t> rings;
  std::optional<std::int64_t> meridians;
  std::vector<std::string> unreadable_labels;
  Lines values;  // The distances, then the map. They point into the text.
};

// The platform reads the header of one file only. In the other, all that follows the counts is a value.
enum class Ca200Mode { Header, ValuesOnly };

Ca200Export parse_ca200_export(std::string_view text, Ca200Mode mode);

}  // namespace veltra::formats
