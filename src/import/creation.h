#pragma once

#include <expected>
#include <optional>
#include <string>

#include "import/pipeline.h"
#include "platform/api.h"

// What the import commands create on the platform. Nothing is sent twice: it would exist twice.
namespace veltra {

struct NewWearer {
  std::string first_name;
  std::string last_name;
  std::string birth_date;  // May be empty.

  // The client for whom the maker's staff create the wearer. A fitter's wearer is the fitter's own.
  std::optional<std::string> account_href;
};

// Gives the wearer's id.
Result<std::string> create_wearer(const Api& api, const NewWearer& wearer);

struct FileCreationError {
  enum class Kind { Unanswered, Refused, NoId };

  Kind kind;
  int status = 0;
};

// Gives the id of the wearer's new, empty file.
std::expected<std::string, FileCreationError> create_file(const Api& api, std::string_view wearer_id);

// Also fails when the platform does not tell which follow-up it made.
Result<ImportTarget> create_followup(const Api& api, const std::string& file_id);

}  // namespace veltra
