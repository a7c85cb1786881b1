/*
 * Serves a wearer's files with their eyes and lenses: reading them, opening files and follow-ups,
 * and storing an eye or a lens. Handlers look a record up through the Exchange, check the whole
 * body, and only then change the state, so a refused request leaves the stored record as it was. A
 * write answers with the same document that a read would give. Records of one file are tied
 * together by ids made from the file's id and the side.
 */
#include <algorithm>

#include "sandbox/records.h"
#include "sandbox/services/hal.h"
#include "sandbox/services/routes.h"

namespace veltra::sandbox {
namespace {

// Both bounds are allowed values.
struct Measure {
  const char* key;
  double min;
  double max;
};

// Cylinders are written as negative numbers, so a positive one is refused. A key that is not
// listed here is stored without a range check.
constexpr Measure kMeasures[] = {
    {"sphere", -30, 30},
    {"cylinder", -10, 0},
    {"refractionAxis", 0, 180},
    {"addition", 0, 4},
    {"visibleIrisDiameterAt30", 8, 15},
    {"kParameter", 5, 11},
    {"steepKParameter", 5, 11},
    {"keratometryAxis", 0, 180},
    {"eccentricity", -1.5, 2},
    {"steepEccentricity", -1.5, 2},
    {"pupilDiameter", 1, 10},
};

Json file_document(const Json& state, const Json& file) {
  const auto id = file.at("id").get<std::string>();
  Json document = file_summary(file);
  document["prescriberId"] = file.at("prescriberId");

  Json& links = document["_links"];
  links["wearer"] = link("wearers", file.at("wearer").get<std::string>());
  if (const auto first = JsonView(file)["first"].text()) links["first"] = link("files", *first);
  for (const Side side : kSides) {
    // Links only to records that exist, so a client can tell from a missing link that there is,
    // say, no topography yet. The side comes first in the name, as in "lefteye" or "rightlens".
    const auto link_if_present = [&](const char* name, const char* collection, const std::string& record) {
      if (state.at(collection).contains(record))
        links[std::string(side_code(side)) + name] = link(collection, record);
    };
    link_if_present("eye", "eyes", eye_id(id, side));
    link_if_present("lens", "lenses", lens_id(id, side));
    link_if_present("topography", "topographies", topography_id(id, side));
  }

  Json& follow_ups = document["_embedded"]["followUps"] = Json::array();
  for (const Json& follow_up : file.at("followUps")) {
    follow_ups.push_back(file_summary(state.at("files").at(follow_up.get<std::string>())));
  }
  return document;
}

Response get_file(Exchange& exchange) {
  return json_response(file_document(exchange.state, exchange.find("files", exchange.ids[0])));
}

Response create_file(Exchange& exchange) {
  Json& wearer = exchange.find("wearers", exchange.ids[0]);
  // Called for its check alone, before an id is taken for the new file.
  exchange.body({});
  const Json& file =
      add_file(exchange.state, next_id(exchange.state, "f"), wearer, exchange.user(), exchange.now);
  return json_response(file_document(exchange.state, file), 201);
}

Response create_follow_up(Exchange& exchange) {
  const Json& file = exchange.find("files", exchange.ids[0]);
  require(find_field(exchange.request.query, "mode") == "1", "mode 1 is expected");
  const Json document = exchange.body({"currentStep", "left", "right"});
  const JsonView body(document);
  require(body["currentStep"].integer() == 1 && body["left"].is_array() && body["right"].is_array(),
          "malformed follow-up");
  // A lens counts as computed once its values have a model, and one eye is enough.
  const bool has_lens = std::ranges::any_of(kSides, [&](Side side) {
    return JsonView(exchange.state)["lenses"][lens_id(exchange.ids[0], side)]["values"]["model"].exists();
  });
  if (!has_lens) throw Refusal{409, "the file has no computed lens"};

  const Json& follow_up = add_follow_up(exchange.state, file, exchange.user(), exchange.now);
  return json_response(file_document(exchange.state, follow_up), 201);
}

Json values_document(const char* collection, const Json& record) {
  Json document = record.at("values");
  // Laid over the values, so that the record's own keys win over a stored value of the same name.
  document.update(document_of(collection, record, {}));
  document["_links"]["file"] = link("files", record.at("file").get<std::string>());
  return document;
}

Response get_eye(Exchange& exchange) {
  const Json& eye = exchange.find("eyes", exchange.ids[0]);
  Json document = values_document("eyes", eye);
  const auto file_id = eye.at("file").get<std::string>();
  const std::string topography = topography_id(file_id, side_of(eye));
  // An eye has this link only once a topography is stored for its side.
  if (exchange.state.at("topographies").contains(topography)) {
    document["_links"]["topography"] = link("topographies", topography);
  }
  document["_embedded"]["file"] = file_summary(exchange.find("files", file_id));
  return json_response(document);
}

// The body takes the place of the whole eye: a key that is left out is lost.
Response put_eye(Exchange& exchange) {
  Json& eye = exchange.find("eyes", exchange.ids[0]);
  Json values = exchange.body();
  // So a client must strip a document that it has read before sending it back.
  require(!values.contains("_links") && !values.contains("_embedded"), "links cannot be written");
  for (const auto& [key, min, max] : kMeasures) {
    const JsonView given = JsonView(values)[key];
    const auto value = given.number();
    // Null and absent both mean not measured and pass. Anything else must be a number within the
    // range, so a text is refused, and so is a sphere of 31.
    require(given.is_null_or_absent() || (value && min <= *value && *value <= max),
            std::string(key) + " is out of range");
  }
  eye["values"] = std::move(values);
  return get_eye(exchange);
}

Response get_lens(Exchange& exchange) {
  return json_response(values_document("lenses", exchange.find("lenses", exchange.ids[0])));
}

// Checks the form of the names and not whether such a model or material exists. At least one
// parameter is needed, and each must have a number as its value.
void check_lens(JsonView lens, Side side) {
  require(lens["eye"].text() == side_code(side), "the lens is for the other eye");
  require(lens["type"].text_or("").starts_with("lens:type:"), "malformed type");
  require(lens["model"].text_or("").starts_with("lens:"), "malformed model");
  require(lens["material"].text() && lens["color"].text(), "material or color is missing");
  require(!lens["parameters"].items().empty(), "parameters are missing");
  for (const JsonView parameter : lens["parameters"].items()) {
    require(parameter["name"].text_or("").starts_with("lens:param:") && parameter["value"].number(),
            "malformed parameter");
  }
}

Response put_lens(Exchange& exchange) {
  Json& lens = exchange.find("lenses", exchange.ids[0]);
  Json values = exchange.body({"eye", "type", "model", "material", "color", "parameters"});
  check_lens(values, side_of(lens));
  for (Json& parameter : values["parameters"]) {
    const auto name = parameter["name"].get<std::string>();
    // Applied after the check and before storing, so the answer and later reads show the forced
    // value: with baseCurve forced to 8.25, whatever was sent comes back as 8.25.
    if (const auto forced = JsonView(exchange.state)["forcedParameters"][name].number()) {
      parameter["value"] = *forced;
    }
  }
  lens["values"] = std::move(values);
  return get_lens(exchange);
}

}  // namespace

// A star in a path becomes an entry of exchange.ids, in order, so ids[0] is the file, wearer, eye
// or lens that the path names. The follow-up is a PUT although it creates a file.
void add_file_routes(Routes& routes) {
  routes.push_back({"GET", "/files/*", get_file});
  routes.push_back({"POST", "/wearers/*/files", create_file});
  routes.push_back({"PUT", "/files/*/follow-up", create_follow_up});
  routes.push_back({"GET", "/eyes/*", get_eye});
  routes.push_back({"PUT", "/eyes/*", put_eye});
  routes.push_back({"GET", "/lenses/*", get_lens});
  routes.push_back({"PUT", "/lenses/*", put_lens});
}

}  // namespace veltra::sandbox
