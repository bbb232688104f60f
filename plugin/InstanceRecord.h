// InstanceRecord: the record of one model instance, in a block of the host's memory.
//
// The initialisation callback asks the host for the block, registers it as the instance's
// user data and fills it; every later callback finds it with CModUser::GetUserData. The
// host owns the block; the library never releases it. The record owns its table from the
// moment a table is attached until the close callback destroys it.
//
// A host may copy a block, hand back one it kept from an earlier run, or one it never
// cleared, so a table reference found in a block proves nothing: it may point into freed
// memory or anywhere. Whether a table is the record's own is therefore decided without
// following the reference, by a check word that ties the table's address to the record's
// address. It is written whenever the library attaches a table to the record and cleared
// whenever the table is released.
#ifndef HARMONODE_PLUGIN_INSTANCERECORD_H
#define HARMONODE_PLUGIN_INSTANCERECORD_H

#include "host/VantorixUser.h"
#include "mdx/MDXData.h"

#include <cstddef>
#include <cstdint>

// Room for a file path: 259 characters and the terminating zero.
inline constexpr std::size_t kFileNameSize = 260;

struct InstanceRecord {
    char m_szFileName[kFileNameSize];  // the MDX file path, zero-terminated
    CMDXData* m_pMDXData;              // the instance's table, or null
    std::int32_t m_bVoltageSource;     // 1: voltage source, 0: current source
    // In the four bytes after the source kind that alignment leaves over: the check word
    // of the table this library attached to this very record, 0 when there is none.
    std::uint32_t m_nTableMark;
};

// The size under which the record is registered with the host and compared on save.
inline constexpr std::uint32_t kInstanceRecordSize = 280;

// The three fields in order with natural alignment on a 64-bit target, the check word in
// what would otherwise be tail padding: hosts that keep or copy the block see the same
// bytes on every platform.
static_assert(sizeof(InstanceRecord) == kInstanceRecordSize, "record size");
static_assert(offsetof(InstanceRecord, m_szFileName) == 0, "file name offset");
static_assert(offsetof(InstanceRecord, m_pMDXData) == 264, "table offset");
static_assert(offsetof(InstanceRecord, m_bVoltageSource) == 272, "source kind offset");
static_assert(offsetof(InstanceRecord, m_nTableMark) == 276, "check word in the tail");

// The instance's record, or null when the host holds none for it. The size the host
// reports with the record goes to *pnSize when pnSize is not null.
InstanceRecord* FetchInstanceRecord(CModUser* pInstance, std::uint32_t* pnSize = nullptr);

// Has the MDX loader load the table of the file the record names (rewriting the name in
// place, Report2Sim for its failures) and marks the table the loader stored in the record
// as the record's own, also when the load fails or raises. Returns the loader's result.
std::int32_t LoadTableFromFile(CModUser* pInstance, InstanceRecord& record);

// Stores a table that the library has just made for this record and marks it as the
// record's own. Null attaches nothing and leaves the record as it is.
void AttachTable(InstanceRecord& record, CMDXData* pTable) noexcept;

// Destroys the record's table, if any; the record then holds none.
void ReleaseTable(InstanceRecord& record) noexcept;

// Destroys the record's table only when its check word shows that the library attached
// it to this very record; any other reference (a block copied from another instance, a
// stale or foreign pointer) is neither followed nor released. Either way the record holds
// no table afterwards.
void ReleaseOwnTable(InstanceRecord& record) noexcept;

#endif
