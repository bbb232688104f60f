// harmonode-mdx fit and from-table run as a user runs them: the help texts, a WAV file,
// every format, and bad input of every kind, which gets one line naming the file, exit
// status 1 or 2, and leaves nothing at the output's name.
#include "tests/mdxtool/MdxProgram.h"
#include "tests/sim/RunProgram.h"
#include "tests/support/FileText.h"
#include "tests/support/RequireTool.h"
#include "tests/support/TempDir.h"
#include "tests/waveform/WavBytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <thread>
#include <vector>

using mdxfiles::SeriesRow;

namespace {
namespace fs = std::filesystem;

std::size_t line_count(const std::string& text)
{
    std::size_t lines = 0;
    for (const char c : text) lines += c == '\n';
    return lines;
}

TEST(MdxFitProgram, EachCommandHasHelp)
{
    for (const char* command : {"fit", "from-table"}) {
        if (std::string(command) == "fit" && !fit_built()) continue;
        const ProgramResult help = run_program_of_test({mdx_program(), command, "--help"});
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_EQ(help.out.rfind(std::string("Usage: harmonode-mdx ") + command, 0), 0u)
            << help.out;
        EXPECT_NE(help.out.find("Exit status"), std::string::npos) << command;
    }
    if (!fit_built()) HX_SKIP_OR_FAIL(kFitLeftOut);
}

TEST(MdxFitProgram, FitsAWavFileIntoEveryFormat)
{
    if (!fit_built()) HX_SKIP_OR_FAIL(kFitLeftOut);
    // 16-bit PCM at 8 kHz: 0.5 sin(2 pi 50 t + 0.25) + 0.1 sin(2 pi 150 t), 20 periods.
    std::vector<std::int16_t> samples;
    for (int n = 0; n < 3200; ++n) {
        const double t = n / 8000.0;
        const double v = 0.5 * std::sin(2 * std::numbers::pi * 50 * t + 0.25) +
                         0.1 * std::sin(2 * std::numbers::pi * 150 * t);
        samples.push_back(static_cast<std::int16_t>(std::lround(v * 32767.0)));
    }
    const TempDir dir;
    const std::string wav = dir.write("tone.wav", wav_bytes(8000, 1, samples));
    for (const char* format : {"text", "binary8", "binary4", "pair"}) {
        // A pair is named by its header file; the other formats are single .mdx files.
        const std::string out = (dir.path() / (std::string("tone-") + format +
                                               (std::string(format) == "pair" ? ".mdk" : ".mdx")))
                                    .string();
        const ProgramResult run = run_program_of_test(
            {mdx_program(), "fit", wav, "-o", out, "--harmonics", "3", "--format", format});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("f0 50"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("rows 3"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("THD 20"), std::string::npos) << run.out;
        if (std::string(format) == "pair") {
            EXPECT_TRUE(fs::exists(dir.path() / "tone-pair.mdk"));
            EXPECT_TRUE(fs::exists(dir.path() / "tone-pair.mda"));
        } else {
            EXPECT_TRUE(fs::exists(out));
        }
        if (std::string(format) == "text") {
            const std::vector<SeriesRow> rows = text_mdx_rows(file_text(out));
            ASSERT_EQ(rows.size(), 3u);
            EXPECT_NEAR(rows[0].frequency, 50.0, 1e-6);
            EXPECT_NEAR(rows[0].amplitude * 32768.0 / 32767.0, 0.5, 1e-4);
            EXPECT_NEAR(rows[0].phase, 0.25, 1e-4);
            EXPECT_NEAR(rows[2].amplitude * 32768.0 / 32767.0, 0.1, 1e-4);
        }
    }
}

struct BadRun {
    const char* name;
    const char* command;
    const char* file;  // written into the test's directory (empty: none)
    std::string bytes;
    std::vector<std::string> options;
    int status;
    const char* message;  // what the one line says after "harmonode-mdx: FILE"
};

class MdxFitBadInput : public testing::TestWithParam<BadRun> {};

TEST_P(MdxFitBadInput, OneLineNamingTheFileAndNothingWritten)
{
    const BadRun& c = GetParam();
    if (std::string(c.command) == "fit" && !fit_built()) HX_SKIP_OR_FAIL(kFitLeftOut);
    const TempDir dir;
    const std::string input = (dir.path() / c.file).string();
    if (std::string(c.name) == "TwoGigabytes") {
        std::ofstream(input).put('1');
        fs::resize_file(input, 2ull << 30);  // sparse: no disk space taken
    } else if (!std::string(c.file).empty()) {
        dir.write(c.file, c.bytes);
    }
    const std::string out = (dir.path() / "out.mdx").string();
    std::vector<std::string> arguments = {mdx_program(), c.command, input, "-o", out};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const ProgramResult run = run_program_of_test(arguments);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(line_count(run.err), 1u) << run.err;
    EXPECT_EQ(run.err.rfind("harmonode-mdx: " + input, 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    // Nothing at the output's name, and no temporary file beside it.
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) files += entry.path() != input;
    EXPECT_EQ(files, 0u);
}

std::string half_wav()
{
    const std::string whole = wav_bytes(8000, 1, std::vector<std::int16_t>(1000, 7));
    return whole.substr(0, whole.size() / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Refused, MdxFitBadInput,
    testing::Values(
        BadRun{"BinaryGarbage",
               "fit",
               "scope.csv",
               std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
               {},
               2,
               ":3: binary data (a zero byte), not a table of numbers"},
        BadRun{"TwoGigabytes",
               "fit",
               "huge.csv",
               "",
               {},
               2,
               ": 2 GiB, more than the 1 GiB a waveform may have"},
        BadRun{"OneColumn",
               "fit",
               "one.csv",
               "v\n1\n2\n3\n4\n5\n",
               {},
               2,
               ":2: one column only: a time column and a value column are needed"},
        BadRun{"NaNSamples",
               "fit",
               "nan.csv",
               "t,v\n0,1\n1e-3,2\n2e-3,NaN\n3e-3,1\n",
               {},
               2,
               ":4: field 2 is not a finite number: 'NaN'"},
        BadRun{"WavCutShort", "fit", "cut.wav", half_wav(), {}, 2, ": WAV file cut short"},
        BadRun{"NoFundamentalBelowNyquist",
               "fit",
               "flat.csv",
               "0,1\n1,1\n2,1\n3,1\n4,1\n5,1\n6,1\n7,1\n",
               {},
               1,
               ": no periodic signal"},
        BadRun{"TooManyHarmonics",
               "fit",
               "w.csv",
               "0,0\n1,1\n2,0\n3,-1\n4,0\n5,1\n6,0\n7,-1\n",
               {"--f0", "0.25", "--harmonics", "5"},
               2,
               ": --harmonics 5: only 1 harmonics"},
        BadRun{"TableMissingColumn",
               "from-table",
               "h.csv",
               "h,mag\n1,100\n3,5\n",
               {"--f0", "50"},
               2,
               ":2: 2 columns, 3 are needed"},
        BadRun{"TableBinaryGarbage",
               "from-table",
               "h.csv",
               std::string("PK\x03\x04\0\0", 6),
               {},
               2,
               ":1: binary data"},
        BadRun{"TableNotThere", "from-table", "", "", {}, 2, ": is a directory, not a file"},
        BadRun{"TableWithoutFundamental",
               "from-table",
               "h.csv",
               "h,mag,phase\n3,5,0\n5,1,0\n",
               {"--f0", "50"},
               2,
               ": no row at the fundamental 50 Hz"},
        BadRun{"TableRmsBeyondTheLargestNumber",
               "from-table",
               "h.csv",
               "h,mag,phase\n1,1.7e308,0\n",
               {"--f0", "50", "--rms"},
               2,
               ":2: magnitude 1.7e+308 gives an amplitude beyond the largest number "
               "1.79769e+308 (RMS times the square root of 2)"},
        BadRun{"TableOrderBeyondTheLargestNumber",
               "from-table",
               "h.csv",
               "h,mag,phase\n1,100,0\n3,5,0\n",
               {"--f0", "1e308"},
               2,
               ":3: order 3 of f0 1e+308 Hz is a frequency beyond the largest number "
               "1.79769e+308"}),
    [](const testing::TestParamInfo<BadRun>& case_info) {
        return std::string(case_info.param.name);
    });

TEST(MdxFitProgram, UsageErrors)
{
    const TempDir dir;
    const std::string table = dir.write("t.csv", "1,100,0\n3,5,0\n");
    const std::string out = (dir.path() / "o.mdx").string();
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"from-table", table}, "harmonode-mdx: from-table: -o OUT is needed"},
        {{"from-table", "-o", out}, "harmonode-mdx: from-table: no input file"},
        {{"from-table", table, "-o", out, "--frobnicate"},
         "harmonode-mdx: from-table: unknown option --frobnicate"},
        {{"from-table", table, "-o", out, "--f0", "fifty"},
         "harmonode-mdx: from-table: --f0 needs a number above 0, not \"fifty\""},
        {{"from-table", table, "-o", out, "--format", "binary16"},
         "harmonode-mdx: from-table: --format needs one of text|binary8|binary4|pair, not "
         "\"binary16\""},
        {{"fit", table, "-o", out, "--harmonics", "0"},
         "harmonode-mdx: fit: --harmonics needs a whole number from 1 to 100000000, not \"0\""},
        {{"fit", table, "-o", out, "--energy", "1.5"},
         "harmonode-mdx: fit: --energy needs a number above 0 and at most 1, not \"1.5\""},
        {{"fit", table, "-o", out, "--harmonics", "3", "--energy", "0.9"}, "exclude each other"},
        {{"fit", table, "-o", out, "--f0"}, "harmonode-mdx: fit: --f0 needs a value"},
    };
    for (const Case& c : cases) {
        if (c.arguments[0] == "fit" && !fit_built()) continue;
        std::vector<std::string> arguments = {mdx_program()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProgramResult run = run_program_of_test(arguments);
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(line_count(run.err), 1u) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(out)) << c.message;
    }
    if (!fit_built()) HX_SKIP_OR_FAIL(kFitLeftOut);
}

TEST(MdxFitProgram, AnOutputThatCanNotBeWrittenFails)
{
    const TempDir dir;
    const std::string table = dir.write("t.csv", "1,100,0\n3,5,0\n");
    const std::string out = (dir.path() / "no-such-dir" / "o.mdx").string();
    const ProgramResult run = run_program_of_test(
        {mdx_program(), "from-table", table, "-o", out, "--f0", "50", "--orders"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("harmonode-mdx: " + out + ": can not be written", 0), 0u) << run.err;
}

}  // namespace

// Another program truncating the waveform while fit reads it: whatever fit saw, it ends
// with a status of its own and one line, never by a signal (a mapped file that shrinks
// ends its reader with SIGBUS).
TEST(MdxFitProgram, AWaveformTruncatedWhileItIsReadEndsWithAnErrorNotASignal)
{
    if (!fit_built()) HX_SKIP_OR_FAIL(kFitLeftOut);
    const TempDir dir;
    std::string samples = "time,v\n";
    for (int n = 0; n < 400000; ++n) {
        const double t = n * 1e-5;
        samples += std::to_string(t) + "," +
                   std::to_string(325.0 * std::sin(2.0 * std::numbers::pi * 50.0 * t)) + "\n";
    }
    const std::string input = dir.write("big.csv", samples);
    const std::string out = (dir.path() / "out.mdx").string();
    std::atomic<bool> running{true};
    std::thread truncating([&] {
        while (running) {
            fs::resize_file(input, 100000);
            std::ofstream(input, std::ios::binary | std::ios::trunc) << samples;
        }
    });
    std::vector<ProgramResult> runs;
    for (int run = 0; run < 6; ++run) {
        runs.push_back(run_program_of_test({mdx_program(), "fit", input, "-o", out}));
    }
    running = false;
    truncating.join();
    for (const ProgramResult& run : runs) {
        EXPECT_TRUE(run.status == 0 || run.status == 1 || run.status == 2) << run.status;
        if (run.status != 0) {
            EXPECT_EQ(line_count(run.err), 1u) << run.err;
            EXPECT_EQ(run.err.rfind("harmonode-mdx: " + input, 0), 0u) << run.err;
        }
    }
}
