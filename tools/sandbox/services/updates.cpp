#include "base/files.h"
#include "sandbox/services/routes.h"

// The update host: it serves the files of the folder that the state names as "releaseFolder".
namespace veltra::sandbox {
namespace {

Response get_release_file(Exchange& exchange) {
  const fs::path folder = to_path(JsonView(exchange.state)["releaseFolder"].text_or(""));
  const auto file = canonical_within(folder / to_path(exchange.ids[0]), folder);
  if (!file) throw Refusal{404, "not found"};
  return {.body = read_file(*file).value(), .content_type = "application/octet-stream"};
}

}  // namespace

void add_update_routes(Routes& routes) {
  routes.push_back({"GET", std::string(kUpdatePrefix) + "/orvane-veltra/*", get_release_file, /*open=*/true});
}

}  // namespace veltra::sandbox
