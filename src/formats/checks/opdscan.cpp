/*
 * Reads a topography from a single XML file. The first file with "xml" in its name, in any case,
 * is parsed, its exams are narrowed to one eye, and those exams supply both the header values and
 * the axial anterior points, which place_points arranges by meridian and rank. What still allows a
 * display, such as a missing header value or an unexpected root, becomes a warning in the grid. A
 * malformed document, a first exam without an eye or a lack of usable points ends the check.
 */
#include <algorithm>

#include "base/numbers.h"
#include "base/text.h"
#include "formats/checks.h"
#include "formats/checks/file_choice.h"
#include "formats/checks/xml.h"
#include "formats/dates.h"

namespace veltra::formats {
namespace {

// place_points allocates a counter for each meridian up to the largest one, so this bounds the
// memory that a single stray number could ask for.
constexpr std::uint64_t kLargestMeridian = 9999;

using Nodes = std::vector<XmlNode>;

// Every element that the names lead to, child by child, from any of `nodes`.
Nodes xml_path_nodes(Nodes nodes, std::initializer_list<std::string_view> names) {
  // Each turn replaces the nodes by their children of that name, in order, parent after parent. A
  // name that matches nothing leaves an empty list to the end, which read_header reports as
  // absent.
  for (const std::string_view name : names) {
    Nodes next;
    for (const XmlNode& node : nodes) {
      const Nodes children = node.children(name);
      next.insert(next.end(), children.begin(), children.end());
    }
    nodes = std::move(next);
  }
  return nodes;
}

// The instrument writes R or L. Another value names no eye, which is left to the fitter, rather than
// the left one.
std::string eye_words(std::string_view written) {
  if (written == "R") return "l'œil droit (OD)";
  if (written == "L") return "l'œil gauche (OS)";
  return fmt::format("l'œil « {} »", written);
}

// A file may hold both eyes: the exams of the first are kept.
Result<Nodes> same_eye_exams(XmlNode root, TopoGrid& grid) {
  Nodes exams = root.children("Exam");
  if (exams.empty()) return fail("Aucun examen dans le fichier OPD-Scan");
  const auto eye = exams.front().attribute("Eye");
  if (!eye) return fail("Œil de l'examen non renseigné");

  if (*eye == "R") grid.eye = "OD";
  if (*eye == "L") grid.eye = "OS";
  // An exam that names no eye is left out, but tells nothing of the other eye.
  const bool has_other_eye = std::ranges::any_of(exams, [&](const XmlNode& exam) {
    const auto other = exam.attribute("Eye");
    return other && other != eye;
  });
  std::erase_if(exams, [&](const XmlNode& exam) { return exam.attribute("Eye") != eye; });
  if (has_other_eye) {
    grid.warnings.push_back(fmt::format(
        "Ce fichier contient les deux yeux : aperçu de {}, le premier du fichier.", eye_words(*eye)));
  }
  return exams;
}

// The warning lists what is absent, then what is unreadable.
void read_header(XmlNode root, const Nodes& exams, TopoGrid& grid) {
  std::vector<std::string> absent;
  std::vector<std::string> unreadable;
  // Only the first node counts: if its text is empty the value is absent, even when a later exam
  // has one.
  const auto text_of = [&](const Nodes& nodes, std::string_view label) -> std::optional<std::string> {
    if (!nodes.empty() && !nodes.front().text().empty()) return nodes.front().text();
    absent.emplace_back(label);
    return std::nullopt;
  };
  const auto sim_k = [&](std::string_view name, std::string_view label) {
    const auto text = text_of(xml_path_nodes(exams, {"SimK", name}), label);
    const auto number = text ? parse_decimal(*text) : std::nullopt;
    // An absent value is already listed by text_of, so only a text that is there can be called
    // unreadable.
    if (text && !number) unreadable.push_back(fmt::format("{} illisible", label));
    return number;
  };

  const auto family_name = text_of(xml_path_nodes({root}, {"Patient", "Name", "FamilyName"}), "nom");
  const auto first_name = text_of(xml_path_nodes({root}, {"Patient", "Name", "FirstName"}), "prénom");
  const auto date = text_of(xml_path_nodes(exams, {"ExamDate"}), "date");
  grid.patient_name = join_names(family_name, first_name);
  grid.k_flat = sim_k("Flat_mm", "K plat");
  grid.k_steep = sim_k("Steep_mm", "K serré");
  grid.k_axis = sim_k("Flat_deg", "axe plat");
  sim_k("Steep_deg", "axe serré");  // The platform requires it.
  if (date) grid.capture_date = to_iso_datetime(*date, kIsoPattern);
  if (date && !grid.capture_date) unreadable.emplace_back("date illisible");

  // Joining the lists lets one test and one warning cover both kinds.
  absent.insert(absent.end(), unreadable.begin(), unreadable.end());
  if (absent.empty()) return;
  grid.warnings.push_back(
      fmt::format("En-tête OPD-Scan incomplet ({}) : Orvane refusera l'import.", join(absent, ", ")));
}

// A point needs its meridian and distance to be placed; the two other values may be lacking.
struct DataPoint {
  std::uint64_t meridian;
  double distance;
  std::optional<double> height;
  std::optional<double> axial_radius;
};

// Those of the axial anterior maps that tell where they lie.
std::vector<DataPoint> read_points(const Nodes& exams, Warnings& warnings) {
  Nodes maps = xml_path_nodes(exams, {"CurvatureData"});
  // A map without a type differs from the wanted text too, and is dropped.
  std::erase_if(maps, [](const XmlNode& map) { return map.attribute("type") != "Axial Anterior"; });

  std::vector<DataPoint> points;
  std::size_t incomplete = 0;
  for (const XmlNode& node : xml_path_nodes(maps, {"DataPoint"})) {
    const XmlNode polar = node.child("Polar");
    const auto meridian = parse_number<std::uint64_t>(trim(polar.attribute("t").value_or("")));
    const auto distance = parse_decimal(polar.attribute("r").value_or(""));
    const auto height = parse_decimal(node.child("Height").text());
    const auto radius = parse_decimal(node.child("Curvature").text());
    // A point counts once however many of its values are lacking. One with t="12" and r="0.5" but
    // no height is counted and still placed; one without r is counted and left out.
    incomplete += !meridian || !distance || !height || !radius;
    if (meridian && distance) points.push_back({*meridian, *distance, height, radius});
  }
  if (incomplete > 0) {
    warnings.push_back(fmt::format(
        "{} point(s) incomplet(s) ou illisible(s) dans le fichier : Orvane refusera l'import.", incomplete));
  }
  return points;
}

// The file does not number rings: a point's ring is its rank on its meridian.
Result<> place_points(const std::vector<DataPoint>& points, TopoGrid& grid) {
  // Also guards the search for the largest meridian below, which needs at least one point.
  if (points.empty()) return fail("Aucun point de courbure axiale antérieure dans le fichier OPD-Scan");
  const std::uint64_t largest = std::ranges::max(points, {}, &DataPoint::meridian).meridian;
  if (largest > kLargestMeridian)
    return fail("Numéro de méridien incohérent dans le fichier OPD-Scan ({})", largest);

  // One counter for each meridian, from zero, with one more than the largest number so that it is
  // a valid index. Points on meridians 0, 0 and 2 get rings 0, 1 and 0, in a grid of 3 meridians
  // and 2 rings; meridian 1 counts though it is empty.
  std::vector<std::uint64_t> placed(largest + 1);
  grid.meridian_number = placed.size();
  grid.points.reserve(points.size());
  for (const DataPoint& point : points) {
    // The rank follows the order of the file, not the distance, and runs on across all the kept
    // exams and maps.
    const std::uint64_t ring = placed[point.meridian]++;
    grid.ring_number = std::max(grid.ring_number.value_or(0), ring + 1);
    RETURN_IF_ERROR(add_point(grid, ring, point.meridian, point.distance, point.height,
                              convert_curvature(point.axial_radius)));
  }
  return {};
}

}  // namespace

Result<TopoGrid> check_opd_scan_export(Files files) {
  const auto file = first_file_named(sorted_by_file_name(files), name_holds_any_case("xml"));
  if (!file) return fail("Aucun fichier XML OPD-Scan dans ce groupe");

  TopoGrid grid;
  // The file was found whatever the case of its name, so a name with only "XML" is still read and
  // displayed, but with this warning.
  if (files.size() > 1 || !file_name(*file).contains("xml")) {
    grid.warnings.push_back(
        "Orvane attend un seul fichier dont le nom contient « xml » en minuscules : l'import de ce groupe "
        "sera refusé.");
  }
  ASSIGN_OR_RETURN(const std::string text, read_export_text(*file));
  const XmlDocument document(text);
  if (!document.is_well_formed()) return fail("Fichier XML OPD-Scan mal formé");
  const XmlNode root = document.root();
  if (root.name() != "OPD-Scan3") {
    grid.warnings.push_back(
        fmt::format("Format OPD-Scan inattendu (racine <{}>) : Orvane refusera l'import.", root.name()));
  }

  // The header and the points are both read from this narrowed list, which keeps the values of the
  // two eyes from mixing.
  ASSIGN_OR_RETURN(const Nodes exams, same_eye_exams(root, grid));
  read_header(root, exams, grid);
  RETURN_IF_ERROR(place_points(read_points(exams, grid.warnings), grid));
  return grid;
}

}  // namespace veltra::formats
