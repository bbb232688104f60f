#include "hosts/codemodel/UnchangedFiles.h"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace codemodel {

namespace {

std::optional<UnchangedFiles::Identity> identity_of(const std::string& path)
{
    UnchangedFiles::Identity identity;
#ifdef _WIN32
    const HANDLE file =
        ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    FILE_BASIC_INFO basic{};
    const bool known =
        ::GetFileInformationByHandle(file, &information) != 0 &&
        ::GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) != 0;
    ::CloseHandle(file);
    if (!known) return std::nullopt;
    identity.device = information.dwVolumeSerialNumber;
    identity.file = (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) |
                    information.nFileIndexLow;
    identity.size = (static_cast<unsigned long long>(information.nFileSizeHigh) << 32) |
                    information.nFileSizeLow;
    identity.written = basic.LastWriteTime.QuadPart;
    identity.changed = basic.ChangeTime.QuadPart;
#else
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    identity.device = static_cast<unsigned long long>(status.st_dev);
    identity.file = static_cast<unsigned long long>(status.st_ino);
    identity.size = static_cast<unsigned long long>(status.st_size);
    identity.written = static_cast<long long>(status.st_mtim.tv_sec);
    identity.written_ns = static_cast<long long>(status.st_mtim.tv_nsec);
    identity.changed = static_cast<long long>(status.st_ctim.tv_sec);
    identity.changed_ns = static_cast<long long>(status.st_ctim.tv_nsec);
#endif
    return identity;
}

}  // namespace

UnchangedFiles::UnchangedFiles(std::vector<std::string> paths) : paths_(std::move(paths))
{
    for (const std::string& path : paths_) identities_.push_back(identity_of(path));
}

std::optional<std::string> UnchangedFiles::changed() const
{
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        if (identity_of(paths_[i]) != identities_[i]) return paths_[i];
    }
    return std::nullopt;
}

}  // namespace codemodel
