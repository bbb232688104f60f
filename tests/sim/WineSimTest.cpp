// harmonode-sim.exe with harmonode.dll from the MinGW-w64 build, run under wine, against
// the Linux build on every example (each NAME.mdx and each pair by its NAME.mdk): the
// dumps are equal, the CSVs agree within 1e-12 x (sum of |A| + 1) (the platforms' sines
// may differ in the last bit), and a broken archive ends the .exe cleanly with status 1.
// Names reach the .exe as Windows paths.
#include "tests/sim/CsvCompare.h"
#include "tests/sim/Examples.h"
#include "tests/sim/RunProgram.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::string windows_path(const std::string& path)
{
    const ProgramResult r = run_program_of_test({"winepath", "-w", path});
    std::string text = r.out;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// The program's own lines on stderr; wine's launcher may add notices of its own there.
std::string program_lines(const std::string& err)
{
    std::string lines;
    std::size_t start = 0;
    while (start < err.size()) {
        const std::size_t end = std::min(err.find('\n', start), err.size());
        const std::string line = err.substr(start, end - start);
        if (line.rfind("harmonode-sim: ", 0) == 0 || line.rfind("Fourier: ", 0) == 0)
            lines += line + "\n";
        start = end + 1;
    }
    return lines;
}

ProgramResult windows_sim(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command = {"wine", HARMONODE_WINDOWS_SIM_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run_program_of_test(command);
}

ProgramResult linux_sim(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command = {sim_program(), "--lib", model_library()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run_program_of_test(command);
}

TEST(WindowsSim, AgreesWithLinuxOnEveryExample)
{
    const std::vector<std::string> names = example_files();
    ASSERT_FALSE(names.empty()) << "no examples in " << examples_dir();
    TempDir dir;
    const std::string examples = windows_path(examples_dir());
    ASSERT_FALSE(examples.empty());
    for (const std::string& name : names) {
        const auto linux_options = reference_options(name, examples_dir());
        const auto windows_options = reference_options(name, examples);

        auto linux_dump = linux_options;
        linux_dump.push_back("--dump");
        auto windows_dump = windows_options;
        windows_dump.push_back("--dump");
        const ProgramResult expected_dump = linux_sim(linux_dump);
        const ProgramResult dump = windows_sim(windows_dump);
        ASSERT_EQ(expected_dump.status, 0) << name << ": " << expected_dump.err;
        EXPECT_EQ(dump.status, 0) << name << ": " << dump.err;
        EXPECT_EQ(dump.out, expected_dump.out) << name;

        const std::string csv = (dir.path() / (name + ".csv")).string();
        auto windows_run = windows_options;
        windows_run.insert(windows_run.end(), {"-o", windows_path(csv)});
        const ProgramResult run = windows_sim(windows_run);
        ASSERT_EQ(run.status, 0) << name << ": " << run.err;
        const ProgramResult expected = linux_sim(linux_options);
        ASSERT_EQ(expected.status, 0) << name << ": " << expected.err;
        EXPECT_EQ(csv_difference(parse_csv(expected.out), parse_csv(file_text(csv)),
                                 platform_tolerance(expected_dump.out)),
                  "")
            << name;
    }
}

TEST(WindowsSim, EndsCleanlyOnATruncatedRestoreFile)
{
    const std::vector<std::string> names = example_files();
    ASSERT_FALSE(names.empty());
    TempDir dir;
    const std::string cut = dir.write("cut.bin", std::string("\x03\0\0\0\0\0\0\0\0\0", 10));
    auto options = reference_options(names.front(), windows_path(examples_dir()));
    options.insert(options.end(), {"--restore", windows_path(cut)});
    const ProgramResult r = windows_sim(options);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(
        program_lines(r.err),
        "harmonode-sim: the restore callback Serialize_Harmonode passed out an error: archive "
        "ends before the record is complete\n");
    EXPECT_EQ(r.out, "");
}

TEST(WindowsSim, EndsWithStatusTwoOnAUsageError)
{
    const ProgramResult r = windows_sim({"--dt", "0"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(program_lines(r.err),
              "harmonode-sim: --dt must be greater than 0 (see harmonode-sim --help)\n");
}

}  // namespace
