/*
 * Changes a few measures of one eye with a read, a merge and a write to the same link. Each stage
 * fails with its own kind, so a caller can tell a failure that came before the write from one that
 * came with it.
 */
#include "import/eye_record.h"

namespace veltra {

using namespace std::chrono_literals;

std::expected<void, EyeUpdateError> update_eye(const Api& api, std::string_view link,
                                               std::span<const EyeValue> values) {
  using enum EyeUpdateError::Kind;

  const HttpResult read = api.get(link, 10s);
  if (!read) return std::unexpected(EyeUpdateError{ReadUnanswered, 0, read.error().description});
  if (!read->ok()) return std::unexpected(EyeUpdateError{ReadRefused, read->status});
  // A body that does not parse becomes null, which the object test then refuses.
  Json eye = read->json().value_or(nullptr);
  if (!eye.is_object()) return std::unexpected(EyeUpdateError{ReadInvalid});

  eye.erase("_links");
  eye.erase("_embedded");
  for (const auto& [key, value] : values) {
    if (value) eye[std::string(key)] = *value;
  }

  const HttpResult written = api.send(api.request(Method::Put, link, 10s).with_json(eye));
  if (!written) return std::unexpected(EyeUpdateError{WriteUnanswered, 0, written.error().description});
  if (!written->ok()) return std::unexpected(EyeUpdateError{WriteRefused, written->status});
  return {};
}

}  // namespace veltra
