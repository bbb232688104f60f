// The check of an instance's matrix: declared values pass, any other is named.
#include "hosts/embedding/MatrixCheck.h"
#include "hosts/program_kit/HostError.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <string>
#include <vector>

using embedding::checked_matrix;
using embedding::declares_ideal_source;
using embedding::MatrixPosition;
using embedding::SourceKind;
using program_kit::HostError;
using program_kit::kExitRunFailed;

namespace {

TEST(MatrixCheck, TakesDeclaredValuesInTheirOrder)
{
    const std::vector<MatrixPosition> positions = {{0, 2}, {2, 2}};
    const std::vector<CMatrixEntry> values = {{2, 2, 1.0}, {0, 2, -1.0}, {2, 2, 3.0}};
    const std::vector<CMatrixEntry> checked = checked_matrix(positions, values);
    ASSERT_EQ(checked.size(), 3u);
    EXPECT_EQ(checked[1].m_dValue, -1.0);
    EXPECT_EQ(checked[2].m_dValue, 3.0);
}

TEST(MatrixCheck, NamesTheFirstEntryThatIsNotDeclaredInsideOrFinite)
{
    struct Broken {
        const char* name;
        std::vector<MatrixPosition> positions;
        std::vector<CMatrixEntry> values;
        std::string message;
    };
    const Broken cases[] = {
        {"column outside",
         {{0, 3}},
         {},
         "the library declared the matrix position (0, 3), outside the instance's three variables"},
        {"row outside",
         {{-1, 0}},
         {},
         "the library declared the matrix position (-1, 0), outside the instance's three "
         "variables"},
        {"undeclared",
         {{0, 2}},
         {{2, 0, 1.0}},
         "the library set a value at the matrix position (2, 0), which it did not declare"},
        {"infinite",
         {{0, 2}},
         {{0, 2, std::numeric_limits<double>::infinity()}},
         "the library set the matrix value inf at (0, 2)"},
    };
    for (const Broken& c : cases) {
        try {
            checked_matrix(c.positions, c.values);
            ADD_FAILURE() << c.name << " accepted";
        } catch (const HostError& error) {
            EXPECT_EQ(error.status(), kExitRunFailed) << c.name;
            EXPECT_EQ(error.what(), c.message) << c.name;
        }
    }
}

// An instance declares an ideal source only with exactly that kind's positions and values,
// in any order.
TEST(MatrixCheck, RecognisesExactlyTheEntriesOfEachIdealSource)
{
    struct Declared {
        const char* name;
        SourceKind kind;
        std::vector<MatrixPosition> positions;
        std::vector<CMatrixEntry> values;
        bool ideal;
    };
    const std::vector<MatrixPosition> voltage_positions = {{0, 2}, {1, 2}, {2, 0}, {2, 1}};
    const std::vector<CMatrixEntry> voltage_values = {
        {0, 2, 1.0}, {1, 2, -1.0}, {2, 0, 1.0}, {2, 1, -1.0}};
    const Declared cases[] = {
        {"voltage", SourceKind::kVoltage, voltage_positions, voltage_values, true},
        {"voltage in another order",
         SourceKind::kVoltage,
         {{2, 1}, {0, 2}, {2, 0}, {1, 2}},
         {{2, 1, -1.0}, {2, 0, 1.0}, {1, 2, -1.0}, {0, 2, 1.0}},
         true},
        {"current",
         SourceKind::kCurrent,
         {{0, 2}, {1, 2}, {2, 2}},
         {{0, 2, 1.0}, {1, 2, -1.0}, {2, 2, 1.0}},
         true},
        {"voltage entries for a current source", SourceKind::kCurrent, voltage_positions,
         voltage_values, false},
        {"a value of the other sign",
         SourceKind::kVoltage,
         voltage_positions,
         {{0, 2, 1.0}, {1, 2, -1.0}, {2, 0, 1.0}, {2, 1, 1.0}},
         false},
        {"a position declared twice",
         SourceKind::kVoltage,
         {{0, 2}, {1, 2}, {2, 0}, {2, 1}, {2, 1}},
         voltage_values,
         false},
        {"a value missing",
         SourceKind::kVoltage,
         voltage_positions,
         {{0, 2, 1.0}, {1, 2, -1.0}, {2, 0, 1.0}},
         false},
    };
    for (const Declared& c : cases) {
        EXPECT_EQ(declares_ideal_source(c.positions, c.values, c.kind), c.ideal) << c.name;
    }
}

}  // namespace
