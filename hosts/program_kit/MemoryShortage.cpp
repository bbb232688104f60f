#include "hosts/program_kit/MemoryShortage.h"

#include "hosts/program_kit/InputFile.h"

#include <filesystem>
#include <system_error>

namespace program_kit {

std::string memory_shortage_text(const std::string& path, const std::string& what,
                                 const std::string& doing)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    const std::string size_text = error ? "" : " (" + byte_size_text(size) + ")";
    return path + ": not enough memory to " + doing + " " + what + size_text;
}

HostError memory_shortage(const std::string& path, const std::string& what,
                          const std::string& doing)
{
    return usage_error(memory_shortage_text(path, what, doing));
}

}  // namespace program_kit
