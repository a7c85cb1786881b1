#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

// Reads inside binary exports, where every offset and length comes from the file.
namespace veltra::formats {

// Nothing when any of it lies past the end.
inline std::optional<std::string_view> slice(std::string_view bytes, std::uint64_t offset,
                                             std::uint64_t length) {
  if (offset > bytes.size() || length > bytes.size() - offset) return std::nullopt;
  return bytes.substr(offset, length);
}

// A little-endian integer or float.
template <class Number>
std::optional<Number> read_le(std::string_view bytes, std::uint64_t offset) {
  static_assert(std::endian::native == std::endian::little);
  const auto source = slice(bytes, offset, sizeof(Number));
  if (!source) return std::nullopt;
  Number value;
  std::memcpy(&value, source->data(), sizeof value);
  return value;
}

// A fixed-size field, without its terminator and what follows.
inline std::string_view until_zero(std::string_view field) {
  return field.substr(0, field.find('\0'));
}

}  // namespace veltra::formats
