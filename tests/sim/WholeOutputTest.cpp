// harmonode-sim's output files appear whole or not at all: a run that fails, at whatever
// point, or is killed midway leaves no new file and an existing one as it was; a file that
// can not be written is reported by its name.
#include "host/HarmonodeModel.h"
#include "tests/sim/RunProgram.h"
#include "tests/support/FileText.h"
#include "tests/support/RequireTool.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

extern char** environ;

namespace {

const char kWave[] = "TYP:=A\nDIM:=3\nLEN:=2\nSEP:=;\nEND:=\n0;1.5;0;\n50;10;0.5;\n";

std::map<std::string, std::string> files_in(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] =
            entry.is_regular_file() ? file_text(entry.path().string()) : "(no regular file)";
    }
    return files;
}

// harmonode-sim running wave.mdx as a voltage source with the folder as host directory.
std::vector<std::string> wave_run(const TempDir& dir)
{
    return {sim_program(), "--lib",      model_library(),    "--ch", "wave.mdx", "--type",
            kKindVoltage,  "--host-dir", dir.path().string()};
}

struct FailedRunCase {
    const char* name;
    std::vector<std::string> arguments;  // after the program
    bool fake_library;                   // the stand-in library instead of the built one
    bool failing_gnuplot;                // PATH holds only a gnuplot that draws nothing
};

TEST(SimWholeOutput, ARunThatFailsLeavesNoNewFileAndAnExistingOneAsItWas)
{
    const std::vector<std::string> outputs = {"-o", "out.csv", "--save", "state.bin"};
    const FailedRunCase cases[] = {
        {"the MDX file is missing", {"--ch", "nothere.mdx", "--type", kKindVoltage}, false, false},
        {"the circuit is singular after the operating point",
         {"--ch", "wave.mdx", "--type", kKindCurrent, "--r", "inf"},
         false,
         false},
        {"the restore record is too long",
         {"--ch", "wave.mdx", "--type", kKindVoltage, "--restore", "long.bin"},
         false,
         false},
        {"the time step fails after a hundred rows", {"--ch", "refuse-late"}, true, false},
        {"the time step passes out an error", {"--ch", "throw-step"}, true, false},
        {"gnuplot draws no picture after the run",
         {"--ch", "wave.mdx", "--type", kKindVoltage, "--plot", "out.png"},
         false,
         true},
    };
    for (const FailedRunCase& c : cases) {
        for (const bool existing : {false, true}) {
            const TempDir dir;
            dir.write("wave.mdx", kWave);
            dir.write("long.bin", std::string(20, '\0') + "x");
            const std::string gnuplot =
                dir.write("bin/gnuplot", "#!/bin/sh\nwhile read -r line; do :; done\nexit 1\n");
            fs::permissions(gnuplot, fs::perms::owner_all);
            if (existing) {
                dir.write("out.csv", "the rows of the run before\n");
                dir.write("state.bin", "the record of the run before");
                dir.write("out.png", "the picture of the run before");
            }
            const auto before = files_in(dir.path());
            std::vector<std::string> arguments = {sim_program(), "--lib",
                                                  c.fake_library ? fake_library() : model_library(),
                                                  "--host-dir", dir.path().string()};
            for (const auto& part : {c.arguments, outputs})
                arguments.insert(arguments.end(), part.begin(), part.end());
            std::vector<std::string> environment;
            if (c.failing_gnuplot) environment.push_back("PATH=" + (dir.path() / "bin").string());
            const ProgramResult r =
                run_program_of_test(arguments, dir.path().string(), environment);
            EXPECT_EQ(r.status, 1) << c.name << r.err;
            EXPECT_EQ(r.out, "") << c.name;
            EXPECT_EQ(files_in(dir.path()), before) << c.name << (existing ? ", existing" : "");
        }
    }
}

bool gnuplot_on_path()
{
    return std::system("command -v gnuplot >/dev/null 2>&1") == 0;
}

