// What harmonode-sim --dump prints of an instance's archive record.
#ifndef HARMONODE_HOSTS_SIM_TABLEDUMP_H
#define HARMONODE_HOSTS_SIM_TABLEDUMP_H

#include "hosts/embedding/TableRecord.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// "rows N", "accepted X", "value Y", then "f A phi" per row, every number with %.17g,
// single spaces, LF line ends.
std::string dump_text(const embedding::TableRecord& record);

// The same text of a saved record, handed to write in pieces of about 64 KiB as the rows
// are read: the dump of a table holds no table and no text of its own beside the record.
void write_dump(const std::vector<std::uint8_t>& record_bytes,
                const std::function<void(std::string_view piece)>& write);

}  // namespace sim

#endif
