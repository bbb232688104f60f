// A stand-in model library for harmonode-sim's tests: the same two registration functions
// and the same equation pattern as the real model, with a source of known value
// e(t) = 1 + 2*sin(2*pi*50*t), and misbehaviours chosen by the instance's "CH" text, so
// that the host's handling of a library that fails can be shown.
//
//   "CH"            what the instance does
//   (anything else) behaves
//   throw-step      the time step raises an error
//   refuse-step     the time step returns 0
//   refuse-late     the time step returns 0 from t = 1 ms on, after a hundred good points
//   no-output       the time step sets no "dI"
//   undeclared      the initialisation sets a matrix value it did not declare
//   nan-source      the source value is NaN
//   wrong-row       the time step writes a right side in row 3
// "TYPE" "I_Src" makes it a current source, anything else a voltage source.
#include "host/HarmonodeModel.h"
#include "host/VantorixUser.h"
#include "platform/Archive.h"
#include "tests/support/StandInModel.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

struct FakeRecord {
    char behaviour[32];
    double value;
};

FakeRecord* record_of(CModUser* instance)
{
    std::uint32_t size = 0;
    return static_cast<FakeRecord*>(instance->GetUserData(&size));
}

bool is(const FakeRecord* record, const char* behaviour)
{
    return std::strcmp(record->behaviour, behaviour) == 0;
}

std::int32_t prepare(CModUser* instance)
{
    instance->AddNode__c(kPinN1, kPinNature);
    instance->AddNode__c(kPinN2, kPinNature);
    return 1;
}

std::int32_t initialize(CModUser* instance)
{
    auto* record = static_cast<FakeRecord*>(instance->AllocateUserDataMemory(sizeof(FakeRecord)));
    instance->SetUserData(record, sizeof(FakeRecord));
    if (record == nullptr) return 0;
    const char* ch = instance->GetValNode_ncFile(kParameterFile);
    const char* type = instance->GetNode_ncParam(kParameterKind);
    // All bytes zero are 0.0 in IEEE 754 doubles, which every platform built here uses.
    // cppcheck-suppress memsetClassFloat
    std::memset(record, 0, sizeof *record);
    std::strncpy(record->behaviour, ch != nullptr ? ch : "", sizeof record->behaviour - 1);
    const bool voltage = type == nullptr || std::strcmp(type, kKindCurrent) != 0;
    if (voltage) {
        DeclareMatrixEntries(instance, kVoltageSourceEntries);
    } else {
        DeclareMatrixEntries(instance, kCurrentSourceEntries);
    }
    if (is(record, "undeclared")) instance->SetRealGSEntry(kVariableN1, kVariableN1, 1.0);
    return 1;
}

std::int32_t simulate(CModUser* instance)
{
    FakeRecord* record = record_of(instance);
    if (record == nullptr) return 0;
    if (is(record, "throw-step")) throw std::runtime_error("the fake model fails on purpose");
    if (is(record, "refuse-step")) return 0;
    const double t = getISIM_BASE(instance);
    if (is(record, "refuse-late") && t >= 1e-3) return 0;
    record->value = is(record, "nan-source") ? std::numeric_limits<double>::quiet_NaN()
                                             : 1.0 + 2.0 * std::sin(6.283185307179586 * 50.0 * t);
    instance->SetRealRSEntry(kVariableN1, 0.0);
    instance->SetRealRSEntry(kVariableN2, 0.0);
    instance->SetRealRSEntry(is(record, "wrong-row") ? 3 : kSourceRow, -record->value);
    instance->SetValNode_nc(kOutputEMF, record->value);
    instance->SetValNode_nc(kOutputIS, record->value);
    instance->SetValNode_nc(kOutputV,
                            instance->GetSVVal(kVariableN1) - instance->GetSVVal(kVariableN2));
    instance->SetValNode_nc(kOutputI, instance->GetSVVal(kVariableBranch));
    instance->SetValNode_nc(kOutputdV,
                            instance->GetDSVVal(kVariableN1) - instance->GetDSVVal(kVariableN2));
    if (!is(record, "no-output"))
        instance->SetValNode_nc(kOutputdI, instance->GetDSVVal(kVariableBranch));
    return 1;
}

std::int32_t validate(CModUser* instance)
{
    return record_of(instance) != nullptr ? 1 : 0;
}
std::int32_t close(CModUser* instance)
{
    return record_of(instance) != nullptr ? 1 : 0;
}

// Stores one row (frequency 50, amplitude 2, phase 0) in the table's record layout.
std::int32_t serialize(CArchive& archive, CModUser* instance)
{
    FakeRecord* record = record_of(instance);
    if (record == nullptr) return 0;
    if (archive.IsLoading()) {
        std::uint32_t rows = 0;
        double ignored = 0.0;
        archive >> rows >> ignored >> ignored;
        for (std::uint32_t i = 0; i < 3 * rows; ++i) archive >> ignored;
        return 1;
    }
    archive << std::uint32_t{1} << 0.0 << record->value << 50.0 << 2.0 << 0.0;
    return 1;
}

}  // namespace

HX_STAND_IN_EXPORTS({prepare, initialize, simulate, close, validate, serialize})
