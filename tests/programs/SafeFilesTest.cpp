// Every program's files, as a user (or someone else on the machine) meets them: an output
// appears whole or not at all, never through a link planted beside it, a link named as
// the output is followed, a FIFO or a device is written directly, every write error names
// the file; an input that is no regular file is refused at once instead of read forever.
#include "tests/programs/BuiltPrograms.h"
#include "tests/sim/RunProgram.h"
#include "tests/support/FifoReader.h"
#include "tests/support/FileText.h"
#include "tests/support/RequireTool.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Arguments = std::vector<std::string>;

bool gnuplot_installed()
{
    return run_program_of_test({"sh", "-c", "command -v gnuplot"}).status == 0;
}

// The inputs every run reads, in folder: large enough that every output is more than a
// kilobyte (a file size limit of 512 bytes cuts each of them short).
void write_inputs(const TempDir& folder)
{
    std::string mdx = "TYP:=A\nDIM:=3\nLEN:=80\nEND:=\n0;0.5;0;\n";
    std::string table = "h,mag,phase\n";
    for (int order = 1; order < 80; ++order) {
        mdx += std::to_string(50 * order) + ";" + std::to_string(100.0 / order) + ";0.25;\n";
        table += std::to_string(order) + "," + std::to_string(100.0 / order) + ",10\n";
    }
    folder.write("wave.mdx", mdx);
    folder.write("table.csv", table);
    std::string samples = "time,v\n";
    for (int n = 0; n < 1000; ++n) {
        const double t = n * 1e-4;
        samples += std::to_string(t) + "," +
                   std::to_string(2.0 * std::sin(2.0 * std::numbers::pi * 50.0 * t)) + "\n";
    }
    folder.write("wave.csv", samples);
    folder.write("rc.cir",
                 "rc\n*harmonode V1 CH=wave.mdx TYPE=V_Src\nV1 in 0 external\nR1 in 0 1k\n"
                 ".tran 100u 1m\n.end\n");
}

// One output of one program. In the arguments "@OUT" is the output's name and "@/" the
// test's folder; failing is a run that stops before anything is written.
struct ProgramOutput {
    const char* name;
    std::string program;  // empty: not built here
    Arguments run;
    Arguments failing;
    bool needs_gnuplot = false;
    bool kept_on_failure = false;  // the trace: a failed run's trace is what shows why
};

const Arguments kSimRun = {"--ch",    "@/wave.mdx", "--type", "V_Src",
                           "--tstop", "0.002",      "--r",    "10"};
const Arguments kSimFailing = {"--ch", "@/absent.mdx", "--type", "V_Src", "--tstop", "0.002"};

