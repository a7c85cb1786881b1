#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace veltra {

// The whole text as a number: an optional sign, no blank, a point for decimals. A floating type also
// takes exponents, "inf" and "nan". Nothing when the value does not fit the type.
template <class T>
std::optional<T> parse_number(std::string_view text) {
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// Halves go away from zero.
inline double round_to(double value, int decimals) {
  double scale = 1;
  while (decimals-- > 0) scale *= 10;
  return std::round(value * scale) / scale;
}

// The shortest form that reads back as the same value, never with an exponent: 8, 10.2, 0.00005.
inline std::string plain_decimal(double value) {
  char digits[400];  // The smallest double has 324 decimals.
  const double shown = value == 0 ? 0 : value;
  return {digits, std::to_chars(digits, std::end(digits), shown, std::chars_format::fixed).ptr};
}

// As the fitter reads it: plain_decimal with a decimal comma, 8,5.
inline std::string french_decimal(double value) {
  std::string text = plain_decimal(value);
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  return text;
}

// Drops the fraction. A value out of range gives the nearest bound, and NaN gives 0.
template <std::integral T>
T saturate(double value) {
  using Limits = std::numeric_limits<T>;
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(Limits::min())) return Limits::min();
  if (value >= static_cast<double>(Limits::max())) return Limits::max();
  return static_cast<T>(value);
}

}  // namespace veltra
