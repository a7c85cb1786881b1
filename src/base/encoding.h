#pragma once

#include <optional>
#include <string>
#include <string_view>

// Bytes as text. Bytes are held in a std::string throughout the core.
namespace veltra {

// Lower case.
std::string to_hex(std::string_view bytes);
std::optional<std::string> from_hex(std::string_view text);

// The standard alphabet, padded.
std::string to_base64(std::string_view bytes);
std::optional<std::string> from_base64(std::string_view text);

// Escapes every byte but the ASCII letters and digits and "-._~".
std::string percent_encode(std::string_view text);

// A "%" without two hexadecimal digits stays as it is, and so does "+".
std::string percent_decode(std::string_view text);

}  // namespace veltra
