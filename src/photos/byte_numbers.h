#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <string_view>

// Numbers inside picture files, where every offset and length comes from the file.
namespace veltra {

// Wide enough for a position plus any length that a file declares.
using Offset = std::uint64_t;

// Nothing when the number does not lie wholly inside the bytes.
inline std::optional<Offset> number_at(std::string_view bytes, Offset at, unsigned width,
                                       std::endian order = std::endian::big) {
  if (at > bytes.size() || width > bytes.size() - at) return std::nullopt;
  Offset value = 0;
  for (unsigned i = 0; i < width; ++i) {
    const Offset byte = order == std::endian::big ? i : width - 1 - i;
    value = value << 8 | static_cast<std::uint8_t>(bytes[at + byte]);
  }
  return value;
}

}  // namespace veltra
