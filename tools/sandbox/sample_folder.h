#pragma once

#include "base/clock.h"
#include "base/files.h"

namespace veltra::sandbox {

// Fills a folder with the exams of the last few days, both eyes each, from every instrument: some of the
// practice's wearers, some of patients that it does not know yet. Throws when a file cannot be written.
void write_sample_folder(const fs::path& folder, Instant now);

}  // namespace veltra::sandbox
