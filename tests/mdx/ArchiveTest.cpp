// The table's archive record: the exact bytes, the round trip, and broken archives.
#include "host/HarmonodeModel.h"
#include "mdx/MDXData.h"
#include "platform/Allocation.h"
#include "platform/Archive.h"
#include "tests/support/Bits.h"
#include "tests/support/TableFixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each call writes to a stream of its own, so the result is one record and nothing else. The table
// is not const because the same Serialize also loads.
Bytes store(CMDXData& table)
{
    CMemoryArchiveStream stream;
    CArchive archive(stream, CArchive::store);
    table.Serialize(archive);
    return stream.Bytes();
}

TEST(ArchiveRecord, OneRowTableIsTheDocumentedFortyFourBytes)
{
    auto table = make_table({{50.0, 1.0, 0.0}});
    // 4 bytes of count, two doubles and three doubles for the row: 4 + 16 + 24 = 44. Doubles are
    // stored low byte first, so 50.0, which is 0x4049000000000000, ends in 0x49, 0x40.
    const Bytes expected = {0x01, 0x00, 0x00, 0x00,  // row count
                            0,    0,    0,    0,    0,    0,    0,    0,
                            0,    0,    0,    0,    0,    0,    0,    0,     // accepted, value
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0x40,  // 50.0
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,  // 1.0
                            0,    0,    0,    0,    0,    0,    0,    0};    // 0.0
    EXPECT_EQ(store(*table), expected);
}

TEST(ArchiveRecord, EmptyTableIsTwentyBytesAndLoadsEmpty)
{
    CMDXData table;
    // Values other than the 0.0 of a new table, so that the checks after loading show they travel
    // even when there are no rows.
    table.m_dAccepted = 1.25;
    table.m_dValue = -3.5;
    const Bytes record = store(table);
    ASSERT_EQ(record.size(), RecordBytes(0));

    CMemoryArchiveStream stream(record);
    CArchive archive(stream, CArchive::load);
    CMDXData loaded;
    loaded.Serialize(archive);
    EXPECT_EQ(loaded.m_nCount, 0u);
    EXPECT_EQ(loaded.m_dAccepted, 1.25);
    EXPECT_EQ(loaded.m_dValue, -3.5);
}

TEST(ArchiveRecord, RoundTripIsBitForBitNaNPayloadsIncluded)
{
    const double payload_nan = from_bits(0x7FF0000000000123ull);  // signalling NaN payload
    const double negative_nan = from_bits(0xFFF8000000000456ull);
    // Values that a detour through text or arithmetic could change: the sign of zero, infinities,
    // NaN payloads and the smallest subnormal, 5e-324.
    auto table = make_table({{-0.0, std::numeric_limits<double>::infinity(), payload_nan},
                             {negative_nan, 5e-324, -std::numeric_limits<double>::infinity()},
                             {49.999999999999993, 0.0123456789, -1.5707963267948966}});
    table->m_dAccepted = negative_nan;
    table->m_dValue = 1e308;
    const Bytes record = store(*table);
    ASSERT_EQ(record.size(), RecordBytes(3));

    CMemoryArchiveStream stream(record);
    CArchive archive(stream, CArchive::load);
    CMDXData loaded;
    loaded.Serialize(archive);
    ASSERT_EQ(loaded.m_nCount, 3u);
    // Bits are compared because a NaN is unequal to itself and -0.0 equals 0.0; == would reject a
    // right result and accept a wrong one.
    EXPECT_EQ(bits(loaded.m_dAccepted), bits(table->m_dAccepted));
    EXPECT_EQ(bits(loaded.m_dValue), bits(table->m_dValue));
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(bits(loaded.m_pdFrequency[i]), bits(table->m_pdFrequency[i])) << i;
        EXPECT_EQ(bits(loaded.m_pdAmplitude[i]), bits(table->m_pdAmplitude[i])) << i;
        EXPECT_EQ(bits(loaded.m_pdPhase[i]), bits(table->m_pdPhase[i])) << i;
    }
    EXPECT_EQ(store(loaded), record);
    EXPECT_EQ(stream.Position(), record.size()) << "loading reads exactly one record";
}

