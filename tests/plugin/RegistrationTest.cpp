// Registration and declaration: what the library declares and installs, in which order.
#include "plugin/Exports.h"
#include "tests/plugin/PluginHost.h"

#include <gtest/gtest.h>

namespace {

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
                         ::testing::Values(RegisterModelCase{"Zero",
                                                             0,
                                                             {"SetDefName \"Harmonode\"",
                                                              "SetModelType 1", "SetSimPref 10"}},
                                           RegisterModelCase{"One", 1, {}},
                                           RegisterModelCase{"MinusOne", -1, {}},
                                           RegisterModelCase{"Large", 2147483647, {}}),
                         [](const auto& test_case) { return std::string(test_case.param.name); });

const Lines kPrepareOnly = {"GetDefName", "SetUMODPrepFct Prepare_Harmonode", "GetAnalysisType"};
const Lines kEverything = {
    "GetDefName",
    "SetUMODPrepFct Prepare_Harmonode",
    "GetAnalysisType",
    "SetUMODInitFct Initialize_Harmonode",
    "SetUMODSimFct Simulate_Harmonode",
    "SetUMODCloseFct Close_Harmonode",
    "SetUMODValidFct Validate_Harmonode",
    "SetUMODSerializerFct Serialize_Harmonode",
    "AddAvailableAnalysisType 0 null",
};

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
    host.instance.analysis_type = static_cast<eAnlsType>(c.analysis_type);
    host.instance.rejected = c.rejected;
    EXPECT_EQ(RegisterUMODELFct(&host.instance), 1);
    EXPECT_EQ(host.take_trace(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Registration, RegisterUMODELFctTest,
    ::testing::Values(InstallCase{"AnalysisZero", "Harmonode", 0, {}, kEverything},
                      InstallCase{"AnalysisThree", "Harmonode", 3, {}, kPrepareOnly},
                      InstallCase{"AnalysisMinusOne", "Harmonode", -1, {}, kPrepareOnly},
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
                          "Harmonode",
                          0,
                          {"SetUMODPrepFct", "SetUMODInitFct", "SetUMODSimFct", "SetUMODCloseFct",
                           "SetUMODValidFct", "SetUMODSerializerFct", "AddAvailableAnalysisType"},
                          kEverything}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

TEST(RegisterUMODELFct, InstallsTheExportedFunctions)
{
    PluginHost host;
    RegisterUMODELFct(&host.instance);
    const InstalledCallbacks& installed = host.instance.installed;
    EXPECT_EQ(installed.prepare, &Prepare_Harmonode);
    EXPECT_EQ(installed.initialize, &Initialize_Harmonode);
    EXPECT_EQ(installed.simulate, &Simulate_Harmonode);
    EXPECT_EQ(installed.close, &Close_Harmonode);
    EXPECT_EQ(installed.validate, &Validate_Harmonode);
    EXPECT_EQ(installed.serialize, &Serialize_Harmonode);
}

const Lines kDeclarations = {
    "AddNode__c \"N1\" \"ELECTRICAL\"", "AddNode__c \"N2\" \"ELECTRICAL\"",
    "AddNode_nc \"CH\" \"\" 1 0",       "SetDataTypeNode_nc \"CH\" 9",
    "AddNode_nc \"TYPE\" 0 1 0",        "SetDataTypeNode_nc \"TYPE\" 13",
    "AddNode_nc \"EMF\" 0 2 0",         "SetUnitNameNode_nc \"EMF\" \"V\" \"VOLTAGE\"",
    "AddNode_nc \"IS\" 0 2 0",          "SetUnitNameNode_nc \"IS\" \"A\" \"CURRENT\"",
    "AddNode_nc \"V\" 0 2 0",           "SetUnitNameNode_nc \"V\" \"V\" \"VOLTAGE\"",
    "AddNode_nc \"I\" 0 2 0",           "SetUnitNameNode_nc \"I\" \"A\" \"CURRENT\"",
    "AddNode_nc \"dV\" 0 2 0",          "SetUnitNameNode_nc \"dV\" \"V\" \"VOLTAGE\"",
    "AddNode_nc \"dI\" 0 2 0",          "SetUnitNameNode_nc \"dI\" \"A\" \"CURRENT\"",
};

class PrepareTest : public ::testing::TestWithParam<std::set<std::string>> {};

TEST_P(PrepareTest, IssuesTheEighteenDeclarationsInOrder)
{
    PluginHost host;
    host.instance.rejected = GetParam();
    EXPECT_EQ(Prepare_Harmonode(&host.instance), 1);
    EXPECT_EQ(host.take_trace(), kDeclarations);
}

INSTANTIATE_TEST_SUITE_P(
    Registration, PrepareTest,
    ::testing::Values(std::set<std::string>{}, std::set<std::string>{"AddNode__c"},
                      std::set<std::string>{"AddNode_nc"},
                      std::set<std::string>{"SetDataTypeNode_nc", "SetUnitNameNode_nc"}));

TEST(Prepare, MayBeCalledAgainWithTheSameEffect)
{
    PluginHost host;
    Prepare_Harmonode(&host.instance);
    host.take_trace();
    EXPECT_EQ(Prepare_Harmonode(&host.instance), 1);
    EXPECT_EQ(host.take_trace(), kDeclarations);
}

}  // namespace
