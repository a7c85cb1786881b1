/*
 * Checks outside text by rules and words each refusal in French. validate_identifier refuses blank
 * text itself, then gives the first fault found by identifier_fault its wording.
 */
#include "base/identifier.h"

#include <algorithm>

#include "base/text.h"

namespace veltra {

std::optional<IdentifierFault> identifier_fault(std::string_view value) {
  using namespace std::string_view_literals;
  constexpr std::size_t kMaxBytes = 200;
  const auto is_allowed = [](char32_t c) { return is_alphanumeric(c) || c == '-' || c == '_'; };

  if (value.size() > kMaxBytes) return IdentifierFault::TooLong;
  // Tested before the general character check, which would refuse these too, so that they get
  // their own fault. The sv suffix keeps the NUL in the set.
  if (value.contains("..") || value.find_first_of("/\\\0"sv) != value.npos)
    return IdentifierFault::LeavesFolder;
  if (!std::ranges::all_of(decode_utf8(value), is_allowed)) return IdentifierFault::OtherCharacter;
  return std::nullopt;
}

Result<> validate_identifier(std::string_view value, std::string_view label) {
  // Must come first: identifier_fault finds no fault in an empty text, as all_of holds for no
  // characters.
  if (trim(value).empty()) return fail("{} ne peut pas etre vide", label);
  const std::optional<IdentifierFault> fault = identifier_fault(value);
  if (fault == IdentifierFault::TooLong) return fail("{} trop long", label);
  if (fault == IdentifierFault::LeavesFolder) return fail("{} contient des caracteres invalides", label);
  if (fault) return fail("{} contient des caracteres non autorises", label);
  return {};
}

Result<Side> validate_side(std::string_view label) {
  if (const std::optional<Side> side = parse_side(label)) return *side;
  return fail("side doit etre OD ou OG");
}

}  // namespace veltra
