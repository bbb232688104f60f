#include "hosts/subcircuit/SpiceSeries.h"

#include "hosts/program_kit/NumberText.h"
#include "hosts/subcircuit/SubcircuitError.h"

#include <cmath>
#include <numbers>
#include <string>

using mdxfiles::SeriesRow;
using program_kit::round_trip_text;

namespace subcircuit {

namespace {

void require_finite(std::size_t row, const char* field, double value)
{
    if (std::isfinite(value)) return;
    throw SubcircuitError("row " + std::to_string(row) + ": the " + field + " " +
                          round_trip_text(value) +
                          " is not a finite number, which no SPICE source can hold");
}

}  // namespace

SpiceSeries spice_series(const std::vector<SeriesRow>& rows)
{
    if (rows.empty()) throw SubcircuitError("the table has no rows");
    SpiceSeries series;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SeriesRow& row = rows[i];
        require_finite(i, "frequency", row.frequency);
        require_finite(i, "amplitude", row.amplitude);
        require_finite(i, "phase", row.phase);
        if (row.frequency == 0.0) {
            // The library's sum: the DC term first, then sin(0*t + phi)*A of the row.
            const double dc_term = i == 0 ? row.amplitude : 0.0;
            const double term = std::sin(row.phase) * row.amplitude;
            series.constant = term + (series.constant ? *series.constant : dc_term);
            series.constant_rows.push_back(i);
        } else if (row.frequency < 0.0) {
            // 0 - x is -x exactly, but +0 for a zero: no "-0" in the netlist.
            series.sines.push_back({i, 0.0 - row.amplitude, -row.frequency, 0.0 - row.phase});
        } else {
            series.sines.push_back({i, row.amplitude, row.frequency, row.phase});
        }
    }
    return series;
}

double degrees_of(double radians)
{
    return static_cast<double>(static_cast<long double>(radians) * 180.0L /
                               std::numbers::pi_v<long double>);
}

}  // namespace subcircuit
