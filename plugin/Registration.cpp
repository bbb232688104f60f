/*
 * Puts the model's contract into the host's own objects and keeps no state between calls.
 * RegisterModel writes the definition name into the declaration, and InstallCallbacks later
 * recognises its instances by comparing their name with the same constant. DeclareInstance then
 * adds the pins, parameters and outputs under names from the shared header. All three return 1
 * even when they did nothing, so the result never tells the caller whether a call applied.
 */
#include "plugin/Registration.h"

#include "plugin/ModelTexts.h"

#include <cstring>

namespace {
constexpr std::uint32_t kSimulationPreference = 10;

// Parameters the instance reads are declared with kind 1, outputs it writes with kind 2.
constexpr std::int32_t kNodeParameter = 1;
constexpr std::int32_t kNodeOutput = 2;
constexpr std::int32_t kNodeFlags = 0;
}  // namespace

std::int32_t RegisterModel(std::int32_t nIndex, CUModDecl* pDecl)
{
    if (nIndex != 0 || pDecl == nullptr) return 1;
    pDecl->SetDefName(kDefinitionName);
    pDecl->SetModelType(UMOD_TYPE_1);
    pDecl->SetSimPref(kSimulationPreference);
    return 1;
}

std::int32_t InstallCallbacks(CModUser* pInstance, const CModelCallbacks& callbacks)
{
    if (pInstance == nullptr) return 1;
    const char* szName = pInstance->GetDefName();
    // The null test must come first, since strcmp may not be given a null pointer.
    if (szName == nullptr || std::strcmp(szName, kDefinitionName) != 0) return 1;

    // Set before the analysis type is looked at, so an instance of this model in another analysis
    // still gets its declaration callback, but none of those below.
    pInstance->SetUMODPrepFct(callbacks.m_pPrepare);
    if (pInstance->GetAnalysisType() != ANLS_TYPE_0) return 1;

    pInstance->SetUMODInitFct(callbacks.m_pInitialize);
    pInstance->SetUMODSimFct(callbacks.m_pSimulate);
    pInstance->SetUMODCloseFct(callbacks.m_pClose);
    pInstance->SetUMODValidFct(callbacks.m_pValidate);
    pInstance->SetUMODSerializerFct(callbacks.m_pSerialize);
    pInstance->AddAvailableAnalysisType(ANLS_TYPE_0, nullptr);
    return 1;
}

std::int32_t DeclareInstance(CModUser* pInstance)
{
    if (pInstance == nullptr) return 1;
    pInstance->AddNode__c(kPinN1, kPinNature);
    pInstance->AddNode__c(kPinN2, kPinNature);

    pInstance->AddNode_nc(kParameterFile, "", kNodeParameter, kNodeFlags);
    pInstance->SetDataTypeNode_nc(kParameterFile, DATA_TYPE_FILE);
    // The source kind is a text choice, yet the host wants it declared with a number.
    pInstance->AddNode_nc(kParameterKind, 0.0, kNodeParameter, kNodeFlags);
    pInstance->SetDataTypeNode_nc(kParameterKind, DATA_TYPE_TEXT);

    // The output is added first; its unit and quantity are then set under the same name.
    for (const CModelOutput& output : kOutputs) {
        pInstance->AddNode_nc(output.m_szName, 0.0, kNodeOutput, kNodeFlags);
        pInstance->SetUnitNameNode_nc(output.m_szName, output.m_szUnit, output.m_szQuantity);
    }
    return 1;
}
