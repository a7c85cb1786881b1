#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "formats/native/tomey_rings.h"

// A Tomey .exam file is a container of named entries: comma tables, and rings of 32-bit floats.
namespace veltra::formats {

// From an entry's name to its data, which points into the bytes that were indexed.
using ExamIndex = std::map<std::string, std::string_view, std::less<>>;

// From a column's name to its field.
using ExamRow = std::map<std::string, std::string, std::less<>>;

// From the name of a ring table, such as "RAD", to the name of its entry.
using ExamCatalogue = std::map<std::string, std::string, std::less<>>;

// Never fails: malformed data only shortens the index.
ExamIndex index_exam_entries(std::string_view bytes);

Result<> check_exam_info(const ExamIndex& index);

// Nothing when the table is missing or has no row.
std::optional<ExamRow> read_first_exam_row(const ExamIndex& index, std::string_view table);

// Nothing when the container has no catalogue.
std::optional<ExamCatalogue> build_exam_catalogue(const ExamIndex& index);

Result<RingTable> read_exam_records(const ExamIndex& index, const ExamCatalogue& catalogue,
                                    std::string_view table, std::size_t max_rings);

// Empty when the row has no such column.
std::string_view exam_field(const ExamRow& row, std::string_view column);

// Only a finite one.
std::optional<double> exam_number(const ExamRow& row, std::string_view column);

// Fields are Latin-1 in the percent encoding of web forms. The result is trimmed.
std::string decode_exam_text(std::string_view field);

}  // namespace veltra::formats
