// The archive record of an instance's coefficient table as a host reads and writes it:
// the layout of host/HarmonodeModel.h (the row count, the accepted and the latest value,
// then frequency, amplitude and phase of each row; 20 + 24*n bytes, little-endian).
#ifndef HARMONODE_HOSTS_EMBEDDING_TABLERECORD_H
#define HARMONODE_HOSTS_EMBEDDING_TABLERECORD_H

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace embedding {

struct TableRecord {
    double accepted = 0.0;
    double value = 0.0;
    std::vector<std::array<double, 3>> rows;  // frequency, amplitude, phase
};

// Decodes a whole record; a run failure (HostError) when the bytes are not one record.
TableRecord decode_table_record(const std::vector<std::uint8_t>& bytes);

// The same decoding without a table of its own: the header's fields, checked as above,
// then each row in turn (a record of tens of millions of rows printed as it is read).
struct TableRecordVisitor {
    std::function<void(std::uint32_t row_count, double accepted, double value)> header;
    std::function<void(const std::array<double, 3>& row)> row;
};
void visit_table_record(const std::vector<std::uint8_t>& bytes, const TableRecordVisitor& visitor);

// The record's bytes, as the save callback writes them.
std::vector<std::uint8_t> encode_table_record(const TableRecord& record);

}  // namespace embedding

#endif
