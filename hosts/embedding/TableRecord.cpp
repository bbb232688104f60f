#include "hosts/embedding/TableRecord.h"

#include "host/HarmonodeModel.h"
#include "hosts/program_kit/HostError.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cstring>
#include <string>

using program_kit::run_failure;

namespace embedding {

namespace {

// Reads a record where it lies: a record of tens of millions of rows is not copied to be
// read.
class RecordBytesStream : public CArchiveStream {
public:
    explicit RecordBytesStream(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    std::size_t Write(const void*, std::size_t) override { return 0; }
    std::size_t Read(void* pData, std::size_t nBytes) override
    {
        const std::size_t taken = std::min(nBytes, bytes_.size() - position_);
        if (taken != 0) std::memcpy(pData, bytes_.data() + position_, taken);
        position_ += taken;
        return taken;
    }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t position_ = 0;
};

}  // namespace

void visit_table_record(const std::vector<std::uint8_t>& bytes, const TableRecordVisitor& visitor)
{
    if (bytes.size() < kRecordFixedBytes) {
        throw run_failure("the saved record has " + std::to_string(bytes.size()) +
                          " bytes, fewer than the " + std::to_string(kRecordFixedBytes) +
                          " of a table without rows");
    }
    RecordBytesStream stream(bytes);
    CArchive archive(stream, CArchive::load);
    std::uint32_t row_count = 0;
    double accepted = 0.0;
    double value = 0.0;
    archive >> row_count >> accepted >> value;
    const std::uint64_t expected = RecordBytes(row_count);
    if (bytes.size() != expected) {
        throw run_failure("the saved record has " + std::to_string(bytes.size()) +
                          " bytes, not the " + std::to_string(expected) + " of a table of " +
                          std::to_string(row_count) + " rows");
    }
    visitor.header(row_count, accepted, value);
    std::array<double, 3> row{};
    for (std::uint32_t i = 0; i < row_count; ++i) {
        archive >> row[0] >> row[1] >> row[2];
        visitor.row(row);
    }
}

TableRecord decode_table_record(const std::vector<std::uint8_t>& bytes)
{
    TableRecord record;
    visit_table_record(bytes,
                       {[&](std::uint32_t row_count, double accepted, double value) {
                            record.accepted = accepted;
                            record.value = value;
                            record.rows.reserve(row_count);
                        },
                        [&](const std::array<double, 3>& row) { record.rows.push_back(row); }});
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
