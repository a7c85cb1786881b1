#pragma once

#include <span>
#include <vector>

#include "scanner/scanned_group.h"
#include "scanner/walk.h"

namespace veltra {

// Whether a file may belong to an exam. Those of no exam need not be grouped.
bool may_be_grouped(const Candidate& file);

// Gathers files into exams, family by family. Several exams may come out with one id.
std::vector<ScannedGroup> group_exams(std::span<const Candidate> candidates);

}  // namespace veltra
