#pragma once

#include <span>
#include <vector>

#include "scanner/scanned_group.h"
#include "scanner/walk.h"

namespace veltra {

// Gathers files into exams, family by family. Several exams may come out with one id.
std::vector<ScannedGroup> group_exams(std::span<const Candidate> candidates);

}  // namespace veltra
