#pragma once

#include <initializer_list>
#include <string>

#include "base/json.h"

// The pieces that the platform's documents are made of.
namespace veltra::sandbox {

// {"href": "/<collection>/<id>"}
inline Json link(const std::string& collection, const std::string& id) {
  return {{"href", "/" + collection + "/" + id}};
}

// A document that shows these keys of a record, and links to itself.
inline Json document_of(const char* collection, const Json& record, std::initializer_list<const char*> keys) {
  Json document;
  for (const char* key : keys) {
    if (record.contains(key)) document[key] = record[key];
  }
  document["_links"]["self"] = link(collection, record.at("id").get<std::string>());
  return document;
}

// A user, as other documents embed one.
inline Json user_summary(const Json& state, const Json& user_id) {
  return document_of("users", state.at("users").at(user_id.get<std::string>()),
                     {"firstName", "lastName", "displayName"});
}

// A file, as its wearer and the file that it follows embed it.
inline Json file_summary(const Json& file) {
  Json summary = document_of("files", file, {"id", "createdAt", "lastUpdate", "createdBy", "followUp"});
  summary["lastFollowUp"] = file.at("followUps").size();
  return summary;
}

}  // namespace veltra::sandbox
