// The one writer of every program's output files: a file appears whole or not at all.
//
//     OutputFile csv(path);                // nothing at path changes yet
//     std::fputs(line, csv.stream());      // or csv.write(bytes)
//     csv.commit();                        // now path holds all of it
//
// A target that does not exist, or is a regular file, is written into a new file of the
// program's own beside it, created exclusively under a short name nobody can guess (so a
// 255-character target name still works, and a link planted at a likely name is never
// written through), and renamed onto the target by commit(). On Linux the new file has no
// name at all until commit() (O_TMPFILE): a run killed midway leaves nothing behind.
// Its mode is what a plain open gives, 0666 less the umask.
//
// A target that is a symbolic link is followed (through a chain of them) to the file it
// names, which is replaced whole in its own folder; the link stays. "-" is standard
// output, and an existing target that is no regular file (a FIFO, a device) is written
// directly: there is nothing there to replace whole.
//
// An OutputFile destroyed without commit() removes what it wrote: the target stays as it
// was. Errors are HostErrors whose text names the target as it was given, "NAME: can not
// be written: WHY": a usage error when the file can not be created, a run failure when
// writing or commit() fails (a full disk, a file size limit).
#ifndef HARMONODE_HOSTS_PROGRAM_KIT_OUTPUTFILE_H
#define HARMONODE_HOSTS_PROGRAM_KIT_OUTPUTFILE_H

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace program_kit {

// Gives the next short name to try for the temporary file beside the target.
using TemporaryNames = std::function<std::string()>;

class OutputFile {
public:
    explicit OutputFile(const std::string& target);
    // The same with the temporary names given (tests that plant files at those names).
    OutputFile(const std::string& target, TemporaryNames names);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Where the contents go (binary: LF line ends on every platform). Write errors stick
    // to it and are reported by write() and commit().
    std::FILE* stream() const { return file_; }
    const std::string& name() const { return target_; }

    // Writes bytes; a run failure when the file does not take them.
    void write(std::string_view bytes);
    // Flushes and checks everything written, then puts the file in place. Once only;
    // later calls do nothing, also after a commit that failed (and removed what it wrote).
    void commit();

    // commit() in its two steps, for a set of files put in place together (OutputSet.h):
    // finish_writing() flushes and checks everything written and closes the file, which
    // is then complete beside the target; put_in_place() renames it onto the target.
    // A failure of either leaves the target as it was; the caller then discards.
    void finish_writing();
    void put_in_place();
    // Whether commit() replaces a file (rather than streaming to "-", a FIFO or a device),
    // and the file it replaces (a link followed).
    bool replaces_a_file() const { return whole_; }
    const std::string& replaced_path() const { return real_path_; }
    // Removes what was written; the target stays as it was.
    void discard();

    // The descriptor under the stream, and the first error writing to it (the writer's
    // own business, public only for the C library's callbacks).
    struct DescriptorSink {
        int descriptor = -1;
        int error = 0;
    };

private:
#ifndef _WIN32
    std::FILE* stream_on(int descriptor);
#endif
    [[noreturn]] void fail(const std::string& why) const;

    std::string target_;     // as given, for messages
    std::string real_path_;  // the file that is replaced (a link followed)
    std::string temporary_;  // the temporary file's name beside it, when it has one
    TemporaryNames names_;
    std::FILE* file_ = nullptr;
    DescriptorSink sink_;
    bool whole_ = false;     // written beside the target and renamed at the end
    bool unnamed_ = false;   // an O_TMPFILE file that gets its temporary name at commit
    bool standard_ = false;  // standard output, never closed here
    bool finished_ = false;
};

// The short random name of a temporary file (".hx" and eight letters or digits).
std::string random_temporary_name();

}  // namespace program_kit

#endif
