// Time step, acceptance and close of an instance whose record the test made itself.
#include "plugin/Exports.h"
#include "tests/plugin/PluginHost.h"

#include <gtest/gtest.h>

#include <cstring>

using recording::RecordingInstance;

namespace {

// Drives the step, acceptance and close callbacks directly on a record that the tests attach, so
// no file is read and no initialisation runs. A step evaluates the table's series at the host's
// time, keeps the result in the table and writes right sides and outputs; acceptance copies that
// result to the accepted value; close releases the table and leaves the record. Results are read
// from the trace, from the table's fields and from the return values, which also tell a missing
// record from a missing table.
const double kHalfPi = 1.5707963267948966;

// The host's state in every step below: V = 5 - 2, I = 0.5, dV = 1 - 3, dI = -0.25.
void set_state(RecordingInstance& instance)
{
    const double state[3] = {5.0, 2.0, 0.5};
    const double derivative[3] = {1.0, 3.0, -0.25};
    // Copies 24 bytes, so the instance's arrays must have room for at least three doubles.
    std::memcpy(instance.state, state, sizeof state);
    std::memcpy(instance.derivative, derivative, sizeof derivative);
}

// One time step's lines, with the series value and its negation as the trace prints them
// and the outputs of set_state.
Lines step_lines(const std::string& value, const std::string& negated)
{
    // The voltage is 5 - 2 = 3 and its derivative 1 - 3 = -2; these small values are exact in
    // binary and print without rounding.
    return time_step({value, negated, "3", "0.5", "-2", "-0.25"});
}

// The negation is given as text of its own because a zero has to print as "-0" there, as in the
// empty table.
struct StepCase {
    const char* name;
    std::vector<Row> rows;
    double time;
    std::string value;
    std::string negated;
};
HX_PRINTS_AS_NAME(StepCase)

class TimeStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(TimeStepTest, WritesTheRightSidesAndTheSixOutputsInOrder)
{
    const StepCase& c = GetParam();
    // Both source kinds write the same right side and the same outputs.
    for (const std::int32_t voltage_source : {1, 0}) {
        // A new host for each source kind keeps the trace and table of the first pass out of the
        // second.
        PluginHost host;
        host.give_record(c.rows, voltage_source);
        host.instance.time = c.time;
        set_state(host.instance);
        EXPECT_EQ(Simulate_Harmonode(&host.instance), 1);
        EXPECT_EQ(host.take_trace(), step_lines(c.value, c.negated))
            << "voltage source " << voltage_source;
        EXPECT_TRUE(host.instance.messages.empty());
    }
}

// Each row adds amplitude * sin(2 pi * frequency * time + phase), and a first row of frequency 0
// adds its amplitude once more. {0, 2, pi/2} gives 2 + 2 * 1 = 4. With the zero row second, {1, 1,
// 0} gives 1 at time 0.25 and {0, 3, pi/2} gives 3, so the sum is 4 and not 7.
INSTANTIATE_TEST_SUITE_P(
    Run, TimeStepTest,
    ::testing::Values(
        StepCase{"DcRow", {{0.0, 2.0, 0.0}}, 0.7, "2", "-2"},
        StepCase{"DcRowWithQuarterPhase", {{0.0, 2.0, kHalfPi}}, 0.7, "4", "-4"},
        StepCase{"NegativeZeroFrequencyIsDc", {{-0.0, 2.0, 0.0}}, 0.7, "2", "-2"},
        StepCase{"QuarterPeriod", {{1.0, 1.0, 0.0}}, 0.25, "1", "-1"},
        // The sine of the double nearest pi, correctly rounded on every platform (an x87
        // fsin would give 1.2246063538223773e-16).
        StepCase{"HalfPeriodIsNotQuiteZero",
                 {{1.0, 1.0, 0.0}},
                 0.5,
                 "1.2246467991473532e-16",
                 "-1.2246467991473532e-16"},
        StepCase{
            "LaterZeroFrequencyHasNoDc", {{1.0, 1.0, 0.0}, {0.0, 3.0, kHalfPi}}, 0.25, "4", "-4"},
        StepCase{"EmptyTable", {}, 0.7, "0", "-0"}),
    CaseName());

// The states an instance can be in when a callback finds nothing to work on.
enum class Missing { NoRecord, RecordWithoutTable, ClosedRecord };

// Step and acceptance need a table and return 0 without one. Close needs only the record, so it
// returns 0 just for NoRecord and 1 when the table is already gone.
struct MissingCase {
    const char* name;
    Missing missing;
    std::int32_t simulate;
    std::int32_t validate;
    std::int32_t close;
};
HX_PRINTS_AS_NAME(MissingCase)

class MissingTableTest : public ::testing::TestWithParam<MissingCase> {
protected:
    void prepare(PluginHost& host, Missing missing)
    {
        switch (missing) {
            case Missing::NoRecord:
                break;
            case Missing::RecordWithoutTable:
                host.give_record_without_table();
                break;
            case Missing::ClosedRecord:
                host.give_record({{0.0, 2.0, 0.0}});
                // ASSERT_EQ leaves only this helper on failure, which is also why the helper
                // returns void.
                ASSERT_EQ(Close_Harmonode(&host.instance), 1);
                break;
        }
        // Removes the line that the close above left, so the trace holds only the callback under
        // test.
        host.take_trace();
    }
};

TEST_P(MissingTableTest, CallbacksWriteNothingAndSendNoMessage)
{
    const MissingCase& c = GetParam();
    struct Callback {
        std::int32_t (*function)(CModUser*);
        std::int32_t expected;
    };
    for (const Callback& callback :
         {Callback{&Simulate_Harmonode, c.simulate}, Callback{&Validate_Harmonode, c.validate},
          Callback{&Close_Harmonode, c.close}}) {
        // Each callback gets its own host in the same state, so none sees what an earlier one did.
        PluginHost host;
        prepare(host, c.missing);
        EXPECT_EQ(callback.function(&host.instance), callback.expected);
        // The one line shows that the callback returns right after asking for its record, before
        // any other recorded host call.
        EXPECT_EQ(host.take_trace(), Lines{"GetUserData ptr"});
        EXPECT_TRUE(host.instance.messages.empty());
        EXPECT_TRUE(host.instance.right_sides.empty());
        EXPECT_TRUE(host.instance.outputs.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Run, MissingTableTest,
    ::testing::Values(MissingCase{"NoRecord", Missing::NoRecord, 0, 0, 0},
                      MissingCase{"RecordWithoutTable", Missing::RecordWithoutTable, 0, 0, 1},
                      MissingCase{"ClosedRecord", Missing::ClosedRecord, 0, 0, 1}),
    CaseName());

TEST(Acceptance, KeepsTheValueOfTheLastStepBeforeIt)
{
    PluginHost host;
    InstanceRecord& record = host.give_record({{1.0, 1.0, 0.0}});
    // A sine of amplitude 1 cannot reach 7.5, so an early write by a step would be noticed.
    record.m_pMDXData->m_dAccepted = 7.5;
    // Time 0.25 gives 1 and time 0.75 gives -1; acceptance must then take -1, the later of the
    // two.
    host.instance.time = 0.25;
    Simulate_Harmonode(&host.instance);
    host.instance.time = 0.75;
    Simulate_Harmonode(&host.instance);
    EXPECT_EQ(record.m_pMDXData->m_dAccepted, 7.5) << "steps alone do not accept";
    host.take_trace();

    EXPECT_EQ(Validate_Harmonode(&host.instance), 1);
    EXPECT_EQ(record.m_pMDXData->m_dAccepted, -1.0);
    EXPECT_EQ(record.m_pMDXData->m_dValue, -1.0);
    EXPECT_EQ(host.take_trace(), Lines{"GetUserData ptr"});
}

TEST(Close, ReleasesTheTableOnceAndKeepsTheRecord)
{
    PluginHost host;
    // Source kind 0 differs from the helper's default of 1, so it can be recognised after the
    // closes.
    InstanceRecord& record = host.give_record({{50.0, 1.0, 0.0}}, 0);
    std::strcpy(record.m_szFileName, "wave.mdx");

    EXPECT_EQ(Close_Harmonode(&host.instance), 1);
    EXPECT_EQ(record.m_pMDXData, nullptr);
    EXPECT_EQ(Close_Harmonode(&host.instance), 1) << "a second close releases nothing";
    EXPECT_EQ(record.m_pMDXData, nullptr);
    EXPECT_STREQ(record.m_szFileName, "wave.mdx");
    EXPECT_EQ(record.m_bVoltageSource, 0);
    // The registration stays, which is how the second close still finds the record and returns 1.
    EXPECT_EQ(host.instance.user_data, &record);
    EXPECT_EQ(host.take_trace(), (Lines{"GetUserData ptr", "GetUserData ptr"}));
}

TEST(TimeStep, RejectedWritesDoNotStopTheLaterOnes)
{
    PluginHost host;
    // Frequency 0 and phase 0 make the value 2 at whatever time the host reports, so the test sets
    // none.
    host.give_record({{0.0, 2.0, 0.0}});
    set_state(host.instance);
    host.instance.rejected = {"SetRealRSEntry", "SetValNode_nc"};
    EXPECT_EQ(Simulate_Harmonode(&host.instance), 1);
    // A refused write is still recorded, so the trace equals that of an undisturbed step.
    EXPECT_EQ(host.take_trace(), step_lines("2", "-2"));
}

}  // namespace
