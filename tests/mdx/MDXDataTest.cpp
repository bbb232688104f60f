// The coefficient table: sizing, evaluation in the fixed order of its steps, allocation
// failure.
#include "mdx/MDXData.h"
#include "platform/Allocation.h"
#include "platform/Exceptions.h"
#include "platform/Sine.h"
#include "tests/support/Bits.h"
#include "tests/support/CaseName.h"
#include "tests/support/TableFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
// The double nearest to pi/2. Its sine rounds to exactly 1.0, so a term with this phase and no
// time part equals its amplitude.
const double kHalfPi = 1.5707963267948966;

struct EvaluateCase {
    const char* name;
    std::vector<Row> rows;
    double time;
    double expected;  // compared bit for bit unless NaN
};
HX_PRINTS_AS_NAME(EvaluateCase)

class EvaluateTest : public ::testing::TestWithParam<EvaluateCase> {};

TEST_P(EvaluateTest, GivesTheSeriesValue)
{
    const EvaluateCase& c = GetParam();
    auto table = make_table(c.rows);
    ASSERT_NE(table, nullptr);
    const double value = table->Evaluate(c.time);
    // NaN results may differ in sign and payload, so only their being NaN is checked; every other
    // result must agree to the last bit.
    if (std::isnan(c.expected)) {
        EXPECT_TRUE(std::isnan(value));
    } else {
        EXPECT_EQ(bits(value), bits(c.expected)) << value;
    }
    // Evaluate also leaves its result in the table. Comparing bits lets this check hold for the
    // NaN case as well.
    EXPECT_EQ(bits(table->m_dValue), bits(value));
}

// A first row of frequency 0 adds its amplitude once more as the DC term: 2 + 2 * sin(0) = 2, and
// with a quarter phase 2 + 2 * 1 = 4. In LaterZeroFrequency the sum is 1 * sin(pi/2) + 3 *
// sin(pi/2) = 4; a DC term for the second row would make it 7.
INSTANTIATE_TEST_SUITE_P(
    Table, EvaluateTest,
    ::testing::Values(
        EvaluateCase{"Empty", {}, 1.0, 0.0}, EvaluateCase{"DcRow", {{0.0, 2.0, 0.0}}, 123.0, 2.0},
        EvaluateCase{"DcRowWithQuarterPhase", {{0.0, 2.0, kHalfPi}}, 0.0, 4.0},
        EvaluateCase{"NegativeZeroFrequencyIsDc", {{-0.0, 2.0, 0.0}}, 7.0, 2.0},
        EvaluateCase{"NaNFrequencyGetsNoDc", {{kNaN, 2.0, 0.0}}, 0.0, kNaN},
        EvaluateCase{"QuarterPeriod", {{1.0, 1.0, 0.0}}, 0.25, 1.0},
        // A zero frequency in a later row only adds A*sin(phase), no DC term.
        EvaluateCase{"LaterZeroFrequency", {{1.0, 1.0, 0.0}, {0.0, 3.0, kHalfPi}}, 0.25, 4.0},
        EvaluateCase{"LaterZeroFrequencyZeroPhase", {{1.0, 1.0, 0.0}, {0.0, 3.0, 0.0}}, 0.25, 1.0}),
    CaseName());

TEST(MDXDataEvaluate, FollowsTheStepsInTheirOrder)
{
    auto table =
        make_table({{50.0, 1.5, 0.25}, {0.0, 2.0, 0.1}, {150.0, -0.3, -1.0}, {1e6, 1e-3, 3.0}});
    const double t = 0.0123456789;
    double sum = 0.0;  // the first frequency is not 0: no DC term
    for (std::uint32_t i = 0; i < table->m_nCount; ++i) {
        // One operation per statement, because rounding depends on the order: frequency times 2
        // pi, then the time, then the phase. Grouping 2 pi with the time first could change the
        // last bit and fail the comparison below.
        double x = table->m_pdFrequency[i] * 6.283185307179586;
        x = x * t;
        x = x + table->m_pdPhase[i];
        const double term = Sine(x) * table->m_pdAmplitude[i];
        sum = term + sum;
    }
    EXPECT_EQ(bits(table->Evaluate(t)), bits(sum));
    // Would differ if the sum started from the value the first evaluation left in the table.
    EXPECT_EQ(bits(table->Evaluate(t)), bits(sum)) << "a second evaluation must agree";
    // Exact equality can be asked for because C++ groups these products and sums from the left, as
    // the loop does, and the loop's starting 0.0 changes nothing.
    EXPECT_EQ(sum, 1.5 * Sine(50.0 * kTwoPi * t + 0.25) + 2.0 * Sine(0.1) +
                       -0.3 * Sine(150.0 * kTwoPi * t - 1.0) + 1e-3 * Sine(1e6 * kTwoPi * t + 3.0))
        << "sanity: the sum is the series";
}

