#include "hosts/program_kit/PrivateFolder.h"

#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/InterruptCleanup.h"
#include "hosts/program_kit/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace program_kit {

namespace fs = std::filesystem;

PrivateFolder::PrivateFolder()
{
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error) base = ".";
#ifdef _WIN32
    for (int tries = 0; tries < 100 && path_.empty(); ++tries) {
        const fs::path candidate = base / ("harmonode" + random_temporary_name());
        if (::CreateDirectoryW(candidate.c_str(), nullptr) != 0) {
            path_ = candidate;
        } else if (::GetLastError() != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    if (path_.empty()) {
        throw run_failure("no folder of our own can be made in " + base.string() + ": " +
                          std::system_category().message(static_cast<int>(::GetLastError())));
    }
#else
    std::string pattern = (base / "harmonode-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) {
        throw run_failure("no folder of our own can be made in " + base.string() + ": " +
                          std::strerror(errno));
    }
    // mkdtemp filled in the X's: the name it made, copied out of the buffer.
    pattern.assign(name.data());
    path_ = pattern;
#endif
    remove_on_interrupt(path_.string());
}

PrivateFolder::~PrivateFolder()
{
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    keep_on_interrupt(path_.string());
}

}  // namespace program_kit
