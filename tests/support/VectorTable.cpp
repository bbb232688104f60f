/*
 * These helpers compare runs row by row: deviation takes each row's scale from one run and asks
 * interpolated for the reference value there. Column numbers index the rows directly, so a -1 from
 * column must be ruled out first.
 */
#include "tests/support/VectorTable.h"

#include <algorithm>
#include <cmath>

int VectorTable::column(const std::string& name) const
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

double interpolated(const VectorTable& table, int column, double scale)
{
    const auto after =
        std::lower_bound(table.rows.begin(), table.rows.end(), scale,
                         [](const std::vector<double>& row, double t) { return row[0] < t; });
    if (after == table.rows.end()) return table.rows.back()[column];
    // An exact match needs no blending, and the first row has no predecessor to blend with.
    if ((*after)[0] == scale || after == table.rows.begin()) return (*after)[column];
    const std::vector<double>& before = *(after - 1);
    // Here the scale lies strictly between both rows, so the divisor is positive. Scales 1 and 3
    // with values 10 and 20 give, at 1.5, a share of 0.25 and a result of 12.5.
    const double share = (scale - before[0]) / ((*after)[0] - before[0]);
    return before[column] + share * ((*after)[column] - before[column]);
}

double peak(const VectorTable& table, int column)
{
    double largest = 0.0;
    for (const auto& row : table.rows) largest = std::max(largest, std::fabs(row[column]));
    return largest;
}

Deviation deviation(const VectorTable& run, int column, const VectorTable& reference,
                    int reference_column)
{
    Deviation found;
    for (const auto& row : run.rows) {
        const double difference =
            std::fabs(row[column] - interpolated(reference, reference_column, row[0]));
        if (difference > found.largest) {
            found.largest = difference;
            found.at = row[0];
        }
    }
    return found;
}
