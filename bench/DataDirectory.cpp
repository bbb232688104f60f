/*
 * Holds one directory string for the whole program; set it before calling data_path, which
 * otherwise returns a name starting with "/".
 */
#include "bench/DataDirectory.h"

#include <utility>

namespace {
std::string& directory_slot()
{
    static std::string directory;
    return directory;
}
}  // namespace

void set_data_directory(std::string directory)
{
    directory_slot() = std::move(directory);
}
const std::string& data_directory()
{
    return directory_slot();
}
std::string data_path(const std::string& file_name)
{
    return directory_slot() + "/" + file_name;
}
