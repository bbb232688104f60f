// harmonode.cm in the real ngspice against ngspice's own sources: each circuit runs twice,
// once with its sources as harmonode A-devices and once with each source written as SIN
// (and DC) sources, with the same maximum step and step control. Every node voltage of the
// Harmonode run agrees with the SIN run, linearly interpolated at the Harmonode run's times, within
// 1e-6 of the vector's peak. The circuits cover voltage and current sources into RC and RL
// loads, several instances of several models, voltage and current sources inside
// subcircuits (one read by .include) and a model read from a .lib section.
#include "tests/codemodel/NgspiceBatch.h"
#include "tests/spice/SineNetlist.h"
#include "tests/support/FourierTable.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

const double kTolerance = 1e-6;  // of the vector's peak

struct Source {
    char kind;  // 'V' or 'I'
    std::string name;
    std::string positive;
    std::string negative;
    std::vector<FourierRow> rows;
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
};

const std::vector<FourierRow> kMains = {{0.0, 0.5, 0.0}, {50.0, 2.0, 0.3}, {1000.0, 0.25, -1.2}};
const std::vector<FourierRow> kLoad = {{400.0, 2e-3, 1.0}, {1300.0, 5e-4, -0.4}, {0.0, 1e-4, 0.0}};
// ngspice runs a netlist with A-devices at a truncation error tolerance of 1 (trtol, 7
// otherwise); the SIN runs get the same, so that both take the same time steps.
const char kTran[] = ".options trtol=1\n.tran 10u 20m 0 2u\n";

const EquivalenceCase kCases[] = {
    {"VoltageSourceIntoRC",
     {{'V', "v1", "in", "0", kMains}},
     {{"circuit.cir", std::string("RC\n@v1@R1 in out 1k\nC1 out 0 1u\n") + kTran}},
     {"v(in)", "v(out)"}},
    {"VoltageSourceIntoRL",
     {{'V', "v1", "in", "0", kMains}},
     {{"circuit.cir", std::string("RL\n@v1@R1 in out 10\nL1 out 0 10m\n") + kTran}},
     {"v(in)", "v(out)"}},
    {"CurrentSourceIntoRC",
     {{'I', "i1", "0", "top", kLoad}},
     {{"circuit.cir", std::string("RC\n@i1@R1 top 0 1k\nC1 top 0 1u\n") + kTran}},
     {"v(top)"}},
    {"CurrentSourceIntoRL",
     {{'I', "i1", "0", "top", kLoad}},
     {{"circuit.cir", std::string("RL\n@i1@R1 top mid 100\nL1 mid 0 10m\n") + kTran}},
     {"v(top)", "v(mid)"}},
    {"TwoInstancesOneInASubcircuitFromAnInclude",
     {{'V', "v1", "in", "0", kMains}, {'V', "v2", "a", "m", {{150.0, 1.5, 0.0}, {0.0, 0.2, 0.0}}}},
     {{"circuit.cir", std::string("Two sources\n.include parts/drive.inc\n@v1@"
                                  "R1 in out 1k\nC1 out 0 1u\nX1 x 0 drive\nR2 x 0 500\n") +
                          kTran},
      {"parts/drive.inc",
       "* a driver with its own source\n.subckt drive a b\n@v2@"
       "R1 m b 500\nC1 a b 2u\n.ends\n"}},
     {"v(in)", "v(out)", "v(x)"}},
    {"CurrentSourceInsideASubcircuit",
     {{'I', "i1", "b", "a", kLoad}},
     {{"circuit.cir", std::string("Current inside\n.subckt load a b\n@i1@R1 a b 1k\nC1 a b 1u\n"
                                  ".ends\nX1 top mid load\nR2 mid 0 100\nL2 top 0 10m\n") +
                          kTran}},
     {"v(top)", "v(mid)"}},
    {"SourcesOfModelsFromALibSection",
     {{'V', "v1", "in", "0", kMains}, {'I', "i2", "0", "in2", kLoad}},
     {{"circuit.cir", std::string("Library\n.lib parts/sources.lib harmonodes\n"
                                  "R1 in out 1k\nC1 out 0 1u\nR2 in2 0 1k\nL2 in2 0 1\n") +
                          kTran},
      {"parts/sources.lib", "* sources by name\n.lib harmonodes\n@v1@@i2@.endl harmonodes\n"}},
     {"v(in)", "v(out)", "v(in2)"}},
};

// The source as a harmonode A-device with its own model and table file.
std::string harmonode_lines(const Source& source)
{
    const bool voltage = source.kind == 'V';
    return ".model m_" + source.name + " harmonode(ch=\"" + source.name + ".mdx\" type=\"" +
           (voltage ? "V_Src" : "I_Src") + "\")\na_" + source.name + (voltage ? " %vd(" : " %id(") +
           source.positive + " " + source.negative + ") m_" + source.name + "\n";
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
        const Deviation worst = deviation(harmonode, ours, sine, theirs);
        EXPECT_LE(worst.largest, kTolerance * largest)
            << vector << " differs most at t = " << worst.at << " (peak " << largest << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Circuits, CodeModelEquivalenceTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<EquivalenceCase>& test) {
                             return std::string(test.param.name);
                         });

}  // namespace
