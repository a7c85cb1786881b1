/*
 * Finds whose exam a Tomey .exam file holds from the head of the file alone. The head is indexed
 * and checked as an exam, then the names and date come from the first row of EK_EXAM_LIST and the
 * eye from that of TOPO2_EXAM. A missing eye or an unreadable date only leaves its field empty.
 */
#include <algorithm>

#include "base/numbers.h"
#include "base/text.h"
#include "formats/native.h"
#include "formats/native/exam_container.h"
#include "formats/text.h"

namespace veltra::formats {
namespace {

// A scan reads the identity of every exam it meets, and the tables come before the pictures.
constexpr std::size_t kHeadBytes = 262'144;

std::optional<Side> read_eye(const ExamIndex& index) {
  // The row is kept in a variable because `letter` points into it.
  const ExamRow exam = read_first_exam_row(index, "TOPO2_EXAM").value_or(ExamRow());
  const std::string_view letter = exam_field(exam, "RL");
  if (equals_ignoring_ascii_case(letter, "R")) return Side::Right;
  if (equals_ignoring_ascii_case(letter, "L")) return Side::Left;
  return std::nullopt;
}

std::string_view time_or_midnight(std::string_view time) {
  const auto is_pair = [](std::string_view piece) {
    return piece.size() == 2 && parse_number<unsigned>(piece);
  };
  // Eight characters in pieces of two can only be three pairs. "9:05:00" has seven, so it becomes
  // midnight.
  return time.size() == 8 && std::ranges::all_of(split(time, ':'), is_pair) ? time : "00:00:00";
}

// From "2023/5/7 09:05:00". The day is not checked against its month.
std::optional<std::string> read_capture_date(std::string_view text) {
  // Without a space this is the end of the text, which leaves an empty time and so midnight.
  // Passing npos to substr below would throw.
  const std::size_t space = std::min(text.find(' '), text.size());
  const auto pieces = split(text.substr(0, space), '/');
  if (pieces.size() < 3) return std::nullopt;
  const auto number = [&](std::size_t piece) {
    // An unreadable number becomes 0, which the range checks below refuse for the year, month and
    // day alike.
    return parse_number<std::uint32_t>(pieces[piece]).value_or(0);
  };
  const std::uint32_t year = number(0);
  const std::uint32_t month = number(1);
  const std::uint32_t day = number(2);
  if (year < 1990 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  return fmt::format("{:04}-{:02}-{:02}T{}", year, month, day, time_or_midnight(trim(text.substr(space))));
}

}  // namespace

std::optional<TomeyIdentity> read_tomey_exam_patient(const fs::path& file) {
  const auto head = read_file(file, kHeadBytes);
  if (!head) return std::nullopt;
  // The index points into `head`, which must stay alive while it is used. An entry cut off by the
  // end of the head is merely shortened.
  const ExamIndex index = index_exam_entries(*head);
  if (!check_exam_info(index)) return std::nullopt;
  const auto exam = read_first_exam_row(index, "EK_EXAM_LIST");
  if (!exam) return std::nullopt;

  TomeyIdentity identity{.name1 = decode_exam_text(exam_field(*exam, "PT_NAME1")),
                         .name2 = decode_exam_text(exam_field(*exam, "PT_NAME2")),
                         .eye = read_eye(index),
                         .capture_date = read_capture_date(decode_exam_text(exam_field(*exam, "ST_DATE")))};
  // One name or the eye is enough, but a date alone identifies nobody.
  if (identity.name1.empty() && identity.name2.empty() && !identity.eye) return std::nullopt;
  return identity;
}

}  // namespace veltra::formats
