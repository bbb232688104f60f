// CBinaryFile: raw bytes from a byte offset, fewer at the end of the file, planned faults.
#include "platform/BinaryFile.h"
#include "platform/Exceptions.h"
#include "tests/support/FaultPlan.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The chunks grow as 5, 16, 49 and so on up to 324769, so short reads, long reads and starts at
// uneven offsets follow one another in a single pass.
TEST(BinaryFile, ReadsBytesAcrossBuffersAndFewerAtTheEnd)
{
    std::vector<std::uint8_t> bytes(300001);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    TempDir dir;
    const std::string path = dir.write("data.bin", bytes);
    CBinaryFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    file.Seek(3);
    std::vector<std::uint8_t> read(bytes.size());
    std::size_t total = 0;
    for (std::size_t chunk = 5;; chunk = chunk * 3 + 1) {
        // The request is capped at the room left in the vector, which is three bytes more than the
        // file holds after offset 3. The tenth chunk, 108256, brings the total to 162377; the next
        // request is 137624 bytes and gets the last 137621, which ends the loop.
        const std::size_t got =
            file.Read(read.data() + total, std::min(chunk, read.size() - total));
        total += got;
        if (got < chunk) break;
    }
    EXPECT_EQ(total, bytes.size() - 3);
    read.resize(total);
    EXPECT_EQ(read, std::vector<std::uint8_t>(bytes.begin() + 3, bytes.end()));
    EXPECT_EQ(file.Read(read.data(), 8), 0u);
    EXPECT_EQ(file.GetPosition(), bytes.size());
    file.Close();
}

// A position beyond the end is no error and does not spoil the file: after a seek back to 2, the
// last two bytes can still be read.
TEST(BinaryFile, SeekPastTheEndReadsNothing)
{
    TempDir dir;
    const std::string path = dir.write("data.bin", std::string("abcd"));
    CBinaryFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    file.Seek(10);
    char buffer[4] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
    file.Seek(2);
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 2u);
    EXPECT_EQ(std::string(buffer, 2), "cd");
    file.Close();
}

TEST(BinaryFile, PlannedReadFaultRaisesFileAccessError)
{
    TempDir dir;
    const std::string path = dir.write("data.bin", std::string(64, 'x'));
    // Two reads of 8 bytes deliver the 16 given in the plan, and the third one raises. Closing
    // must still work after that failure.
    const ScopedFaultPlan plan({FILE_OPERATION_READ, 1, 16});
    CBinaryFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    char buffer[8];
    EXPECT_EQ(file.Read(buffer, 8), 8u);
    EXPECT_EQ(file.Read(buffer, 8), 8u);
    EXPECT_THROW(file.Read(buffer, 8), CFileException);
    EXPECT_NO_THROW(file.Close());
}

}  // namespace
