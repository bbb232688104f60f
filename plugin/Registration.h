// Registration and declaration: the model as the host sees it before any instance runs.
#ifndef HARMONODE_PLUGIN_REGISTRATION_H
#define HARMONODE_PLUGIN_REGISTRATION_H

#include "host/VantorixUser.h"

#include <cstdint>

// With nIndex 0 declares the model (name, model type 1, simulation preference 10); any
// other index declares nothing. Returns 1.
std::int32_t RegisterModel(std::int32_t nIndex, CUModDecl* pDecl);

// The instance callbacks that InstallCallbacks installs: the library's exported ones.
struct CModelCallbacks {
    UMODFCT m_pPrepare;
    UMODFCT m_pInitialize;
    UMODFCT m_pSimulate;
    UMODFCT m_pClose;
    UMODFCT m_pValidate;
    UMODSERFCT m_pSerialize;
};

// On an instance of this model installs the declaration callback and, for analysis type
// 0, the other five callbacks and the announcement of that analysis type. Instances of
// other models are left alone. Returns 1.
std::int32_t InstallCallbacks(CModUser* pInstance, const CModelCallbacks& callbacks);

// Declares the two pins, the two parameters and the six outputs. Returns 1.
std::int32_t DeclareInstance(CModUser* pInstance);

#endif
