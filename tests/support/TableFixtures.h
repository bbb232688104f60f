// Small coefficient tables for tests, built row by row.
#ifndef HARMONODE_TESTS_SUPPORT_TABLEFIXTURES_H
#define HARMONODE_TESTS_SUPPORT_TABLEFIXTURES_H

#include "mdx/MDXData.h"

#include <memory>
#include <vector>

// Rows are spread over the table's three parallel arrays, so index i in each array belongs to the
// same input row.
struct Row {
    double frequency;
    double amplitude;
    double phase;
};

inline std::unique_ptr<CMDXData> make_table(const std::vector<Row>& rows)
{
    auto table = std::make_unique<CMDXData>();
    // The arrays must exist before the loop fills them; a failed allocation gives a null pointer,
    // which callers must check.
    if (!table->Allocate(static_cast<std::uint32_t>(rows.size()))) return nullptr;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        table->m_pdFrequency[i] = rows[i].frequency;
        table->m_pdAmplitude[i] = rows[i].amplitude;
        table->m_pdPhase[i] = rows[i].phase;
    }
    return table;
}

#endif
