#pragma once

#include <span>
#include <string>

#include "base/files.h"
#include "base/log.h"

namespace veltra {

constexpr Logger kImportLog{"orvane_veltra_lib::commands::import"};

// A text made fit for the journal: the paths and names of an exam's files often name the patient.
std::string without_paths(std::string text, std::span<const fs::path> files);

}  // namespace veltra
