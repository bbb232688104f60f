// A folder of the program's own for files another program writes for it (gnuplot's
// pictures): made new in the system's temporary folder under a name nobody can guess
// (mkdtemp), readable by its owner only, removed with everything in it at the end.
#ifndef HARMONODE_HOSTS_PROGRAM_KIT_PRIVATEFOLDER_H
#define HARMONODE_HOSTS_PROGRAM_KIT_PRIVATEFOLDER_H

#include <filesystem>

namespace program_kit {

class PrivateFolder {
public:
    // A run failure (HostError) when no folder can be made.
    PrivateFolder();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace program_kit

#endif
