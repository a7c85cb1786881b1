#pragma once

#include "database/platform_files.h"
#include "database/topographies.h"

// A file's eyes as the cache remembers them, in the shape that the pages get.
namespace veltra {

// The side's first lens that has a model.
std::optional<database::CachedLens> cached_lens_for_side(database::Database& db, std::string_view file_id,
                                                         Side side);

std::optional<Json> cached_eye_with_lens(database::Database& db, std::string_view file_id, Side side);

// Writes the eye, and its lens when it has one; a lens kept for that side before goes when it has none.
void cache_eye(database::Database& db, std::string_view file_id, Side side, JsonView eye);

// Puts a topography's summary on an eye of `file_id`, with its source when that is another file.
void attach_topography(Json& eye, const database::TopographyMeta& meta, std::string_view source_file_id,
                       std::string_view file_id);

// Gives the eyes that have no topography the one that was imported for them into another file.
void fill_local_topographies(database::Database& db, std::string_view file_id, std::vector<Json>& eyes);

}  // namespace veltra