TEST(ArchiveRecord, RecordCutAnywhereRaisesEndOfDataAndLeavesATableSafeToDestroy)
{
    auto table = make_table({{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}});
    const Bytes record = store(*table);
    // Two rows make 20 + 2 * 24 = 68 bytes, so the cuts run from 0 to 67 and the whole record is
    // never offered.
    for (std::size_t length = 0; length < record.size(); ++length) {
        CMemoryArchiveStream stream(
            Bytes(record.begin(), record.begin() + static_cast<long>(length)));
        CArchive archive(stream, CArchive::load);
        // On the heap, so that the delete below runs the destructor on the partly loaded table at
        // a known point, after the exception has been caught.
        auto* loaded = new CMDXData;
        try {
            loaded->Serialize(archive);
            ADD_FAILURE() << "a record of " << length << " bytes loaded";
        } catch (const CArchiveException& error) {
            EXPECT_EQ(error.m_cause, CArchiveException::endOfFile) << length;
        }
        // The count fills the first 4 bytes; with fewer there is no count to check.
        if (length >= 4) {
            EXPECT_EQ(loaded->m_nCount, 2u) << "the row count read is kept";
        }
        // At 44 bytes the first row is complete, its phase last. This holds only for rows stored
        // one after another: with whole columns, 44 bytes would end after both frequencies and one
        // amplitude, before any phase.
        if (length >= RecordBytes(1)) {
            EXPECT_EQ(loaded->m_pdPhase[0], 3.0) << "rows read so far are kept";
        }
        delete loaded;
    }
}

TEST(ArchiveRecord, RowsThatCannotBeHadRaiseOutOfMemoryAndReadNoFurther)
{
    // The count is low byte first: 00 00 00 40 is 0x40000000, or 2^30. One array of that many
    // doubles takes 8 GiB, which the hook below refuses, so the test doesn't depend on the
    // machine's memory.
    const Bytes record = {0x00, 0x00, 0x00, 0x40, 1, 2, 3};  // 2^30 rows, then junk
    CMemoryArchiveStream stream(record);
    CArchive archive(stream, CArchive::load);
    CMDXData loaded;
    const AllocationHook previous =
        SetAllocationHook([](std::size_t bytes) { return bytes < 1024; });
    EXPECT_THROW(loaded.Serialize(archive), CMemoryException);
    // The hook is shared by the whole process. EXPECT_THROW doesn't end the test when it fails, so
    // this line is reached either way.
    SetAllocationHook(previous);
    EXPECT_EQ(loaded.m_nCount, 0u);
    EXPECT_EQ(loaded.m_pdFrequency, nullptr);
    // Only the count has been consumed; the three junk bytes are still unread.
    EXPECT_EQ(stream.Position(), 4u);
}

// A stream that accepts a fixed number of bytes, then refuses.
class FullStream : public CArchiveStream {
public:
    explicit FullStream(std::size_t room) : room_(room) {}
    std::size_t Write(const void*, std::size_t bytes) override
    {
        // Takes what still fits and reports the short count, which is how the archive learns that
        // the stream is full. Once room_ is 0, each write returns 0.
        const std::size_t taken = bytes < room_ ? bytes : room_;
        room_ -= taken;
        return taken;
    }
    std::size_t Read(void*, std::size_t) override { return 0; }

private:
    std::size_t room_;
};

TEST(ArchiveRecord, RefusedWriteRaisesTheArchiveWriteError)
{
    auto table = make_table({{1.0, 2.0, 3.0}});
    // The one-row record needs 44 bytes, so 30 bytes of room run out partway through it.
    FullStream stream(30);
    CArchive archive(stream, CArchive::store);
    try {
        table->Serialize(archive);
        FAIL() << "storing into a full stream succeeded";
    } catch (const CArchiveException& error) {
        EXPECT_EQ(error.m_cause, CArchiveException::writeError);
    }
}

TEST(ArchiveRecord, TravelsThroughAFileStream)
{
    auto table = make_table({{50.0, 1.0, 0.5}, {150.0, 0.25, -0.5}});
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        // The block ends the archive and its stream before the file is rewound. The FILE itself
        // stays the test's to close: it is used again for loading and closed only after the second
        // block.
        CStdioArchiveStream stream(file);
        CArchive archive(stream, CArchive::store);
        table->Serialize(archive);
    }
    std::rewind(file);
    CMDXData loaded;
    {
        CStdioArchiveStream stream(file);
        CArchive archive(stream, CArchive::load);
        loaded.Serialize(archive);
    }
    std::fclose(file);
    EXPECT_EQ(store(loaded), store(*table));
}

TEST(ArchiveValues, AreLittleEndianWhateverTheMachine)
{
    CMemoryArchiveStream stream;
    {
        CArchive archive(stream, CArchive::store);
        // 4 + 4 + 8 bytes, each value low byte first; -2 is 0xFFFFFFFE in two's complement. The
        // expected bytes are spelled out because a round trip alone would also pass with the
        // machine's own byte order.
        archive << std::uint32_t{0x01020304u} << std::int32_t{-2} << 1.0;
    }
    const Bytes expected = {0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF,
                            0,    0,    0,    0,    0,    0,    0xF0, 0x3F};
    EXPECT_EQ(stream.Bytes(), expected);
    // Reads from the same stream that was just written, and must start at its first byte.
    CArchive reader(stream, CArchive::load);
    std::uint32_t u = 0;
    std::int32_t s = 0;
    double d = 0;
    reader >> u >> s >> d;
    EXPECT_EQ(u, 0x01020304u);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(d, 1.0);
    EXPECT_TRUE(reader.IsLoading());
}

}  // namespace
