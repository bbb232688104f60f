// What harmonode-sim --dump prints of an instance's archive record.
#ifndef HARMONODE_HOSTS_SIM_TABLEDUMP_H
#define HARMONODE_HOSTS_SIM_TABLEDUMP_H

#include "hosts/embedding/TableRecord.h"

#include <string>

namespace sim {

// "rows N", "accepted X", "value Y", then "f A phi" per row, every number with %.17g,
// single spaces, LF line ends.
std::string dump_text(const embedding::TableRecord& record);

}  // namespace sim

#endif
