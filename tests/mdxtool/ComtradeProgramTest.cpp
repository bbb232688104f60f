// harmonode-mdx fit on COMTRADE records as a user runs it: two hand-made records in
// tests/waveform/fixtures (a 1991 ASCII one with CR LF line ends, channel names with blanks and
// a Ctrl-Z at its end; a 2013 BINARY32 one with time stamps, timemult and upper-case names),
// each named by its .cfg or its .dat, on either side of the transformers; and records that
// are damaged, which get one line naming the file and leave nothing at the output's name.
#include "tests/mdxtool/MdxProgram.h"
#include "tests/sim/RunProgram.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileText.h"
#include "tests/support/RequireTool.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using mdxfiles::SeriesRow;

namespace {
namespace fs = std::filesystem;

std::string fixture(const std::string& name)
{
    return (fs::path(source_dir()) / "tests" / "waveform" / "fixtures" / name).string();
}

ProgramResult run_fit(const std::string& input, const std::string& out,
                      const std::vector<std::string>& options)
{
    std::vector<std::string> arguments = {mdx_program(), "fit", input, "-o", out};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return run_program_of_test(arguments);
}

const SeriesRow* row_at(const std::vector<SeriesRow>& rows, double frequency)
{
    for (const SeriesRow& row : rows) {
        if (std::fabs(row.frequency - frequency) < 1e-4 * frequency) return &row;
    }
    return nullptr;
}

struct Harmonic {
    double frequency;
    double amplitude;
    double phase;
};

struct FixtureCase {
    const char* name;
    const char* file;
    std::vector<std::string> options;
    const char* channel;  // as the fit names it
    std::vector<Harmonic> expected;
};
HX_PRINTS_AS_NAME(FixtureCase)

class ComtradeFixture : public testing::TestWithParam<FixtureCase> {};

TEST_P(ComtradeFixture, FitsTheKnownSeries)
{
    if (!fit_built()) HX_SKIP_OR_FAIL(kFitLeftOut);
    const FixtureCase& c = GetParam();
    const TempDir dir;
    const std::string out = (dir.path() / "out.mdx").string();
    std::vector<std::string> options = {"--harmonics", "5"};
    options.insert(options.end(), c.options.begin(), c.options.end());
    const ProgramResult run = run_fit(fixture(c.file), out, options);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("160 samples of " + std::string(c.channel) + ", uniform"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("f0 50 Hz (estimated)"), std::string::npos) << run.out;
    const std::vector<SeriesRow> rows = text_mdx_rows(file_text(out));
    for (const Harmonic& expected : c.expected) {
        const SeriesRow* row = row_at(rows, expected.frequency);
        ASSERT_NE(row, nullptr) << "no row at " << expected.frequency << " Hz";
        // The stored numbers' steps are a ten-thousandth of the amplitudes or finer.
        EXPECT_NEAR(row->amplitude, expected.amplitude, 2e-4 * expected.amplitude)
            << expected.frequency << " Hz";
        EXPECT_NEAR(row->phase, expected.phase, 2e-4) << expected.frequency << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ComtradeFixture,
    testing::Values(
        FixtureCase{"Relay1991FirstChannel",
                    "relay-1991.cfg",
                    {},
                    "IA Phase Current",
                    {{50, 100, 0}, {150, 20, 1}}},
        FixtureCase{"Relay1991ByNameFromTheDat",
                    "relay-1991.dat",
                    {"--column", "v a-n"},
                    "V A-N",
                    {{50, 60, 0.5}}},
        FixtureCase{
            "Relay1991ByNumber", "relay-1991.cfg", {"--column", "2"}, "V A-N", {{50, 60, 0.5}}},
        // VA is written on the primary side, 132000:110.
        FixtureCase{"Feeder2013Secondary",
                    "FEEDER-2013.CFG",
                    {},
                    "VA",
                    {{50, 100.0 * 110 / 132000, 0.2}, {250, 3.0 * 110 / 132000, 0}}},
        FixtureCase{"Feeder2013PrimaryFromTheDat",
                    "FEEDER-2013.DAT",
                    {"--primary"},
                    "VA",
                    {{50, 100, 0.2}, {250, 3, 0}}},
        // IA is written on the secondary side, 600:5.
        FixtureCase{"Feeder2013SecondaryCurrentAsPrimary",
                    "FEEDER-2013.CFG",
                    {"--column", "IA", "--primary"},
                    "IA",
                    {{50, 480, -0.6}}}),
    CaseName());

struct DamagedCase {
    const char* name;
    std::size_t dat_lines;  // of relay-1991.dat copied (0: no .dat)
    std::vector<std::string> options;
    const char* message;  // after "harmonode-mdx: DIR/"
};
HX_PRINTS_AS_NAME(DamagedCase)

class ComtradeDamaged : public testing::TestWithParam<DamagedCase> {};

TEST_P(ComtradeDamaged, OneLineAndNothingWritten)
{
    if (!fit_built()) HX_SKIP_OR_FAIL(kFitLeftOut);
    const DamagedCase& c = GetParam();
    const TempDir dir;
    const std::string config = dir.write("rec.cfg", file_text(fixture("relay-1991.cfg")));
    if (c.dat_lines > 0) {
        const std::string data = file_text(fixture("relay-1991.dat"));
        std::size_t end = 0;
        for (std::size_t i = 0; i < c.dat_lines; ++i) end = data.find('\n', end) + 1;
        dir.write("rec.dat", data.substr(0, end));
    }
    const std::string out = (dir.path() / "out.mdx").string();
    const ProgramResult run = run_fit(config, out, c.options);
    EXPECT_EQ(run.status, 2);
    const std::string prefix = "harmonode-mdx: " + (dir.path() / "").string();
    EXPECT_EQ(run.err.rfind(prefix, 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(out));
}

INSTANTIATE_TEST_SUITE_P(
    Records, ComtradeDamaged,
    testing::Values(
        DamagedCase{
            "DatCutShort", 100, {}, "rec.dat: 100 samples where " /* the .cfg's path, then */},
        DamagedCase{"DatMissing", 0, {}, "rec.dat"},
        DamagedCase{"PrimaryWithoutSides",
                    160,
                    {"--primary"},
                    "rec.cfg:3: channel 1 (IA Phase Current) does not say whether its values are "
                    "primary or secondary (P or S): --primary cannot convert them"},
        DamagedCase{
            "NoSuchChannel",
            160,
            {"--column", "IB"},
            "rec.cfg: no analog channel named 'IB' (they are 'IA Phase Current', 'V A-N')"}),
    CaseName());

// A blank field, ASCII's missing value, leaves the sample out of that channel with a warning;
// the fit goes on over the samples that have values.
TEST(ComtradeProgram, MissingValueWarnsAndFits)
{
    if (!fit_built()) HX_SKIP_OR_FAIL(kFitLeftOut);
    const TempDir dir;
    const std::string config = dir.write("rec.cfg", file_text(fixture("relay-1991.cfg")));
    std::string data = file_text(fixture("relay-1991.dat"));
    const std::string tenth = "\n10,5625,";
    const std::size_t at = data.find(tenth) + tenth.size();
    data.erase(at, data.find(',', at) - at);
    dir.write("rec.dat", data);
    const std::string out = (dir.path() / "out.mdx").string();
    const ProgramResult run = run_fit(config, out, {"--harmonics", "3"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "harmonode-mdx: warning: " + config +
                           ": IA Phase Current: 1 sample missing (the first sample 10): left "
                           "out, the others kept at their times\n");
    EXPECT_NE(run.out.find("159 samples of IA Phase Current, not uniform in time"),
              std::string::npos)
        << run.out;
    const std::vector<SeriesRow> rows = text_mdx_rows(file_text(out));
    const SeriesRow* fundamental = row_at(rows, 50.0);
    ASSERT_NE(fundamental, nullptr);
    EXPECT_NEAR(fundamental->amplitude, 100.0, 0.05);
}

TEST(ComtradeProgram, PrimaryOfATextTableIsAUsageError)
{
    if (!fit_built()) HX_SKIP_OR_FAIL(kFitLeftOut);
    const TempDir dir;
    // A .dat without a .cfg beside it is a text table, as ngspice writes them.
    const std::string table = dir.write("out.dat", "0 1\n1 2\n2 1\n3 0\n4 1\n");
    const std::string out = (dir.path() / "out.mdx").string();
    const ProgramResult run = run_fit(table, out, {"--primary"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "harmonode-mdx: fit: --primary is for COMTRADE records (a .cfg, or a .dat "
              "beside one) (see harmonode-mdx fit --help)\n");
    EXPECT_FALSE(fs::exists(out));
}

TEST(ComtradeProgram, HelpSaysHowChannelsAreCounted)
{
    if (!fit_built()) HX_SKIP_OR_FAIL(kFitLeftOut);
    const ProgramResult help = run_program_of_test({mdx_program(), "fit", "--help"});
    EXPECT_NE(help.out.find("COMTRADE"), std::string::npos);
    EXPECT_NE(help.out.find("--primary"), std::string::npos);
    EXPECT_NE(help.out.find("counted from 1\n                       among the analog channels"),
              std::string::npos);
}

}  // namespace
