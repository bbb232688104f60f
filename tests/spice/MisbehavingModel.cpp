// A stand-in for the Harmonode library that misbehaves on request, so that the bridge's
// refusals can be seen, or that makes its value from what the host reports, so that the
// host's answers can be seen: the word in the instance's "CH" file name chooses. Without
// one it is an ideal source of 1 (V or A, by "TYPE").
#include "host/HarmonodeModel.h"
#include "host/VantorixUser.h"
#include "tests/support/StandInModel.h"

#include <cstring>
#include <stdexcept>

namespace {

enum Fault : std::int32_t {
    kNoFault,
    kWrongMatrix,  // declares the entries of a resistor, not of a source
    kThrowInStep,  // the time step raises an error
    kFailStep,     // the time step returns 0
    kThrowAtAccept,
    kPinCurrent,  // the time step writes a right side into a pin's row
    // e = 1 + the host's state: for a voltage source with a 1k resistor across it,
    // 0.5 (V(N1) - V(N2) - 1000 I); for a current source, I.
    kFollowState,
    // e = 1 + 1e-6 (dV(N1) - dV(N2)).
    kFollowDerivative,
};

const std::pair<const char*, Fault> kFaultWords[] = {
    {"wrong-matrix", kWrongMatrix},
    {"throw-in-step", kThrowInStep},
    {"fail-step", kFailStep},
    {"throw-at-accept", kThrowAtAccept},
    {"pin-current", kPinCurrent},
    {"follow-state", kFollowState},
    {"follow-derivative", kFollowDerivative},
};

// What the fault needs besides the fault itself.
struct FakeRecord {
    Fault fault;
    bool voltage_source;
};

FakeRecord record_of(CModUser* instance)
{
    std::uint32_t size = 0;
    const void* data = instance->GetUserData(&size);
    return data != nullptr ? *static_cast<const FakeRecord*>(data) : FakeRecord{kNoFault, true};
}

double value_of(CModUser* instance, const FakeRecord& record)
{
    if (record.fault == kFollowDerivative) {
        return 1.0 + 1e-6 * (instance->GetDSVVal(kVariableN1) - instance->GetDSVVal(kVariableN2));
    }
    if (record.fault != kFollowState) return 1.0;
    const double branch = instance->GetSVVal(kVariableBranch);
    if (!record.voltage_source) return 1.0 + branch;
    return 1.0 + 0.5 * (instance->GetSVVal(kVariableN1) - instance->GetSVVal(kVariableN2) -
                        1000.0 * branch);
}

std::int32_t prepare(CModUser*)
{
    return 1;
}

std::int32_t initialize(CModUser* instance)
{
    auto* record = static_cast<FakeRecord*>(instance->AllocateUserDataMemory(sizeof(FakeRecord)));
    instance->SetUserData(record, sizeof(FakeRecord));
    if (record == nullptr) return 0;
    const char* file = instance->GetValNode_ncFile(kParameterFile);
    const char* type = instance->GetNode_ncParam(kParameterKind);
    record->fault = kNoFault;
    record->voltage_source = !(type != nullptr && (type[0] == 'I' || type[0] == 'i'));
    for (const auto& [word, chosen] : kFaultWords) {
        if (file != nullptr && std::strstr(file, word) != nullptr) record->fault = chosen;
    }
    if (record->fault == kWrongMatrix) {
        instance->SetSymbolicGSEntry(0, 0);
        instance->SetSymbolicGSEntry(1, 1);
        instance->SetSymbolicGSEntry(2, 2);
        instance->SetRealGSEntry(0, 0, 1e-3);
        instance->SetRealGSEntry(1, 1, 1e-3);
        instance->SetRealGSEntry(2, 2, 1.0);
    } else if (!record->voltage_source) {
        DeclareMatrixEntries(instance, kCurrentSourceEntries);
    } else {
        DeclareMatrixEntries(instance, kVoltageSourceEntries);
    }
    return 1;
}

std::int32_t simulate(CModUser* instance)
{
    const FakeRecord record = record_of(instance);
    if (record.fault == kThrowInStep) throw std::runtime_error("the table broke");
    if (record.fault == kFailStep) return 0;
    instance->SetRealRSEntry(kVariableN1, record.fault == kPinCurrent ? 1e-3 : 0.0);
    instance->SetRealRSEntry(kVariableN2, 0.0);
    instance->SetRealRSEntry(kSourceRow, -value_of(instance, record));
    return 1;
}

std::int32_t validate(CModUser* instance)
{
    if (record_of(instance).fault == kThrowAtAccept)
        throw std::runtime_error("no memory at acceptance");
    return 1;
}

std::int32_t close_instance(CModUser*)
{
    return 1;
}

}  // namespace

HX_STAND_IN_EXPORTS({prepare, initialize, simulate, close_instance, validate, nullptr})
