// The pieces of the run that do not need a library: when Newton iterations have settled,
// and the CSV's rows.
#include "hosts/sim/CsvTable.h"
#include "hosts/sim/Transient.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using sim::CsvTable;
using sim::solution_settled;
using sim::Vector3;

namespace {

// Feeds pairs of solution vectors to the settling check, and rows to a CSV table whose file is
// then read back as bytes. The two tests share nothing; the second has to finish the table and
// close the file before it reads the text.
TEST(NewtonSettled, WithinOneTrillionthRelatively)
{
    struct Case {
        Vector3 next, current;
        bool settled;
    };
    // The difference is measured against the size of the values: 1e-7 on -1e6 is 1e-13 relatively
    // and settles, while 1e-300 against 0 does not, as there is no absolute allowance.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, true},           {{1, 2, 3}, {1, 2, 3}, true},
        {{1 + 0.5e-12, 2, 3}, {1, 2, 3}, true}, {{1 + 2e-12, 2, 3}, {1, 2, 3}, false},
        {{1, 2, 1e-300}, {1, 2, 0}, false},     {{-1e6, 0, 0}, {-1e6 * (1 + 1e-13), 0, 0}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(solution_settled(c.next, c.current), c.settled)
            << c.next[0] << " " << c.current[0] << " " << c.next[2];
    }
}

TEST(CsvTable, PrintsEveryValueWithSeventeenDigitsAndLfLineEnds)
{
    TempDir dir;
    const std::string path = (dir.path() / "rows.csv").string();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    CsvTable table(file);
    // The first of the six values is the EMF, which feeds emf_min and emf_max; -0.0 must keep its
    // sign in the text.
    table.add({0.0, {1.0, 1.0, 0.1, -0.0, 1.0 / 3.0, -2.5}});
    table.add({1e-5, {-3.0, -3.0, 0.0, 0.0, 0.0, 0.0}});
    EXPECT_TRUE(table.finish());
    std::fclose(file);

    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "time,EMF,IS,V,I,dV,dI\n"
              "0,1,1,0.10000000000000001,-0,0.33333333333333331,-2.5\n"
              "1.0000000000000001e-05,-3,-3,0,0,0,0\n");
    EXPECT_EQ(table.row_count(), 2u);
    EXPECT_EQ(table.first_time(), 0.0);
    EXPECT_EQ(table.last_time(), 1e-5);
    EXPECT_EQ(table.emf_min(), -3.0);
    EXPECT_EQ(table.emf_max(), 1.0);
}

}  // namespace
