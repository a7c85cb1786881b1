#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.h"
#include "base/side.h"
#include "database/database.h"

// The topographies of platform files and of local fitting files.
namespace veltra::database {

struct TopographyMeta {
  std::optional<std::int64_t> ring_number;
  std::optional<std::int64_t> meridian_number;
  std::optional<std::int64_t> point_count;

  bool operator==(const TopographyMeta&) const = default;
};

struct TopographyRow {
  std::string id;
  std::string eye_id;
  std::string file_id;
  Side side;
  TopographyMeta meta;
  std::string points;  // JSON text.
};

struct CachedTopography {
  std::string id;
  TopographyMeta meta;
  std::string points;  // Valid JSON text, too large to parse for nothing. "[]" when it is damaged.
};

// A known id keeps its eye, file and side.
[[nodiscard]] bool upsert_topography(Database& db, const TopographyRow& topography);

bool delete_topography(Database& db, std::string_view id);

// Both read the latest written of the side's topographies.
std::optional<TopographyMeta> get_topography_meta(Database& db, std::string_view file_id, Side side);
std::optional<CachedTopography> get_topography_points(Database& db, std::string_view file_id, Side side);

// `origins` is {"OD": file id, "OG": file id}: the files whose topographies serve this one.
bool set_file_topo_origin(Database& db, std::string_view file_id, const Json& origins);

// Never the file itself.
std::optional<std::string> get_file_topo_origin(Database& db, std::string_view file_id, Side side);

}  // namespace veltra::database
