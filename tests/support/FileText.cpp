/*
 * Reads a file through its stream buffer and gathers entry names in a sorted set.
 */
#include "tests/support/FileText.h"

#include <fstream>
#include <sstream>

std::string file_text(const std::string& path)
{
    // Binary mode keeps Windows from translating line ends.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> names_in(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}
