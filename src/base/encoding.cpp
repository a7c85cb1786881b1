/*
 * Converts bytes to and from hexadecimal, base64 and percent escapes. Hexadecimal and base64 are
 * refused as a whole when damaged, whereas percent decoding copies what it cannot read.
 */
#include "base/encoding.h"

#include <fmt/core.h>
#include <openssl/evp.h>

#include <charconv>

#include "base/text.h"

namespace veltra {
namespace {

std::optional<char> hex_byte(std::string_view pair) {
  unsigned char byte = 0;
  const char* end = pair.data() + pair.size();
  // Parsing must consume both characters: "4g" stops at the "g" and is refused.
  if (pair.size() != 2 || std::from_chars(pair.data(), end, byte, 16).ptr != end) return std::nullopt;
  return static_cast<char>(byte);
}

bool is_unreserved(char c) {
  return is_ascii_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         std::string_view("-._~").contains(c);
}

}  // namespace

std::string to_hex(std::string_view bytes) {
  std::string text;
  for (const unsigned char byte : bytes) text += fmt::format("{:02x}", byte);
  return text;
}

std::optional<std::string> from_hex(std::string_view text) {
  std::string bytes;
  // An odd length leaves a last piece of one character, which `hex_byte` refuses.
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const auto byte = hex_byte(text.substr(i, 2));
    if (!byte) return std::nullopt;
    bytes += *byte;
  }
  return bytes;
}

std::string to_base64(std::string_view bytes) {
  std::string text((bytes.size() + 2) / 3 * 4, '\0');
  // OpenSSL also writes a closing NUL, which lands on the string's own terminator.
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  return text;
}

std::optional<std::string> from_base64(std::string_view text) {
  const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
  if (text.size() % 4 != 0 || text.substr(0, text.size() - padding).contains('=')) return std::nullopt;

  // Padding is decoded as zero bytes: "Zm9vYg==" first gives six bytes, and dropping two leaves
  // "foob".
  std::string bytes(text.size() / 4 * 3, '\0');
  const int size =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  // Catches both -1 for a foreign character and the smaller size that results when OpenSSL skips
  // white space around the text.
  if (size != static_cast<int>(bytes.size())) return std::nullopt;
  bytes.resize(bytes.size() - padding);
  return bytes;
}

std::string percent_encode(std::string_view text) {
  std::string encoded;
  for (const char c : text) {
    // Without the cast a byte above 7F could be negative and would not print as two digits.
    encoded += is_unreserved(c) ? std::string{c} : fmt::format("%{:02X}", static_cast<unsigned char>(c));
  }
  return encoded;
}

std::string percent_decode(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = text[i] == '%' ? hex_byte(text.substr(i + 1, 2)) : std::nullopt;
    decoded += byte.value_or(text[i]);
    // Steps over the two digits, so that the output is not decoded again: "%2541" gives "%41".
    if (byte) i += 2;
  }
  return decoded;
}

}  // namespace veltra
