/*
 * Turns the JSON groups of an import command into ImportGroup values and checks how they share out
 * the eyes. Reading stops at the first group refused, so a caller gets the whole list or an error.
 * The limit of one exam per eye is a separate call, made on the list once read.
 */
#include "import/import_group.h"

#include <set>

#include "base/text.h"

namespace veltra {
namespace {

constexpr std::size_t kMaxIdBytes = 500;

// Case is ignored but blanks are not: "OS" gives Left, " od" is refused. A side left out counts as
// right.
Result<Side> read_eye_side(const std::string& written) {
  const std::string side = to_lower(written);
  if (side.empty() || side == "r" || side == "od" || side == "right") return Side::Right;
  if (side == "l" || side == "og" || side == "os" || side == "left") return Side::Left;
  return fail("Cote d'oeil invalide: '{}' (attendu: OD, OG, right, left)", written);
}

Result<ImportGroup> read_import_group(JsonView group) {
  std::string id = group["topographyId"].text_or("");
  if (id.empty()) return fail("topographyId manquant dans un groupe d'import");
  if (id.size() > kMaxIdBytes) return fail("topographyId trop long");
  ASSIGN_OR_RETURN(const Side side, read_eye_side(group["eyeSide"].text_or("")));
  return ImportGroup{std::move(id), side, group["topographType"].text(), group["stamp"].text()};
}

}  // namespace

Result<std::vector<ImportGroup>> read_import_groups(const Json::array_t& groups) {
  std::vector<ImportGroup> read;
  for (const Json& group : groups) {
    ASSIGN_OR_RETURN(read.emplace_back(), read_import_group(group));
  }
  return read;
}

Result<> check_one_group_per_eye(std::span<const ImportGroup> groups) {
  if (groups.empty()) return fail("Aucune topographie choisie");
  std::set<Side> sides;
  for (const ImportGroup& group : groups) {
    // insert() gives false for a side already in the set: OD then OG passes, OD then OD fails at
    // the second.
    if (!sides.insert(group.side).second) {
      return fail("Une seule topographie par œil ({} en double)", side_label(group.side));
    }
  }
  return {};
}

}  // namespace veltra
