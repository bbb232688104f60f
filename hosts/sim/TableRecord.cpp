/*
 * Turns the saved bytes of a coefficient table into a TableRecord and renders such a record as
 * text. Decoding checks the length twice, first for the fixed head and then against the row count
 * read from that head, before a row is allocated or read.
 */
#include "hosts/sim/TableRecord.h"

#include "hosts/recording/TraceFormat.h"
#include "hosts/sim/SimError.h"
#include "platform/Archive.h"

TableRecord decode_table_record(const std::vector<std::uint8_t>& bytes)
{
    constexpr std::uint64_t kFixedBytes = 20;
    constexpr std::uint64_t kRowBytes = 24;
    if (bytes.size() < kFixedBytes) {
        throw run_failure("the saved record has " + std::to_string(bytes.size()) +
                          " bytes, fewer than the 20 of a table without rows");
    }
    CMemoryArchiveStream stream(bytes);
    CArchive archive(stream, CArchive::load);
    std::uint32_t row_count = 0;
    TableRecord record;
    archive >> row_count >> record.accepted >> record.value;
    // The 64-bit constants widen the product, so the largest 32-bit count cannot wrap it; two rows
    // give 20 + 24*2 = 68 bytes.
    const std::uint64_t expected = kFixedBytes + kRowBytes * row_count;
    if (bytes.size() != expected) {
        throw run_failure("the saved record has " + std::to_string(bytes.size()) +
                          " bytes, not the " + std::to_string(expected) + " of a table of " +
                          std::to_string(row_count) + " rows");
    }
    // The exact length check has bounded this allocation by the bytes present.
    record.rows.resize(row_count);
    for (auto& row : record.rows) archive >> row[0] >> row[1] >> row[2];
    return record;
}

std::string dump_text(const TableRecord& record)
{
    std::string text = "rows " + std::to_string(record.rows.size()) + "\n";
    text += "accepted " + trace::number(record.accepted) + "\n";
    text += "value " + trace::number(record.value) + "\n";
    for (const auto& row : record.rows) {
        text += trace::number(row[0]) + " " + trace::number(row[1]) + " " + trace::number(row[2]) +
                "\n";
    }
    return text;
}
