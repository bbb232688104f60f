// The one writer of output files: whole or not at all, never through a name it did not
// just create, links followed to the file they name, streams written directly, every
// error naming the file.
#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/OutputFile.h"
#include "hosts/program_kit/PrivateFolder.h"
#include "tests/support/FileText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>
#endif

using program_kit::HostError;
using program_kit::kExitRunFailed;
using program_kit::kExitUsage;
using program_kit::OutputFile;
using program_kit::PrivateFolder;
using program_kit::TemporaryNames;

namespace fs = std::filesystem;

namespace {

struct WholeCase {
    const char* name;
    std::optional<std::string> existing;  // what the target holds before; none: no target
    bool committed;
    std::optional<std::string> expected;  // what it holds after; none: no file
};

TEST(OutputFile, AFileAppearsWholeOrNotAtAll)
{
    const WholeCase cases[] = {
        {"new file committed", std::nullopt, true, "new rows\n"},
        {"existing file replaced", "old rows\n", true, "new rows\n"},
        {"new file abandoned", std::nullopt, false, std::nullopt},
        {"existing file abandoned", "old rows\n", false, "old rows\n"},
    };
    for (const WholeCase& c : cases) {
        const TempDir dir;
        const std::string target = (dir.path() / "out.csv").string();
        if (c.existing) dir.write("out.csv", *c.existing);
        {
            OutputFile out(target);
            out.write("new ");
            std::fputs("rows\n", out.stream());
            std::fflush(out.stream());
            // Until the commit the target is what it was.
            EXPECT_EQ(fs::exists(target), c.existing.has_value()) << c.name;
            EXPECT_EQ(file_text(target), c.existing.value_or("")) << c.name;
            if (c.committed) out.commit();
        }
        const std::set<std::string> expected_names =
            c.expected ? std::set<std::string>{"out.csv"} : std::set<std::string>{};
        EXPECT_EQ(names_in(dir.path()), expected_names) << c.name << ": nothing else is left";
        EXPECT_EQ(file_text(target), c.expected.value_or("")) << c.name;
    }
}

struct RefusalCase {
    const char* name;
    const char* target;  // in the temporary folder
    const char* why;
};

TEST(OutputFile, ATargetThatCanNotBeCreatedIsAUsageErrorNamingIt)
{
    const RefusalCase cases[] = {
        {"no such folder", "no/such/out.csv", "No such file or directory"},
#ifndef _WIN32
        {"a folder", "folder", "Is a directory"},
#endif
    };
    for (const RefusalCase& c : cases) {
        const TempDir dir;
        fs::create_directory(dir.path() / "folder");
        const std::string target = (dir.path() / c.target).string();
        try {
            OutputFile out(target);
            ADD_FAILURE() << c.name << ": opened";
        } catch (const HostError& error) {
            EXPECT_EQ(error.status(), kExitUsage) << c.name;
            EXPECT_EQ(std::string(error.what()), target + ": can not be written: " + c.why);
        }
        EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"folder"}) << c.name;
    }
}

TEST(OutputFile, CommitsOnceAndWritesNothingAfterwards)
{
    const TempDir dir;
    const std::string target = (dir.path() / "out.bin").string();
    OutputFile out(target);
    out.write("abc");
    out.commit();
    out.commit();
    EXPECT_EQ(file_text(target), "abc");
    EXPECT_THROW(out.write("more"), HostError);
    EXPECT_EQ(file_text(target), "abc");
}

TEST(PrivateFolder, IsNewOwnedByUsAndGoneAfterwards)
{
    fs::path kept;
    {
        const PrivateFolder first;
        const PrivateFolder second;
        kept = first.path();
        EXPECT_NE(first.path(), second.path());
        ASSERT_TRUE(fs::is_directory(first.path()));
        EXPECT_TRUE(fs::is_empty(first.path()));
        std::FILE* file = std::fopen((first.path() / "p.png").string().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
#ifndef _WIN32
        EXPECT_EQ(fs::status(first.path()).permissions() & fs::perms::all, fs::perms::owner_all);
#endif
    }
    EXPECT_FALSE(fs::exists(kept));
}

#ifndef _WIN32

// Names a test chooses: the first ones taken by what the test planted there.
TemporaryNames names_from(std::vector<std::string> names)
{
    auto next = std::make_shared<std::size_t>(0);
    return [names, next] { return names.at((*next)++); };
}

struct PlantedCase {
    const char* name;
    bool link;  // a link to a file elsewhere, else a file of someone else's
};

TEST(OutputFile, NeverWritesThroughANameItDidNotJustCreate)
{
    for (const PlantedCase c : {PlantedCase{"planted link", true}, {"planted file", false}}) {
        const TempDir dir;
        const std::string victim = dir.write("victim", "not ours\n");
        const fs::path planted = dir.path() / ".hxplanted";
        if (c.link) {
            fs::create_symlink(victim, planted);
        } else {
            dir.write(".hxplanted", "not ours either\n");
        }
        const std::string target = (dir.path() / "out.csv").string();
        {
            OutputFile out(target, names_from({".hxplanted", ".hxplanted", ".hxfresh"}));
            out.write("ours\n");
            out.commit();
        }
        EXPECT_EQ(file_text(target), "ours\n") << c.name;
        EXPECT_EQ(file_text(victim), "not ours\n") << c.name;
        EXPECT_EQ(fs::is_symlink(planted), c.link) << c.name;
        EXPECT_EQ(file_text(planted.string()), c.link ? "not ours\n" : "not ours either\n")
            << c.name;
        EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{".hxplanted", "out.csv", "victim"}))
            << c.name;
    }
}