Arguments with(Arguments arguments, const Arguments& more)
{
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

std::vector<ProgramOutput> outputs()
{
    const std::string mdx = HARMONODE_MDX_PROGRAM;
    const std::string sim = sim_program();
    return {
        {"SimCsv", sim, with(kSimRun, {"-o", "@OUT"}), with(kSimFailing, {"-o", "@OUT"})},
        {"SimSave", sim, with(kSimRun, {"--save", "@OUT"}), with(kSimFailing, {"--save", "@OUT"})},
        {"SimTrace", sim, with(kSimRun, {"--trace", "@OUT"}),
         with(kSimFailing, {"--trace", "@OUT"}), false, true},
        {"SimPlot", sim, with(kSimRun, {"--plot", "@OUT.svg"}),
         with(kSimFailing, {"--plot", "@OUT.svg"}), true},
        {"SpiceCsv",
         spice_program(),
         {"--quiet", "--lib", model_library(), "-o", "@OUT", "@/rc.cir"},
         {"--quiet", "--lib", model_library(), "-o", "@OUT", "@/absent.cir"}},
        {"Convert",
         mdx,
         {"convert", "@/wave.mdx", "--format", "binary8", "-o", "@OUT"},
         {"convert", "@/absent.mdx", "--format", "binary8", "-o", "@OUT"}},
        {"FromTable",
         mdx,
         {"from-table", "@/table.csv", "--f0", "50", "-o", "@OUT"},
         {"from-table", "@/absent.csv", "--f0", "50", "-o", "@OUT"}},
        {"Fit",
         fit_program(),
         {"fit", "@/wave.csv", "--harmonics", "40", "-o", "@OUT"},
         {"fit", "@/absent.csv", "--harmonics", "40", "-o", "@OUT"}},
        {"Export",
         mdx,
         {"export", "@/wave.mdx", "--type", "V_Src", "-o", "@OUT"},
         {"export", "@/absent.mdx", "--type", "V_Src", "-o", "@OUT"}},
        {"Plot",
         mdx,
         {"plot", "@/wave.mdx", "-o", "@OUT.svg"},
         {"plot", "@/absent.mdx", "-o", "@OUT.svg"},
         true},
    };
}

enum class Target {
    kLinkToAFile,    // a link at the output's name: the file it names is replaced whole
    kPlantedLinks,   // links beside the output and in TMPDIR: never written through
    kFifo,           // written directly, the FIFO stays
    kDevice,         // /dev/null stays a device
    kFailedRun,      // an existing output stays as it was
    kFullDevice,     // /dev/full: a write error naming the file, status 1
    kFileSizeLimit,  // ulimit -f: a write error naming the file, the old file as it was
    kLongestName,    // a 255-character name works
};

const std::pair<Target, const char*> kTargets[] = {
    {Target::kLinkToAFile, "LinkToAFile"},
    {Target::kPlantedLinks, "PlantedLinks"},
    {Target::kFifo, "Fifo"},
    {Target::kDevice, "Device"},
    {Target::kFailedRun, "FailedRun"},
    {Target::kFullDevice, "FullDevice"},
    {Target::kFileSizeLimit, "FileSizeLimit"},
    {Target::kLongestName, "LongestName"},
};

struct OutputCase {
    ProgramOutput output;
    Target target;
};

void PrintTo(const OutputCase& c, std::ostream* os)
{
    *os << c.output.name << "/" << name_of(c.target, kTargets);
}

std::vector<OutputCase> output_cases()
{
    std::vector<OutputCase> cases;
    for (const ProgramOutput& output : outputs()) {
        for (const auto& [target, name] : kTargets) {
            if (target == Target::kFailedRun && output.kept_on_failure) continue;
            cases.push_back({output, target});
        }
    }
    return cases;
}

// The arguments with @OUT and @/ put in; a picture's name gets its extension.
Arguments placed(const Arguments& arguments, const std::string& out, const TempDir& folder)
{
    Arguments result;
    for (std::string argument : arguments) {
        if (const auto at = argument.find("@OUT"); at != std::string::npos) {
            argument.replace(at, 4, out);
        }
        if (const auto at = argument.find("@/"); at != std::string::npos) {
            argument.replace(at, 1, folder.path().string());
        }
        result.push_back(argument);
    }
    return result;
}

bool is_picture(const ProgramOutput& output)
{
    return output.needs_gnuplot;
}

// The output's file name for a base name: pictures end in .svg.
std::string file_of(const ProgramOutput& output, const std::string& base)
{
    return is_picture(output) ? base + ".svg" : base;
}

// The output's name for a device: the device itself, or for a picture (whose name must
// end in .svg) a link to it.
std::string device_base(const ProgramOutput& output, const std::string& device,
                        const TempDir& folder)
{
    if (!is_picture(output)) return device;
    const std::string base = (folder.path() / "device").string();
    fs::create_symlink(device, file_of(output, base));
    return base;
}

ProgramResult run_output(const ProgramOutput& output, const Arguments& arguments,
                         const std::string& out, const TempDir& folder,
                         const std::vector<std::string>& environment = {})
{
    Arguments command = {output.program};
    const Arguments rest = placed(arguments, out, folder);
    command.insert(command.end(), rest.begin(), rest.end());
    return run_program_of_test(command, folder.path().string(), environment);
}

class SafeOutputs : public testing::TestWithParam<OutputCase> {};

TEST_P(SafeOutputs, AsEveryProgramWritesThem)
{
    const ProgramOutput& output = GetParam().output;
    if (output.program.empty()) HX_SKIP_OR_FAIL(std::string(output.name) + " is not built");
    if (output.needs_gnuplot && !gnuplot_installed()) {
        HX_SKIP_OR_FAIL("gnuplot is not installed (Debian: gnuplot-nox)");
    }
    const TempDir folder;
    write_inputs(folder);
    const fs::path dir = folder.path();
    // What a plain run writes to a new file, to compare with.
    const std::string plain_base = (dir / "plain").string();
    const ProgramResult plain = run_output(output, output.run, plain_base, folder);
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::string expected = file_text(file_of(output, plain_base));
    ASSERT_GT(expected.size(), 1024u);
    fs::remove(file_of(output, plain_base));
    std::set<std::string> inputs = names_in(dir);

    const std::string out_base = (dir / "out").string();
    const std::string out = file_of(output, out_base);
    const std::string old_bytes = "what was here before\n";
    switch (GetParam().target) {
        case Target::kLinkToAFile: {
            folder.write("victim", old_bytes);
            fs::create_symlink("victim", out);
            const ProgramResult r = run_output(output, output.run, out_base, folder);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_TRUE(fs::is_symlink(out));
            EXPECT_EQ(file_text((dir / "victim").string()), expected);
            inputs.insert({"victim", fs::path(out).filename().string()});
            EXPECT_EQ(names_in(dir), inputs);
            break;
        }
        case Target::kPlantedLinks: {
            // Links at the names a program with predictable temporary names would use.
            const std::string victim = folder.write("victim", old_bytes);
            fs::create_directory(dir / "tmp");
            const std::string name = fs::path(out).filename().string();
            for (const std::string& planted :
                 {name + ".tmp", name + "~", "." + name + ".tmp", name + ".part"}) {
                fs::create_symlink(victim, dir / planted);
            }
            for (const char* planted : {"harmonode-plot.svg", "plot.svg", "harmonode.svg"}) {
                fs::create_symlink(victim, dir / "tmp" / planted);
            }
            const std::set<std::string> planted_in_tmp = names_in(dir / "tmp");
            const std::set<std::string> before = names_in(dir);
            const ProgramResult r = run_output(output, output.run, out_base, folder,
                                               {"TMPDIR=" + (dir / "tmp").string()});
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(file_text(victim), old_bytes);
            EXPECT_EQ(file_text(out), expected);
            std::set<std::string> after = before;
            after.insert(name);
            EXPECT_EQ(names_in(dir), after);
            EXPECT_EQ(names_in(dir / "tmp"), planted_in_tmp);  // the private folder is gone
            break;
        }
        case Target::kFifo: {
            ASSERT_EQ(::mkfifo(out.c_str(), 0600), 0);
            FifoReader reader(out);
            const ProgramResult r = run_output(output, output.run, out_base, folder);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(reader.finish(), expected);
            EXPECT_TRUE(fs::is_fifo(out));
            break;
        }
        case Target::kDevice: {
            const std::string base = device_base(output, "/dev/null", folder);
            inputs = names_in(dir);
            const ProgramResult r = run_output(output, output.run, base, folder);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_TRUE(fs::is_character_file("/dev/null"));
            EXPECT_EQ(names_in(dir), inputs);
            break;
        }
        case Target::kFailedRun: {
            folder.write(fs::path(out).filename().string(), old_bytes);
            const ProgramResult r = run_output(output, output.failing, out_base, folder);
            EXPECT_NE(r.status, 0);
            EXPECT_EQ(file_text(out), old_bytes);
            inputs.insert(fs::path(out).filename().string());
            EXPECT_EQ(names_in(dir), inputs);
            break;
        }
        case Target::kFullDevice: {
            const std::string base = device_base(output, "/dev/full", folder);
            inputs = names_in(dir);
            const ProgramResult r = run_output(output, output.run, base, folder);
            EXPECT_EQ(r.status, 1) << r.err;
            EXPECT_NE(r.err.find(file_of(output, base) +
                                 ": can not be written: No space left on device\n"),
                      std::string::npos)
                << r.err;
            EXPECT_EQ(names_in(dir), inputs);
            break;
        }
        case Target::kFileSizeLimit: {
            folder.write(fs::path(out).filename().string(), old_bytes);
            std::string line = "ulimit -f 1; exec";
            Arguments command = {output.program};
            const Arguments rest = placed(output.run, out_base, folder);
            command.insert(command.end(), rest.begin(), rest.end());
            for (const std::string& word : command) line += " " + shell_quoted(word);
            line += " >/dev/null 2>err.txt";
            const int status = run_command_line_in(dir, line);
            const std::string err = file_text((dir / "err.txt").string());
            EXPECT_EQ(status, 1) << err;
            // A picture is cut short by gnuplot already, anything else when it is written.
            const std::string why = is_picture(output) ? ": gnuplot wrote only part of the picture"
                                                       : ": can not be written: File too large\n";
            EXPECT_NE(err.find(out + why), std::string::npos) << err;
            EXPECT_EQ(file_text(out), old_bytes);
            inputs.insert({fs::path(out).filename().string(), "err.txt"});
            EXPECT_EQ(names_in(dir), inputs);
            break;
        }
        case Target::kLongestName: {
            const std::string base =
                (dir / std::string(is_picture(output) ? 251 : 255, 'n')).string();
            const ProgramResult r = run_output(output, output.run, base, folder);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(file_text(file_of(output, base)), expected);
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, SafeOutputs, testing::ValuesIn(output_cases()),
                         [](const testing::TestParamInfo<OutputCase>& test_case) {
                             return std::string(test_case.param.output.name) + "_" +
                                    name_of(test_case.param.target, kTargets);
                         });

// One input of one program that is read whole; "@IN" is its name.
struct ProgramInput {
    const char* name;
    std::string program;
    Arguments run;
    const char* what;  // what the input is, as the error says
};

std::vector<ProgramInput> inputs()
{
    const std::string mdx = HARMONODE_MDX_PROGRAM;
    return {
        {"SimRestore", sim_program(), with(kSimRun, {"--restore", "@IN"}), "an archive record"},
        {"SpiceNetlist",
         spice_program(),
         {"--quiet", "--lib", model_library(), "@IN"},
         "a netlist"},
        {"FromTable",
         mdx,
         {"from-table", "@IN", "--f0", "50", "-o", "@/out.mdx"},
         "a table of harmonics"},
        {"Fit", fit_program(), {"fit", "@IN", "-o", "@/out.mdx"}, "a waveform"},
    };
}

enum class Source { kFifo, kEndlessDevice, kFolder };

const std::pair<Source, const char*> kSources[] = {{Source::kFifo, "Fifo"},
                                                   {Source::kEndlessDevice, "EndlessDevice"},
                                                   {Source::kFolder, "Folder"}};

struct InputCase {
    ProgramInput input;
    Source source;
};

void PrintTo(const InputCase& c, std::ostream* os)
{
    *os << c.input.name << "/" << name_of(c.source, kSources);
}

std::vector<InputCase> input_cases()
{
    std::vector<InputCase> cases;
    for (const ProgramInput& input : inputs()) {
        for (const auto& [source, name] : kSources) cases.push_back({input, source});
    }
    return cases;
}

class WholeInputs : public testing::TestWithParam<InputCase> {};

// A FIFO nobody writes to and /dev/zero never end: read, they would hang the program or
// fill the memory. Each is refused at once, in one line naming it, with status 2.
TEST_P(WholeInputs, AreRegularFilesOrOneClearError)
{
    const ProgramInput& input = GetParam().input;
    if (input.program.empty()) HX_SKIP_OR_FAIL(std::string(input.name) + " is not built");
    const TempDir folder;
    write_inputs(folder);
    const fs::path dir = folder.path();
    std::string path;
    std::string why;
    switch (GetParam().source) {
        case Source::kFifo:
            path = (dir / "fifo").string();
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            why = std::string("is not a regular file (a FIFO, a device or a socket); ") +
                  input.what + " is read from a file";
            break;
        case Source::kEndlessDevice:
            path = "/dev/zero";
            why = std::string("is not a regular file (a FIFO, a device or a socket); ") +
                  input.what + " is read from a file";
            break;
        case Source::kFolder:
            path = (dir / "sub").string();
            fs::create_directory(path);
            why = "is a directory, not a file";
            break;
    }
    const std::set<std::string> before = names_in(dir);
    Arguments command = {input.program};
    for (std::string argument : placed(input.run, "", folder)) {
        if (argument == "@IN") argument = path;
        command.push_back(argument);
    }
    const ProgramResult r = run_program_of_test(command, dir.string());
    const std::string program = fs::path(input.program).filename().string();
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, program + ": " + path + ": " + why + "\n");
    EXPECT_EQ(names_in(dir), before);
}

INSTANTIATE_TEST_SUITE_P(Programs, WholeInputs, testing::ValuesIn(input_cases()),
                         [](const testing::TestParamInfo<InputCase>& test_case) {
                             return std::string(test_case.param.input.name) + "_" +
                                    name_of(test_case.param.source, kSources);
                         });

}  // namespace
