// Each export of about 10,000 points, from its files to the pivot's JSON text.

#include <charconv>

#include "base/text.h"
#include "figures.h"
#include "sandbox/exports/read_back.h"
#include "support/temp_dir.h"

namespace veltra::bench {
namespace {

using sandbox::Format;

// Times the reading of an export in each readable format, and judges it twice: against a fixed
// budget, and against a floor measured on the same files. The floor needs the points that the real
// reader produced, so the export is read once before anything is timed.
constexpr int kRuns = 41;

// Calls `use` for each run of digits that parses as a number. Signs are skipped: "12.5,-3" gives
// 12.5, then 3. The pointer steps back by one because the loop moves it on again, here from the 5
// to the comma.
template <class Use>
void each_number(std::string_view text, Use use) {
  const char* end = text.data() + text.size();
  for (const char* at = text.data(); at < end; ++at) {
    if (!is_ascii_digit(*at)) continue;
    double number = 0;
    at = std::from_chars(at, end, number).ptr - 1;
    use(number);
  }
}

// The least that any reader does: read the bytes, parse their numbers, and write each value that comes out.
double floor_ms(Format format, formats::Files files, std::string_view points) {
  const bool is_binary =
      format == Format::SiriusBcs || format == Format::TomeyExam || format == Format::TomeyTms;
  std::vector<double> measures;
  std::vector<std::int64_t> indices;
  each_number(points, [&](double number) {
    // Whole numbers are written as integers and the others as doubles, since the two cost
    // different times to print.
    const auto whole = static_cast<std::int64_t>(number);
    static_cast<double>(whole) == number ? indices.push_back(whole) : measures.push_back(number);
  });

  std::string output(2 * points.size(), '\0');
  return median_ms(kRuns, [&] {
    double sum = 0;
    for (const fs::path& file : files) {
      const std::string bytes = read_file(file).value();
      if (!is_binary) each_number(bytes, [&](double number) { sum += number; });
    }
    char* at = output.data();
    char* end = at + output.size();
    for (const double measure : measures) at = std::to_chars(at, end, measure).ptr;
    for (const std::int64_t index : indices) at = std::to_chars(at, end, index).ptr;
    // The result depends on the parsing and on the writing, so the compiler cannot drop either.
    return sum + static_cast<double>(end - at);
  });
}

void measure(Format format) {
  const TempDir folder;
  const auto files = write_export(folder.path(), format, {.cornea = {.axis = 30}});
  const formats::PivotTopography pivot = read_back(format, files).value().pivot;
  const double ms = median_ms(kRuns, [&] { return read_back(format, files); });

  const std::string name = fmt::format("Export {} to pivot, {} points", name_of(format), pivot.point_count);
  report(name, ms, 15);
  report_against_floor(name + ", against the floor", ms, floor_ms(format, files, pivot.points), 3);
}

}  // namespace
}  // namespace veltra::bench

int main() {
  for (const auto format : veltra::sandbox::readable_formats()) veltra::bench::measure(format);
}
