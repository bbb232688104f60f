#include "hosts/mdxtool/CheckedTable.h"

#include "hosts/mdxfiles/MdxCheck.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/ProgramMain.h"

#include <algorithm>
#include <cstdio>
#include <new>

using mdxfiles::check_mdx_file;
using mdxfiles::CheckFinding;
using mdxfiles::CheckOptions;
using mdxfiles::FindingSeverity;
using mdxfiles::format_finding;
using mdxfiles::kKeepAllRows;
using mdxfiles::MdxCheckResult;
using mdxfiles::SeriesRow;
using program_kit::one_line;
using program_kit::run_failure;
using program_kit::usage_error;

namespace mdxtool {

std::vector<SeriesRow> read_checked_table(const char* command, const std::string& file,
                                          CheckErrors errors)
{
    CheckOptions options;
    options.rows_to_keep = kKeepAllRows;
    MdxCheckResult result = check_mdx_file(file, options);
    // One line for a refused file: its first error and how many more there are.
    const auto first_error =
        std::find_if(result.findings.begin(), result.findings.end(),
                     [](const CheckFinding& f) { return f.severity == FindingSeverity::error; });
    const bool loaded = result.readable && !result.library_refuses;
    if (first_error != result.findings.end() && (errors == CheckErrors::refuse || !loaded)) {
        const auto error_count = std::count_if(
            result.findings.begin(), result.findings.end(),
            [](const CheckFinding& f) { return f.severity == FindingSeverity::error; });
        std::string line = std::string(command) + ": " + format_finding(*first_error);
        if (error_count > 1) {
            line += " (and " + std::to_string(error_count - 1) + " more: see harmonode-mdx check)";
        }
        if (!result.readable) throw usage_error(line);
        throw run_failure(line);
    }
    for (const CheckFinding& finding : result.findings) {
        std::fprintf(stderr, "harmonode-mdx: warning: %s\n",
                     one_line(format_finding(finding)).c_str());
    }
    if (result.rows.empty()) {
        throw run_failure(std::string(command) + ": " + result.file + ": the table has no rows");
    }
    return std::move(result.rows);
}

int run_on_checked_table(const char* command, const std::string& file,
                         const std::function<int(const std::vector<SeriesRow>&)>& work,
                         CheckErrors errors)
{
    try {
        return work(read_checked_table(command, file, errors));
    } catch (const std::bad_alloc&) {
        throw usage_error(std::string(command) + ": " + file +
                          ": not enough memory for the table and the work on it");
    }
}

}  // namespace mdxtool
