// What harmonode-spice writes: the CSV of the last plot (to -o FILE with a summary, or with
// -o - to stdout, ngspice's output then on stderr), for a netlist run by its analysis
// lines, for one with a .control block, for an .ac, for sources in included files, and for
// the example in examples/spice.
#include "tests/spice/SpiceProgram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>

namespace {

// e(t) = 1 + 2 sin(2 pi 50 t): a first row of frequency 0 gives the constant.
const char kMdx[] = "TYP:=A\nDIM:=3\nLEN:=2\nSEP:=;\nEND:=\n0;1;0;\n50;2;0;\n";
const char kBinding[] = "*harmonode V1 CH=wave.mdx TYPE=V_Src\nV1 in 0 external\nR1 in out 1k\n";

std::string first_line(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

TEST(SpiceOutputTest, CsvGoesToStdoutWithDash)
{
    TempDir folder;
    folder.write("wave.mdx", kMdx);
    folder.write("rc.cir", std::string("rc\n") + kBinding + "C1 out 0 1u\n.tran 10u 1m\n.end\n");
    const SpiceResult result =
        run_spice({"--lib", harmonode_library(), "-o", "-", "rc.cir"}, folder);
    ASSERT_EQ(result.status, 0) << result.err;
    // ngspice's own output steps out of the CSV's way.
    EXPECT_NE(result.err.find("Circuit: rc\n"), std::string::npos) << result.err;
    EXPECT_EQ(first_line(result.out), "time,v1#branch,out,in");
    // The first row: t = 0, the source at its constant.
    EXPECT_EQ(result.out.substr(result.out.find('\n') + 1, 2), "0,");
    EXPECT_EQ(result.out.back(), '\n');
}

TEST(SpiceOutputTest, OutputFileAndSummary)
{
    TempDir folder;
    folder.write("wave.mdx", kMdx);
    folder.write("rc.cir",
                 std::string("rc\n") + kBinding + "C1 out 0 1u\n.tran 10u 2m 0 10u\n.end\n");
    const SpiceResult result =
        run_spice({"--lib", harmonode_library(), "--quiet", "-o", "rc.csv", "rc.cir"}, folder);
    ASSERT_EQ(result.status, 0) << result.err;
    const VectorTable table = read_csv((folder.path() / "rc.csv").string());
    ASSERT_EQ(table.names.size(), 4u);
    char summary[160];
    std::snprintf(summary, sizeof summary,
                  "plot tran1: %zu rows, 4 vectors, time from 0 to %.17g\n", table.rows.size(),
                  table.rows.back()[0]);
    EXPECT_EQ(result.out, summary);
    const int in = table.column("in");
    for (const auto& row : table.rows) {
        EXPECT_NEAR(row[in], 1.0 + 2.0 * std::sin(2.0 * std::numbers::pi * 50.0 * row[0]), 1e-12);
    }
}

TEST(SpiceOutputTest, ControlBlockRunsAsInBatchMode)
{
    // The control block's own analysis, then quit; the CSV holds its plot.
    TempDir folder;
    folder.write("wave.mdx", kMdx);
    folder.write("op.cir", std::string("op\n") + kBinding +
                               "R2 out 0 3k\n.tran 10u 1m\n.control\nop\nquit\n.endc\n.end\n");
    const SpiceResult result =
        run_spice({"--lib", harmonode_library(), "-o", "op.csv", "op.cir"}, folder);
    ASSERT_EQ(result.status, 0) << result.err;
    const VectorTable table = read_csv((folder.path() / "op.csv").string());
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0][table.column("in")], 1.0);
    EXPECT_NEAR(table.rows[0][table.column("out")], 0.75, 1e-12);
    EXPECT_NEAR(table.rows[0][table.column("v1#branch")], -1.0 / 4000.0, 1e-15);
    EXPECT_EQ(table.column("time"), -1);
}

TEST(SpiceOutputTest, WithoutOutputFileNgspiceSpeaksAndNoCsvIsWritten)
{
    TempDir folder;
    folder.write("wave.mdx", kMdx);
    folder.write("rc.cir", std::string("rc\n") + kBinding + "C1 out 0 1u\n.tran 10u 1m\n.end\n");
    const SpiceResult result = run_spice({"--lib", harmonode_library(), "rc.cir"}, folder);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Circuit: rc\n"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("time,"), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "");
}

