#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scanner/scanned_group.h"
#include "scanner/walk.h"

// What the grouping passes share.
namespace veltra {

// In the order of the walk.
using Files = std::vector<const Candidate*>;

struct KeyedFiles {
  std::string key;
  Files files;
};

// Takes out of `pool` the files to which `key_of` gives a key, and gathers them into exams, in the byte
// order of the keys. A key gives several exams when `split_homonyms` says so.
std::vector<KeyedFiles> take_exams(Files& pool,
                                   const std::function<std::optional<std::string>(const Candidate&)>& key_of);

// An exam may spread over several folders, but two files of one name are two patients' exams: each
// folder's files are then an exam of their own.
std::vector<Files> split_homonyms(const Files& files);

// The name of the folder that holds the file: what tells apart the exams that instruments name alike.
std::string folder_name(const Candidate& file);

// Null when no name, in upper case, passes the test.
const Candidate* find_file(const Files& files, const std::function<bool(std::string_view upper_name)>& test);

// A complete exam of no known eye or patient, whose id is the topographer's and `key`.
ScannedGroup new_scanned_group(std::string_view topographer_id, std::string_view key, const Files& files);

}  // namespace veltra
