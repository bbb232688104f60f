#include "hosts/sim/TableDump.h"

#include "hosts/recording/TraceFormat.h"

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
