#pragma once

#include "formats/pivot.h"
#include "formats/text.h"
#include "sandbox/exports/exports.h"

// From a format to the program's own reader of it.
namespace veltra::sandbox {

struct ReadBack {
  formats::PivotTopography pivot;
  formats::TopoGrid grid;  // Empty for a natively read format.
};

// All but the two that only the platform reads.
std::vector<Format> readable_formats();

// By the format's native reader, or by its check and then the conversion. There must be a file.
Result<ReadBack> read_back(Format format, formats::Files files);

}  // namespace veltra::sandbox
