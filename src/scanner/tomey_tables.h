#pragma once

#include "scanner/exam_files.h"

// The passes over the tables that the TMS-4 and TMS-5 export. Each takes its files out of `pool` and
// adds its exams to `groups`.
namespace veltra {

// Whether one of these passes may take the file, whatever else its name tells.
bool is_tomey_table(const Candidate& file);

void group_tms5_tables(Files& pool, std::vector<ScannedGroup>& groups);

// The exams that an XREF.DAT lists, each with the tables of its folder. The tables that no list of
// their folder names stay in the pool.
void group_listed_tms4_tables(Files& pool, std::vector<ScannedGroup>& groups);
void group_unlisted_tms4_tables(Files& pool, std::vector<ScannedGroup>& groups);

}  // namespace veltra
