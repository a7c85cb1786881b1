/*
 * Times the scan of a folder tree against a bare walk of the same tree, then a tree ten times
 * larger against the small one. The trees are written and checked before the clock starts, so a
 * scan that finds too few exams stops the benchmark instead of looking fast.
 */
#include "scanner/scan.h"

#include "figures.h"
#include "support/temp_dir.h"

namespace {

using namespace veltra;

constexpr int kFilesPerFolder = 100;
constexpr int kExamsPerFolder = 5;

std::string map_text(std::string_view header) {
  std::string text(header);
  for (int line = 0; line < 256; ++line)
    text += "7.801,7.802,7.803,7.804,7.805,7.806,7.807,7.808,7.809,7.810\r\n";
  return text;
}

// One patient's folder: five exams of several families among other documents. Gives the files that name
// the patient.
std::vector<fs::path> write_folder(const TempDir& root, int number) {
  // Fifty patients share a parent folder: number 123 goes to 2/123.
  const fs::path folder = fmt::format("{}/{}", number / 50, number);
  int written = 0;
  const auto write = [&](const std::string& name, const std::string& bytes = "") {
    // Counts the files of the folder, so that the loop at the end can fill it up to 100. The exams
    // take 6 + 3 + 4 = 13 files, which leaves 87 other documents.
    ++written;
    return root.write(folder / name, bytes);
  };
  for (const char* table : {"HIT", "RAD", "ROC"}) {
    write(fmt::format("{}_0_I{}.DAT", table, number));
    write(fmt::format("P{}_TMS-5_R_1_{}_1.csv", number, table));
  }
  for (const char* extension : {"tgl", "hgt", "dst"}) write(fmt::format("DOE_P{}.{}", number, extension));
  std::vector identities{
      write("XREF.DAT", fmt::format("header\n1,DOE,John,,,,OD,I{}.TMS\n", number)),
      write(fmt::format("P{}_TMS-5_R_1_SaveIndex.csv", number), "\n\n\n,DOE,John,OD\n"),
      write(fmt::format("P{}_20240102123045_OD.csv", number), map_text("Patient_Last_Name,DOE\r\n")),
      write(fmt::format("P{}_RightTopo_Meas.txt", number), map_text("Surname=DOE\r\n[TOPO]\r\n")),
  };
  constexpr const char* kOthers[] = {"pdf", "jpg", "txt", "csv", "docx"};
  while (written < kFilesPerFolder) write(fmt::format("Courrier {}.{}", written, kOthers[written % 5]));
  return identities;
}

// A tree on disk together with the list of files that the floor has to read. Both members are
// ready before the constructor's body fills them.
struct Tree {
  explicit Tree(int file_count) {
    for (int number = 0; number < file_count / kFilesPerFolder; ++number) {
      for (fs::path& file : write_folder(root, number)) identities.push_back(std::move(file));
    }
    // 10,000 files make 100 folders, so 500 exams are expected.
    if (std::cmp_not_equal(scan(), file_count / kFilesPerFolder * kExamsPerFolder)) {
      throw std::logic_error("the scan missed exams");
    }
  }

  std::size_t scan() const { return scan_topography_folder(root.path()).groups.size(); }

  // The least that a scan must do: visit all entries and read the files that name a patient. The
  // total is returned so that the work is not optimised away.
  std::size_t bare_walk() const {
    std::size_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root.path())) total += entry.is_regular_file();
    for (const fs::path& file : identities) total += read_file(file)->size();
    return total;
  }

  TempDir root;
  std::vector<fs::path> identities;
};

}  // namespace

int main() {
  const Tree small(10'000), large(100'000);
  const double scan_ms = bench::median_ms(9, [&] { return small.scan(); });
  bench::report("Scan of 10,000 files", scan_ms, 300);
  bench::report_against_floor("Scan of 10,000 files, against a bare walk", scan_ms,
                              bench::median_ms(9, [&] { return small.bare_walk(); }), 3);
  // Ten times the files may take twelve times as long, so growth well beyond linear shows up.
  bench::report_against_floor("Scan of 100,000 files, against 10,000",
                              bench::median_ms(5, [&] { return large.scan(); }), scan_ms, 12);
}
