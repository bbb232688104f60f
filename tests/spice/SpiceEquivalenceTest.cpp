// Same engine, two descriptions: a netlist whose sources are Harmonode instances and the
// same netlist with each source written as ngspice SIN (and DC) sources give the same node
// voltages and branch currents. Tolerance: 1e-9 x (1 + the largest magnitude of that
// vector in the run), at every accepted point of the Harmonode run, the SIN run linearly
// interpolated: the two runs need not pick the same time points (ngspice's step control
// also sees how a source is written).
#include "tests/spice/SineNetlist.h"
#include "tests/spice/SpiceProgram.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

const double kRelativeTolerance = 1e-9;

struct SourceSpec {
    char kind;  // 'V' or 'I'
    std::string name;
    std::string positive;
    std::string negative;
    std::vector<FourierRow> rows;
};

struct Compared {
    std::string harmonode;  // the vector in the Harmonode run
    std::string sine;       // the same quantity in the SIN run
};

struct EquivalenceCase {
    const char* name;
    std::vector<SourceSpec> sources;
    std::string circuit;  // everything but the sources
    std::vector<Compared> compared;
};

const EquivalenceCase kCases[] = {
    {"ResistorParallelCapacitor",
     {{'V', "V1", "in", "0", {{0.0, 0.5, 0.0}, {50.0, 2.0, 0.3}, {1000.0, 0.25, -1.2}}}},
     "R1 in 0 1k\nC1 in 0 1u\n.tran 10u 20m 0 10u\n.end\n",
     {{"in", "in"}, {"v1#branch", "vv1_0#branch"}}},
    {"DiodeRectifierWithSmoothingCapacitor",
     {{'V',
       "V1",
       "in",
       "0",
       {{0.0, 0.2, 0.0}, {50.0, 5.0, 0.3}, {150.0, 1.0, -1.1}, {0.0, 0.1, 0.7}}}},
     "D1 in out dmod\nC1 out 0 100u\nR1 out 0 1k\n.model dmod D(IS=1e-14 N=1)\n"
     ".tran 10u 40m 0 10u\n.end\n",
     {{"in", "in"}, {"out", "out"}, {"v1#branch", "vv1_0#branch"}}},
    {"VoltageAndCurrentSourcesOfDifferentTables",
     {{'V', "V1", "in", "0", {{0.0, 1.0, 0.0}, {60.0, 3.0, 0.0}}},
      {'I', "I2", "0", "mid", {{400.0, 2e-3, 1.0}, {1300.0, 5e-4, -0.4}, {0.0, 1e-4, 1.5}}}},
     "R1 in mid 1k\nC1 mid 0 1u\nR2 mid 0 2k\n.tran 10u 20m 0 10u\n.end\n",
     {{"in", "in"}, {"mid", "mid"}, {"v1#branch", "vv1_0#branch"}}},
};

HX_PRINTS_AS_NAME(EquivalenceCase)

class SpiceEquivalenceTest : public testing::TestWithParam<EquivalenceCase> {};

TEST_P(SpiceEquivalenceTest, SameVoltagesAsSineSources)
{
    const EquivalenceCase& c = GetParam();
    TempDir folder;
    std::string harmonode = std::string(c.name) + ", Harmonode sources\n";
    std::string sine = std::string(c.name) + ", SIN sources\n";
    for (const SourceSpec& source : c.sources) {
        const std::string file = source.name + ".mdx";
        folder.write(file, mdx_text(source.rows));
        harmonode += "*harmonode " + source.name + " CH=" + file + " TYPE=" + source.kind +
                     "_Src\n" + source.name + " " + source.positive + " " + source.negative +
                     " external\n";
        sine += sine_source_lines(source.kind, source.name, source.positive, source.negative,
                                  source.rows);
    }
    folder.write("harmonode.cir", harmonode + c.circuit);
    folder.write("sine.cir", sine + c.circuit);

    const SpiceResult with_harmonode =
        run_spice({"--lib", harmonode_library(), "-o", "harmonode.csv", "harmonode.cir"}, folder);
    ASSERT_EQ(with_harmonode.status, 0) << with_harmonode.err;
    const SpiceResult with_sine = run_spice({"-o", "sine.csv", "sine.cir"}, folder);
    ASSERT_EQ(with_sine.status, 0) << with_sine.err;

    const VectorTable got = read_csv((folder.path() / "harmonode.csv").string());
    const VectorTable want = read_csv((folder.path() / "sine.csv").string());
    ASSERT_EQ(got.names.front(), "time");
    ASSERT_GT(got.rows.size(), 1000u);
    for (const Compared& vector : c.compared) {
        const int got_column = got.column(vector.harmonode);
        const int want_column = want.column(vector.sine);
        ASSERT_GE(got_column, 0) << vector.harmonode;
        ASSERT_GE(want_column, 0) << vector.sine;
        const double tolerance = kRelativeTolerance * (1.0 + peak(want, want_column));
        const double worst = deviation(got, got_column, want, want_column).largest;
        EXPECT_LE(worst, tolerance) << vector.harmonode;
    }
}

INSTANTIATE_TEST_SUITE_P(Circuits, SpiceEquivalenceTest, testing::ValuesIn(kCases), CaseName());

}  // namespace
