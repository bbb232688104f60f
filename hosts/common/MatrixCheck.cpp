#include "hosts/common/MatrixCheck.h"

#include "hosts/common/BriefNumber.h"
#include "hosts/common/HostError.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

bool inside(std::int32_t index)
{
    return index >= 0 && index < static_cast<std::int32_t>(kVariableCount);
}

std::string position(std::int32_t row, std::int32_t column)
{
    return "(" + std::to_string(row) + ", " + std::to_string(column) + ")";
}

}  // namespace

std::vector<CMatrixEntry> checked_matrix(const std::vector<MatrixPosition>& positions,
                                         const std::vector<CMatrixEntry>& values)
{
    for (const auto& [row, column] : positions) {
        if (!inside(row) || !inside(column)) {
            throw run_failure("the library declared the matrix position " + position(row, column) +
                              ", outside the instance's three variables");
        }
    }
    for (const CMatrixEntry& entry : values) {
        const MatrixPosition at(entry.m_nRow, entry.m_nColumn);
        if (std::find(positions.begin(), positions.end(), at) == positions.end()) {
            throw run_failure("the library set a value at the matrix position " +
                              position(entry.m_nRow, entry.m_nColumn) +
                              ", which it did not declare");
        }
        if (!std::isfinite(entry.m_dValue)) {
            throw run_failure("the library set the matrix value " + brief_number(entry.m_dValue) +
                              " at " + position(entry.m_nRow, entry.m_nColumn));
        }
    }
    return values;
}
