/*
 * Checks which manifests lead to an offer when the running version is 0.3.4. A helper folds the
 * three outcomes of the reading into one string, so that a table of cases can compare them
 * directly.
 */
#include "update/release.h"

#include <gtest/gtest.h>

namespace veltra {
namespace {

std::string offer(std::string_view manifest) {
  const auto release = read_manifest(manifest, "0.3.4");
  return !release ? "error" : *release ? (*release)->version : "none";
}

TEST(Release, VersionsCompareAsNumbers) {
  // The "none" cases have numbers equal to or below 0.3.4. The last case is 6 + 60 = 66 bytes
  // long, above the limit of 64.
  const std::pair<std::string, std::string> cases[] = {
      {"0.3.10", "0.3.10"},
      {"v1.0.0", "1.0.0"},
      {"0.3.4", "none"},
      {"0.3.4-rc1", "none"},
      {"0.2.99", "none"},
      {"0.4", "error"},
      {"0.x.9", "error"},
      {"9.0.0-rc.1+b-7", "9.0.0-rc.1+b-7"},
      {"9.0.0-\u202Eexe.gnp", "error"},
      {"9.0.0+<b>", "error"},
      {"9.0.0-" + std::string(60, 'a'), "error"},
  };
  for (const auto& [version, expected] : cases) {
    const char* package = R"({"url": "https://updates.example/p", "signature": "s"})";
    // Doubled braces are literal ones for the formatter. Both systems get a package, so the cases
    // hold on either.
    EXPECT_EQ(offer(fmt::format(
                  R"({{"version": "{0}", "platforms": {{"linux-x86_64": {1}, "windows-x86_64": {1}}}}})",
                  version, package)),
              expected);
  }
}

TEST(Release, AManifestWithoutASignedPackageOffersNothing) {
  for (const char* manifest :
       {"<html>", "[]", R"({"version": "9.0.0"})",
        R"({"version": "9.0.0", "platforms": {"linux-x86_64": {"url": "https://a.example"}}})"}) {
    EXPECT_EQ(offer(manifest), "error") << manifest;
  }
}

}  // namespace
}  // namespace veltra
