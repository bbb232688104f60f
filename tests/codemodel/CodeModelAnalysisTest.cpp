// harmonode.cm across ngspice's analyses and commands: a transient run, reset and run
// again, and run once more without reset, gives the same result each time (with nothing
// of the code model left behind, valgrind says); the operating point is the value at
// t = 0; in an AC analysis the source is its "ac" magnitude, 0 unless the model gives one.
#include "tests/codemodel/NgspiceBatch.h"
#include "tests/support/FourierTable.h"
#include "tests/support/RequireTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Rows are frequency, amplitude and phase in radians. The row at 0 Hz is a constant, so at t = 0
// the wave is 0.5 + 0.591 - 0.233 = 0.858.
const std::vector<FourierRow> kWave = {{0.0, 0.5, 0.0}, {50.0, 2.0, 0.3}, {1000.0, 0.25, -1.2}};

// model_extra lands inside the model's parentheses right after the type, so a parameter needs its
// own leading space, as in " ac=2". control must end with a newline, because .endc follows it
// directly. The two set commands come first so that they hold for each wrdata: one scale column in
// front, and a header line with the vector names by which the tests look up their columns.
std::string rc_netlist(const std::string& model_extra, const std::string& control)
{
    return "RC\n.model wave harmonode(ch=\"wave.mdx\" type=\"V_Src\"" + model_extra +
           ")\na1 %vd(in 0) wave\nR1 in out 1k\nC1 out 0 1u\n.control\nset wr_singlescale\n"
           "set wr_vecnames\n" +
           control + ".endc\n.end\n";
}

TEST(CodeModelAnalysisTest, ResetAndRunAgainGiveTheSameResult)
{
    if (!have_valgrind()) HX_SKIP_OR_FAIL("valgrind is not installed");
    TempDir folder;
    folder.write("wave.mdx", mdx_text(kWave));
    folder.write("circuit.cir", rc_netlist("",
                                           "tran 10u 5m\nwrdata first.txt v(in) v(out)\nreset\n"
                                           "tran 10u 5m\nwrdata after_reset.txt v(in) v(out)\n"
                                           "tran 10u 5m\nwrdata again.txt v(in) v(out)\n"));

    const BatchResult result = run_ngspice(folder, "circuit.cir", true);
    const VectorTable first = read_data((folder.path() / "first.txt").string());
    // 5 ms in steps of 10 us is about 500 rows. Without this check, runs that wrote nothing could
    // compare equal and pass.
    ASSERT_GT(first.rows.size(), 100u) << result.output;
    for (const char* file : {"after_reset.txt", "again.txt"}) {
        const VectorTable other = read_data((folder.path() / file).string());
        EXPECT_EQ(other.names, first.names) << file;
        // Compared without a tolerance, times included: state left over from the previous run that
        // shifted a single step or bit would show here.
        EXPECT_EQ(other.rows, first.rows) << file << "\n" << result.output;
    }
    for (const std::string& record : records_of_ours(result.valgrind)) ADD_FAILURE() << record;
}

TEST(CodeModelAnalysisTest, OperatingPointIsTheValueAtTimeZero)
{
    TempDir folder;
    folder.write("wave.mdx", mdx_text(kWave));
    folder.write("circuit.cir", rc_netlist("", "op\nwrdata op.txt v(in) v(out)\n"));

    const BatchResult result = run_ngspice(folder, "circuit.cir");
    const VectorTable op = read_data((folder.path() / "op.txt").string());
    ASSERT_EQ(op.rows.size(), 1u) << result.output;
    // The series written out by hand from the rows of kWave, each sine taken at its phase alone
    // because t = 0.
    const double at_zero = 0.5 + 2.0 * std::sin(0.3) + 0.25 * std::sin(-1.2);
    EXPECT_NEAR(op.rows[0][op.column("v(in)")], at_zero, 1e-7);
    // The capacitor carries no current at the operating point, so nothing drops across R1 and the
    // output equals the input.
    EXPECT_NEAR(op.rows[0][op.column("v(out)")], at_zero, 1e-7);
}

