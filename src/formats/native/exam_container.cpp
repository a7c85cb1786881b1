/*
 * Indexes the entries of an .exam file and reads its comma tables and ring tables through that
 * index. index_exam_entries comes first and copies no data, so the bytes must outlive the index.
 * Ring data is reached in two steps: the catalogue built from EK_IMG turns a table's name into an
 * entry's name, which the index turns into bytes.
 */
#include "formats/native/exam_container.h"

#include <algorithm>
#include <cmath>

#include "base/encoding.h"
#include "base/text.h"
#include "formats/bytes.h"
#include "formats/text.h"

namespace veltra::formats {
namespace {

// The header, then the rows. None when the entry is missing.
Lines table_lines(const ExamIndex& index, std::string_view table) {
  constexpr std::size_t kLongestTable = 1 << 20;  // Real ones hold a few rows.
  const auto entry = index.find(table);
  if (entry == index.end()) return {};
  Lines lines = split_at(entry->second.substr(0, kLongestTable), "\r\n");
  // Without blank lines, the first line is the header and the second the first row, which the
  // callers count on.
  std::erase(lines, "");
  return lines;
}

// Positions are sought once for all rows: a header may be as long as the table.
class Column {
 public:
  Column(std::string_view header, std::string_view name) {
    const auto names = split(header, ',');
    for (std::size_t position = 0; position < names.size(); ++position) {
      if (names[position] == name) positions_.push_back(position);
    }
  }

  // Of columns that share a name, the last that the row reaches counts.
  std::optional<std::string> in(std::span<const std::string_view> fields) const {
    // Positions were added in ascending order, as the search needs. With the name at columns 2 and
    // 7, a row of 5 fields gives column 2, and a row of 2 fields gives nothing.
    const auto beyond = std::ranges::lower_bound(positions_, fields.size());
    if (beyond == positions_.begin()) return std::nullopt;
    return decode_latin1(fields[*std::prev(beyond)]);
  }

 private:
  std::vector<std::size_t> positions_;
};

}  // namespace

ExamIndex index_exam_entries(std::string_view bytes) {
  constexpr std::size_t kHeaderSize = 260;
  ExamIndex index;
  while (bytes.size() >= kHeaderSize) {
    const std::string_view name = until_zero(bytes.substr(1, 63));
    // The loop condition leaves at least 260 bytes, so the four at 256 are there to be read.
    const std::uint32_t length = *read_le<std::uint32_t>(bytes, 256);
    if (name.empty() || length == 0) break;
    // substr stops at the end of the bytes, so a truncated last entry keeps what is left of it.
    // With 300 bytes left and a length of 100, the data is 40 bytes. The step forward uses that
    // real size, not the announced length, and so never passes the end.
    const std::string_view data = bytes.substr(kHeaderSize, length);
    index[decode_latin1(name)] = data;
    bytes.remove_prefix(kHeaderSize + data.size());
  }
  return index;
}

Result<> check_exam_info(const ExamIndex& index) {
  const auto info = index.find("INFO");
  if (info == index.end()) return fail("Fichier .exam invalide (section INFO absente)");
  if (!info->second.substr(0, 2048).contains("FILETYPE=1EXAM")) {
    return fail("Fichier .exam invalide (FILETYPE=1EXAM absent)");
  }
  return {};
}

std::optional<ExamRow> read_first_exam_row(const ExamIndex& index, std::string_view table) {
  const Lines lines = table_lines(index, table);
  if (lines.size() < 2) return std::nullopt;
  const auto names = split(lines[0], ',');
  const auto fields = split(lines[1], ',');
  ExamRow row;
  // A row shorter than its header leaves the last columns out, and surplus fields are ignored. Of
  // columns that share a name, the last one read stays.
  for (std::size_t column = 0; column < std::min(names.size(), fields.size()); ++column) {
    row[decode_latin1(names[column])] = decode_latin1(fields[column]);
  }
  return row;
}

std::optional<ExamCatalogue> build_exam_catalogue(const ExamIndex& index) {
  const Lines lines = table_lines(index, "EK_IMG");
  if (lines.empty()) return std::nullopt;
  const Column table_column(lines[0], "FILE_FUNC");
  const Column entry_column(lines[0], "CD");
  ExamCatalogue catalogue;
  for (const std::string_view line : std::span(lines).subspan(1)) {
    const auto fields = split(line, ',');
    const auto table = table_column.in(fields);
    const auto entry = entry_column.in(fields);
    // A row that lacks either field is skipped, and a later row for the same table replaces the
    // earlier one.
    if (table && entry) catalogue[*table] = *entry;
  }
  return catalogue;
}

Result<RingTable> read_exam_records(const ExamIndex& index, const ExamCatalogue& catalogue,
                                    std::string_view table, std::size_t max_rings) {
  const auto listed = catalogue.find(table);
  if (listed == catalogue.end()) return fail("Table {} absente du fichier .exam", table);
  const auto entry = index.find(listed->second);
  if (entry == index.end()) return fail("Données {} introuvables dans le fichier .exam", table);

  const std::string_view data = entry->second;
  // Counts only whole rings, so data for two and a half gives two. This bound is what lets the
  // loop below dereference every read without a check.
  RingTable rings(std::min(max_rings, data.size() / (kTomeyMeridians * sizeof(float))));
  std::size_t offset = 0;
  for (auto& ring : rings) {
    for (double& value : ring) {
      value = *read_le<float>(data, offset);
      offset += sizeof(float);
    }
  }
  return rings;
}

std::string_view exam_field(const ExamRow& row, std::string_view column) {
  const auto field = row.find(column);
  // The view points into the row, which must outlive it.
  return field == row.end() ? std::string_view() : field->second;
}

std::optional<double> exam_number(const ExamRow& row, std::string_view column) {
  const auto number = parse_decimal(exam_field(row, column));
  return number && std::isfinite(*number) ? number : std::nullopt;
}

std::string decode_exam_text(std::string_view field) {
  // The order matters: "+" becomes a space before the percent codes are decoded, so "A%2BB+C"
  // gives "A+B C". Latin-1 comes last, because the percent codes stand for Latin-1 bytes.
  return std::string(trim(decode_latin1(percent_decode(replace_all(field, "+", " ")))));
}

}  // namespace veltra::formats
