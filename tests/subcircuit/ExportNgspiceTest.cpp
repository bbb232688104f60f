// harmonode-mdx export's subcircuits in the real ngspice (ngspice -b, its default settings)
// against harmonode.cm on the same file, in one run so that both take the same time points:
// a harmonode A-device of each type and the four exports of the file (SIN chain and
// B source, V_Src and I_Src), each into its own 1k resistor. At every time point the
// exports' node voltages agree with the code model's within 1e-12 of its peak (SIN chain)
// and 1e-9 (B source: ngspice rewrites each number of a B source's expression with 11
// digits). Tables of 1 to 1000 rows, each in every MDX layout (text, binary 8, binary 4 and
// a .mdk/.mda pair), one of them with a row of frequency 0 in the middle, negative
// amplitudes and negative frequencies (exported and run with check "warn").
#include "hosts/mdxfiles/MdxWriter.h"
#include "tests/codemodel/NgspiceBatch.h"
#include "tests/support/FileText.h"
#include "tests/support/ShellCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using mdxfiles::MdxFormat;
using mdxfiles::SeriesRow;
using mdxfiles::write_mdx;

namespace {

struct Table {
    const char* name;
    std::vector<SeriesRow> rows;
    bool warn = false;  // the checker calls the table wrong; the library loads it
};

// 50 Hz and its harmonics 2 to count at 30/k^1.5, phase 0.1 k.
std::vector<SeriesRow> harmonics(int count)
{
    std::vector<SeriesRow> rows = {{50.0, 325.0, 0.0}};
    for (int k = 2; k <= count; ++k) rows.push_back({50.0 * k, 30.0 / std::pow(k, 1.5), 0.1 * k});
    return rows;
}

const Table kTables[] = {
    {"OneRow", {{50.0, 325.0, 0.3}}},
    {"FiftyRows", harmonics(50)},
    {"ThousandRows", harmonics(1000)},
    {"DcInTheMiddleNegativeAmplitudesAndFrequencies",
     {{0.0, 0.5, 0.2},
      {50.0, 2.0, 0.3},
      {0.0, 0.7, 1.1},
      {-150.0, -0.4, 0.5},
      {250.0, -1.5, -2.0},
      {-350.0, 0.3, 0.0}},
     true},
};

struct Layout {
    const char* name;
    MdxFormat format;
    const char* file;  // what ch names
};

const Layout kLayouts[] = {
    {"Text", MdxFormat::text, "wave.mdx"},
    {"Binary8", MdxFormat::binary8, "wave.mdx"},
    {"Binary4", MdxFormat::binary4, "wave.mdx"},
    {"Pair", MdxFormat::pair, "wave.mdk"},
};

struct ExportCase {
    const Table* table;
    const Layout* layout;
};

void PrintTo(const ExportCase& c, std::ostream* out)
{
    *out << c.table->name << c.layout->name;
}

std::vector<ExportCase> cases()
{
    std::vector<ExportCase> all;
    for (const Table& table : kTables) {
        for (const Layout& layout : kLayouts) all.push_back({&table, &layout});
    }
    return all;
}

// One export: the subcircuit's name and options, the node its resistor holds, the
// code model's node it agrees with, and how closely.
struct Export {
    const char* name;
    const char* type;
    const char* form;
    const char* instance;  // the subcircuit placed, its resistor
    const char* node;
    const char* code_model_node;
    double tolerance;  // of the code model's peak
};

const Export kExports[] = {
    {"sinv", "V_Src", "sin-chain", "X1 sv 0 sinv\nR1 sv 0 1k\n", "v(sv)", "v(cv)", 1e-12},
    {"sini", "I_Src", "sin-chain", "X2 0 si sini\nR2 si 0 1k\n", "v(si)", "v(ci)", 1e-12},
    {"bv", "V_Src", "b-source", "X3 bv 0 bv\nR3 bv 0 1k\n", "v(bv)", "v(cv)", 1e-9},
    {"bi", "I_Src", "b-source", "X4 0 bi bi\nR4 bi 0 1k\n", "v(bi)", "v(ci)", 1e-9},
};

class ExportNgspiceTest : public testing::TestWithParam<ExportCase> {};

TEST_P(ExportNgspiceTest, EveryExportAgreesWithTheCodeModel)
{
    const Table& table = *GetParam().table;
    const Layout& layout = *GetParam().layout;
    TempDir folder;
    write_mdx((folder.path() / layout.file).string(), table.rows, layout.format);

    const std::string check = table.warn ? " --check warn" : "";
    std::string netlist = "exports against harmonode.cm\n";
    const std::string model_check = table.warn ? " check=\"warn\"" : "";
    netlist += std::string(".model m_v harmonode(ch=\"") + layout.file + "\" type=\"V_Src\"" +
               model_check + ")\na_v %vd(cv 0) m_v\nRcv cv 0 1k\n";
    netlist += std::string(".model m_i harmonode(ch=\"") + layout.file + "\" type=\"I_Src\"" +
               model_check + ")\na_i %id(0 ci) m_i\nRci ci 0 1k\n";
    std::vector<std::string> vectors = {"v(cv)", "v(ci)"};
    for (const Export& e : kExports) {
        const std::string line = shell_quoted(HARMONODE_MDX_PROGRAM) + " export " + layout.file +
                                 " -o " + e.name + ".lib --type " + e.type + " --to " + e.form +
                                 " --name " + e.name + check + " >export.out 2>&1";
        ASSERT_EQ(run_command_line_in(folder.path(), line), 0)
            << line << "\n"
            << file_text((folder.path() / "export.out").string());
        netlist += std::string(".include ") + e.name + ".lib\n" + e.instance;
        vectors.push_back(e.node);
    }
    netlist += ".tran 10u 20m\n" + write_data_control("result.txt", vectors, 17) + ".end\n";
    folder.write("circuit.cir", netlist);

    const BatchResult run = run_ngspice(folder, "circuit.cir");
    const VectorTable result = read_data((folder.path() / "result.txt").string());
    ASSERT_GT(result.rows.size(), 100u) << run.output;
    for (const Export& e : kExports) {
        const int ours = result.column(e.node);
        const int reference = result.column(e.code_model_node);
        ASSERT_GE(ours, 0) << e.node << "\n" << run.output;
        ASSERT_GE(reference, 0) << e.code_model_node << "\n" << run.output;
        const double largest = peak(result, reference);
        ASSERT_GT(largest, 0.0) << e.code_model_node;
        const Deviation worst = deviation(result, ours, result, reference);
        EXPECT_LE(worst.largest, e.tolerance * largest)
            << e.name << " (" << e.form << ", " << e.type << ") differs from harmonode.cm by "
            << worst.largest / largest << " of the peak " << largest << " at t = " << worst.at;
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, ExportNgspiceTest, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<ExportCase>& test) {
                             return std::string(test.param.table->name) + test.param.layout->name;
                         });

}  // namespace
