#pragma once

#include <optional>
#include <string>
#include <string_view>

// The colour profiles that a photo may keep. A segment that only looks like one can carry any text, so a
// profile is kept only when its structure is whole and every byte of it belongs to that structure.
namespace veltra {

// Whether the bytes are one ICC profile: its header, its table of tags, and the tags' data with no more
// than the padding between them.
bool is_colour_profile(std::string_view profile);

// The profile without what could tell who made it, where or when: its dates, device, maker and
// identifier, and the content of every tag whose type is not a colour measure or transform (descriptions,
// copyright, device names, private texts) left as an empty value of its type. The profile must be one.
std::string without_profile_texts(std::string profile);

// A zlib stream that ends with the bytes, inflated; nothing when it is broken, followed by other bytes,
// or larger than any profile that a photo would carry.
std::optional<std::string> inflate_profile(std::string_view compressed);

}  // namespace veltra
