#include "hosts/embedding/LibraryLocation.h"

#include <system_error>

namespace embedding {

namespace fs = std::filesystem;

std::vector<fs::path> library_candidates(const fs::path& directory)
{
#ifdef _WIN32
    return {directory / "harmonode.dll"};
#else
    const char name[] = "libharmonode.so";
    return {directory / name, (directory / ".." / "lib" / "harmonode" / name).lexically_normal(),
            (directory / ".." / "harmonode" / name).lexically_normal()};
#endif
}

fs::path locate_library(const fs::path& directory)
{
    const std::vector<fs::path> candidates = library_candidates(directory);
    for (const fs::path& candidate : candidates) {
        std::error_code error;
        if (fs::exists(candidate, error)) return candidate;
    }
    return candidates.front();
}

}  // namespace embedding
