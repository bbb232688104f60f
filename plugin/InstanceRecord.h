// InstanceRecord: the record of one model instance, in a block of the host's memory.
//
// The initialisation callback asks the host for the block, registers it as the instance's
// user data and fills it; every later callback finds it with CModUser::GetUserData. The
// host owns the block; the library never releases it. The record owns its table from the
// moment a table is attached until the close callback destroys it.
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
};

// The size under which the record is registered with the host and compared on save.
inline constexpr std::uint32_t kInstanceRecordSize = 280;

// The three fields in order with natural alignment on a 64-bit target: hosts that keep
// or copy the block see the same bytes on every platform.
static_assert(sizeof(InstanceRecord) == kInstanceRecordSize, "record size");
static_assert(offsetof(InstanceRecord, m_szFileName) == 0, "file name offset");
static_assert(offsetof(InstanceRecord, m_pMDXData) == 264, "table offset");
static_assert(offsetof(InstanceRecord, m_bVoltageSource) == 272, "source kind offset");

// The instance's record, or null when the host holds none for it. The size the host
// reports with the record goes to *pnSize when pnSize is not null.
InstanceRecord* FetchInstanceRecord(CModUser* pInstance, std::uint32_t* pnSize = nullptr);

// Stores a table that a restore has just made for this record and notes on the table the
// place it is attached to, as the MDX loader does for the tables it makes, so that the
// library can later recognise it as its own (see ReleaseOwnTable). Null attaches nothing
// and leaves the record's reference as it is.
void AttachTable(InstanceRecord& record, CMDXData* pTable) noexcept;

// Destroys the record's table, if any; the record then holds none.
void ReleaseTable(InstanceRecord& record) noexcept;

// Destroys the record's table only when the library made it for this very record; a
// table reference copied from another instance's block is left alone. Either way the
// record holds no table afterwards.
void ReleaseOwnTable(InstanceRecord& record) noexcept;

#endif
