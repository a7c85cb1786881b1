#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/json.h"
#include "base/result.h"

// The checks on what the pages hand to the import commands, made before anything is sent. Each gives
// its first failure. Lengths are in bytes.
namespace veltra {

Result<> validate_person_name(std::string_view name, std::string_view label);

// Empty, or a year-month-day from 1900 to the local day of `now`.
Result<> validate_birth_date(std::string_view date, Instant now);

Result<> validate_account_href(std::string_view href);

// Looks only at the numbers, which are all that is ever sent: each within its range, and written as the
// measure forms take it (the axis in whole degrees, the powers to the hundredth).
Result<> validate_refraction(const Json& refraction);

// A refraction value as the measure forms write it, for the one that `validate_refraction` took: a sum of
// two typed powers comes from the pages as binary gives it, -2.1 + 1.2 as -0.9000000000000001, and goes to
// the platform as -0.9. A value that the forms leave open, or a key that is no refraction's, stays as it is.
double refraction_as_written(std::string_view key, double value);

// Null, or an object of keratometry values and nothing else.
Result<> validate_keratometry(const Json& keratometry);

// The keratometry values of an object that may hold others.
Result<> check_keratometry_values(const Json& values);

// Why a measure under its argument key (kFlat, hvid…) lies outside the range that the checks above give
// it, told of it under the name the fitter reads it by, such as "Kf 0 hors limites (5 à 11)" for a label
// "Kf"; none when it lies within, or when the key has no range.
std::optional<std::string> measure_range_problem(std::string_view key, std::string_view label, double value);

// Null, or by side ("OD", "OG") a file's id and a lens record.
Result<> validate_topo_origin(const Json& origins);
Result<> validate_lenses(const Json& lenses);

}  // namespace veltra
