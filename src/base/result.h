#pragma once

#include <fmt/core.h>

#include <expected>
#include <string>
#include <utility>

namespace veltra {

// A value, or the text that says why there is none. Texts that can reach the user are French.
template <class T = void>
using Result = std::expected<T, std::string>;

// A failure with this very text, which is never read as a format.
inline std::unexpected<std::string> fail(std::string text) {
  return std::unexpected(std::move(text));
}

// A failure with a formatted text: fail("{} trop long", label).
template <class First, class... Rest>
std::unexpected<std::string> fail(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) {
  return fail(fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...));
}

}  // namespace veltra

// Leaves the function with the error of `expression`, any std::expected, when it holds one.
#define RETURN_IF_ERROR(expression)                              \
  do {                                                           \
    if (auto&& veltra_outcome = (expression); !veltra_outcome) { \
      return std::unexpected(std::move(veltra_outcome).error()); \
    }                                                            \
  } while (false)

// The same, and otherwise keeps the value: ASSIGN_OR_RETURN(const auto text, read_file(path));
#define ASSIGN_OR_RETURN(target, expression) \
  VELTRA_ASSIGN_OR_RETURN(VELTRA_JOIN(veltra_outcome_, __LINE__), target, expression)

#define VELTRA_ASSIGN_OR_RETURN(outcome, target, expression)        \
  auto outcome = (expression);                                      \
  if (!outcome) return std::unexpected(std::move(outcome).error()); \
  target = *std::move(outcome)
#define VELTRA_JOIN(a, b) VELTRA_JOIN_EXPANDED(a, b)
#define VELTRA_JOIN_EXPANDED(a, b) a##b
