#pragma once

#include "platform/auth.h"

// People and accounts looked up on the platform. None of them is cached.
namespace veltra {

// A prescriber's names, phone number and address.
Result<Json> fetch_prescriber(const Api& api, const std::string& prescriber_id);

struct AccountSummary {
  std::string href;
  std::string number;
  std::optional<std::string> name;  // Its owner's.
};

// The first 50 client accounts that match. A query of under 2 or over 100 characters finds none, and
// needs no sign-in.
Result<std::vector<AccountSummary>> search_accounts(Auth& auth, std::string_view query);

}  // namespace veltra
