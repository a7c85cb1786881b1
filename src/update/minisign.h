#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace veltra {

// Checks a minisign signature: that it names this key, that it signs the file whose BLAKE2b-512 digest is
// given, and that its trusted comment is signed too. The key and the signature are the texts of their
// files, as they are or in base64.
Result<> verify_minisign(std::string_view public_key, std::string_view signature, std::string_view digest);

}  // namespace veltra
