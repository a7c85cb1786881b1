/*
 * Keeps the fixed table of known instruments and finds a row by its id. Both functions hand out
 * views or pointers into that constant table, so callers may hold them for the whole run and have
 * nothing to free.
 */
#include "scanner/topographers.h"

#include <algorithm>

namespace veltra {
namespace {

// An empty third text keeps a row off the settings, as for "easygraph", which shares its card name
// with "keratograph". An empty last text makes is_local_only() true, as for "vx650".
constexpr Topographer kTopographers[] = {
    {"tms4", "TMS-4", "TMS-4", "💾", "tms_4"},
    {"tms5", "TMS-5", "TMS-5", "📊", "tms_5"},
    {"medmont", "Medmont", "Medmont", "📈", "medmont_6"},
    {"pentacam", "Oculus Pentacam", "Oculus Pentacam", "🔬", "oculus_pentacam"},
    {"keratron", "Keratron Scout", "Keratron Scout", "🎯", "keratron_scout"},
    {"atlas", "Atlas 9000", "Atlas 9000", "🗺", "atlas9000"},
    {"phoenix", "Sirius Phoenix", "Sirius / Phoenix", "🌟", "sirius_phoenix"},
    {"opd_scan", "OPD-Scan", "OPD-Scan", "📡", "opdscan"},
    {"keratograph", "Keratograph / Easygraph", "Keratograph / Easygraph", "📸", "oculus_keratograph"},
    {"easygraph", "Keratograph / Easygraph", "", "📊", "oculus_easygraph"},
    {"orbscan", "Orbscan", "Orbscan", "🌍", "orbscan"},
    {"ca200", "CA-200", "CA-200", "📷", "ca200"},
    {"wam800", "WAM 800", "WAM 800", "👁", "wam"},
    {"vx650", "VX 650", "Visionix VX 650", "🔭", ""},
    {"casia2", "Casia 2", "Tomey Casia 2", "🔭", ""},
    {"rexxam", "Rexxam", "Rexxam", "🔭", ""},
    {"tms_native", "TMS-4 (.TMS)", "Tomey TMS-4 (fichier .TMS)", "💾", ""},
    {"tms5_native", "TMS-5 (.exam)", "Tomey TMS-5 (fichier .exam)", "📊", ""},
    {"visionix", "Visionix", "Visionix (VX)", "🔭", ""},
};

}  // namespace

std::span<const Topographer> topographers() {
  return kTopographers;
}

// Compares the whole id, case included: "tms4" gives the first row, "TMS4" gives null.
const Topographer* find_topographer(std::string_view id) {
  const auto found = std::ranges::find(kTopographers, id, &Topographer::id);
  return found == std::end(kTopographers) ? nullptr : found;
}

}  // namespace veltra
