/*
 * Builds one JSON object that maps each command's name to an example of its arguments. The
 * examples are kept as a text template in which marks starting with a dollar sign stand for values
 * that several commands share. On request the marks are replaced and the result is parsed. The
 * fault tests use the names as their list of commands and the arguments as the calls to spoil, so
 * the contents here decide what those tests cover.
 */
#include "faults/command_examples.h"

#include "base/text.h"

namespace veltra::faults {
namespace {

// The names must match the command table exactly, so a command added there needs an entry here,
// even an empty one. Only values written here get removed or spoiled by the tests: an optional
// argument that is left out goes untried, which is a reason to spell it out. Ids tie the entries
// together: local_1, o1 and note 1 are used by the commands that read, change or delete what
// create_local_file, add_lens_order and add_note create. The literal ends at the first closing
// parenthesis followed by a double quote, so no example may contain that pair.
constexpr const char* kExamples = R"({
  "clear_saved_credentials": {},
  "log_event": {"level": "warn", "message": "Essai"},
  "reveal_journal": {},

  "auto_login_saved": {},
  "get_file_details": {"fileId": "f1", "prescriberId": "p1", "keep": true},
  "get_kept_opening": {"wearerId": "w1", "maps": false},
  "get_prescriber": {"prescriberId": "p1"},
  "get_user_preferences": {},
  "get_wearer_details": {"wearerId": "w1", "followUps": false, "keep": true},
  "get_wearers_count": {},
  "orvane_auth_status": {},
  "orvane_login": {"username": "camille@optique-du-parc.example", "password": "sandbox", "remember": true},
  "orvane_logout": {},
  "refresh_profile": {},
  "search_accounts": {"query": "parc"},
  "search_wearers": {"query": "lea", "sort": "name", "reversed": true},
  "sync_wearers": {},

  "create_followup_and_import": {"fileId": "f2", "groups": $GROUPS},
  "create_wearer_and_import": {
    "firstName": "Zoé", "lastName": "Roux", "birthDate": "1990-02-03", "createFile": true, "groups": [],
    "refractionOd": {"sphere": -3}, "refractionOg": {}, "lenses": {}, "accountHref": "/accounts/a1",
    "keratometryOd": {"kFlat": 7.8}, "keratometryOg": {}},
  "get_scan_paths": {},
  "get_topographer_preferences": {},
  "import_topos_to_file": {"fileId": "f3", "groups": $GROUPS},
  "new_file_and_import": {
    "wearerId": "w5", "groups": [], "refractionOd": {"sphere": -3, "axis": 10}, "refractionOg": {},
    "lenses": {"OD": {"type": "lens:type:rigid", "model": "lens:one", "material": "m", "color": "c",
                      "parameters": [{"name": "lens:param:power", "value": -3}]}},
    "keratometryOd": {"kFlat": 7.8}, "keratometryOg": {}, "topoOrigin": {"OD": "f1"}},
  "preview_topography": {"topographer": "phoenix", "files": ["Desktop/exam.csv"], "thumbnail": true},
  "reveal_topography": {"file": "Desktop/exam.csv"},
  "scan_folder": {"path": "Desktop"},
  "set_scan_paths": {"paths": ["Desktop"]},
  "set_topographer_preferences": {"topographers": ["medmont"]},

  "add_lens_order": {
    "id": "o1", "wearerId": "w1", "wearerName": "Léa", "fileId": "f1", "createdAt": $DATE, "data": {}},
  "clear_current_lens": {"wearerId": "w1", "side": "OD"},
  "create_local_file": {
    "id": "local_1", "wearerId": "w1", "sourceFileId": "f1", "kind": "control", "createdAt": $DATE,
    "data": {}, "motif": "Gêne"},
  "delete_lens_order": {"id": "o1"},
  "delete_local_file": {"id": "local_1"},
  "get_all_current_lenses": {},
  "get_lens_orders": {"wearerId": "w1"},
  "get_local_file": {"id": "local_1"},
  "get_local_files": {"wearerId": "w1"},
  "get_topography_points": {"fileId": "local_1", "side": "OD"},
  "get_wearer_lens_history": {"wearerId": "w1"},
  "get_wearer_local_info": {"wearerId": "w1"},
  "save_local_topography": {
    "fileId": "local_1", "side": "OD", "points": [1], "ringNumber": 1, "meridianNumber": 1},
  "set_current_lens": {
    "wearerId": "w1", "side": "OD", "fileId": "f1", "model": "m", "lensType": "t", "material": "m",
    "color": "c", "params": {}},
  "set_lens_order_status": {"id": "o1", "status": "placed"},
  "set_local_file_date": {"id": "local_1", "createdAt": $DATE},
  "set_local_file_motif": {"id": "local_1", "motif": "Gêne"},
  "set_wearer_local_info": {"wearerId": "w1", "data": {}},
  "update_local_file": {"id": "local_1", "data": {}, "kind": "control"},

