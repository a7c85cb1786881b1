/*
 * Reads links, identifiers and names out of HAL resources. An identifier is found by following a
 * link's `href` and keeping its last segment; it is then checked apart, by `validate_href_id`,
 * before it is used.
 */
#include "platform/links.h"

#include "base/identifier.h"
#include "base/text.h"

namespace veltra {

std::optional<std::string> join_link(std::string_view api_base, std::string_view link) {
  if (!link.starts_with('/')) return std::nullopt;
  return fmt::format("{}{}", api_base, link);
}

std::optional<std::string> find_link(JsonView resource, std::string_view name) {
  return resource["_links"][name]["href"].text();
}

std::optional<std::string> find_link(JsonView resource, Side side, std::string_view part) {
  return find_link(resource, fmt::format("{}{}", side_code(side), part));
}

Json copy_members(JsonView resource, std::initializer_list<const char*> names) {
  Json copy = Json::object();
  for (const char* name : names) copy[name] = resource[name].json();
  return copy;
}

std::string id_of_link(const std::optional<std::string>& link) {
  // "/eyes/abc-1" gives "abc-1". "/eyes/" gives an empty string, as a missing link does.
  return link ? std::string(after_last(*link, '/')) : "";
}

std::string id_of_resource(JsonView resource) {
  return id_of_link(find_link(resource, "self"));
}

Result<> validate_href_id(std::string_view id, std::string_view label) {
  if (id.empty()) return fail("{}: ID vide extrait du href HATEOAS", label);
  // The length and traversal failures leave the identifier out of their text; the last one quotes
  // it.
  const std::optional<IdentifierFault> fault = identifier_fault(id);
  if (fault == IdentifierFault::TooLong) return fail("{}: ID trop long ({})", label, id.size());
  if (fault == IdentifierFault::LeavesFolder)
    return fail("{}: ID contient des caracteres de traversal", label);
  if (fault) return fail("{}: ID contient des caracteres inattendus: '{}'", label, id);
  return {};
}

std::optional<std::string> hal_display_name(JsonView person) {
  std::string name(trim(person["displayName"].text_or("")));
  // A display name made of blanks is empty once trimmed, so it gives way to the first and last
  // names.
  if (name.empty()) name = full_name(person);
  if (name.empty()) return std::nullopt;
  return name;
}

std::string full_name(JsonView person) {
  // The trim also removes the joining space when one of the names is missing: "" and "Ana" give
  // "Ana", and two missing names give an empty string.
  return std::string(trim(person["firstName"].text_or("") + " " + person["lastName"].text_or("")));
}

}  // namespace veltra