// A run that succeeds puts its CSV, record and picture in place; gnuplot drew the picture
// in a folder of the program's own in TMPDIR, which is gone afterwards.
TEST(SimWholeOutput, ARunThatSucceedsPutsEveryFileInPlace)
{
    if (!gnuplot_on_path()) HX_SKIP_OR_FAIL("gnuplot is not installed");
    const TempDir dir;
    const TempDir temporary;
    dir.write("wave.mdx", kWave);
    std::vector<std::string> arguments = wave_run(dir);
    for (const char* argument : {"-o", "out.csv", "--save", "state.bin", "--plot", "out.png"})
        arguments.push_back(argument);
    const ProgramResult r = run_program_of_test(arguments, dir.path().string(),
                                                {"TMPDIR=" + temporary.path().string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto files = files_in(dir.path());
    EXPECT_EQ(files.size(), 4u);
    EXPECT_EQ(files.at("out.csv").rfind("time,EMF,IS,V,I,dV,dI\n", 0), 0u);
    EXPECT_EQ(files.at("state.bin").size(), 20u + 24u * 2u);
    EXPECT_EQ(files.at("out.png").rfind("\x89PNG", 0), 0u);
    EXPECT_TRUE(fs::is_empty(temporary.path()));
}

struct WriteErrorCase {
    const char* name;
    std::vector<std::string> arguments;  // added to a run that succeeds
    const char* limit;                   // the shell's ulimit -f (blocks of 512 bytes)
    std::string err;
};

// A full device, and a file size limit.
TEST(SimWholeOutput, AFileThatCanNotBeWrittenIsNamedAndTheRunFails)
{
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "SKIPPED: no /dev/full here";
    const TempDir dir;
    dir.write("wave.mdx", kWave);
    const std::string big = (dir.path() / "big.csv").string();
    const WriteErrorCase cases[] = {
        {"csv",
         {"-o", "/dev/full"},
         "unlimited",
         "/dev/full: can not be written: No space left on device"},
        {"save",
         {"-o", "/dev/null", "--save", "/dev/full"},
         "unlimited",
         "/dev/full: can not be written: No space left on device"},
        {"trace",
         {"-o", "/dev/null", "--trace", "/dev/full"},
         "unlimited",
         "/dev/full: can not be written: No space left on device"},
        {"size limit", {"-o", big}, "8", big + ": can not be written: File too large"},
    };
    for (const WriteErrorCase& c : cases) {
        std::vector<std::string> arguments = {
            "/bin/sh", "-c", std::string("ulimit -f ") + c.limit + " && exec \"$0\" \"$@\""};
        for (const auto& part : {wave_run(dir), c.arguments})
            arguments.insert(arguments.end(), part.begin(), part.end());
        const ProgramResult r = run_program_of_test(arguments);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, "harmonode-sim: " + c.err + "\n") << c.name;
    }
    EXPECT_EQ(files_in(dir.path()).size(), 1u) << "only wave.mdx";
}

// Killed while it runs, it leaves the CSV's old contents and nothing else. The trace goes
// to a FIFO the test reads: once a thousand host calls came through, the run is midway.
TEST(SimWholeOutput, ARunKilledMidwayLeavesNoNewFile)
{
    const TempDir dir;
    dir.write("wave.mdx", kWave);
    dir.write("out.csv", "the rows of the run before\n");
    const fs::path fifo = dir.path() / "trace";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto before = files_in(dir.path());

    std::vector<std::string> arguments = wave_run(dir);
    for (const std::string& argument :
         {std::string("--tstop"), std::string("100"), std::string("-o"),
          (dir.path() / "out.csv").string(), std::string("--save"),
          (dir.path() / "state.bin").string(), std::string("--trace"), fifo.string()}) {
        arguments.push_back(argument);
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // Read without waiting, so that a run that ends early (or never opens its trace) ends
    // the test too.
    const int trace = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(trace, 0);
    int lines = 0;
    bool exited = false;
    while (lines < 1000 && !exited) {
        char chunk[4096];
        const ssize_t count = ::read(trace, chunk, sizeof chunk);
        for (ssize_t i = 0; i < count; ++i) lines += chunk[i] == '\n' ? 1 : 0;
        if (count <= 0) exited = ::waitpid(child, nullptr, WNOHANG) == child;
    }
    ASSERT_FALSE(exited) << "the run ended before it was killed";
    ::kill(child, SIGKILL);
    ::close(trace);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(files_in(dir.path()), before);
}

}  // namespace
