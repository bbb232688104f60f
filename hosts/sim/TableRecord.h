// The archive record of an instance's coefficient table, as the save callback writes it:
// little-endian, no padding: the row count n (32-bit), the accepted value and the latest
// value (64-bit floats), then n rows of frequency, amplitude and phase (64-bit floats);
// 20 + 24*n bytes, nothing before or after.
#ifndef HARMONODE_HOSTS_SIM_TABLERECORD_H
#define HARMONODE_HOSTS_SIM_TABLERECORD_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TableRecord {
    double accepted = 0.0;
    double value = 0.0;
    std::vector<std::array<double, 3>> rows;  // frequency, amplitude, phase
};

// Decodes a whole record; a run failure (SimError) when the bytes are not one record.
TableRecord decode_table_record(const std::vector<std::uint8_t>& bytes);

// What --dump prints: "rows N", "accepted X", "value Y", then "f A phi" per row, every
// number with %.17g, single spaces, LF line ends.
std::string dump_text(const TableRecord& record);

#endif
