// How trace lines spell values, identically on Linux and Windows.
#include "host/HarmonodeModel.h"
#include "hosts/recording/RecordingHost.h"
#include "hosts/recording/TraceFormat.h"

#include <gtest/gtest.h>

#include <limits>

using recording::RecordingInstance;
using recording::Trace;

namespace trace = recording::trace;

namespace {

// The expected texts have up to 17 significant digits, enough to tell any two doubles apart, so
// 0.1 shows its rounding in the last digit. The signs of zero and NaN must survive too, though
// -0.0 == 0.0 as numbers.
TEST(TraceFormat, NumbersAsLinuxPrintsThem)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {-1.0, "-1"},
        {inf, "inf"},
        {-inf, "-inf"},
        {nan, "nan"},
        {-nan, "-nan"},
        {0.1, "0.10000000000000001"},
        {1e-5, "1.0000000000000001e-05"},
        {1e300, "1.0000000000000001e+300"},
        {5e-324, "4.9406564584124654e-324"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(trace::number(value), text);
}

TEST(TraceFormat, TextsQuotedAndEscaped)
{
    EXPECT_EQ(trace::quoted(nullptr), "null");
    EXPECT_EQ(trace::quoted(""), "\"\"");
    EXPECT_EQ(trace::quoted("N1"), "\"N1\"");
    EXPECT_EQ(trace::quoted("a\"b\\c"), "\"a\\\"b\\\\c\"");
    // Control characters become \x and two uppercase hex digits, so a text holding a newline still
    // takes a single trace line.
    EXPECT_EQ(trace::quoted("tab\there\n\x1f"), "\"tab\\x09here\\x0A\\x1F\"");
    EXPECT_EQ(trace::quoted("\xc3\xa9"), "\"\xc3\xa9\"") << "bytes above 0x7F pass unchanged";
}

TEST(RecordingHost, RecordsCallsAndAnswersFromItsSettings)
{
    Trace trace;
    RecordingInstance host(trace);
    host.parameters[kParameterFile] = std::string("wave.mdx");
    // A parameter set to nullopt and one never set, "OTHER" below, both answer nullptr, and both
    // queries still reach the trace.
    host.parameters[kParameterKind] = std::nullopt;
    host.host_path = std::string("/data");
    // Names a call that must fail: SetRealGSEntry returns 0 below while SetRealRSEntry, not
    // listed, returns 1. The refused call is recorded all the same.
    host.rejected.insert("SetRealGSEntry");
    host.state[0] = 2.5;

    EXPECT_STREQ(host.GetValNode_ncFile(kParameterFile), "wave.mdx");
    EXPECT_EQ(host.GetNode_ncParam(kParameterKind), nullptr);
    EXPECT_EQ(host.GetNode_ncParam("OTHER"), nullptr);
    EXPECT_EQ(host.SetRealGSEntry(1, 2, -1.0), 0);
    EXPECT_EQ(host.SetRealRSEntry(2, -0.0), 1);
    EXPECT_EQ(host.GetSVVal(0), 2.5);
    char buffer[260];
    EXPECT_EQ(getPATH(&host, 1, buffer, 260), 1);
    EXPECT_STREQ(buffer, "/data");
    void* block = host.AllocateUserDataMemory(280);
    host.SetUserData(block, 280);
    std::uint32_t size = 0;
    // The host must hand back the very block given to SetUserData, with its size through the out
    // parameter.
    EXPECT_EQ(host.GetUserData(&size), block);
    EXPECT_EQ(size, 280u);
    Report2Sim(&host, 0, "Fourier: x");
    host.SetUMODPrepFct(nullptr);

    // One line for each call above, in call order; filling the host's settings adds none. Non-null
    // pointers appear as "ptr", since addresses change from run to run, and a null one as "null".
    // Answers are left out, so the size 280 is missing from the GetUserData line.
    const std::vector<std::string> expected = {
        "GetValNode_ncFile \"CH\"", "GetNode_ncParam \"TYPE\"",    "GetNode_ncParam \"OTHER\"",
        "SetRealGSEntry 1 2 -1",    "SetRealRSEntry 2 -0",         "GetSVVal 0",
        "getPATH 1 ptr 260",        "AllocateUserDataMemory 280",  "SetUserData ptr 280",
        "GetUserData ptr",          "Report2Sim 0 \"Fourier: x\"", "SetUMODPrepFct null",
    };
    EXPECT_EQ(trace.lines(), expected);
    EXPECT_EQ(host.messages, std::vector<std::string>{"Fourier: x"});
}

}  // namespace
