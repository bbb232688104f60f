#include "hosts/sim/TableDump.h"

#include "hosts/program_kit/NumberText.h"

using embedding::TableRecord;
using program_kit::data_file_text;

namespace sim {

std::string dump_text(const TableRecord& record)
{
    std::string text = "rows " + std::to_string(record.rows.size()) + "\n";
    text += "accepted " + data_file_text(record.accepted) + "\n";
    text += "value " + data_file_text(record.value) + "\n";
    for (const auto& row : record.rows) {
        text += data_file_text(row[0]) + " " + data_file_text(row[1]) + " " +
                data_file_text(row[2]) + "\n";
    }
    return text;
}

}  // namespace sim
