// Whether the files the check read are still the files the library then loaded. The check
// and the library each open the MDX file by its name, so a file replaced in between (a
// rename over it, a rewrite in place) would have the library run what nobody checked.
// The identities of the files are taken before the check and compared after the load:
// device and inode (volume and file index on Windows), size, the last write and the last
// change of the file's status. A rename changes the last, so a file moved away and back
// between the two looks changed too.
#ifndef HARMONODE_HOSTS_CODEMODEL_UNCHANGEDFILES_H
#define HARMONODE_HOSTS_CODEMODEL_UNCHANGEDFILES_H

#include <optional>
#include <string>
#include <vector>

namespace codemodel {

class UnchangedFiles {
public:
    // The identities of paths now (a file that is not there has none, which counts too).
    explicit UnchangedFiles(std::vector<std::string> paths);
    // The first of the files whose identity is not what it was; none when all are.
    std::optional<std::string> changed() const;

    struct Identity {
        unsigned long long device = 0, file = 0, size = 0;
        long long written = 0, written_ns = 0, changed = 0, changed_ns = 0;
        bool operator==(const Identity&) const = default;
    };

private:
    std::vector<std::string> paths_;
    std::vector<std::optional<Identity>> identities_;
};

}  // namespace codemodel

#endif
