/*
 * Reads the header for the row count, sizes the table from it, then fills the three columns one
 * line per row.
 */
#include "bench/NaiveLoader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

bool load_text_naive(const std::string& path, CMDXData& table)
{
    std::ifstream file(path);
    if (!file) return false;
    std::string line;
    unsigned long row_count = 0;
    while (std::getline(file, line)) {
        if (line.compare(0, 5, "LEN:=") == 0)
            row_count = std::strtoul(line.c_str() + 5, nullptr, 10);
        // Stopping here leaves the stream at the first data row, where the second loop goes on.
        if (line.compare(0, 5, "END:=") == 0) break;
    }
    if (!table.Allocate(static_cast<std::uint32_t>(row_count))) return false;
    double* const columns[3] = {table.m_pdFrequency, table.m_pdAmplitude, table.m_pdPhase};
    for (std::uint32_t i = 0; i < table.m_nCount; ++i) {
        if (!std::getline(file, line)) return false;
        const char* field = line.c_str();
        for (double* column : columns) {
            const char* separator = std::strchr(field, ';');
            if (separator == nullptr) return false;
            // strtod stops at the ';' by itself, so the field needs no copy. "50;325;0;" gives 50,
            // 325 and 0; without the last ';' the line is refused.
            column[i] = std::strtod(field, nullptr);
            field = separator + 1;
        }
    }
    return true;
}
