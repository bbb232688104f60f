// The table's archive record as --dump decodes and prints it.
#include "hosts/embedding/TableRecord.h"
#include "hosts/program_kit/HostError.h"
#include "hosts/sim/TableDump.h"
#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <limits>

using embedding::decode_table_record;
using embedding::encode_table_record;
using embedding::TableRecord;
using program_kit::HostError;
using program_kit::kExitRunFailed;
using sim::dump_text;

namespace {

// Writes a record through the archive class itself: a 4-byte count, then the doubles. The count is
// not compared with the values, which lets the tests build records that contradict themselves.
std::vector<std::uint8_t> record_bytes(std::uint32_t rows, std::initializer_list<double> values)
{
    CMemoryArchiveStream stream;
    CArchive archive(stream, CArchive::store);
    archive << rows;
    for (const double value : values) archive << value;
    return stream.Bytes();
}

TEST(TableRecord, DecodesAndPrintsEveryField)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TableRecord record =
        decode_table_record(record_bytes(2, {0.25, -1.5, 0.0, 1.5, 0.0, 50.0, 10.0, 0.5}));
    EXPECT_EQ(dump_text(record), "rows 2\naccepted 0.25\nvalue -1.5\n0 1.5 0\n50 10 0.5\n");
    // Values that are easily lost in printing: a NaN, the sign of -0, and numbers that need all 17
    // digits.
    const TableRecord odd =
        decode_table_record(record_bytes(1, {nan, 0.1, -0.0, 1e300, 1.0 / 3.0}));
    EXPECT_EQ(dump_text(odd),
              "rows 1\naccepted nan\nvalue 0.10000000000000001\n-0 1.0000000000000001e+300 "
              "0.33333333333333331\n");
    // Without rows the two state values are still there, so the smallest record has 20 bytes.
    EXPECT_EQ(dump_text(decode_table_record(record_bytes(0, {1.0, 2.0}))),
              "rows 0\naccepted 1\nvalue 2\n");
}

TEST(TableRecord, EncodesTheBytesItDecodes)
{
    const std::vector<std::uint8_t> bytes =
        record_bytes(2, {0.25, -1.5, 0.0, 1.5, 0.0, 50.0, 10.0, 0.5});
    // Comparing bytes instead of fields also catches a changed order or width.
    EXPECT_EQ(encode_table_record(decode_table_record(bytes)), bytes);
}

TEST(TableRecord, RefusesBytesThatAreNotOneRecord)
{
    // A valid length is exactly 20 + 24 * rows. The last entry claims about 103 GB of rows but has
    // 44 bytes; it must end in a HostError, not in a failed allocation.
    std::vector<std::vector<std::uint8_t>> broken = {
        {},
        record_bytes(0, {1.0}),                  // 12 bytes
        record_bytes(1, {1.0, 2.0, 50.0, 1.0}),  // a row cut short
        record_bytes(0, {1.0, 2.0, 3.0}),        // bytes after the record
        record_bytes(0xFFFFFFFFu, {1.0, 2.0, 3.0, 4.0, 5.0}),
    };
    for (const auto& bytes : broken) {
        try {
            decode_table_record(bytes);
            ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
        } catch (const HostError& error) {
            EXPECT_EQ(error.status(), kExitRunFailed);
        }
    }
}

}  // namespace
