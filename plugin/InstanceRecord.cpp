#include "plugin/InstanceRecord.h"

InstanceRecord* FetchInstanceRecord(CModUser* pInstance, std::uint32_t* pnSize)
{
    if (pInstance == nullptr) return nullptr;
    // The host always gets a place for the size, even where the caller does not look at it.
    std::uint32_t nSize = 0;
    void* pBlock = pInstance->GetUserData(&nSize);
    if (pnSize != nullptr) *pnSize = nSize;
    return static_cast<InstanceRecord*>(pBlock);
}

void AttachTable(InstanceRecord& record, CMDXData* pTable) noexcept
{
    if (pTable == nullptr) return;
    pTable->m_ppAttachedTo = &record.m_pMDXData;
    record.m_pMDXData = pTable;
}

void ReleaseTable(InstanceRecord& record) noexcept
{
    delete record.m_pMDXData;
    record.m_pMDXData = nullptr;
}

void ReleaseOwnTable(InstanceRecord& record) noexcept
{
    CMDXData* pTable = record.m_pMDXData;
    record.m_pMDXData = nullptr;
    if (pTable != nullptr && pTable->m_ppAttachedTo == &record.m_pMDXData) delete pTable;
}