  "add_note": {"fileId": "local_1", "content": "Revoir", "author": "Camille", "privateNote": false},
  "clear_share_outbox": {},
  "create_share": {"share": {
    "clientId": "s", "wearer": {"label": "L. B."}, "includeName": true, "message": "Avis ?",
    "consultations": [{}], "files": [], "origin": {"wearerId": "w1", "fileId": "f1"}}},
  "delete_note": {"id": 1},
  "get_file_notes": {"fileId": "f1"},
  "get_share": {"id": "s1"},
  "get_shares": {},
  "get_ticket": {"id": "t1"},
  "get_ticket_context": {},
  "get_tickets": {},
  "prepare_share_attachment": {"filePath": $ATTACHMENT},
  "prepare_share_bytes": {},
  "refresh_file_notes": {"fileId": "f1"},
  "reply_share": {"id": "s1", "clientId": "m", "text": "Merci"},
  "reply_ticket": {"id": "t1", "clientId": "m", "body": "Merci"},
  "send_note_online": {"id": 1},
  "send_ticket": {"ticket": {
    "clientId": "t", "type": "bug", "severity": "minor", "title": "Essai", "description": "Un essai",
    "attachments": [{"name": "a.png", "mimeType": "image/png", "data": "iVBORw0KGgo="}]}},
  "submit_share": {"id": "s1"},
  "sync_pending_notes": {},
  "update_note": {"id": 1, "content": "Revu"},
  "upload_share_file": {"shareId": "s1", "clientId": "f", "path": $ATTACHMENT, "received": 0},
  "withdraw_share": {"id": "s1"},

  "add_attachment": {
    "fileId": "f1", "side": "OD", "sourcePath": $ATTACHMENT, "label": "Fluo", "followupId": "f1-1"},
  "delete_attachment": {"attachmentId": "att_1"},
  "get_attachment_preview": {"filePath": $ATTACHMENT},
  "get_attachments": {"fileId": "f1", "side": "OD"},
  "open_attachment": {"filePath": $ATTACHMENT},
  "paste_clipboard_image": {"fileId": "f1", "side": "OD", "label": "Fluo", "followupId": "f1-1"},
  "pc_send_photo": {},
  "pc_session_info": {"url": $PHONE_LINK},
  "phone_upload_start": {
    "fileId": "f1", "side": "OD", "label": "Fluo", "protocols": {}, "followupId": "f1-1", "ip": "127.0.0.1",
    "otherSideFileId": "f2"},
  "phone_upload_stop": {},
  "update_attachment_label": {"attachmentId": "att_1", "label": "Fluo"},

  "check_update": {},
  "download_update": {},
  "install_update": {}
})";

// Each value is a complete piece of JSON with its own quotes, because the marks stand unquoted in
// the template: "createdAt": $DATE becomes "createdAt": "2024-03-07T14:05:09Z". The replacement
// runs over the whole text, one name after the other, so no name may be the beginning of another;
// a $DATES would be damaged by $DATE. The phone link points to the local machine, and the
// attachment ends in photo.jpg, the file name that the furnished site writes.
constexpr std::pair<const char*, const char*> kSharedValues[] = {
    {"$DATE", R"("2024-03-07T14:05:09Z")"},
    {"$GROUPS", R"([{"topographyId": "medmont_ROUX", "eyeSide": "OD", "topographType": "medmont"}])"},
    {"$PHONE_LINK",
     R"("http://127.0.0.1:9/p/0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef")"},
    {"$ATTACHMENT", R"("AppData/Roaming/quillmere/attachments/photo.jpg")"},
};

}  // namespace

// The text is rebuilt and parsed on each call, so a test that needs several examples keeps the
// result and reads from it.
Json command_examples() {
  std::string text = kExamples;
  for (const auto& [name, value] : kSharedValues) text = replace_all(text, name, value);
  // A mark that has no entry in the table is still unquoted text at this point and not valid JSON,
  // so a misspelt name shows up here and does not reach a command as an argument.
  return parse_json(text).value();
}

}  // namespace veltra::faults
