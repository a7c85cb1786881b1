#include <gtest/gtest.h>

#include "fuzz/target.h"

namespace veltra::fuzz {
namespace {

// Each folder is named for a reader, and holds inputs that once broke it or that aim at its limits.
TEST(KeptInputs, BreakNoReader) {
  int replayed = 0;
  for (const auto& folder : fs::directory_iterator(KEPT_INPUTS)) {
    const Target target(to_utf8(folder.path().filename()));
    for (const auto& input : fs::directory_iterator(folder)) {
      EXPECT_EQ(target.find_fault(read_file(input).value()), std::nullopt) << input;
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0);
}

}  // namespace
}  // namespace veltra::fuzz
