#include "hosts/common/MemoryShortage.h"

#include "hosts/common/InputFile.h"

#include <filesystem>
#include <system_error>

HostError memory_shortage(const std::string& path, const std::string& what,
                          const std::string& doing)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    const std::string size_text = error ? "" : " (" + byte_size_text(size) + ")";
    return usage_error(path + ": not enough memory to " + doing + " " + what + size_text);
}
