// The registration of a stand-in model library (a test's own library that a host loads in
// place of Harmonode): the model declared under the contract's name, and the stand-in's
// callbacks installed on instances of that model, as the real library does it.
#ifndef HARMONODE_TESTS_SUPPORT_STANDINMODEL_H
#define HARMONODE_TESTS_SUPPORT_STANDINMODEL_H

#include "host/HarmonodeModel.h"
#include "host/VantorixUser.h"
#include "hosts/recording/HostAnswers.h"  // InstalledCallbacks

#include <cstdint>
#include <cstring>

// What RegisterUserModel does.
inline std::int32_t declare_stand_in(std::int32_t index, CUModDecl* declaration)
{
    if (index == 0) declaration->SetDefName(kDefinitionName);
    return 1;
}

// What RegisterUMODELFct does; a callback left null is installed as null.
inline std::int32_t install_stand_in(CModUser* instance,
                                     const recording::InstalledCallbacks& callbacks)
{
    const char* name = instance->GetDefName();
    if (name == nullptr || std::strcmp(name, kDefinitionName) != 0) return 1;
    instance->SetUMODPrepFct(callbacks.prepare);
    instance->SetUMODInitFct(callbacks.initialize);
    instance->SetUMODSimFct(callbacks.simulate);
    instance->SetUMODCloseFct(callbacks.close);
    instance->SetUMODValidFct(callbacks.validate);
    instance->SetUMODSerializerFct(callbacks.serialize);
    return 1;
}

// Defines the library's two exported registration functions with these callbacks (an
// InstalledCallbacks initialiser), at namespace scope.
#define HX_STAND_IN_EXPORTS(...)                                                      \
    extern "C" __attribute__((visibility("default"))) std::int32_t RegisterUserModel( \
        std::int32_t index, CUModDecl* declaration)                                   \
    {                                                                                 \
        return declare_stand_in(index, declaration);                                  \
    }                                                                                 \
    extern "C" __attribute__((visibility("default"))) std::int32_t RegisterUMODELFct( \
        CModUser* instance)                                                           \
    {                                                                                 \
        return install_stand_in(instance, recording::InstalledCallbacks __VA_ARGS__); \
    }

#endif
