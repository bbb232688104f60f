/*
 * Derives the model library's path from where this code itself was loaded: the loaded object's
 * file name gives a folder, the folder gives the candidates, and the first candidate that is a
 * regular file wins.
 */
#include "hosts/codemodel/LibraryLocation.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace {

constexpr char kLibraryFile[] = "libharmonode.so";

}  // namespace

std::string code_model_file()
{
    Dl_info info{};
    const auto self = reinterpret_cast<const void*>(&code_model_file);
    if (dladdr(self, &info) == 0 || info.dli_fname == nullptr) return "";
    return info.dli_fname;
}

std::vector<std::string> library_candidates(const std::string& code_model)
{
    const std::filesystem::path folder = std::filesystem::path(code_model).parent_path();
    // For /usr/lib/ngspice/harmonode.cm the second is /usr/lib/harmonode/libharmonode.so; an empty
    // code_model leaves both relative to the current folder.
    return {(folder / kLibraryFile).string(),
            (folder / ".." / "harmonode" / kLibraryFile).lexically_normal().string()};
}

std::string default_library(const std::string& code_model)
{
    const std::vector<std::string> candidates = library_candidates(code_model);
    for (const std::string& candidate : candidates) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return candidates.front();
}
