#include "hosts/mdxfiles/HostFileCheck.h"

#include "host/HarmonodeModel.h"
#include "hosts/mdxfiles/MdxCheck.h"
#include "hosts/program_kit/LetterCase.h"
#include "mdx/MDXFileName.h"

#include <cstring>
#include <new>

using program_kit::same_ignoring_case;

namespace mdxfiles {

namespace {

bool names_kind(const std::string& type)
{
    return same_ignoring_case(type, kKindVoltage) || same_ignoring_case(type, kKindCurrent);
}

std::string quoted(const std::string& text)
{
    return "'" + (text.size() > 60 ? text.substr(0, 60) + "..." : text) + "'";
}

}  // namespace

std::vector<std::string> warnings_before_load(const char* program, const HostInstanceFile& file)
{
    std::vector<std::string> lines;
    if (!file.ch || file.ch->empty() || file.ch->size() >= kMaxPath) return lines;
    // Whatever becomes of the check, the host goes on to the library's load as without it:
    // a check that fails says so in one line and nothing else.
    std::string checked_name = *file.ch;
    try {
        CheckOptions options;
        options.host_directory = file.host_directory;
        options.time_step = file.time_step;
        const MdxCheckResult result = check_mdx_file(*file.ch, options);
        checked_name = result.file;
        if (!result.completed) throw std::bad_alloc();
        if (!result.readable) return lines;
        for (const CheckFinding& finding : result.findings) {
            lines.push_back(std::string(program) + ": warning: " + format_finding(finding));
        }
        return lines;
    } catch (...) {
        lines.clear();
        lines.shrink_to_fit();
    }
    try {
        lines.push_back(std::string(program) + ": warning: " + checked_name +
                        ": the check could not be completed (not enough memory); the file is "
                        "loaded without it");
    } catch (...) {
        lines.clear();
    }
    return lines;
}

std::optional<std::string> hint_after_message(const char* program, const std::string& message,
                                              const HostInstanceFile& file)
{
    const std::string prefix = std::string(program) + ": hint: ";
    // CH or TYPE unusable: the library's only message is then its refusal of the call.
    std::vector<std::string> causes;
    if (!file.ch) {
        causes.push_back(file.ch_name + " is missing: give the MDX file's name");
    } else if (file.ch->empty()) {
        causes.push_back(file.ch_name + " is empty: give the MDX file's name");
    } else if (file.ch->size() >= kMaxPath) {
        causes.push_back("the name in " + file.ch_name + " is too long (" +
                         std::to_string(file.ch->size()) +
                         " characters; the library takes at most 259)");
    }
    if (!file.type) {
        causes.push_back(file.type_name + " is missing: give V_Src or I_Src");
    } else if (!names_kind(*file.type)) {
        causes.push_back(file.type_name + " " + quoted(*file.type) +
                         " is neither V_Src nor I_Src (in any case)");
    }
    if (!causes.empty()) {
        std::string text = causes[0];
        for (std::size_t i = 1; i < causes.size(); ++i) text += "; " + causes[i];
        return prefix + text;
    }
    // A name that fits CH but not once the host directory is put in front: the checker's
    // reading knows the line the library sends for it.
    if (resolved_mdx_name(*file.ch, file.host_directory)) return std::nullopt;
    CheckOptions options;
    options.host_directory = file.host_directory;
    const MdxCheckResult result = check_mdx_file(*file.ch, options);
    if (result.name_fits || result.library_message != message) return std::nullopt;
    return prefix +
           "the file name is too long once the host directory is put in front of it (the "
           "library takes at most 259 characters, with directory, name and extension each up "
           "to 255)";
}

}  // namespace mdxfiles
