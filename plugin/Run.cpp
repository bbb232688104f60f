#include "plugin/Run.h"

#include "plugin/InstanceRecord.h"
#include "plugin/ModelTexts.h"

std::int32_t SimulateInstance(CModUser* pInstance)
{
    InstanceRecord* pRecord = FetchInstanceRecord(pInstance);
    // A record without a table (its initialisation failed before the loader made one, or
    // it was closed) is treated like a missing record: nothing to evaluate, nothing written.
    if (pRecord == nullptr || pRecord->m_pMDXData == nullptr) return 0;

    const double t = getISIM_BASE(pInstance);
    pInstance->SetRealRSEntry(kVariableN1, 0.0);
    pInstance->SetRealRSEntry(kVariableN2, 0.0);
    const double e = pRecord->m_pMDXData->Evaluate(t);
    pInstance->SetRealRSEntry(kSourceRow, -e);

    pInstance->SetValNode_nc(kOutputEMF, e);
    pInstance->SetValNode_nc(kOutputIS, e);
    // Each difference reads the lower index first.
    const double dV1 = pInstance->GetSVVal(kVariableN1);
    const double dV2 = pInstance->GetSVVal(kVariableN2);
    pInstance->SetValNode_nc(kOutputV, dV1 - dV2);
    pInstance->SetValNode_nc(kOutputI, pInstance->GetSVVal(kVariableBranch));
    const double dDerivative1 = pInstance->GetDSVVal(kVariableN1);
    const double dDerivative2 = pInstance->GetDSVVal(kVariableN2);
    pInstance->SetValNode_nc(kOutputdV, dDerivative1 - dDerivative2);
    pInstance->SetValNode_nc(kOutputdI, pInstance->GetDSVVal(kVariableBranch));
    return 1;
}

std::int32_t ValidateInstance(CModUser* pInstance)
{
    InstanceRecord* pRecord = FetchInstanceRecord(pInstance);
    if (pRecord == nullptr || pRecord->m_pMDXData == nullptr) return 0;
    pRecord->m_pMDXData->m_dAccepted = pRecord->m_pMDXData->m_dValue;
    return 1;
}

std::int32_t CloseInstance(CModUser* pInstance)
{
    InstanceRecord* pRecord = FetchInstanceRecord(pInstance);
    if (pRecord == nullptr) return 0;
    ReleaseTable(*pRecord);
    return 1;
}