// The three ways to load harmonode.cm: a .spiceinit in the current folder or in HOME, or
// the codemodel command in a .control section before the circuit is sourced.
TEST(CodeModelAnalysisTest, LoadsFromEitherSpiceinitOrAControlSection)
{
    struct Case {
        const char* name;
        InitFile init;
    };
    // With InitFile::kNone no init file loads the library, so run.cir has to do it by itself.
    for (const Case& c : {Case{"current folder", InitFile::kCurrentFolder},
                          Case{"home", InitFile::kHome}, Case{"control", InitFile::kNone}}) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        folder.write("wave.mdx", mdx_text({{0.0, 0.75, 0.0}}));
        folder.write("circuit.cir",
                     "RC\n.model wave harmonode(ch=\"wave.mdx\" type=\"V_Src\")\n"
                     "a1 %vd(in 0) wave\nR1 in 0 1k\n.end\n");
        // The codemodel line must precede source: the circuit's A-device can only be set up once
        // ngspice knows the harmonode model type. circuit.cir has no .control section of its own,
        // so this file also runs the analysis.
        folder.write(
            "run.cir",
            "* runs circuit.cir\n.control\n" +
                std::string(c.init == InitFile::kNone ? "codemodel " + code_model() + "\n" : "") +
                "source circuit.cir\nset wr_singlescale\nset wr_vecnames\n"
                "op\nwrdata op.txt v(in)\n.endc\n");

        const BatchResult result = run_ngspice(folder, "run.cir", false, c.init);
        const VectorTable op = read_data((folder.path() / "op.txt").string());
        ASSERT_EQ(op.rows.size(), 1u) << result.output;
        EXPECT_DOUBLE_EQ(op.rows[0][op.column("v(in)")], 0.75);
    }
}

// ngspice lower-cases the netlist; the files are found by the case they have on disk.
TEST(CodeModelAnalysisTest, FileNamesAreFoundWhateverCaseNgspiceGivesThem)
{
    TempDir folder;
    folder.write("Bare.MDX", mdx_text({{0.0, 1.5, 0.0}}));
    // The path that write returns goes into the netlist, so this table is looked up through a
    // mixed-case folder and file name, while Bare.MDX is given as a name alone.
    const std::string nested = folder.write("Tables/Wave.Mdx", mdx_text({{0.0, -0.25, 0.0}}));
    folder.write("circuit.cir",
                 "Case\n.model bare harmonode(ch=\"Bare.MDX\" type=\"V_Src\")\n"
                 ".model nested harmonode(ch=\"" +
                     nested +
                     "\" type=\"V_Src\")\na1 %vd(a 0) bare\na2 %vd(b 0) nested\n"
                     "R1 a 0 1k\nR2 b 0 1k\n.control\nset wr_singlescale\nset wr_vecnames\n"
                     "op\nwrdata op.txt v(a) v(b)\n.endc\n.end\n");

    const BatchResult result = run_ngspice(folder, "circuit.cir");
    const VectorTable op = read_data((folder.path() / "op.txt").string());
    ASSERT_EQ(op.rows.size(), 1u) << result.output;
    // The two tables hold different constants, so a file taken for the other would fail here as
    // well as one not found.
    EXPECT_DOUBLE_EQ(op.rows[0][op.column("v(a)")], 1.5);
    EXPECT_DOUBLE_EQ(op.rows[0][op.column("v(b)")], -0.25);
}

TEST(CodeModelAnalysisTest, AcSourceIsItsMagnitudeOrZero)
{
    struct Case {
        std::string model_extra;
        double magnitude;
    };
    // Both cases use the same table with its nonzero amplitudes. The expected 0 without "ac"
    // therefore shows that the table does not leak into the AC analysis.
    for (const Case& c : {Case{"", 0.0}, Case{" ac=2", 2.0}}) {
        SCOPED_TRACE("model parameters:" + c.model_extra);
        TempDir folder;
        folder.write("wave.mdx", mdx_text(kWave));
        // Three linear points from 100 to 300 Hz are 100, 200 and 300 Hz, hence the three rows
        // expected below.
        folder.write("circuit.cir",
                     rc_netlist(c.model_extra, "ac lin 3 100 300\nwrdata ac.txt vm(in) vm(out)\n"));

        const BatchResult result = run_ngspice(folder, "circuit.cir");
        const VectorTable ac = read_data((folder.path() / "ac.txt").string());
        ASSERT_EQ(ac.rows.size(), 3u) << result.output;
        for (const std::vector<double>& row : ac.rows) {
            // row[0] is the frequency, and this is omega*R*C with 1 kOhm and 1 uF. At 100 Hz it is
            // 0.628, so a magnitude of 2 leaves 2 / sqrt(1.395) = 1.693 at the output.
            const double rc = 2.0 * std::numbers::pi * row[0] * 1e3 * 1e-6;
            EXPECT_NEAR(row[ac.column("vm(in)")], c.magnitude, 1e-7);
            EXPECT_NEAR(row[ac.column("vm(out)")], c.magnitude / std::sqrt(1.0 + rc * rc), 1e-7);
        }
    }
}

}  // namespace
