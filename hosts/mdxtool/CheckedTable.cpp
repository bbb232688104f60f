#include "hosts/mdxtool/CheckedTable.h"

#include "hosts/mdxtool/MdxCheck.h"
#include "hosts/mdxtool/ToolError.h"

#include <cstdio>

std::vector<SeriesRow> read_checked_table(const char* command, const std::string& file)
{
    MdxCheckResult result = check_mdx_file(file, CheckOptions{});
    for (const CheckFinding& finding : result.findings) {
        std::fprintf(stderr, "harmonode-mdx: %s: %s\n",
                     finding.severity == FindingSeverity::error ? "error" : "warning",
                     format_finding(finding).c_str());
    }
    if (!result.readable) {
        throw tool_usage_error(std::string(command) + ": " + result.file + ": can not be read");
    }
    if (result.has_errors()) {
        throw tool_failure(std::string(command) + ": " + result.file +
                           ": refused, the file has errors (see harmonode-mdx check)");
    }
    if (result.rows.empty()) {
        throw tool_failure(std::string(command) + ": " + result.file + ": the table has no rows");
    }
    return std::move(result.rows);
}
