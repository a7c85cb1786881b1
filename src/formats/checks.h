#pragma once

#include "base/result.h"
#include "formats/grid.h"
#include "formats/text.h"

// The import-rule checks, for the exports that the platform reads itself. Each takes the files of one exam
// in any order and reads them as the platform would: what the platform would refuse or alter is a warning
// of the grid, and a check fails only when there is nothing to show. Blocking; any thread.
namespace veltra::formats {

Result<TopoGrid> check_atlas_export(Files files);
Result<TopoGrid> check_ca200_export(Files files);
Result<TopoGrid> check_keratograph_export(Files files);  // Easygraph too.
Result<TopoGrid> check_medmont_export(Files files);
Result<TopoGrid> check_opd_scan_export(Files files);
Result<TopoGrid> check_orbscan_export(Files files);
Result<TopoGrid> check_pentacam_export(Files files);
Result<TopoGrid> check_sirius_export(Files files);  // Phoenix too.
Result<TopoGrid> check_tms4_export(Files files);
Result<TopoGrid> check_tms5_export(Files files);

}  // namespace veltra::formats
