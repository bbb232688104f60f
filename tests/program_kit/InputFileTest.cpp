// Inputs read whole: a regular file only, under a bound, and a file that changes while it
// is read is refused by name instead of being half read (or ending the program by SIGBUS).
#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/InputFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using program_kit::AfterBlock;
using program_kit::byte_size_text;
using program_kit::HostError;
using program_kit::InputBound;
using program_kit::InputFile;
using program_kit::kExitUsage;
using program_kit::kGibibyte;
using program_kit::kMebibyte;

namespace fs = std::filesystem;

namespace {

constexpr InputBound kSmallBound{"a test input", 4 * kMebibyte};

// The bytes read, or the error's text and status.
struct Reading {
    std::optional<std::string> bytes;
    std::string error;
    int status = 0;
};

Reading read_input(const std::string& path, const InputBound& bound = kSmallBound,
                   const AfterBlock& after_block = {})
{
    Reading reading;
    try {
        reading.bytes = std::string(InputFile(path, bound, after_block).bytes());
    } catch (const HostError& error) {
        reading.error = error.what();
        reading.status = error.status();
    }
    return reading;
}

std::string pattern_of(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 23);
    return bytes;
}

TEST(InputFile, ReadsARegularFileWholeWhateverItsSize)
{
    const TempDir dir;
    // Empty, one short block, exactly the bound, and several blocks with a ragged end.
    for (const std::size_t size : {std::size_t{0}, std::size_t{17}, std::size_t{4 * kMebibyte},
                                   std::size_t{3 * kMebibyte + 5}}) {
        const std::string bytes = pattern_of(size);
        const std::string path = dir.write("in.csv", bytes);
        const Reading reading = read_input(path);
        ASSERT_TRUE(reading.bytes.has_value()) << size << ": " << reading.error;
        EXPECT_EQ(*reading.bytes, bytes) << size;
    }
}

struct RefusedCase {
    const char* name;
    // Makes what is read in dir; returns the name given to the reader.
    std::function<std::string(const TempDir&)> make;
    std::string message;  // after "NAME: "
};

TEST(InputFile, RefusesWhatIsNoRegularFileWithinTheBound)
{
    std::vector<RefusedCase> cases = {
        {"missing", [](const TempDir& dir) { return (dir.path() / "absent.csv").string(); },
         "can not be read: No such file or directory"},
        {"folder",
         [](const TempDir& dir) {
             fs::create_directory(dir.path() / "sub");
             return (dir.path() / "sub").string();
         },
         "is a directory, not a file"},
        {"above the bound",
         [](const TempDir& dir) {
             const std::string path = dir.write("big.csv", "1");
             fs::resize_file(path, 5 * kMebibyte + 1);
             return path;
         },
         "5.0 MiB, more than the 4 MiB a test input may have"},
    };
#ifndef _WIN32
    // A FIFO nobody writes to would never end, a device may never end: refused at once.
    cases.push_back({"FIFO",
                     [](const TempDir& dir) {
                         const std::string path = (dir.path() / "fifo").string();
                         EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
                         return path;
                     },
                     "is not a regular file (a FIFO, a device or a socket); a test input is read "
                     "from a file"});
    cases.push_back({"device", [](const TempDir&) { return std::string("/dev/zero"); },
                     "is not a regular file (a FIFO, a device or a socket); a test input is read "
                     "from a file"});
#endif
    for (const RefusedCase& c : cases) {
        const TempDir dir;
        const std::string path = c.make(dir);
        const Reading reading = read_input(path);
        EXPECT_FALSE(reading.bytes.has_value()) << c.name;
        EXPECT_EQ(reading.status, kExitUsage) << c.name;
        EXPECT_EQ(reading.error, path + ": " + c.message) << c.name;
    }
}

// The reader's blocks are a mebibyte: the file changes after the first one.
TEST(InputFile, AFileThatChangesWhileItIsReadIsRefusedByName)
{
    struct ChangeCase {
        const char* name;
        std::function<void(const std::string& path)> change;
        const char* message;
    };
    const ChangeCase cases[] = {
        {"truncated", [](const std::string& path) { fs::resize_file(path, 100000); },
         "the file changed while it was read (it ended early)"},
        {"emptied", [](const std::string& path) { fs::resize_file(path, 0); },
         "the file changed while it was read (it ended early)"},
        {"grown",
         [](const std::string& path) {
             std::ofstream(path, std::ios::binary | std::ios::app) << "more rows\n";
         },
         "the file changed while it was read (it grew)"},
    };
    for (const ChangeCase& c : cases) {
        const TempDir dir;
        const std::string path = dir.write("wave.csv", pattern_of(3 * kMebibyte));
        bool changed = false;
        const Reading reading = read_input(path, kSmallBound, [&](std::size_t) {
            if (!changed) c.change(path);
            changed = true;
        });
        EXPECT_TRUE(changed) << c.name;
        EXPECT_FALSE(reading.bytes.has_value()) << c.name;
        EXPECT_EQ(reading.status, kExitUsage) << c.name;
        EXPECT_EQ(reading.error, path + ": " + c.message) << c.name;
    }
}

TEST(InputFile, SaysSizesInTheUnitThatFitsThem)
{
    EXPECT_EQ(byte_size_text(512), "512 bytes");
    EXPECT_EQ(byte_size_text(64 * kMebibyte), "64 MiB");
    EXPECT_EQ(byte_size_text(kGibibyte), "1 GiB");
    EXPECT_EQ(byte_size_text(3 * kGibibyte / 2), "1.5 GiB");
}

}  // namespace
