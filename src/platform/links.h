#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "base/side.h"

// The platform's resources are HAL documents, which point to one another through `_links`.
namespace veltra {

// The address of a path or of a link of the platform. Nothing unless it begins with "/": anything else
// would continue the host's name, and the token would go elsewhere.
std::optional<std::string> join_link(std::string_view api_base, std::string_view link);

// The `href` of the link of that name.
std::optional<std::string> find_link(JsonView resource, std::string_view name);

// That of one side's "eye", "lens" or "topography".
std::optional<std::string> find_link(JsonView resource, Side side, std::string_view part);

// The members of these names, as they are; null for those that are missing.
Json copy_members(JsonView resource, std::initializer_list<const char*> names);

// What follows the link's last "/". Empty without a link.
std::string id_of_link(const std::optional<std::string>& link);
std::string id_of_resource(JsonView resource);

// Checks an identifier taken from a link. `label` names it in the failure's text.
Result<> validate_href_id(std::string_view id, std::string_view label);

// A person's display name, else the first and last names; nothing when all are blank.
std::optional<std::string> hal_display_name(JsonView person);

// The first and last names alone, trimmed.
std::string full_name(JsonView person);

}  // namespace veltra