TEST(MDXDataEvaluate, HalfPeriodIsNotZero)
{
    // The argument is the float nearest to pi, whose sine is 1.2246467991473532e-16
    // correctly rounded, on every platform (an x87 fsin would give 1.2246063538223773e-16).
    auto table = make_table({{1.0, 1.0, 0.0}});
    // 1 * 2 pi * 0.5 is exact, as halving a double loses nothing here. The result is the distance
    // from that double to the real pi, so an exact 0 would be wrong.
    EXPECT_EQ(bits(table->Evaluate(0.5)), bits(1.2246467991473532e-16));
}

TEST(MDXDataEvaluate, ChangesOnlyTheValue)
{
    auto table = make_table({{1.0, 1.0, 0.0}});
    table->m_dAccepted = 42.0;
    table->Evaluate(0.25);
    EXPECT_EQ(table->m_dAccepted, 42.0);
    EXPECT_EQ(table->m_nCount, 1u);
    EXPECT_EQ(table->m_pdFrequency[0], 1.0);
    EXPECT_EQ(table->m_pdAmplitude[0], 1.0);
    EXPECT_EQ(table->m_pdPhase[0], 0.0);
}

// This is also the state that a refused Allocate must return to: a count of 0 and three null
// arrays.
TEST(MDXDataAllocate, ConstructionIsEmpty)
{
    CMDXData table;
    EXPECT_EQ(table.m_nCount, 0u);
    EXPECT_EQ(table.m_pdFrequency, nullptr);
    EXPECT_EQ(table.m_pdAmplitude, nullptr);
    EXPECT_EQ(table.m_pdPhase, nullptr);
    EXPECT_EQ(table.m_dAccepted, 0.0);
    EXPECT_EQ(table.m_dValue, 0.0);
    EXPECT_STREQ(table.GetRuntimeClass()->m_lpszClassName, "CMDXData");
}

TEST(MDXDataAllocate, ZeroRowsSucceedAndRowsAreZeroFilled)
{
    CMDXData empty;
    EXPECT_TRUE(empty.Allocate(0));
    EXPECT_EQ(empty.m_nCount, 0u);
    EXPECT_EQ(empty.Evaluate(1.0), 0.0);

    // Small arrays come from the heap, arrays of megabytes straight from the system.
    for (const std::uint32_t count : {1000u, 400000u}) {
        CMDXData sized;
        ASSERT_TRUE(sized.Allocate(count));
        EXPECT_EQ(sized.m_nCount, count);
        for (std::uint32_t i = 0; i < count; ++i) {
            // The OR of the bits is 0 only when all three are +0.0; -0.0 would show its sign bit.
            // ASSERT stops at the first bad row instead of reporting up to 400000 of them.
            ASSERT_EQ(bits(sized.m_pdFrequency[i]) | bits(sized.m_pdAmplitude[i]) |
                          bits(sized.m_pdPhase[i]),
                      0u);
            // Writing each row shows that the arrays are writable over their whole length, and an
            // array overlapping a row still to be checked would make that row nonzero.
            sized.m_pdFrequency[i] = sized.m_pdAmplitude[i] = sized.m_pdPhase[i] = 1.0;
        }
    }
}

// Refuses the n-th allocation from now on (1: the next one).
int g_allocations_until_refusal = 0;
// False refuses. Starting from 2, the calls leave 1 (granted), 0 (refused) and -1 (granted), so
// just one allocation fails. A counter already at 0 or below refuses nothing, which lets the table
// itself be created before the count is set.
bool refuse_nth(std::size_t)
{
    return --g_allocations_until_refusal != 0;
}

class AllocationRefusal : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { previous_ = SetAllocationHook(&refuse_nth); }
    // Runs even when an assertion ends the test early, so the counting hook can't reach later
    // tests. After a full run it only sets the same hook a second time.
    void TearDown() override { SetAllocationHook(previous_); }
    AllocationHook previous_ = nullptr;
};

TEST_P(AllocationRefusal, LeavesTheTableEmptyAndSafe)
{
    CMDXData* table = new CMDXData;  // before the hook counts
    g_allocations_until_refusal = GetParam();
    // When the second or third array is refused, the earlier ones have already been had. They must
    // be given back and their pointers cleared, or the destructor would meet them in a half-built
    // table.
    EXPECT_FALSE(table->Allocate(16));
    SetAllocationHook(previous_);
    EXPECT_EQ(table->m_nCount, 0u);
    EXPECT_EQ(table->m_pdFrequency, nullptr);
    EXPECT_EQ(table->m_pdAmplitude, nullptr);
    EXPECT_EQ(table->m_pdPhase, nullptr);
    EXPECT_EQ(table->Evaluate(0.5), 0.0);
    delete table;  // releases nothing twice (checked by the sanitizer and valgrind runs)
}