TEST(SpiceOutputTest, AcWritesMagnitudeAndPhase)
{
    // The Harmonode source biases the circuit; in the .ac it is a source of 0.
    TempDir folder;
    folder.write("wave.mdx", kMdx);
    folder.write("ac.cir",
                 "ac\n*harmonode V1 CH=wave.mdx TYPE=V_Src\nV1 bias 0 external\n"
                 "V2 in bias DC 0 AC 1\nR1 in out 1k\nC1 out 0 1u\n.ac dec 5 10 10k\n.end\n");
    const SpiceResult result =
        run_spice({"--lib", harmonode_library(), "--quiet", "-o", "ac.csv", "ac.cir"}, folder);
    ASSERT_EQ(result.status, 0) << result.err;
    const VectorTable table = read_csv((folder.path() / "ac.csv").string());
    ASSERT_EQ(table.rows.size(), 16u);
    ASSERT_EQ(table.names.front(), "frequency");
    const int magnitude = table.column("mag(out)");
    const int phase = table.column("ph(out)");
    const int bias = table.column("mag(bias)");
    ASSERT_GE(magnitude, 0);
    ASSERT_GE(phase, 0);
    ASSERT_GE(bias, 0);
    EXPECT_EQ(table.column("out"), -1);
    for (const auto& row : table.rows) {
        const double w_rc = 2.0 * std::numbers::pi * row[0] * 1e3 * 1e-6;
        EXPECT_NEAR(row[magnitude], 1.0 / std::sqrt(1.0 + w_rc * w_rc), 1e-9) << row[0];
        EXPECT_NEAR(row[phase], -std::atan(w_rc), 1e-9) << row[0];
        EXPECT_EQ(row[bias], 0.0) << row[0];
    }
}

TEST(SpiceOutputTest, SourcesInIncludedAndLibraryFiles)
{
    // Each binding's CH is taken from the netlist's folder, in whatever file it is.
    TempDir folder;
    folder.write("parts/wave.mdx", kMdx);
    folder.write("parts/source.cir",
                 "*harmonode V1 CH=../parts/wave.mdx TYPE=V_Src\nV1 in 0 external\n"
                 ".include load.cir\n");
    folder.write("parts/load.cir", "R1 in out 1k\n");
    folder.write("models/set.lib",
                 ".lib other\nR9 x 0 1\n.endl\n.lib sink\n*harmonode I1 CH=../parts/wave.mdx "
                 "TYPE=I_Src\nI1 out 0 external\n.endl\n");
    folder.write("top/rc.cir",
                 "rc\n.include ../parts/source.cir\n.lib ../models/set.lib SINK\nC1 out 0 1u\n"
                 "R2 out 0 1k\n.tran 10u 2m\n.end\n");
    const SpiceResult result =
        run_spice({"--lib", harmonode_library(), "--quiet", "-o", "rc.csv", "top/rc.cir"}, folder);
    ASSERT_EQ(result.status, 0) << result.err;
    const VectorTable table = read_csv((folder.path() / "rc.csv").string());
    const int in = table.column("in");
    ASSERT_GE(in, 0);
    ASSERT_GT(table.rows.size(), 10u);
    for (const auto& row : table.rows) {
        EXPECT_NEAR(row[in], 1.0 + 2.0 * std::sin(2.0 * std::numbers::pi * 50.0 * row[0]), 1e-12);
    }
    EXPECT_EQ(table.column("x"), -1);  // the other section is not read
}

TEST(SpiceOutputTest, ExampleRuns)
{
    // The example, copied into a lower-case folder (the library lower-cases file names).
    const std::filesystem::path examples =
        std::filesystem::path(HX_SOURCE_DIR) / "examples" / "spice";
    TempDir folder;
    for (const char* name : {"rectifier.cir", "transformer-12v.mdx"}) {
        std::filesystem::copy_file(examples / name, folder.path() / name);
    }
    const SpiceResult result =
        run_spice({"--lib", harmonode_library(), "-o", "rectifier.csv", "rectifier.cir"}, folder);
    ASSERT_EQ(result.status, 0) << result.err;
    const VectorTable table = read_csv((folder.path() / "rectifier.csv").string());
    ASSERT_EQ(table.names.front(), "time");
    // Smoothed: after the first cycles the output stays near the peak, below the input's.
    const int out = table.column("out");
    ASSERT_GE(out, 0);
    EXPECT_GT(table.rows.back()[out], 10.0);
    EXPECT_LT(table.rows.back()[out], 13.0);
}

}  // namespace
