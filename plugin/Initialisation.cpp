#include "plugin/Initialisation.h"

#include "platform/BoundedString.h"
#include "plugin/InstanceRecord.h"
#include "plugin/ModelTexts.h"

#include <cstring>
#include <new>

namespace {
const char* TextOrEmpty(const char* szText)
{
    return szText != nullptr ? szText : "";
}

// The length of a text, counted up to nLimit at most.
std::size_t BoundedLength(const char* szText, std::size_t nLimit)
{
    std::size_t nLength = 0;
    while (nLength < nLimit && szText[nLength] != '\0') ++nLength;
    return nLength;
}

// Room for a kind's name and its terminating zero: a longer "TYPE" names no kind.
constexpr std::size_t kKindSize = sizeof kKindVoltage;
static_assert(sizeof kKindCurrent == kKindSize, "both kinds' names have one length");

// Whether "TYPE" names this kind: both texts lower-cased, then compared whole, no blank
// trimmed.
bool NamesKind(const char* szType, const char* szKind)
{
    char szLowerType[kKindSize];
    char szLowerKind[kKindSize];
    if (StrCpyS(szLowerType, kKindSize, szType) != 0) return false;
    StrCpyS(szLowerKind, kKindSize, szKind);
    StrLwrS(szLowerType, kKindSize);
    StrLwrS(szLowerKind, kKindSize);
    return std::strcmp(szLowerType, szLowerKind) == 0;
}
}  // namespace

std::int32_t InitializeInstance(CModUser* pInstance)
{
    if (pInstance == nullptr) return 0;
    void* pBlock = pInstance->AllocateUserDataMemory(kInstanceRecordSize);
    pInstance->SetUserData(pBlock, kInstanceRecordSize);
    if (pBlock == nullptr) return 0;

    InstanceRecord* pRecord = new (pBlock) InstanceRecord;
    std::memset(pRecord->m_szFileName, 0, sizeof pRecord->m_szFileName);
    pRecord->m_pMDXData = nullptr;
    pRecord->m_bVoltageSource = 1;
    pRecord->m_nTableMark = 0;

    const char* szFile = TextOrEmpty(pInstance->GetValNode_ncFile(kParameterFile));
    const char* szType = TextOrEmpty(pInstance->GetNode_ncParam(kParameterKind));
    const std::size_t nFileLength = BoundedLength(szFile, kFileNameSize);
    const bool bVoltage = NamesKind(szType, kKindVoltage);
    const bool bCurrent = NamesKind(szType, kKindCurrent);
    if (nFileLength == 0 || nFileLength >= kFileNameSize || !(bVoltage || bCurrent)) {
        Report2Sim(pInstance, 0, kMessageInvalidCall);
        return 0;
    }
    if (bCurrent) pRecord->m_bVoltageSource = 0;
    StrCpyS(pRecord->m_szFileName, kFileNameSize, szFile);

    // The loader attaches its table to the record as soon as the table exists, also when
    // it fails later; the close callback releases the table either way.
    if (LoadTableFromFile(pInstance, *pRecord) == 0) return 0;

    if (pRecord->m_bVoltageSource != 0) {
        DeclareMatrixEntries(pInstance, kVoltageSourceEntries);
    } else {
        DeclareMatrixEntries(pInstance, kCurrentSourceEntries);
    }
    return 1;
}