// Refusing the frequency, amplitude or phase array.
std::string refused_array(const ::testing::TestParamInfo<int>& param_info)
{
    static const char* const kArrays[] = {"Frequency", "Amplitude", "Phase"};
    // The parameter counts from 1, the names from 0: 2 gives "AmplitudeRefused". The names are
    // right only while Allocate asks for the arrays in this order.
    return std::string(kArrays[param_info.param - 1]) + "Refused";
}
// One value per array. A 4 would never be reached by the three allocations, so Allocate would
// succeed and the test would fail.
INSTANTIATE_TEST_SUITE_P(Table, AllocationRefusal, ::testing::Values(1, 2, 3), refused_array);

// A table sized again: the rows it held are released (the count of live blocks shows it,
// not only a leak checker), the new rows are zero.
TEST(MDXDataAllocate, AgainReleasesTheRowsItHeld)
{
    // Other blocks may be alive already, so the checks below count from this number, not from 0.
    const std::size_t live_before = CountLiveAllocations();
    {
        auto table = make_table({{50.0, 1.0, 0.5}, {150.0, 2.0, 1.5}, {250.0, 3.0, 2.5}});
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(CountLiveAllocations(), live_before + 4) << "the table and its three arrays";

        ASSERT_TRUE(table->Allocate(2));
        // Still the table and three arrays. Had the old arrays been kept, the count would be 7
        // above the start.
        EXPECT_EQ(CountLiveAllocations(), live_before + 4);
        EXPECT_EQ(table->m_nCount, 2u);
        for (std::uint32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(bits(table->m_pdFrequency[i]) | bits(table->m_pdAmplitude[i]) |
                          bits(table->m_pdPhase[i]),
                      0u)
                << "row " << i;
        }

        // Refused: the earlier rows are gone as well, the table is empty.
        const AllocationHook previous = SetAllocationHook([](std::size_t) { return false; });
        // The old rows are released even though the new ones can't be had, so a caller that still
        // needs them must copy them before calling Allocate.
        EXPECT_FALSE(table->Allocate(5));
        SetAllocationHook(previous);
        EXPECT_EQ(CountLiveAllocations(), live_before + 1) << "the table alone";
        EXPECT_EQ(table->m_nCount, 0u);
        EXPECT_EQ(table->m_pdFrequency, nullptr);
        EXPECT_EQ(table->Evaluate(1.0), 0.0);
    }
    EXPECT_EQ(CountLiveAllocations(), live_before);
}

TEST(MDXDataCreation, NothrowNewYieldsNullAndPlainNewThrowsWhenRefused)
{
    const AllocationHook previous = SetAllocationHook([](std::size_t) { return false; });
    CMDXData* table = new (std::nothrow) CMDXData;
    bool threw = false;
    try {
        // The delete is reached only if the allocation is granted; it keeps a failing run from
        // leaking the object.
        delete new CMDXData;
    } catch (const CMemoryException&) {
        threw = true;
    }
    // Restored before the checks, so that nothing they allocate can meet the refusing hook.
    SetAllocationHook(previous);
    EXPECT_EQ(table, nullptr);
    EXPECT_TRUE(threw);
}

TEST(MDXDataCatalogue, HoldsTheTableClass)
{
    const CRuntimeClass* entry = FindRuntimeClass("CMDXData");
    ASSERT_NE(entry, nullptr);
    // Addresses are compared: the catalogue must hand out the class's own static entry, since the
    // class checks by pointer below depend on there being one.
    EXPECT_EQ(entry, &CMDXData::classCMDXData);
    EXPECT_EQ(entry->m_wSchema, 0u);
    EXPECT_EQ(entry->m_pBaseClass, &CObject::classCObject);
    EXPECT_TRUE(entry->IsDerivedFrom(&CObject::classCObject));
    // The caller owns the new object. It is deleted through a CObject pointer, which needs the
    // base's virtual destructor.
    CObject* made = entry->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRuntimeClass(), entry);
    EXPECT_EQ(static_cast<CMDXData*>(made)->m_nCount, 0u);
    delete made;
    // Names are matched with their case, and an unknown name gives null.
    EXPECT_EQ(FindRuntimeClass("CMDXDATA"), nullptr);
}

}  // namespace
