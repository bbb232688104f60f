#include "plugin/InstanceRecord.h"

#include "plugin/MDXLoading.h"

#include <chrono>

namespace {

// The finaliser of SplitMix64: each input bit changes about half of the output bits.
constexpr std::uint64_t Mix(std::uint64_t n) noexcept
{
    n = (n ^ (n >> 30)) * 0xBF58476D1CE4E5B9u;
    n = (n ^ (n >> 27)) * 0x94D049BB133111EBu;
    return n ^ (n >> 31);
}

constexpr std::uint32_t Fold(std::uint64_t n) noexcept
{
    return static_cast<std::uint32_t>(n ^ (n >> 32));
}

// Chosen once per process, so that a block kept from an earlier run of the host, whose
// table address meant something in that run only, does not match even where the block
// and the table come back at the same addresses.
std::uint64_t ProcessSeed() noexcept
{
    static const std::uint64_t s_nSeed = Mix(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        Mix(static_cast<std::uint64_t>(
            std::chrono::system_clock::now().time_since_epoch().count())));
    return s_nSeed;
}

// The check word of pTable attached to this record. The record's address enters without
// mixing, so one table gives different words in any two records whose addresses differ
// in their low 32 bits only: a block copied elsewhere does not match. 0 stands for "no
// own table" and never matches.
std::uint32_t TableMark(const InstanceRecord& record, const CMDXData* pTable) noexcept
{
    const auto nTable = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pTable));
    const auto nRecord = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&record));
    return Fold(Mix(nTable ^ ProcessSeed())) ^ Fold(nRecord);
}

bool HoldsOwnTable(const InstanceRecord& record) noexcept
{
    return record.m_pMDXData != nullptr && record.m_nTableMark != 0 &&
           record.m_nTableMark == TableMark(record, record.m_pMDXData);
}

// The loader stores its table through the address of m_pMDXData and never sees the
// record; the record marks what the loader left when the load is over, however it ends.
class CMarkLoadedTable {
public:
    explicit CMarkLoadedTable(InstanceRecord& record) noexcept : m_record(record) {}
    CMarkLoadedTable(const CMarkLoadedTable&) = delete;
    CMarkLoadedTable& operator=(const CMarkLoadedTable&) = delete;
    ~CMarkLoadedTable()
    {
        if (m_record.m_pMDXData != nullptr) {
            m_record.m_nTableMark = TableMark(m_record, m_record.m_pMDXData);
        }
    }

private:
    InstanceRecord& m_record;
};

}  // namespace

InstanceRecord* FetchInstanceRecord(CModUser* pInstance, std::uint32_t* pnSize)
{
    if (pInstance == nullptr) return nullptr;
    // The host always gets a place for the size, even where the caller does not look at it.
    std::uint32_t nSize = 0;
    void* pBlock = pInstance->GetUserData(&nSize);
    if (pnSize != nullptr) *pnSize = nSize;
    return static_cast<InstanceRecord*>(pBlock);
}

std::int32_t LoadTableFromFile(CModUser* pInstance, InstanceRecord& record)
{
    const CMarkLoadedTable markLoadedTable(record);
    return LoadMDXFile(pInstance, record.m_szFileName, &record.m_pMDXData);
}

void AttachTable(InstanceRecord& record, CMDXData* pTable) noexcept
{
    if (pTable == nullptr) return;
    record.m_pMDXData = pTable;
    record.m_nTableMark = TableMark(record, pTable);
}

void ReleaseTable(InstanceRecord& record) noexcept
{
    delete record.m_pMDXData;
    record.m_pMDXData = nullptr;
    record.m_nTableMark = 0;
}

void ReleaseOwnTable(InstanceRecord& record) noexcept
{
    if (HoldsOwnTable(record)) delete record.m_pMDXData;
    record.m_pMDXData = nullptr;
    record.m_nTableMark = 0;
}
