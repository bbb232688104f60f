// The eight functions the library exports, undecorated. A host finds RegisterUserModel and
// RegisterUMODELFct by name; the callbacks reach it through the installers.
#ifndef HARMONODE_PLUGIN_EXPORTS_H
#define HARMONODE_PLUGIN_EXPORTS_H

#include "host/VantorixUser.h"

#include <cstdint>

extern "C" {
std::int32_t RegisterUserModel(std::int32_t nIndex, CUModDecl* pDecl);
std::int32_t RegisterUMODELFct(CModUser* pInstance);
std::int32_t Prepare_Harmonode(CModUser* pInstance);
std::int32_t Initialize_Harmonode(CModUser* pInstance);
std::int32_t Simulate_Harmonode(CModUser* pInstance);
std::int32_t Validate_Harmonode(CModUser* pInstance);
std::int32_t Close_Harmonode(CModUser* pInstance);
std::int32_t Serialize_Harmonode(CArchive& archive, CModUser* pInstance);
}

#endif
