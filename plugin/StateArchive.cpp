#include "plugin/StateArchive.h"

#include "platform/BoundedString.h"
#include "plugin/InstanceRecord.h"
#include "plugin/ModelTexts.h"

namespace {
std::int32_t StoreTable(CArchive& archive, const InstanceRecord& record)
{
    if (record.m_pMDXData == nullptr) return 0;
    record.m_pMDXData->Serialize(archive);
    return 1;
}

std::int32_t LoadTable(CArchive& archive, CModUser* pInstance, InstanceRecord& record)
{
    // A table this library attached to this very record would be lost when the reference
    // is cleared, so it is released; any other reference (a block a host copied from
    // another instance, a stale or foreign pointer) is only cleared, never followed.
    ReleaseOwnTable(record);
    // Attached before anything is read: a broken archive leaves the part it read with the
    // record, for the close callback to release.
    AttachTable(record, new CMDXData);
    record.m_pMDXData->Serialize(archive);

    // A name that does not fit leaves the file name empty rather than shortened.
    const char* szFile = pInstance->GetValNode_ncFile(kParameterFile);
    StrCpyS(record.m_szFileName, kFileNameSize, szFile != nullptr ? szFile : "");
    return 1;
}
}  // namespace

std::int32_t SerializeInstance(CArchive& archive, CModUser* pInstance)
{
    std::uint32_t nSize = 0;
    InstanceRecord* pRecord = FetchInstanceRecord(pInstance, &nSize);
    if (pRecord == nullptr || nSize != kInstanceRecordSize) return 0;
    return archive.IsLoading() ? LoadTable(archive, pInstance, *pRecord)
                               : StoreTable(archive, *pRecord);
}
