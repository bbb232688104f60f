// harmonode.cm in the real ngspice against ngspice's own sources: each circuit runs twice,
// once with its sources as harmonode A-devices and once with each source written as SIN
// (and DC) sources. Every node voltage of the Harmonode run, linearly interpolated at the
// SIN run's times, agrees with the SIN run within the case's share of the vector's peak.
//
// Linear circuits run with the same maximum step and step control in both runs (1e-6):
// voltage and current sources into RC and RL loads, several instances of several models,
// voltage and current sources inside subcircuits (one read by .include) and a model read
// from a .lib section.
//
// Rectifiers run at ngspice's default settings, as a user first writes them (4e-4): a
// full-wave bridge into an RC load and a half-wave rectifier into an LC filter, each fed
// by a voltage source and by a current source (with its own resistor across it) of a
// 50 Hz wave and its harmonics up to the 50th. The diodes have a series resistance and a
// junction capacitance, and every node has a path to ground: such netlists complete with
// any source, while ideal diodes make ngspice stop with "Timestep too small" at
// amplitudes that depend on the source's last bits.
#include "tests/codemodel/NgspiceBatch.h"
#include "tests/spice/SineNetlist.h"
#include "tests/support/FourierTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

const double kSameSteps = 1e-6;
const double kDefaultSettings = 4e-4;

struct Source {
    char kind;  // 'V' or 'I'
    std::string name;
    std::string positive;
    std::string negative;
    std::vector<FourierRow> rows;
    std::string model_parameters = "";  // more of them, after ch and type
};

struct NetlistFile {
    std::string name;
    std::string text;  // "@NAME@" stands for the lines of the source NAME
};

struct EquivalenceCase {
    const char* name;
    std::vector<Source> sources;
    std::vector<NetlistFile> files;  // the first is the netlist ngspice runs
    std::vector<std::string> vectors;
    double tolerance;  // of the vector's peak
};

const std::vector<FourierRow> kMains = {{0.0, 0.5, 0.0}, {50.0, 2.0, 0.3}, {1000.0, 0.25, -1.2}};
const std::vector<FourierRow> kLoad = {{0.0, 1e-4, 0.0}, {400.0, 2e-3, 1.0}, {1300.0, 5e-4, -0.4}};
// A zero frequency after the first row, which the checker calls an error: the model's
// check="warn" runs the table as the library reads it.
const std::vector<FourierRow> kLaterDcRow = {{150.0, 1.5, 0.0}, {0.0, 0.2, 0.0}};
// ngspice runs a netlist with A-devices at a truncation error tolerance of 1 (trtol, 7
// otherwise); the SIN runs get the same, so that both take the same time steps.
const char kTran[] = ".options trtol=1\n.tran 10u 20m 0 2u\n";

// A 50 Hz wave of peak amplitude and its harmonics 2 to 50 at amplitude*0.09/k^1.5.
std::vector<FourierRow> mains_with_harmonics(double amplitude)
{
    std::vector<FourierRow> rows = {{50.0, amplitude, 0.0}};
    for (int k = 2; k <= 50; ++k)
        rows.push_back({50.0 * k, amplitude * 0.09 / std::pow(k, 1.5), 0.0});
    return rows;
}
const std::vector<FourierRow> kMainsVoltage = mains_with_harmonics(325.0);
const std::vector<FourierRow> kMainsCurrent = mains_with_harmonics(1.0);
const std::vector<FourierRow> kTransformerVoltage = mains_with_harmonics(17.0);
const std::vector<FourierRow> kTransformerCurrent = mains_with_harmonics(0.05);

// Realistic diodes, nothing tuned: ngspice's default tolerances and step control.
const char kRectifierParts[] =
    ".model dm D(is=1e-12 n=1.2 rs=0.05 cjo=20p)\n.tran 20u 100m 0 50u\n";
const char kBridge[] =
    "Rs s in 0.5\nRg n 0 1Meg\nD1 in p dm\nD2 0 p dm\nD3 n in dm\nD4 n 0 dm\n"
    "C1 p n 100u\nR1 p n 1k\n";