TEST(OutputFile, ALinkIsFollowedToTheFileItNamesWhichIsReplacedWhole)
{
    const TempDir dir;
    fs::create_directory(dir.path() / "data");
    const std::string real = dir.write("data/run.csv", "old\n");
    // out.csv -> step -> data/run.csv, both relative to the link's folder.
    fs::create_symlink("data/run.csv", dir.path() / "step");
    fs::create_symlink("step", dir.path() / "out.csv");
    {
        OutputFile out((dir.path() / "out.csv").string());
        out.write("new\n");
        out.commit();
    }
    EXPECT_TRUE(fs::is_symlink(dir.path() / "out.csv"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "step"));
    EXPECT_EQ(file_text(real), "new\n");
    EXPECT_EQ(names_in(dir.path() / "data"), std::set<std::string>{"run.csv"});
}

TEST(OutputFile, StreamsWhatIsNoRegularFileDirectly)
{
    const TempDir dir;
    const fs::path fifo = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = file_text(fifo.string()); });
    {
        OutputFile out(fifo.string());
        out.write("through the pipe\n");
        out.commit();
    }
    reader.join();
    EXPECT_EQ(received, "through the pipe\n");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"pipe"});

    for (const char* device : {"/dev/null", "-"}) {
        OutputFile out(device);
        out.write("");
        EXPECT_NO_THROW(out.commit()) << device;
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(OutputFile, AWriteErrorIsARunFailureNamingTheFile)
{
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "SKIPPED: no /dev/full here";
    // More than a stdio buffer, so that writing fails before the commit as well.
    const std::string rows(100000, 'x');
    OutputFile out("/dev/full");
    std::fputs(rows.c_str(), out.stream());
    try {
        out.commit();
        ADD_FAILURE() << "committed";
    } catch (const HostError& error) {
        EXPECT_EQ(error.status(), kExitRunFailed);
        EXPECT_EQ(std::string(error.what()),
                  "/dev/full: can not be written: No space left on device");
    }
}

TEST(OutputFile, AFileSizeLimitIsAWriteErrorAndLeavesNothing)
{
    const TempDir dir;
    const std::string target = (dir.path() / "big.csv").string();
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    std::string message;
    {
        OutputFile out(target);
        rlimit small = saved;
        small.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        std::fputs(std::string(100000, 'x').c_str(), out.stream());
        try {
            out.commit();
        } catch (const HostError& error) {
            message = error.what();
        }
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    }
    EXPECT_EQ(message, target + ": can not be written: File too large");
    EXPECT_TRUE(names_in(dir.path()).empty());
}

TEST(OutputFile, TheNewFilesModeIsWhatAPlainOpenGives)
{
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
        const TempDir dir;
        const std::string target = (dir.path() / "out.csv").string();
        dir.write("out.csv", "old\n");
        ::chmod(target.c_str(), 0600);
        const mode_t previous = ::umask(mask);
        {
            OutputFile out(target);
            out.write("new\n");
            out.commit();
        }
        ::umask(previous);
        struct stat written {};
        ASSERT_EQ(::stat(target.c_str(), &written), 0);
        EXPECT_EQ(written.st_mode & 0777, 0666 & ~mask) << "umask " << mask;
    }
}

TEST(OutputFile, ATargetNameOfTheLongestLengthWorks)
{
    const TempDir dir;
    const std::string target = (dir.path() / std::string(255, 'n')).string();
    OutputFile out(target);
    out.write("rows\n");
    out.commit();
    EXPECT_EQ(file_text(target), "rows\n");
    EXPECT_EQ(names_in(dir.path()).size(), 1u);
}

TEST(OutputFile, AProgramKilledBeforeTheCommitLeavesNothing)
{
    const TempDir dir;
    dir.write("out.csv", "old\n");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        OutputFile out((dir.path() / "out.csv").string());
        out.write(std::string(100000, 'x'));
        std::fflush(out.stream());
        (void)!::write(ready[1], "w", 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char written = 0;
    ASSERT_EQ(::read(ready[0], &written, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(file_text((dir.path() / "out.csv").string()), "old\n");
    // Where the system has unnamed files (O_TMPFILE) not even a temporary file is left.
    std::set<std::string> left = names_in(dir.path());
    left.erase("out.csv");
    for (const std::string& name : left) EXPECT_EQ(name.rfind(".hx", 0), 0u) << name;
#ifdef __linux__
    EXPECT_TRUE(left.empty());
#endif
}

#endif

}  // namespace
