#include "base/identifier.h"

#include <algorithm>

#include "base/text.h"

namespace veltra {

Result<> validate_identifier(std::string_view value, std::string_view label) {
  using namespace std::string_view_literals;
  constexpr std::size_t kMaxBytes = 200;
  const auto is_allowed = [](char32_t c) { return is_alphanumeric(c) || c == '-' || c == '_'; };

  if (trim(value).empty()) return fail("{} ne peut pas etre vide", label);
  if (value.size() > kMaxBytes) return fail("{} trop long", label);
  if (value.contains("..") || value.find_first_of("/\\\0"sv) != value.npos) {
    return fail("{} contient des caracteres invalides", label);
  }
  if (!std::ranges::all_of(decode_utf8(value), is_allowed)) {
    return fail("{} contient des caracteres non autorises", label);
  }
  return {};
}

Result<Side> validate_side(std::string_view label) {
  if (const std::optional<Side> side = parse_side(label)) return *side;
  return fail("side doit etre OD ou OG");
}

}  // namespace veltra
