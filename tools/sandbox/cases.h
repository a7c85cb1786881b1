#pragma once

#include <span>
#include <string>
#include <vector>

#include "sandbox/practice.h"
#include "sandbox/records.h"
#include "sandbox/sample_lens.h"

namespace veltra::sandbox {

struct CaseNote {
  User author;
  std::string content;
  bool is_public = true;
};

// The story of one made-up wearer.
struct Case {
  Person person;
  SampleEye right_eye;  // The left one is its fellow_eye.
  Design design = Design::None;
  std::vector<int> visits;  // Days ago: the first file, then its follow-ups.
  std::string topographer;  // The platform's code; empty when no topography was taken.
  std::string prescriber;
  std::vector<CaseNote> notes;  // On the first file.
  User fitter = kOptician;
};

std::span<const Case> cases();

}  // namespace veltra::sandbox
