#pragma once

#include <map>
#include <string>
#include <vector>

#include "import/fitter.h"

namespace veltra {

// By eye, an object of refraction and keratometry values under the pages' keys. Only numbers count.
using Measurements = std::map<Side, Json>;

// The members of both; those of the keratometry win.
Json merge_eye_measurements(const Json& refraction, const Json& keratometry);

// Writes measures on the eyes of a file, each eye on its own and under the fitter's token. Gives a French
// line for each thing that went wrong, and asks nothing of the platform when there is no measure.
std::vector<std::string> send_refraction(const Fitter& fitter, std::string_view file_id,
                                         Measurements measurements);

}  // namespace veltra
