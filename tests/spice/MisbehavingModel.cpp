// A stand-in for the Harmonode library that misbehaves on request, so that the bridge's
// refusals can be seen: the word in the instance's "CH" file name chooses the fault.
// Without one it is an ideal source of 1 (V or A, by "TYPE").
#include "host/VantorixUser.h"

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
};

const std::pair<const char*, Fault> kFaultWords[] = {
    {"wrong-matrix", kWrongMatrix},      {"throw-in-step", kThrowInStep}, {"fail-step", kFailStep},
    {"throw-at-accept", kThrowAtAccept}, {"pin-current", kPinCurrent},
};

Fault fault_of(CModUser* instance)
{
    std::uint32_t size = 0;
    const void* data = instance->GetUserData(&size);
    return data != nullptr ? *static_cast<const Fault*>(data) : kNoFault;
}

std::int32_t prepare(CModUser*)
{
    return 1;
}

std::int32_t initialize(CModUser* instance)
{
    auto* fault = static_cast<Fault*>(instance->AllocateUserDataMemory(sizeof(Fault)));
    instance->SetUserData(fault, sizeof(Fault));
    if (fault == nullptr) return 0;
    const char* file = instance->GetValNode_ncFile("CH");
    const char* type = instance->GetNode_ncParam("TYPE");
    *fault = kNoFault;
    for (const auto& [word, chosen] : kFaultWords) {
        if (file != nullptr && std::strstr(file, word) != nullptr) *fault = chosen;
    }
    if (*fault == kWrongMatrix) {
        instance->SetSymbolicGSEntry(0, 0);
        instance->SetSymbolicGSEntry(1, 1);
        instance->SetSymbolicGSEntry(2, 2);
        instance->SetRealGSEntry(0, 0, 1e-3);
        instance->SetRealGSEntry(1, 1, 1e-3);
        instance->SetRealGSEntry(2, 2, 1.0);
    } else if (type != nullptr && (type[0] == 'I' || type[0] == 'i')) {
        instance->SetSymbolicGSEntry(0, 2);
        instance->SetSymbolicGSEntry(1, 2);
        instance->SetSymbolicGSEntry(2, 2);
        instance->SetRealGSEntry(0, 2, 1.0);
        instance->SetRealGSEntry(1, 2, -1.0);
        instance->SetRealGSEntry(2, 2, 1.0);
    } else {
        instance->SetSymbolicGSEntry(0, 2);
        instance->SetSymbolicGSEntry(1, 2);
        instance->SetSymbolicGSEntry(2, 0);
        instance->SetSymbolicGSEntry(2, 1);
        instance->SetRealGSEntry(0, 2, 1.0);
        instance->SetRealGSEntry(1, 2, -1.0);
        instance->SetRealGSEntry(2, 0, 1.0);
        instance->SetRealGSEntry(2, 1, -1.0);
    }
    return 1;
}

std::int32_t simulate(CModUser* instance)
{
    const Fault fault = fault_of(instance);
    if (fault == kThrowInStep) throw std::runtime_error("the table broke");
    if (fault == kFailStep) return 0;
    instance->SetRealRSEntry(0, fault == kPinCurrent ? 1e-3 : 0.0);
    instance->SetRealRSEntry(1, 0.0);
    instance->SetRealRSEntry(2, -1.0);
    return 1;
}

std::int32_t validate(CModUser* instance)
{
    if (fault_of(instance) == kThrowAtAccept) throw std::runtime_error("no memory at acceptance");
    return 1;
}

std::int32_t close_instance(CModUser*)
{
    return 1;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) std::int32_t RegisterUserModel(std::int32_t index,
                                                                      CUModDecl* declaration)
{
    if (index == 0) declaration->SetDefName("Harmonode");
    return 1;
}

__attribute__((visibility("default"))) std::int32_t RegisterUMODELFct(CModUser* instance)
{
    instance->SetUMODPrepFct(prepare);
    instance->SetUMODInitFct(initialize);
    instance->SetUMODSimFct(simulate);
    instance->SetUMODCloseFct(close_instance);
    instance->SetUMODValidFct(validate);
    return 1;
}
}