// With a free-wheeling diode, through which the choke's current goes on while D1 is off,
// and a resistor from the diodes' node to ground: without it the node floats whenever
// both diodes are off, and its ringing takes ngspice a hundred times as many steps.
const char kHalfWave[] =
    "Rs s in 0.5\nD1 in a dm\nD2 0 a dm\nRb a 0 1k\nL1 a p 10m\nC1 p 0 470u\nR1 p 0 100\n";

const EquivalenceCase kCases[] = {
    {"VoltageSourceIntoRC",
     {{'V', "v1", "in", "0", kMains}},
     {{"circuit.cir", std::string("RC\n@v1@R1 in out 1k\nC1 out 0 1u\n") + kTran}},
     {"v(in)", "v(out)"},
     kSameSteps},
    {"VoltageSourceIntoRL",
     {{'V', "v1", "in", "0", kMains}},
     {{"circuit.cir", std::string("RL\n@v1@R1 in out 10\nL1 out 0 10m\n") + kTran}},
     {"v(in)", "v(out)"},
     kSameSteps},
    {"CurrentSourceIntoRC",
     {{'I', "i1", "0", "top", kLoad}},
     {{"circuit.cir", std::string("RC\n@i1@R1 top 0 1k\nC1 top 0 1u\n") + kTran}},
     {"v(top)"},
     kSameSteps},
    {"CurrentSourceIntoRL",
     {{'I', "i1", "0", "top", kLoad}},
     {{"circuit.cir", std::string("RL\n@i1@R1 top mid 100\nL1 mid 0 10m\n") + kTran}},
     {"v(top)", "v(mid)"},
     kSameSteps},
    {"TwoInstancesOneInASubcircuitFromAnInclude",
     {{'V', "v1", "in", "0", kMains}, {'V', "v2", "a", "m", kLaterDcRow, " check=\"warn\""}},
     {{"circuit.cir", std::string("Two sources\n.include parts/drive.inc\n@v1@"
                                  "R1 in out 1k\nC1 out 0 1u\nX1 x 0 drive\nR2 x 0 500\n") +
                          kTran},
      {"parts/drive.inc",
       "* a driver with its own source\n.subckt drive a b\n@v2@"
       "R1 m b 500\nC1 a b 2u\n.ends\n"}},
     {"v(in)", "v(out)", "v(x)"},
     kSameSteps},
    {"CurrentSourceInsideASubcircuit",
     {{'I', "i1", "b", "a", kLoad}},
     {{"circuit.cir", std::string("Current inside\n.subckt load a b\n@i1@R1 a b 1k\nC1 a b 1u\n"
                                  ".ends\nX1 top mid load\nR2 mid 0 100\nL2 top 0 10m\n") +
                          kTran}},
     {"v(top)", "v(mid)"},
     kSameSteps},
    {"SourcesOfModelsFromALibSection",
     {{'V', "v1", "in", "0", kMains}, {'I', "i2", "0", "in2", kLoad}},
     {{"circuit.cir", std::string("Library\n.lib parts/sources.lib harmonodes\n"
                                  "R1 in out 1k\nC1 out 0 1u\nR2 in2 0 1k\nL2 in2 0 1\n") +
                          kTran},
      {"parts/sources.lib", "* sources by name\n.lib harmonodes\n@v1@@i2@.endl harmonodes\n"}},
     {"v(in)", "v(out)", "v(in2)"},
     kSameSteps},
    {"BridgeFedByAVoltageSource",
     {{'V', "v1", "s", "0", kMainsVoltage}},
     {{"circuit.cir", std::string("Bridge\n@v1@") + kBridge + kRectifierParts}},
     {"v(p,n)"},
     kDefaultSettings},
    {"BridgeFedByACurrentSource",
     {{'I', "i1", "0", "s", kMainsCurrent}},
     {{"circuit.cir", std::string("Bridge\n@i1@Rp s 0 330\n") + kBridge + kRectifierParts}},
     {"v(p,n)"},
     kDefaultSettings},
    {"HalfWaveIntoAnLCFilterFedByAVoltageSource",
     {{'V', "v1", "s", "0", kTransformerVoltage}},
     {{"circuit.cir", std::string("Half wave\n@v1@") + kHalfWave + kRectifierParts}},
     {"v(p)"},
     kDefaultSettings},
    {"HalfWaveIntoAnLCFilterFedByACurrentSource",
     {{'I', "i1", "0", "s", kTransformerCurrent}},
     {{"circuit.cir", std::string("Half wave\n@i1@Rp s 0 330\n") + kHalfWave + kRectifierParts}},
     {"v(p)"},
     kDefaultSettings},
};

