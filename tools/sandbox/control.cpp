/*
 * Turns each JSON POST into one call on a sandbox. The server hands a request to obey, which finds
 * the path in kOperations, parses the body and runs the operation on an Order; whatever the
 * operation leaves in the order's result becomes the answer. The helpers before it translate
 * between JSON and the sandbox's own types. Operations report failure by throwing, and obey alone
 * turns that into a 400.
 */
#include "sandbox/control.h"

#include <map>
#include <stdexcept>

#include "base/crypto.h"
#include "sandbox/exports/exports.h"
#include "sandbox/sample_folder.h"
#include "sandbox/support_desk.h"

namespace veltra::sandbox {
namespace {

using std::chrono::milliseconds;

// Every key is optional: one that is absent keeps the value of a default Fault. A true "always"
// wins over "times", so {"times": 2, "always": true} gives kAlways. A value of the wrong type
// throws, which the caller hears as a 400.
Fault fault_of(const Json& args) {
  const Fault usual;
  return {.method = args.value("method", usual.method),
          .path = args.value("path", usual.path),
          .skip = args.value("skip", usual.skip),
          .times = args.value("always", false) ? kAlways : args.value("times", usual.times),
          .status = args.value("status", usual.status),
          .cut = args.value("cut", usual.cut),
          .lose_answer = args.value("loseAnswer", usual.lose_answer),
          .body = JsonView(args)["body"].text(),
          .patch = JsonView(args)["patch"].json(),
          .delay = milliseconds(args.value("delayMs", 0)),
          .hold = args.value("hold", usual.hold)};
}

// A file of a form is told by its size and digest: its bytes need not be text.
Json part_json(const FormPart& part) {
  // A part without a file name is an ordinary form field, so its content can go into the JSON as
  // it is.
  if (part.file_name.empty()) return {{"name", part.name}, {"text", part.content}};
  return {{"name", part.name},
          {"fileName", part.file_name},
          {"size", part.content.size()},
          {"sha256", sha256_hex(part.content)}};
}

Json requests_json(const std::vector<Request>& requests) {
  // Made an array at once, so that an empty log is answered with [] and not null.
  Json list = Json::array();
  for (const Request& request : requests) {
    Json parts = Json::array();
    for (const FormPart& part : request.parts) parts.push_back(part_json(part));
    list.push_back({{"method", request.method},
                    {"path", request.path},
                    {"query", std::map(request.query.begin(), request.query.end())},
                    {"headers", request.headers},
                    {"json", request.json()},
                    {"parts", parts}});
  }
  return list;
}

// Searches the same table that names the formats, so a format added there is found here too.
Format format_named(const std::string& name) {
  for (const Format format : all_formats()) {
    if (name_of(format) == name) return format;
  }
  throw std::invalid_argument("no format is named " + name);
}

Exam exam_of(const Json& args) {
  Exam exam;
  Cornea& cornea = exam.cornea;
  // The field is both the default and the type to read: a missing key writes the field's own value
  // back, and {"kFlat": 8} arrives as the double 8.0. An empty object therefore leaves these
  // fields as Exam and Cornea declare them.
  const auto read = [&]<class T>(const char* key, T& field) { field = args.value(key, field); };
  read("lastName", exam.last_name);
  read("firstName", exam.first_name);
  read("number", exam.number);
  read("coarse", exam.coarse);
  read("kFlat", cornea.k_flat);
  read("kSteep", cornea.k_steep);
  read("axis", cornea.axis);
  read("eccentricity", cornea.eccentricity);
  read("cone", cornea.cone);
  read("moulding", cornea.moulding);
  read("lensDrop", cornea.lens_drop);
  cornea.side = parse_side(args.value("side", "OD")).value();
  // The two dates are read as text and parsed, each with its own pattern: a plain day for the
  // birth, the ISO pattern for the exam.
  if (const auto day = JsonView(args)["birthDate"].text())
    exam.born = formats::parse_datetime(*day, "%Y-%m-%d").value();
  if (const auto time = JsonView(args)["taken"].text())
    exam.taken = formats::parse_datetime(*time, formats::kIsoPattern).value();
  return exam;
}

// One operation being run.
struct Order {
  // The sandbox and the arguments are borrowed from obey, so an order must not be kept after the
  // operation returns.
  Sandbox& sandbox;
  const Json& args;
  // Starts as null. Operations with nothing to tell leave it so, and the first push_back in
  // write_exam turns it into an array.
  Json result;

