// The table of an MDX file for the commands that work on it (convert, plot): read through
// the checker, its warnings printed on stderr, a file with errors refused.
#ifndef HARMONODE_HOSTS_MDXTOOL_CHECKEDTABLE_H
#define HARMONODE_HOSTS_MDXTOOL_CHECKEDTABLE_H

#include "hosts/mdxtool/SeriesRow.h"

#include <string>
#include <vector>

// Prints each finding as "harmonode-mdx: warning: ..." or "harmonode-mdx: error: ..." on
// stderr; returns the rows, or throws ToolError when the file has errors (status 1) or
// cannot be read (status 2).
std::vector<SeriesRow> read_checked_table(const char* command, const std::string& file);

#endif
