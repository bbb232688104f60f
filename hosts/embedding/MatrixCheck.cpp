#include "hosts/embedding/MatrixCheck.h"

#include "hosts/program_kit/HostError.h"
#include "hosts/program_kit/NumberText.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <tuple>

using program_kit::brief_text;
using program_kit::run_failure;

namespace embedding {

namespace {

bool inside(std::int32_t index)
{
    return index >= 0 && index < static_cast<std::int32_t>(kVariableCount);
}

std::string position(std::int32_t row, std::int32_t column)
{
    return "(" + std::to_string(row) + ", " + std::to_string(column) + ")";
}

using Entry = std::tuple<std::int32_t, std::int32_t, double>;

std::vector<Entry> sorted(const std::vector<CMatrixEntry>& entries)
{
    std::vector<Entry> out;
    for (const CMatrixEntry& entry : entries)
        out.emplace_back(entry.m_nRow, entry.m_nColumn, entry.m_dValue);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<MatrixPosition> sorted(std::vector<MatrixPosition> positions)
{
    std::sort(positions.begin(), positions.end());
    return positions;
}

}  // namespace

std::vector<CMatrixEntry> ideal_entries(SourceKind kind)
{
    if (kind == SourceKind::kVoltage) {
        return {std::begin(kVoltageSourceEntries), std::end(kVoltageSourceEntries)};
    }
    return {std::begin(kCurrentSourceEntries), std::end(kCurrentSourceEntries)};
}

bool declares_ideal_source(const std::vector<MatrixPosition>& positions,
                           const std::vector<CMatrixEntry>& values, SourceKind kind)
{
    const std::vector<CMatrixEntry> wanted = ideal_entries(kind);
    std::vector<MatrixPosition> wanted_positions;
    for (const CMatrixEntry& entry : wanted)
        wanted_positions.emplace_back(entry.m_nRow, entry.m_nColumn);
    return sorted(values) == sorted(wanted) && sorted(positions) == sorted(wanted_positions);
}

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
            throw run_failure("the library set the matrix value " + brief_text(entry.m_dValue) +
                              " at " + position(entry.m_nRow, entry.m_nColumn));
        }
    }
    return values;
}

}  // namespace embedding
