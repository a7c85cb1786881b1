#pragma once

#include <fmt/core.h>

#include <string>
#include <utility>

// The two ways in which checks word what the platform would refuse.
namespace veltra::formats {

// "Orvane refuserait l'import : <reason>."
template <class... Values>
std::string refused_because(fmt::format_string<Values...> reason, Values&&... values) {
  return fmt::format("Orvane refuserait l'import : {}.",
                     fmt::format(reason, std::forward<Values>(values)...));
}

// "<Finding> : Orvane refuserait l'import."
template <class... Values>
std::string would_be_refused(fmt::format_string<Values...> finding, Values&&... values) {
  return fmt::format("{} : Orvane refuserait l'import.",
                     fmt::format(finding, std::forward<Values>(values)...));
}

}  // namespace veltra::formats
