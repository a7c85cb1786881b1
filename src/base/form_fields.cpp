/*
 * Cuts a query or form body into decoded name and value pairs, repeated names included, for a
 * linear search by name.
 */
#include "base/form_fields.h"

#include <algorithm>

#include "base/encoding.h"
#include "base/text.h"

namespace veltra {

Fields parse_fields(std::string_view text) {
  // '+' turns into a blank before percent-decoding, so an encoded plus, "%2B", stays a plus.
  const auto decode = [](std::string_view piece) { return percent_decode(replace_all(piece, "+", " ")); };
  Fields fields;
  for (const std::string_view pair : split(text, '&')) {
    if (pair.empty()) continue;
    // Without '=', both clamps stop at the end: "a" gives the name "a" and an empty value.
    const std::size_t equals = std::min(pair.find('='), pair.size());
    fields.emplace_back(decode(pair.substr(0, equals)),
                        decode(pair.substr(std::min(equals + 1, pair.size()))));
  }
  return fields;
}

std::optional<std::string> find_field(const Fields& fields, std::string_view name) {
  const auto field = std::ranges::find(fields, name, &Fields::value_type::first);
  if (field == fields.end()) return std::nullopt;
  return field->second;
}

}  // namespace veltra
