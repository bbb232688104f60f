// Registration and declaration: what the library declares and installs, in which order.
#include "host/HarmonodeModel.h"
#include "plugin/Exports.h"
#include "tests/plugin/PluginHost.h"

#include <gtest/gtest.h>

using recording::InstalledCallbacks;
using recording::RecordingDecl;
using recording::Trace;

namespace {

// Checks which host calls the two registration functions and the prepare callback make, and in
// what order. A recording object writes one line per host call into a trace, and the tests compare
// the whole trace with an expected list, so an extra, lost or moved call fails. The return value
// is 1 even where nothing is declared or installed or the host refuses, which leaves the trace as
// the evidence. One test compares the installed function addresses instead.
struct RegisterModelCase {
    const char* name;
    std::int32_t index;
    Lines expected;
};
HX_PRINTS_AS_NAME(RegisterModelCase)

class RegisterUserModelTest : public ::testing::TestWithParam<RegisterModelCase> {};

TEST_P(RegisterUserModelTest, DeclaresTheModelOnlyForIndexZero)
{
    const RegisterModelCase& c = GetParam();
    Trace trace;
    RecordingDecl decl(trace);
    EXPECT_EQ(RegisterUserModel(c.index, &decl), 1);
    EXPECT_EQ(trace.lines(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Registration, RegisterUserModelTest,
                         ::testing::Values(RegisterModelCase{"Zero", 0, kModelDeclaration},
                                           RegisterModelCase{"One", 1, {}},
                                           RegisterModelCase{"MinusOne", -1, {}},
                                           RegisterModelCase{"Large", 2147483647, {}}),
                         CaseName());

// The prepare callback is installed before the analysis type is asked for. A type other than 0
// therefore ends the sequence here, with that one callback in place.
const Lines kPrepareOnly = {"GetDefName", "SetUMODPrepFct Prepare_Harmonode", "GetAnalysisType"};

// An absent `def_name` is a host that has no name to give; `rejected` names the host operations
// that refuse.
struct InstallCase {
    const char* name;
    std::optional<std::string> def_name;
    std::int32_t analysis_type;
    std::set<std::string> rejected;
    Lines expected;
};
HX_PRINTS_AS_NAME(InstallCase)

class RegisterUMODELFctTest : public ::testing::TestWithParam<InstallCase> {};

TEST_P(RegisterUMODELFctTest, InstallsTheCallbacksOnInstancesOfTheModel)
{
    const InstallCase& c = GetParam();
    PluginHost host;
    host.instance.def_name = c.def_name;
    // The case holds a plain integer so that values such as -1 can be given without an enumerator.
    host.instance.analysis_type = static_cast<eAnlsType>(c.analysis_type);
    host.instance.rejected = c.rejected;
    EXPECT_EQ(RegisterUMODELFct(&host.instance), 1);
    EXPECT_EQ(host.take_trace(), c.expected);
}

// The name must match as a whole and in case: a trailing blank or a missing last letter stops
// after GetDefName, before anything is installed.
INSTANTIATE_TEST_SUITE_P(
    Registration, RegisterUMODELFctTest,
    ::testing::Values(InstallCase{"AnalysisZero", kDefinitionName, 0, {}, kAllCallbacksInstalled},
                      InstallCase{"AnalysisThree", kDefinitionName, 3, {}, kPrepareOnly},
                      InstallCase{"AnalysisMinusOne", kDefinitionName, -1, {}, kPrepareOnly},
                      InstallCase{"LowerCase", "harmonode", 0, {}, {"GetDefName"}},
                      InstallCase{"UpperCase", "HARMONODE", 0, {}, {"GetDefName"}},
                      InstallCase{"TrailingBlank", "Harmonode ", 0, {}, {"GetDefName"}},
                      InstallCase{"LeadingBlank", " Harmonode", 0, {}, {"GetDefName"}},
                      InstallCase{"Prefix", "Harmono", 0, {}, {"GetDefName"}},
                      InstallCase{"Empty", "", 0, {}, {"GetDefName"}},
                      InstallCase{"NullName", std::nullopt, 0, {}, {"GetDefName"}},
                      // The host's answers do not change what is installed.
                      InstallCase{
                          "HostRejectsEverything",
                          kDefinitionName,
                          0,
                          {"SetUMODPrepFct", "SetUMODInitFct", "SetUMODSimFct", "SetUMODCloseFct",
                           "SetUMODValidFct", "SetUMODSerializerFct", "AddAvailableAnalysisType"},
                          kAllCallbacksInstalled}),
    CaseName());

TEST(RegisterUMODELFct, InstallsTheExportedFunctions)
{
    PluginHost host;
    // No name or analysis type is set, so this relies on the defaults of the recording instance
    // leading to a full installation.
    RegisterUMODELFct(&host.instance);
    const InstalledCallbacks& installed = host.instance.installed;
    EXPECT_EQ(installed.prepare, &Prepare_Harmonode);
    EXPECT_EQ(installed.initialize, &Initialize_Harmonode);
    EXPECT_EQ(installed.simulate, &Simulate_Harmonode);
    EXPECT_EQ(installed.close, &Close_Harmonode);
    EXPECT_EQ(installed.validate, &Validate_Harmonode);
    EXPECT_EQ(installed.serialize, &Serialize_Harmonode);
}

class PrepareTest : public ::testing::TestWithParam<std::set<std::string>> {};

TEST_P(PrepareTest, IssuesTheEighteenDeclarationsInOrder)
{
    PluginHost host;
    // A refused declaration must neither cut the sequence short nor change the return value, so
    // each case expects the same trace.
    host.instance.rejected = GetParam();
    EXPECT_EQ(Prepare_Harmonode(&host.instance), 1);
    EXPECT_EQ(host.take_trace(), kDeclarations);
}

INSTANTIATE_TEST_SUITE_P(
    Registration, PrepareTest,
    ::testing::Values(std::set<std::string>{}, std::set<std::string>{"AddNode__c"},
                      std::set<std::string>{"AddNode_nc"},
                      std::set<std::string>{"SetDataTypeNode_nc", "SetUnitNameNode_nc"}),
    [](const ::testing::TestParamInfo<std::set<std::string>>& param_info) {
        // An empty set gives "NothingRejected", one refused AddNode_nc gives "AddNode_ncRejected".
        // The set is sorted, so the name of a case is stable.
        std::string name = param_info.param.empty() ? "Nothing" : "";
        for (const std::string& operation : param_info.param) name += operation;
        return name + "Rejected";
    });

TEST(Prepare, MayBeCalledAgainWithTheSameEffect)
{
    PluginHost host;
    Prepare_Harmonode(&host.instance);
    // Drops the lines of the first call; otherwise the comparison below would see the declarations
    // twice.
    host.take_trace();
    EXPECT_EQ(Prepare_Harmonode(&host.instance), 1);
    EXPECT_EQ(host.take_trace(), kDeclarations);
}

}  // namespace
