#include "hosts/waveform/DataWithoutConfig.h"

#include "hosts/program_kit/LetterCase.h"
#include "hosts/waveform/RecordError.h"

#include <vector>

using program_kit::same_ignoring_case;

namespace waveform {

namespace {

// The first line that holds more than blanks, without its line end.
std::string_view first_line(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        if (line.find_first_not_of(" \t") != std::string_view::npos) return line;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return {};
}

std::vector<std::string_view> blank_fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(" \t", at)) != std::string_view::npos) {
        const std::size_t end = line.find_first_of(" \t", at);
        fields.push_back(line.substr(at, end - at));
        if (end == std::string_view::npos) break;
        at = end;
    }
    return fields;
}

// A harmonode-sim or harmonode-spice header: "time" before the first separator.
bool host_csv_header(std::string_view line)
{
    const std::string_view first = line.substr(0, line.find_first_of(",; \t"));
    return same_ignoring_case(first, "time");
}

// ngspice's wrdata: blank-separated, no comma, the time before each vector's value.
bool wrdata_line(std::string_view line)
{
    if (line.find(',') != std::string_view::npos) return false;
    const std::vector<std::string_view> fields = blank_fields(line);
    if (fields.size() < 2 || fields.size() % 2 != 0) return false;
    for (std::size_t k = 2; k < fields.size(); k += 2) {
        if (fields[k] != fields[0]) return false;
    }
    return true;
}

}  // namespace

void refuse_data_without_config(const std::string& path, std::string_view text)
{
    if (path.size() < 5 || !same_ignoring_case(path.substr(path.size() - 4), ".dat")) return;
    const std::string_view line = first_line(text);
    if (host_csv_header(line) || wrdata_line(line)) return;
    const bool upper = path[path.size() - 3] == 'D';
    const std::string config = path.substr(0, path.size() - 4) + (upper ? ".CFG" : ".cfg");
    throw record_error(path + ": a COMTRADE data file without its configuration: " + config +
                       " is not there (a .dat is read as a table of times and values only when "
                       "it is one of harmonode-sim, harmonode-spice or ngspice's wrdata)");
}

}  // namespace waveform