// The source as a harmonode A-device with its own model and table file.
std::string harmonode_lines(const Source& source)
{
    const bool voltage = source.kind == 'V';
    return ".model m_" + source.name + " harmonode(ch=\"" + source.name + ".mdx\" type=\"" +
           (voltage ? "V_Src" : "I_Src") + "\"" + source.model_parameters + ")\na_" + source.name +
           (voltage ? " %vd(" : " %id(") + source.positive + " " + source.negative + ") m_" +
           source.name + "\n";
}

std::string with_sources(std::string text, const std::vector<Source>& sources, bool harmonode)
{
    for (const Source& source : sources) {
        const std::string mark = "@" + source.name + "@";
        const std::string lines = harmonode
                                      ? harmonode_lines(source)
                                      : sine_source_lines(source.kind, source.name, source.positive,
                                                          source.negative, source.rows);
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
            text.replace(at, mark.size(), lines);
        }
    }
    return text;
}

VectorTable run_case(const EquivalenceCase& c, bool harmonode, std::string* output)
{
    TempDir folder;
    for (const Source& source : c.sources)
        folder.write(source.name + ".mdx", mdx_text(source.rows));
    for (std::size_t i = 0; i < c.files.size(); ++i) {
        std::string text = with_sources(c.files[i].text, c.sources, harmonode);
        if (i == 0) text += write_data_control("result.txt", c.vectors) + ".end\n";
        folder.write(c.files[i].name, text);
    }
    *output = run_ngspice(folder, c.files[0].name).output;
    return read_data((folder.path() / "result.txt").string());
}

void PrintTo(const EquivalenceCase& c, std::ostream* out)
{
    *out << c.name;
}

class CodeModelEquivalenceTest : public testing::TestWithParam<EquivalenceCase> {};

TEST_P(CodeModelEquivalenceTest, NodeVoltagesAgreeWithSinSources)
{
    const EquivalenceCase& c = GetParam();
    std::string harmonode_output;
    std::string sine_output;
    const VectorTable harmonode = run_case(c, true, &harmonode_output);
    const VectorTable sine = run_case(c, false, &sine_output);
    ASSERT_GT(harmonode.rows.size(), 100u) << harmonode_output;
    ASSERT_GT(sine.rows.size(), 100u) << sine_output;
    EXPECT_DOUBLE_EQ(harmonode.rows.back()[0], sine.rows.back()[0]);

    for (const std::string& vector : c.vectors) {
        const int ours = harmonode.column(vector);
        const int theirs = sine.column(vector);
        ASSERT_GE(ours, 0) << vector << "\n" << harmonode_output;
        ASSERT_GE(theirs, 0) << vector << "\n" << sine_output;
        const double largest = peak(sine, theirs);
        ASSERT_GT(largest, 0.0) << vector;
        const Deviation worst = deviation(sine, theirs, harmonode, ours);
        EXPECT_LE(worst.largest, c.tolerance * largest)
            << vector << " differs most at t = " << worst.at << " (peak " << largest << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Circuits, CodeModelEquivalenceTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<EquivalenceCase>& test) {
                             return std::string(test.param.name);
                         });

}  // namespace
