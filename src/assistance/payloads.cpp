/*
 * Builds the JSON bodies of a share and of a support ticket from what the pages composed. Both
 * builders check the counts and lengths first, then copy named members one by one, so a new member
 * has to be listed here before it is sent. A refusal is a text for the user. The context of the
 * program is added last, from this side and not from the pages.
 */
#include "assistance/payloads.h"

#include "assistance/client_context.h"
#include "base/text.h"

namespace veltra {
namespace {

// Far above a wearer's whole history, and its pictures, photos and documents.
constexpr std::size_t kMaxShareConsultations = 500;
constexpr std::size_t kMaxShareFiles = 1000;
constexpr std::size_t kMaxSharePayloadBytes = 16 << 20;

constexpr std::size_t kMaxScreenshots = 3;
constexpr std::size_t kMaxScreenshotBase64Bytes = 12'500'000;

using Keys = std::initializer_list<const char*>;

// Null stands for what is absent.
Json pick(JsonView source, Keys keys) {
  // A key that the source lacks still appears in the result, as null.
  Json picked = Json::object();
  for (const char* key : keys) picked[key] = source[key].json();
  return picked;
}

Json pick_from_each(JsonView list, Keys keys) {
  Json picked = Json::array();
  for (const JsonView item : list.items()) picked.push_back(pick(item, keys));
  return picked;
}

std::string trimmed(JsonView value) {
  return std::string(trim(value.text_or("")));
}

Result<> check_screenshots(const std::vector<JsonView>& screenshots) {
  if (screenshots.size() > kMaxScreenshots) return fail("3 captures au plus par ticket");
  std::size_t bytes = 0;
  // Measures the base64 text as it stands, without decoding it, and over all the screenshots
  // together.
  for (const JsonView screenshot : screenshots) bytes += screenshot["data"].text_or("").size();
  if (bytes > kMaxScreenshotBase64Bytes) return fail("Captures trop lourdes : retirez-en une.");
  return {};
}

// Before anything is copied, so that the memory that a share takes stays small whatever the pages send.
Result<> check_share_counts(JsonView record) {
  // Anything but an array counts as zero here.
  const std::size_t consultations =
      record["consultations"].is_array() ? record["consultations"].json().size() : 0;
  if (consultations > kMaxShareConsultations) {
    return fail("Partage trop volumineux : {} consultations, {} au plus", consultations,
                kMaxShareConsultations);
  }
  const std::size_t files = record["files"].is_array() ? record["files"].json().size() : 0;
  if (files > kMaxShareFiles)
    return fail("Partage trop volumineux : {} fichiers, {} au plus", files, kMaxShareFiles);
  return {};
}

}  // namespace

Result<Json> build_share_payload(JsonView record) {
  const std::string label = trimmed(record["wearer"]["label"]);
  if (label.empty()) return fail("Porteur absent");
  RETURN_IF_ERROR(check_share_counts(record));
  RETURN_IF_ERROR(
      check_text_length(record["message"].text_or(""), kLongestShareQuestion, "Question trop longue"));
  // Only a JSON true lets the name through. Otherwise the view is empty, and the three identity
  // members below come out null.
  const JsonView identity = record["includeName"].boolean() == true ? record["wearer"] : JsonView();

  Json payload = pick(record, {"clientId", "scope", "dossier", "worn", "message", "consultations"});
  payload["wearer"] = pick(identity, {"lastName", "firstName", "birthDate"});
  // Set apart from the identity, because the label is sent even when the name is withheld.
  payload["wearer"]["label"] = label;
  payload["files"] = pick_from_each(record["files"], {"clientId", "consultationId", "side", "kind", "label",
                                                      "contentType", "sizeBytes", "sha256", "capturedAt"});
  payload["context"] = client_context();
  // Measured on the finished text, context included, since the count limits say nothing of how
  // long the texts are.
  if (const std::size_t bytes = dump_json(payload).size(); bytes > kMaxSharePayloadBytes) {
    // Rounds up, so that one byte over the limit reads as 17 Mo against 16, and not as 16 against
    // 16.
    return fail("Partage trop volumineux : {} Mo de textes, {} Mo au plus", (bytes + (1 << 20) - 1) >> 20,
                kMaxSharePayloadBytes >> 20);
  }
  return payload;
}

Result<Json> build_ticket_body(JsonView ticket) {
  const std::vector<JsonView> screenshots = ticket["attachments"].items();
  RETURN_IF_ERROR(check_screenshots(screenshots));
  RETURN_IF_ERROR(check_text_length(ticket["title"].text_or(""), kLongestTicketTitle, "Titre trop long"));
  RETURN_IF_ERROR(
      check_text_length(ticket["description"].text_or(""), kLongestTicketText, "Description trop longue"));

  Json body = pick(ticket, {"clientId", "type", "title", "description"});
  const std::string severity = ticket["severity"].text_or("");
  // A severity is sent for a bug only; for other types it is dropped without an error.
  if (ticket["type"].text() == "bug" && !severity.empty()) body["severity"] = severity;
  for (const char* key : {"screen", "fileRef"}) {
    // Unlike the members picked above, a blank one is left out and not sent as null.
    if (const std::string text = trimmed(ticket[key]); !text.empty()) body[key] = text;
  }
  body["context"] = client_context();
  if (!screenshots.empty()) {
    body["attachments"] = pick_from_each(ticket["attachments"], {"name", "mimeType", "data"});
  }
  return body;
}

}  // namespace veltra
