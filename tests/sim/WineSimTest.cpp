// harmonode-sim.exe with harmonode.dll from the MinGW-w64 build, run under wine, against
// the Linux build on every example (each NAME.mdx and each pair by its NAME.mdk) and on a
// table of megahertz rows late in a run (arguments beyond 6e9, where an x87 sine is up to
// 1e-11 off): the dumps are equal; every EMF agrees within 2^-50 x (sum of |A|), since the
// two platforms' sines differ by at most one unit in the last place; the whole CSVs agree
// within 1e-12 x (sum of |A| + 1); and a broken archive ends the .exe cleanly with status 1.
// Names reach the .exe as Windows paths.
#include "tests/sim/CsvCompare.h"
#include "tests/sim/Examples.h"
#include "tests/sim/RunProgram.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

// The time and EMF columns alone.
CsvData emf_columns(const CsvData& csv)
{
    CsvData emf{"time,EMF", {}};
    for (const std::vector<double>& row : csv.rows) {
        emf.rows.push_back(row.size() >= 2 ? std::vector<double>{row[0], row[1]} : row);
    }
    return emf;
}

// 2^-50 x (sum of |A|): each term's sine may differ by one unit in the last place (at most
// 2^-53 of its amplitude), and the sums round each of their additions on their own.
double series_tolerance(const std::string& dump)
{
    return std::ldexp(amplitude_sum(dump), -50);
}

// Runs the table that the options name on both platforms (the options of each with the
// file names of its own) and compares dumps, EMFs and CSVs.
void expect_same_run(const std::vector<std::string>& linux_options,
                     const std::vector<std::string>& windows_options, const std::string& csv,
                     double dt)
{
    auto linux_dump = linux_options;
    linux_dump.push_back("--dump");
    auto windows_dump = windows_options;
    windows_dump.push_back("--dump");
    const ProgramResult expected_dump = linux_sim(linux_dump);
    const ProgramResult dump = windows_sim(windows_dump);
    ASSERT_EQ(expected_dump.status, 0) << expected_dump.err;
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.out, expected_dump.out);

    auto windows_run = windows_options;
    windows_run.insert(windows_run.end(), {"-o", windows_path(csv)});
    const ProgramResult run = windows_sim(windows_run);
    ASSERT_EQ(run.status, 0) << run.err;
    const ProgramResult expected = linux_sim(linux_options);
    ASSERT_EQ(expected.status, 0) << expected.err;
    const CsvData expected_csv = parse_csv(expected.out);
    const CsvData actual_csv = parse_csv(file_text(csv));
    EXPECT_EQ(csv_difference(emf_columns(expected_csv), emf_columns(actual_csv),
                             series_tolerance(expected_dump.out)),
              "");
    EXPECT_EQ(csv_difference(expected_csv, actual_csv, platform_tolerance(expected_dump.out), dt),
              "");
}

TEST(WindowsSim, AgreesWithLinuxOnEveryExample)
{
    const std::vector<std::string> names = example_files();
    ASSERT_FALSE(names.empty()) << "no examples in " << examples_dir();
    TempDir dir;
    const std::string examples = windows_path(examples_dir());
    ASSERT_FALSE(examples.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        expect_same_run(reference_options(name, examples_dir()), reference_options(name, examples),
                        (dir.path() / (name + ".csv")).string(), 1e-5);
    }
}

// Rows of 1 MHz and above with amplitudes from 1/16 to 2, a 50 Hz row and a DC
// row, evaluated from t = 1000 s on: arguments from 3e5 to 3e10.
const char kLateMegahertzTable[] =
    "Megahertz rows at a thousand seconds\n"
    "TYP:=A\n"
    "DIM:=3\n"
    "LEN:=9\n"
    "SEP:=;\n"
    "END:=\n"
    "0;0.5;0;\n"
    "50;1.5;0.0;\n"
    "1000000;1.0;0.0;\n"
    "1000000;0.25;1.5707963267948966;\n"
    "999999.5;0.75;3.141592653589793;\n"
    "1500000;0.5;0.3;\n"
    "2345678.9;0.125;-2.0;\n"
    "4999999.75;0.0625;1.0;\n"
    "10000;2.0;0.1;\n";

TEST(WindowsSim, AgreesWithLinuxOnMegahertzRowsAtAThousandSeconds)
{
    TempDir dir;
    dir.write("late-megahertz.mdx", kLateMegahertzTable);
    // 10001 points 1 ns apart: a thousand rounds of the fastest row.
    const std::vector<std::string> times = {"--tstart",   "1000", "--tstop",
                                            "1000.00001", "--dt", "1e-9"};
    auto linux_options = reference_options("late-megahertz.mdx", dir.path().string());
    linux_options.insert(linux_options.end(), times.begin(), times.end());
    auto windows_options =
        reference_options("late-megahertz.mdx", windows_path(dir.path().string()));
    windows_options.insert(windows_options.end(), times.begin(), times.end());
    expect_same_run(linux_options, windows_options, (dir.path() / "late.csv").string(), 1e-9);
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
