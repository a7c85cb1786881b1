#pragma once

#include <string>
#include <string_view>

namespace veltra::database {

// Lower case, without accents, hyphens as spaces, one space between words.
std::string normalize_search_text(std::string_view text);

// "first last | last first", normalised. The second half is what wearers are sorted by.
std::string wearer_search_key(std::string_view first_name, std::string_view last_name);

}  // namespace veltra::database
