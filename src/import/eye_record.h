#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/api.h"

namespace veltra {

// A measure under the platform's key. One without a value leaves the eye's as it is.
struct EyeValue {
  std::string_view key;
  std::optional<double> value;
};

struct EyeUpdateError {
  enum class Kind { ReadUnanswered, ReadRefused, ReadInvalid, WriteUnanswered, WriteRefused };

  Kind kind;
  int status = 0;           // When refused.
  std::string description;  // When unanswered. Technical.
};

// Sets measures on an eye of the platform. The platform replaces an eye whole, so the eye is read and
// sent back with all that it held; nothing is written unless it could be read.
std::expected<void, EyeUpdateError> update_eye(const Api& api, std::string_view link,
                                               std::span<const EyeValue> values);

}  // namespace veltra
