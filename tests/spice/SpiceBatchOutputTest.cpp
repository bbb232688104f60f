// ngspice's own output through harmonode-spice, against what the real `ngspice -b` prints
// for the same netlist: the .print, .plot and .four answers, .meas results, a .control
// block's output, the lines that say why a run was aborted, and --quiet.
//
// Compared line by line without blank lines and the blanks around a line (the shared
// library hands its lines over trimmed and leaves blank ones and page breaks out), the
// date of a table's header and the times and sizes of the closing usage lines.
#include "tests/spice/SpiceProgram.h"
#include "tests/support/CaseName.h"
#include "tests/support/RequireTool.h"

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct BatchCase {
    const char* name;
    std::string netlist;    // run by both, unless `reference` is given
    std::string reference;  // what ngspice -b runs instead (a Harmonode source written for it)
    int status;             // harmonode-spice's exit status
    std::vector<std::string> err_lines;    // lines of harmonode-spice's stderr, in order
    std::vector<std::string> quiet_lines;  // its whole stderr with --quiet
};

const char kRc[] = "V1 in 0 SIN(0 1 50)\nR1 in out 1k\nC1 out 0 10u\n";

// A constant of 1 V: the same circuit for ngspice -b as a DC source.
const char kOneVolt[] = "TYP:=A\nDIM:=3\nLEN:=1\nEND:=\n0;1;0;\n";

// No real solution once the time passes 1 ms: ngspice gives up on the time step.
const char kAbort[] =
    "abort\nR1 a 0 1e12\nB1 a 0 I = v(a)*v(a) + (time > 1m ? 1 : -1)\n.tran 10u 2m\n"
    ".print tran v(a)\n.end\n";
const char kAbortWhy[] =
    "doAnalyses: TRAN:  Timestep too small; time = 0.001, timestep = 1.25e-17: trouble with "
    "node \"a\"";

