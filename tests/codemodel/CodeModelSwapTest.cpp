// The MDX file a device names, replaced over and over while ngspice sets the circuit up
// (its name swapped between a good file and a damaged one): with check="error" a run
// either stops and says the file changed (or is damaged), or runs the file that was
// checked, never the damaged one without a word.
#include "tests/codemodel/NgspiceBatch.h"
#include "tests/support/NameSwapper.h"
#include "tests/support/VectorTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// 7.5 V at 50 Hz; the damaged file has a decimal comma, which the library reads as 7.
const char kGood[] = "TYP:=A\nDIM:=3\nLEN:=1\nSEP:=;\nEND:=\n50;7.5;0;\n";
const char kDamaged[] = "TYP:=A\nDIM:=3\nLEN:=1\nSEP:=;\nEND:=\n50;7,5;0;\n";

TEST(CodeModelSwapTest, TheLibraryRunsTheFileThatWasChecked)
{
    TempDir folder;
    folder.write("wave.mdx", kGood);
    folder.write("other.mdx", kDamaged);
    folder.write("circuit.cir",
                 "Swap\n.model wave harmonode(ch=\"wave.mdx\" type=\"V_Src\" check=\"error\")\n"
                 "a1 %vd(a 0) wave\nR1 a 0 1k\n.tran 0.5m 20m\n" +
                     write_data_control("tran.txt", {"v(a)"}) + ".end\n");
    const NameSwapper swapper(folder.path() / "wave.mdx", folder.path() / "other.mdx");
    int unchecked_runs = 0;
    for (int run = 0; run < 150; ++run) {
        std::filesystem::remove(folder.path() / "tran.txt");
        const BatchResult result = run_ngspice(folder, "circuit.cir");
        if (result.output.find("harmonode:") != std::string::npos) continue;  // it said why
        const VectorTable tran = read_data((folder.path() / "tran.txt").string());
        double peak = 0.0;
        for (const std::vector<double>& row : tran.rows)
            peak = std::max(peak, std::fabs(row[tran.column("v(a)")]));
        if (std::fabs(peak - 7.5) > 0.01) ++unchecked_runs;
    }
    EXPECT_EQ(unchecked_runs, 0);
}

}  // namespace
