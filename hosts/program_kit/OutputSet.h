// Several output files that belong together (the channels of a fit, the phases of a
// three-phase set, the two files of a pair, the pictures beside them) put in place as
// one: all of them, or none and every existing target as it was.
//
//     OutputSet set;
//     set.add("run-a.mdx").write(bytes_a);
//     set.add("run-b.mdx").write(bytes_b);
//     set.commit();                        // both in place, or neither changed
//
// Each file is an OutputFile written beside its target. commit() first finishes every
// one (a full disk or a size limit shows here, before any target changes), then keeps
// each existing target under a second name (a hard link, where the file system has none
// the target moved aside), renames the new files onto the targets, and at the end drops
// the kept ones; when a rename fails, the targets already replaced get their kept files
// back and new ones are removed. SIGINT and SIGTERM wait while targets are replaced
// (InterruptCleanup.h).
//
// Two names of the set that are one file for the file system (the same name, or on
// Windows names differing only in case) are refused when the second is added.
#ifndef HARMONODE_HOSTS_PROGRAM_KIT_OUTPUTSET_H
#define HARMONODE_HOSTS_PROGRAM_KIT_OUTPUTSET_H

#include "hosts/program_kit/OutputFile.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace program_kit {

class OutputSet {
public:
    OutputSet() = default;
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;

    // A new file of the set, written beside target (OutputFile's errors). A usage error
    // "B: the same file as A" for a second name of a file already in the set.
    OutputFile& add(const std::string& target);
    // Puts every file in place, or none (a run failure naming the file that failed).
    void commit();
    // The targets in the order added.
    std::vector<std::string> names() const;

private:
    std::vector<std::unique_ptr<OutputFile>> files_;
    std::map<std::string, std::string> identities_;  // file_identity_key: the name given
};

// How the file system tells names apart: the path made absolute and normal, and on
// Windows without case. Two names of one key are one file.
std::string file_identity_key(const std::string& path);

// A set of files names each of them from OUT: OUT may not be "-" nor an existing file that
// is no regular file (a FIFO, a device), which could take only one of them. A usage error
// "OUT: WHAT: N files need names, which OUT can not give them".
void refuse_nameless_set(const std::string& out, const std::string& what);

}  // namespace program_kit

#endif
