#include "hosts/mdxfiles/MdxCheck.h"

#include "hosts/mdxfiles/CheckObserver.h"
#include "hosts/mdxfiles/Findings.h"
#include "mdx/MDXFileName.h"
#include "mdx/MDXLoader.h"
#include "mdx/MDXMessageText.h"
#include "mdx/MDXResult.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace mdxfiles {

namespace {

// The line the library sends for a refused reading.
std::string library_message_of(const CMDXResult& result)
{
    char text[kMDXMessageSize];
    FormatMDXMessage(result, text, sizeof text);
    return text;
}

// What getPATH answers: the host directory, cut to the buffer as a host would.
std::int32_t answer_host_directory(void* context, char* out, std::int32_t size)
{
    const auto* directory = static_cast<const std::optional<std::string>*>(context);
    if (!directory->has_value() || size <= 0) return 0;
    const std::size_t length = std::min((*directory)->size(), static_cast<std::size_t>(size - 1));
    std::memcpy(out, (*directory)->data(), length);
    out[length] = '\0';
    return 1;
}

}  // namespace

std::optional<std::string> resolved_mdx_name(const std::string& name,
                                             const std::optional<std::string>& host_directory,
                                             bool* pair)
{
    char buffer[kMaxPath] = {};
    if (name.size() >= kMaxPath) return std::nullopt;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    bool is_pair = false;
    if (!ResolveMDXFileName(buffer, kNativePathRules, &answer_host_directory,
                            const_cast<std::optional<std::string>*>(&host_directory), &is_pair)) {
        return std::nullopt;
    }
    if (pair != nullptr) *pair = is_pair;
    return std::string(buffer);
}

std::string format_finding(const CheckFinding& finding)
{
    if (finding.line == 0) return finding.file + ": " + finding.text;
    return finding.file + ":" + std::to_string(finding.line) + ": " + finding.text;
}

bool MdxCheckResult::has_errors() const
{
    return std::any_of(findings.begin(), findings.end(), [](const CheckFinding& finding) {
        return finding.severity == FindingSeverity::error;
    });
}

bool MdxCheckResult::has_warnings() const
{
    return std::any_of(findings.begin(), findings.end(), [](const CheckFinding& finding) {
        return finding.severity == FindingSeverity::warning;
    });
}

namespace {

// The check of a file whose name fits the library's buffer; the findings are left in
// findings, unfinished.
void check_named_file(const std::string& name, const CheckOptions& options, MdxCheckResult& result,
                      Findings& findings)
{
    char buffer[kMaxPath] = {};
    std::memcpy(buffer, name.c_str(), name.size() + 1);

    // The library's own reading, listened to, its rows judged as they come.
    CheckObserver observer(result, findings, options);
    const CMDXResult reading = StreamMDXTable(
        buffer, &answer_host_directory,
        const_cast<std::optional<std::string>*>(&options.host_directory), observer, nullptr);

    if (!reading.IsLoaded()) {
        findings.drop_values();
        std::vector<SeriesRow>().swap(result.rows);
        result.library_refuses = true;
        result.library_message = library_message_of(reading);
        if (reading.m_bNameCut) {
            result.readable = false;
            result.name_fits = false;
            findings.error(result.file.substr(0, kMaxPath - 1), 0,
                           "the name is too long once resolved: the library takes names of up "
                           "to 259 characters once resolved, with directory, name and "
                           "extension each up to 255: the library refuses the file (\"" +
                               *result.library_message + "\")");
            return;
        }
        observer.refused(reading, *result.library_message);
        return;
    }
    // The rows the file holds: a binary block that ends early leaves the others at 0 in
    // the library's table, which the checker neither keeps nor judges (nor is told of).
    const std::size_t own_rows = observer.data_over(
        static_cast<std::uint32_t>(std::min<std::uint64_t>(observer.rows_told(), UINT32_MAX)));
    if (own_rows == 0) {
        findings.drop_values();
        std::vector<SeriesRow>().swap(result.rows);
    }
    result.row_count = own_rows;
    result.repeats_bounded = observer.repeats_bounded();
}

// The result of a check that ran out of memory: one error naming the file.
void out_of_memory(const std::string& name, MdxCheckResult& result)
{
    const std::string file = result.file.empty() ? name : result.file;
    result = MdxCheckResult();
    result.file = file;
    result.data_file = file;
    result.readable = false;
    result.completed = false;
    result.findings.push_back({FindingSeverity::error, file, 0, kCheckOutOfMemoryText});
}

}  // namespace

MdxCheckResult check_mdx_file(const std::string& name, const CheckOptions& options)
{
    MdxCheckResult result;
    try {
        result.file = name;
        result.data_file = name;
        Findings findings(result);
        if (name.empty() || name.size() >= kMaxPath) {
            findings.error(name.substr(0, kMaxPath - 1), 0,
                           name.empty() ? std::string("the name is empty")
                                        : "the name is too long: the library takes names of up to "
                                          "259 characters");
            result.readable = false;
            result.library_refuses = true;
            result.name_fits = false;
        } else {
            check_named_file(name, options, result, findings);
        }
        findings.finish();
    } catch (const std::bad_alloc&) {
        out_of_memory(name, result);
    } catch (const CMemoryException&) {
        out_of_memory(name, result);
    }
    return result;
}

}  // namespace mdxfiles
