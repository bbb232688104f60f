#include "hosts/waveform/ComtradeCombined.h"

#include "hosts/waveform/RecordError.h"
#include "platform/CCharacters.h"

#include <optional>

namespace waveform {

namespace {

constexpr std::string_view kSectionMark = "--- file type:";

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::string upper(std::string_view text)
{
    std::string result(text);
    for (char& c : result) c = ToUpperC(c);
    return result;
}

// The type of a section's first line ("CFG", "DAT BINARY: 1234"), none for another line.
std::optional<std::string> section_type(std::string_view line)
{
    line = trimmed(line);
    if (line.size() < kSectionMark.size() ||
        upper(line.substr(0, kSectionMark.size())) != upper(kSectionMark))
        return std::nullopt;
    line.remove_prefix(kSectionMark.size());
    while (!line.empty() && line.back() == '-') line.remove_suffix(1);
    return upper(trimmed(line));
}

}  // namespace

ComtradeSections comtrade_sections(std::string_view bytes, const std::string& file_name)
{
    ComtradeSections sections;
    bool config_found = false, data_found = false;
    std::size_t at = 0;
    // The section being read, from where its text begins.
    std::string type;
    std::size_t begin = 0;
    auto close = [&](std::size_t end) {
        const std::string_view text = bytes.substr(begin, end - begin);
        if (type == "CFG") {
            sections.config = text;
            config_found = true;
        } else if (type.rfind("DAT", 0) == 0) {
            sections.data = text;
            data_found = true;
        }
    };
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        const std::optional<std::string> next = section_type(bytes.substr(at, end - at));
        const std::size_t after = end == bytes.size() ? end : end + 1;
        if (!next) {
            at = after;
            continue;
        }
        if (!type.empty()) close(at);
        type = *next;
        begin = after;
        at = after;
        // A binary data section holds the count of its bytes, which may hold any byte.
        const std::size_t colon = type.find(':');
        if (type.rfind("DAT", 0) == 0 && colon != std::string::npos) {
            const std::string count = std::string(trimmed(type.substr(colon + 1)));
            std::size_t size = 0;
            for (const char c : count) {
                if (!IsCDigit(c) || size > bytes.size()) {
                    throw record_error(file_name + ": the data section's byte count '" + count +
                                       "' is not a count");
                }
                size = size * 10 + static_cast<std::size_t>(c - '0');
            }
            if (count.empty() || size > bytes.size() - begin) {
                throw record_error(file_name + ": the data section claims " + count +
                                   " bytes where the file holds " +
                                   std::to_string(bytes.size() - begin) + " after its line");
            }
            sections.data = bytes.substr(begin, size);
            data_found = true;
            type.clear();
            at = begin + size;
        }
    }
    if (!type.empty()) close(bytes.size());
    if (!config_found || !data_found) {
        throw record_error(
            file_name + ": no " + std::string(!config_found ? "CFG" : "DAT") +
            " section (a line '--- file type: " + (!config_found ? "CFG" : "DAT ...") +
            " ---'): not a COMTRADE single-file record");
    }
    return sections;
}

}  // namespace waveform
