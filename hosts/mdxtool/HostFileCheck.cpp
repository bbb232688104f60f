#include "hosts/mdxtool/HostFileCheck.h"

#include "host/HarmonodeModel.h"
#include "hosts/mdxtool/MdxCheck.h"
#include "mdx/MDXFileName.h"

#include <cctype>
#include <cstring>

namespace {

std::string lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool names_kind(const std::string& type)
{
    const std::string kind = lower(type);
    return kind == lower(kKindVoltage) || kind == lower(kKindCurrent);
}

std::string quoted(const std::string& text)
{
    return "'" + (text.size() > 60 ? text.substr(0, 60) + "..." : text) + "'";
}

// True when CH fits the library's buffer but not once it is resolved.
bool too_long_once_resolved(const HostInstanceFile& file)
{
    if (!file.ch || file.ch->empty() || file.ch->size() >= kMaxPath) return false;
    return !resolved_mdx_name(*file.ch, file.host_directory);
}

}  // namespace

std::vector<std::string> warnings_before_load(const char* program, const HostInstanceFile& file)
{
    std::vector<std::string> lines;
    if (!file.ch || file.ch->empty() || file.ch->size() >= kMaxPath) return lines;
    CheckOptions options;
    options.host_directory = file.host_directory;
    options.time_step = file.time_step;
    const MdxCheckResult result = check_mdx_file(*file.ch, options);
    if (!result.readable) return lines;
    for (const CheckFinding& finding : result.findings) {
        lines.push_back(std::string(program) + ": warning: " + format_finding(finding));
    }
    return lines;
}

std::optional<std::string> hint_after_message(const char* program, const std::string& message,
                                              const HostInstanceFile& file)
{
    const std::string prefix = std::string(program) + ": hint: ";
    if (message.rfind("Fourier: Invalid UDC call", 0) == 0) {
        std::vector<std::string> causes;
        if (!file.ch) {
            causes.push_back("CH is missing: give the MDX file's name");
        } else if (file.ch->empty()) {
            causes.push_back("CH is empty: give the MDX file's name");
        } else if (file.ch->size() >= kMaxPath) {
            causes.push_back("the name in CH is too long (" + std::to_string(file.ch->size()) +
                             " characters; the library takes at most 259)");
        }
        if (!file.type) {
            causes.push_back("TYPE is missing: give V_Src or I_Src");
        } else if (!names_kind(*file.type)) {
            causes.push_back("TYPE " + quoted(*file.type) +
                             " is neither V_Src nor I_Src (in any case)");
        }
        if (causes.empty()) return std::nullopt;
        std::string text = causes[0];
        for (std::size_t i = 1; i < causes.size(); ++i) text += "; " + causes[i];
        return prefix + text;
    }
    if (message.rfind("Fourier: The file ", 0) == 0 &&
        message.find(" can not be opend.") != std::string::npos && too_long_once_resolved(file)) {
        return prefix +
               "the file name is too long once the host directory is put in front of it (the "
               "library takes at most 259 characters, with directory, name and extension each "
               "up to 255)";
    }
    return std::nullopt;
}
