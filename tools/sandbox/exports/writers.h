#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sandbox/exports/exports.h"

// One writer for each format, and what they share.
namespace veltra::sandbox {

using Export = std::vector<ExportFile>;

// Where an instrument measures. On an x/y grid the two counts are its columns and its rows.
struct Sampling {
  int rings;
  int meridians;
  double step;  // mm between rings, or between cells.

  double angle(int meridian) const;
};

Export write_atlas(const Exam& exam, const Sampling& sampling);
Export write_ca200(const Exam& exam, const Sampling& sampling);
Export write_casia2(const Exam& exam, const Sampling& sampling);
Export write_easygraph(const Exam& exam, const Sampling& sampling);
Export write_keratograph(const Exam& exam, const Sampling& sampling);
Export write_keratron(const Exam& exam, const Sampling& sampling);
Export write_medmont(const Exam& exam, const Sampling& sampling);
Export write_opd_scan(const Exam& exam, const Sampling& sampling);
Export write_orbscan(const Exam& exam, const Sampling& sampling);
Export write_pentacam(const Exam& exam, const Sampling& sampling);
Export write_rexxam(const Exam& exam, const Sampling& sampling);
Export write_sirius_bcs(const Exam& exam, const Sampling& sampling);
Export write_sirius_csv(const Exam& exam, const Sampling& sampling);
Export write_tms4(const Exam& exam, const Sampling& sampling);
Export write_tms5(const Exam& exam, const Sampling& sampling);
Export write_tomey_exam(const Exam& exam, const Sampling& sampling);
Export write_tomey_tms(const Exam& exam, const Sampling& sampling);
Export write_visionix(const Exam& exam, const Sampling& sampling);
Export write_vx650(const Exam& exam, const Sampling& sampling);
Export write_wam800(const Exam& exam, const Sampling& sampling);

// What an instrument measures at one place of the cornea.
using Quantity = double (*)(const Cornea& cornea, double distance, double angle);
namespace quantity {
double distance(const Cornea& cornea, double distance, double angle);
double height(const Cornea& cornea, double distance, double angle);
double axial_radius(const Cornea& cornea, double distance, double angle);
double axial_power(const Cornea& cornea, double distance, double angle);
double tangential_radius(const Cornea& cornea, double distance, double angle);
double tangential_power(const Cornea& cornea, double distance, double angle);
}  // namespace quantity

using Table = std::vector<std::vector<double>>;

// A row for each meridian, or for each ring. The first ring is one step from the centre.
Table by_meridian(const Exam& exam, const Sampling& sampling, Quantity quantity);
Table by_ring(const Exam& exam, const Sampling& sampling, Quantity quantity);

// For an x/y grid. Nothing outside the zone that an instrument covers.
std::optional<double> measure_at_xy(const Exam& exam, Quantity quantity, double x, double y);

// How a table is written as text, a line for each row.
struct Layout {
  std::string_view separator;
  int decimals;
  double scale = 1;
  std::string_view line_end = "\r\n";
  std::function<std::string(std::size_t row)> label;  // What a line begins with, if anything.
};
std::string table_text(const Table& table, const Layout& layout);

// By the pattern letters of formats::parse_datetime, and %y.
std::string date_text(const formats::DateTime& moment, std::string_view pattern);

// The word for the eye of the exam.
std::string_view eye_word(const Exam& exam, std::string_view right = "OD", std::string_view left = "OS");

// "DUPONT_Léa".
std::string person(const Exam& exam);

// "DUPONT_Léa_R_1", which tells the eye to a scan.
std::string exam_name(const Exam& exam);

// The measured keratometry in dioptres.
double flat_power(const Exam& exam);
double steep_power(const Exam& exam);

// Other characters become "?".
std::string to_latin1(std::string_view text);

std::string escape_xml(std::string_view text);

// Little-endian.
template <class Number>
std::string bytes_of(Number number) {
  return {reinterpret_cast<const char*>(&number), sizeof number};
}

}  // namespace veltra::sandbox
