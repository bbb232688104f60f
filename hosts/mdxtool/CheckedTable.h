// The table of an MDX file for the commands that work on it (convert, plot): read through
// the checker, its warnings printed on stderr, a file with errors refused.
#ifndef HARMONODE_HOSTS_MDXTOOL_CHECKEDTABLE_H
#define HARMONODE_HOSTS_MDXTOOL_CHECKEDTABLE_H

#include "hosts/mdxfiles/SeriesRow.h"

#include <functional>
#include <string>
#include <vector>

namespace mdxtool {

// What the checker's errors do to a file: refuse it, or (as harmonode.cm's check="warn")
// count as warnings, the table taken as the library loads it. A file the library refuses
// or that cannot be read is refused either way.
enum class CheckErrors { refuse, warn };

// Returns the rows, each warning printed on stderr as "harmonode-mdx: warning: ...". A file
// with errors throws HostError with its first error in one line (status 1; 2 when the
// file cannot be read or memory runs out). The rows are the one copy of the table held.
std::vector<mdxfiles::SeriesRow> read_checked_table(const char* command, const std::string& file,
                                                    CheckErrors errors = CheckErrors::refuse);

// Reads the table as read_checked_table does and runs work on its rows; memory that runs
// out in either is one line, "command: file: not enough memory ...", with status 2.
int run_on_checked_table(const char* command, const std::string& file,
                         const std::function<int(const std::vector<mdxfiles::SeriesRow>&)>& work,
                         CheckErrors errors = CheckErrors::refuse);

}  // namespace mdxtool

#endif
