#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "base/result.h"
#include "formats/limits.h"

// From export files to texts, lines and fields. Texts come out as valid UTF-8, and returned views point
// into the argument.
namespace veltra::formats {

// The files of one exam.
using Files = std::span<const fs::path>;

using Lines = std::vector<std::string_view>;
using Rows = std::vector<std::vector<std::string>>;

// The last component of a path.
std::string file_name(const fs::path& path);

// What follows the last dot of the name, as written. Empty when there is none.
std::string file_extension(const fs::path& path);

// In byte order of the names. Equal names keep their order.
std::vector<fs::path> sorted_by_file_name(Files files);

// UTF-8, else UTF-16 little-endian when it looks so, else Latin-1. A UTF-8 byte-order mark is kept.
// Fails when the file cannot be read or is beyond the reader's limits, for which the caller names the
// `separators` at which it will cut cells.
std::expected<std::string, ReadFailure> read_text_file(const fs::path& file, std::string_view separators = "",
                                                       const ExportLimits& limits = kExportLimits);

// The same without the byte-order mark, which would otherwise hide a key or a title on the first line.
std::expected<std::string, ReadFailure> read_text_without_mark(const fs::path& file,
                                                               std::string_view separators = "",
                                                               const ExportLimits& limits = kExportLimits);

// The same. Fails with "Fichier illisible : " or "Fichier trop volumineux : " and the file's name.
Result<std::string> read_export_text(const fs::path& file, std::string_view separators = "",
                                     const ExportLimits& limits = kExportLimits);

// Undecoded, with the same failures.
Result<std::string> read_export_bytes(const fs::path& file, const ExportLimits& limits = kExportLimits);

// The failures of both.
std::unexpected<std::string> unreadable_file(const fs::path& file,
                                             ReadFailure failure = ReadFailure::Unreadable);

// The failure of a native reader: "Fichier {format} illisible", followed by the system's reason when
// there is one, or "Fichier {format} trop volumineux".
std::unexpected<std::string> unreadable_export(std::string_view format, ReadFailure failure,
                                               std::string_view reason = "");

std::string decode_latin1(std::string_view bytes);

struct Windows1252Text {
  std::string text;
  bool has_undefined_byte = false;  // Each became U+FFFD.
};
Windows1252Text decode_windows_1252(std::string_view bytes);

// Cut at each LF or CR LF. A final line end starts no further line, and a lone CR stays in its line.
Lines split_lines(std::string_view text);

// The same, but a lone CR ends a line too.
Lines lf_lines(std::string_view text);

// Keeps empty pieces. The separator must not be empty.
std::vector<std::string_view> split_at(std::string_view text, std::string_view separator);

// Every byte that can begin white space inside a line.
constexpr std::string_view kWordSeparators = " \t\v\f\xC2\xE1\xE2\xE3";

// The pieces between runs of white space.
std::vector<std::string_view> split_words(std::string_view text);

// What lies between the first separator and the next, or the end, trimmed. Nothing without a separator.
std::optional<std::string_view> second_field(std::string_view line, std::string_view separator);

// The fields of one CSV line, untrimmed, with double quotes honoured. An empty line has none.
std::vector<std::string> split_fields(std::string_view line, char separator);
Rows split_rows(std::string_view text, char separator);

// The whole text, white space aside, with a point for decimals. "inf" and "nan" are numbers.
std::optional<double> parse_decimal(std::string_view text);

// The same, with a point or a comma for decimals.
std::optional<double> parse_comma_number(std::string_view text);

// Both with a space between them, or the one that is there.
std::optional<std::string> join_names(std::optional<std::string_view> first,
                                      std::optional<std::string_view> second);

}  // namespace veltra::formats
