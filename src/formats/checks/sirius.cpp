/*
 * Picks one Sirius export out of a group and hands its content to the CSV or the .bcs check. A CSV
 * wins when both kinds are present, and the .bcs file is then named among the surplus ones.
 * Remarks on the folder are gathered apart, because the grid is created by the chosen check, and
 * are joined to it at the end.
 */
#include "base/text.h"
#include "formats/checks.h"
#include "formats/checks/file_choice.h"
#include "formats/checks/refusal.h"
#include "formats/checks/sirius_bcs.h"
#include "formats/checks/sirius_csv.h"

namespace veltra::formats {
namespace {

std::string other_file_names(Files files, const fs::path& chosen) {
  std::vector<std::string> names;
  for (const fs::path& file : files) {
    if (file != chosen) names.push_back(file_name(file));
  }
  return join(names, ", ");
}

Result<TopoGrid> check_csv_file(Files files, const fs::path& file, Warnings& folder_warnings) {
  if (files.size() > 1) {
    folder_warnings.push_back(
        refused_because("le dossier ne doit contenir que le fichier CSV du Sirius (en trop : {})",
                        other_file_names(files, file)));
  }
  ASSIGN_OR_RETURN(const std::string text, read_export_text(file, ";"));
  return check_sirius_csv(text);
}

Result<TopoGrid> check_bcs_file(Files files, const fs::path& file, Warnings& folder_warnings) {
  if (files.size() > 1) {
    folder_warnings.push_back(refused_because(
        "le dossier ne doit contenir qu'un seul fichier .bcs (en trop : {})", other_file_names(files, file)));
  }
  // Another spelling brings a warning, and the file is read all the same.
  if (file_extension(file) != "bcs") {
    folder_warnings.push_back(refused_because("l'extension du fichier doit être « .bcs » en minuscules"));
  }
  ASSIGN_OR_RETURN(const std::string bytes, read_export_bytes(file));
  return check_sirius_bcs(bytes);
}

}  // namespace

Result<TopoGrid> check_sirius_export(Files files) {
  const std::vector<fs::path> sorted = sorted_by_file_name(files);
  const auto csv = first_file_with_extension(sorted, "csv");
  const auto bcs = first_file_with_extension(sorted, "bcs");
  if (!csv && !bcs) return fail("Aucun fichier .csv ou .bcs Sirius dans ce groupe");

  Warnings folder_warnings;
  auto grid =
      csv ? check_csv_file(sorted, *csv, folder_warnings) : check_bcs_file(sorted, *bcs, folder_warnings);
  // Folder warnings go in front of those of the file. After a failed check there is no grid to
  // carry them, and only the error is returned.
  if (grid) grid->warnings.insert(grid->warnings.begin(), folder_warnings.begin(), folder_warnings.end());
  return grid;
}

}  // namespace veltra::formats
