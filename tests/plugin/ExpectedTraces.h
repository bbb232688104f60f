// The trace lines the library's calls make, for the scenarios several tests share.
#ifndef HARMONODE_TESTS_PLUGIN_EXPECTEDTRACES_H
#define HARMONODE_TESTS_PLUGIN_EXPECTEDTRACES_H

#include <string>
#include <vector>

using Lines = std::vector<std::string>;

inline Lines joined(Lines head, const Lines& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// RegisterUserModel with index 0.
inline const Lines kModelDeclaration = {"SetDefName \"Harmonode\"", "SetModelType 1",
                                        "SetSimPref 10"};

// RegisterUMODELFct on an instance of the model with analysis type 0.
inline const Lines kAllCallbacksInstalled = {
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

// Prepare_Harmonode: the pins, the parameters and the outputs.
inline const Lines kDeclarations = {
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

// Initialize_Harmonode up to its parameters.
inline const Lines kInitialisationParameters = {
    "AllocateUserDataMemory 280",
    "SetUserData ptr 280",
    "GetValNode_ncFile \"CH\"",
    "GetNode_ncParam \"TYPE\"",
};

// The matrix entries of the two source kinds, after a successful load.
inline const Lines kVoltageEntries = {
    "SetSymbolicGSEntry 0 2", "SetSymbolicGSEntry 1 2", "SetSymbolicGSEntry 2 0",
    "SetSymbolicGSEntry 2 1", "SetRealGSEntry 0 2 1",   "SetRealGSEntry 1 2 -1",
    "SetRealGSEntry 2 0 1",   "SetRealGSEntry 2 1 -1",
};
inline const Lines kCurrentEntries = {
    "SetSymbolicGSEntry 0 2", "SetSymbolicGSEntry 1 2", "SetSymbolicGSEntry 2 2",
    "SetRealGSEntry 0 2 1",   "SetRealGSEntry 1 2 -1",  "SetRealGSEntry 2 2 1",
};

// The output values of one time step as the trace prints them.
struct StepOutputs {
    std::string value;  // e(t)
    std::string negated;
    std::string v;
    std::string i;
    std::string dv;
    std::string di;
};

// One time step of Simulate_Harmonode.
inline Lines time_step(const StepOutputs& out)
{
    return {
        "GetUserData ptr",
        "getISIM_BASE",
        "SetRealRSEntry 0 0",
        "SetRealRSEntry 1 0",
        "SetRealRSEntry 2 " + out.negated,
        "SetValNode_nc \"EMF\" " + out.value,
        "SetValNode_nc \"IS\" " + out.value,
        "GetSVVal 0",
        "GetSVVal 1",
        "SetValNode_nc \"V\" " + out.v,
        "GetSVVal 2",
        "SetValNode_nc \"I\" " + out.i,
        "GetDSVVal 0",
        "GetDSVVal 1",
        "SetValNode_nc \"dV\" " + out.dv,
        "GetDSVVal 2",
        "SetValNode_nc \"dI\" " + out.di,
    };
}

#endif