const BatchCase kCases[] = {
    {"PrintsPlotAndFourier",
     std::string("outputs\n") + kRc +
         ".tran 0.1m 40m\n.print tran v(out)\n.print tran i(v1)\n.four 50 v(out)\n"
         ".plot tran v(out)\n.end\n",
     "",
     0,
     {},
     {}},
    {"MeasurementsPass",
     std::string("meas\n") + kRc +
         ".tran 0.1m 20m\n.meas tran vmax MAX v(out)\n.meas tran trise WHEN v(out)=0.3 "
         "RISE=1\n.end\n",
     "",
     0,
     {},
     {}},
    {"DcSweep",
     "dc\nV1 in 0 1\nR1 in out 1k\nR2 out 0 3k\n.dc V1 0 5 1\n.print dc v(out)\n.end\n",
     "",
     0,
     {},
     {}},
    {"AcMagnitudeAndPhase",
     "ac\nV1 in 0 DC 0 AC 1\nR1 in out 1k\nC1 out 0 1u\n.ac dec 5 10 10k\n"
     ".print ac vm(out) vp(out)\n.end\n",
     "",
     0,
     {},
     {}},
    {"ControlBlockThenBatchRun",
     std::string("control\n") + kRc +
         ".tran 1m 5m\n.print tran v(out)\n.control\nrun\necho from the control block\n.endc\n"
         ".end\n",
     "",
     0,
     {},
     {}},
    {"ControlBlockQuits",
     std::string("quits\n") + kRc +
         ".tran 1m 3m\n.control\nrun\nprint v(out)\nmeas tran vmax MAX v(out)\nquit\n.endc\n"
         ".end\n",
     "",
     0,
     {},
     {}},
    {"HarmonodeSourceAsItsDcTwin",
     "twin\n*harmonode V1 CH=one.mdx TYPE=V_Src\nV1 in 0 external\nR1 in out 1k\nC1 out 0 1u\n"
     ".tran 0.1m 3m\n.print tran v(out) v(in)\n.meas tran vend FIND v(out) AT=2m\n.end\n",
     "twin\nV1 in 0 DC 1\nR1 in out 1k\nC1 out 0 1u\n"
     ".tran 0.1m 3m\n.print tran v(out) v(in)\n.meas tran vend FIND v(out) AT=2m\n.end\n",
     0,
     {},
     {}},
    {"AbortSaysWhy",
     kAbort,
     "",
     1,
     {kAbortWhy, "run simulation(s) aborted", "harmonode-spice: ngspice reported an error"},
     {std::string("harmonode-spice: ngspice: ") + kAbortWhy,
      "harmonode-spice: ngspice: run simulation(s) aborted",
      "harmonode-spice: ngspice reported an error"}},
    {"FailedMeasurements",
     std::string("meas\n") + kRc +
         ".tran 1m 5m\n.meas tran vmax MAX v(out)\n.meas tran bad FIND v(nonode) AT=1m\n"
         ".meas tran late FIND v(out) AT=1\n.end\n",
     "",
     1,
     {".meas tran bad find v(nonode) at=1m failed!", ".meas tran late find v(out) at=1 failed!",
      "harmonode-spice: ngspice: .meas failed: bad late"},
     {"harmonode-spice: ngspice: Error: no such vector as v(nonode).",
      "harmonode-spice: ngspice: .meas tran bad find v(nonode) at=1m failed!",
      "harmonode-spice: ngspice: out of interval",
      "harmonode-spice: ngspice: .meas tran late find v(out) at=1 failed!",
      "harmonode-spice: ngspice: .meas failed: bad late"}},
};

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The lines that two runs of the same netlist print alike, as one text (a failure shows
// the difference line by line).
std::string comparable(const std::string& text)
{
    static const std::regex kDate(R"(\s+[A-Z][a-z]{2} [A-Z][a-z]{2} +\d+ \d\d:\d\d:\d\d +\d{4}$)");
    static const std::regex kUsage(
        R"(^((Total analysis time|Total elapsed time|Total DRAM available|DRAM currently )"
        R"(available|Maximum ngspice program size|Current ngspice program size|Shared ngspice )"
        R"(pages|Text \(code\) pages|Stack|Library pages)[^=]*=).*)");
    std::string kept;
    for (std::string line : lines_of(text)) {
        const auto first = line.find_first_not_of(" \t\r\f");
        if (first == std::string::npos) continue;
        line = line.substr(first, line.find_last_not_of(" \t\r\f") - first + 1);
        line = std::regex_replace(line, kDate, "");
        kept += std::regex_replace(line, kUsage, "$1") + "\n";
    }
    return kept;
}

// Whether `wanted` appears in `lines` in this order.
bool appear_in_order(const std::vector<std::string>& wanted, const std::vector<std::string>& lines)
{
    std::size_t at = 0;
    for (const std::string& line : lines) {
        if (at < wanted.size() && line == wanted[at]) ++at;
    }
    return at == wanted.size();
}

HX_PRINTS_AS_NAME(BatchCase)

class SpiceBatchOutputTest : public testing::TestWithParam<BatchCase> {
protected:
    void SetUp() override
    {
        if (!ngspice_runs()) HX_SKIP_OR_FAIL("ngspice not found: its batch output is not compared");
        folder_.write("one.mdx", kOneVolt);
        folder_.write("circuit.cir", GetParam().netlist);
        folder_.write("reference.cir",
                      GetParam().reference.empty() ? GetParam().netlist : GetParam().reference);
    }

    SpiceResult run(const std::vector<std::string>& options)
    {
        std::vector<std::string> arguments = {"--lib", harmonode_library()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back("circuit.cir");
        return run_spice(arguments, folder_);
    }

    TempDir folder_;
};

TEST_P(SpiceBatchOutputTest, PrintsWhatNgspiceBatchPrints)
{
    const BatchCase& c = GetParam();
    const SpiceResult reference = run_ngspice_batch("reference.cir", folder_);
    ASSERT_NE(reference.out, "") << reference.err;
    const SpiceResult result = run({});
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(comparable(result.out), comparable(reference.out));
    EXPECT_TRUE(appear_in_order(c.err_lines, lines_of(result.err))) << result.err;
}

TEST_P(SpiceBatchOutputTest, QuietPrintsOnlyWhatWentWrong)
{
    const BatchCase& c = GetParam();
    const SpiceResult result = run({"--quiet"});
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(lines_of(result.err), c.quiet_lines);
}

INSTANTIATE_TEST_SUITE_P(Netlists, SpiceBatchOutputTest, testing::ValuesIn(kCases), CaseName());

}  // namespace
