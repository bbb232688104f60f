#include "hosts/embedding/TableRecord.h"

#include "host/HarmonodeModel.h"
#include "hosts/program_kit/HostError.h"
#include "platform/Archive.h"

#include <string>

using program_kit::run_failure;

namespace embedding {

TableRecord decode_table_record(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() < kRecordFixedBytes) {
        throw run_failure("the saved record has " + std::to_string(bytes.size()) +
                          " bytes, fewer than the " + std::to_string(kRecordFixedBytes) +
                          " of a table without rows");
    }
    CMemoryArchiveStream stream(bytes);
    CArchive archive(stream, CArchive::load);
    std::uint32_t row_count = 0;
    TableRecord record;
    archive >> row_count >> record.accepted >> record.value;
    const std::uint64_t expected = RecordBytes(row_count);
    if (bytes.size() != expected) {
        throw run_failure("the saved record has " + std::to_string(bytes.size()) +
                          " bytes, not the " + std::to_string(expected) + " of a table of " +
                          std::to_string(row_count) + " rows");
    }
    record.rows.resize(row_count);
    for (auto& row : record.rows) archive >> row[0] >> row[1] >> row[2];
    return record;
}

std::vector<std::uint8_t> encode_table_record(const TableRecord& record)
{
    CMemoryArchiveStream stream;
    CArchive archive(stream, CArchive::store);
    archive << static_cast<std::uint32_t>(record.rows.size()) << record.accepted << record.value;
    for (const auto& row : record.rows) archive << row[0] << row[1] << row[2];
    return stream.Bytes();
}

}  // namespace embedding