  template <class T>
  T arg(const char* name) const {
    // Unlike the value() calls above, at() throws when the key is missing, so arguments read this
    // way are required.
    return args.at(name).get<T>();
  }
  std::string text(const char* name) const { return arg<std::string>(name); }
};

void write_exam(Order& order) {
  const fs::path folder = to_path(order.text("folder"));
  for (const fs::path& file : write_export(folder, format_named(order.text("format")), exam_of(order.args))) {
    order.result.push_back(to_utf8(file));
  }
}

// To add an operation, add a row. The lambdas capture nothing, which lets them be stored as plain
// function pointers; all they need comes through the Order. "/patch-state" applies the whole
// argument object as a JSON merge patch, in which a null removes the key it is given for.
const std::map<std::string_view, void (*)(Order&)> kOperations{
    {"/inject", [](Order& o) { o.sandbox.inject(fault_of(o.args)); }},
    {"/clear-faults", [](Order& o) { o.sandbox.clear_faults(); }},
    {"/release", [](Order& o) { o.sandbox.release(); }},
    {"/set-offline", [](Order& o) { o.sandbox.set_offline(o.arg<bool>("offline")); }},
    {"/set-latency", [](Order& o) { o.sandbox.set_latency(milliseconds(o.arg<int>("ms"))); }},
    {"/requests",
     [](Order& o) { o.result = requests_json(o.sandbox.requests(o.text("method"), o.text("path"))); }},
    {"/clear-requests", [](Order& o) { o.sandbox.clear_requests(); }},
    {"/set-token-lifetime",
     [](Order& o) { o.sandbox.set_token_lifetime(std::chrono::seconds(o.arg<int>("seconds"))); }},
    {"/expire-access-tokens", [](Order& o) { o.sandbox.expire_access_tokens(); }},
    {"/revoke-refresh-tokens", [](Order& o) { o.sandbox.revoke_refresh_tokens(); }},
    {"/force-lens-parameter",
     [](Order& o) { o.sandbox.force_lens_parameter(o.text("name"), o.arg<double>("value")); }},
    {"/add-wearers", [](Order& o) { o.sandbox.add_wearers(o.arg<int>("count")); }},
    {"/answer-support-requests",
     [](Order& o) {
       o.sandbox.edit([](Json& state) { answer_support_requests(state, system_clock().now()); });
     }},
    {"/state", [](Order& o) { o.result = o.sandbox.state(); }},
    {"/patch-state", [](Order& o) { o.sandbox.edit([&](Json& state) { state.merge_patch(o.args); }); }},
    {"/write-exam", write_exam},
    {"/write-sample-folder",
     [](Order& o) { write_sample_folder(to_path(o.text("folder")), system_clock().now()); }},
};

Response obey(Sandbox& sandbox, const Request& request) {
  const auto operation = kOperations.find(request.path);
  if (request.method != "POST" || operation == kOperations.end()) return {404, "no such operation"};
  // A web page can post text to a local port unasked, but not JSON.
  if (request.header("content-type") != "application/json") return {415, "JSON expected"};
  // Parsing stands inside the try as well, so malformed JSON gets a 400 with the parser's message,
  // just as a missing argument does.
  try {
    const Json args = Json::parse(request.body);
    Order order{sandbox, args};
    operation->second(order);
    return json_response(order.result);
  } catch (const std::exception& error) {
    return {400, error.what()};
  }
}

}  // namespace

// The handler keeps a reference to the sandbox, which must therefore outlive this Control.
Control::Control(Sandbox& sandbox)
    : server_([&sandbox](const Request& request) { return obey(sandbox, request); }) {}

}  // namespace veltra::sandbox
