#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace veltra {

enum class Side { Right, Left };

constexpr std::array kSides{Side::Right, Side::Left};

// "OD" or "OG": the word of commands, tables and pages.
constexpr std::string_view side_label(Side side) {
  return side == Side::Right ? "OD" : "OG";
}

// "right" or "left": the word of the platform.
constexpr std::string_view side_code(Side side) {
  return side == Side::Right ? "right" : "left";
}

// Exactly "OD" or "OG".
constexpr std::optional<Side> parse_side(std::string_view label) {
  for (const Side side : kSides) {
    if (label == side_label(side)) return side;
  }
  return std::nullopt;
}

}  // namespace veltra
