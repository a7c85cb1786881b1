#pragma once

#include <expected>
#include <optional>
#include <string>

#include "import/fitter.h"
#include "import/pipeline.h"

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
  enum class Kind { Unanswered, Refused, NoId, NoToken };

  Kind kind;
  int status = 0;
  std::string reason;       // Why the fitter has no token, for the user.
  bool maybe_made = false;  // Unanswered, but the platform may have received the request and made the file.
};

// Gives the id of the wearer's new, empty file, made under the fitter's token or not at all.
std::expected<std::string, FileCreationError> create_file(const Fitter& fitter, std::string_view wearer_id);

// Also fails when the platform does not tell which follow-up it made.
Result<ImportTarget> create_followup(const Api& api, const std::string& file_id);

}  // namespace veltra
