/*
 * Writes each Fourier row as one ngspice source and lets the circuit do the sum: voltages add
 * along a chain, currents add at shared nodes. The row's index picks its name and nodes, its
 * frequency the SIN or DC form. Three rows of V1 between in and 0 give VV1_0 from in to V1_k1,
 * VV1_1 on to V1_k2 and VV1_2 on to 0.
 */
#include "tests/spice/SineNetlist.h"

#include <cmath>
#include <cstdio>
#include <numbers>

std::string sine_source_lines(char kind, const std::string& name, const std::string& positive,
                              const std::string& negative, const std::vector<FourierRow>& rows)
{
    std::string lines;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FourierRow& row = rows[i];
        // A voltage chain passes through inner nodes; current sources share both nodes.
        const bool series = kind == 'V';
        // Row i starts at the node where row i-1 ended; the first and last rows take the outer
        // nodes.
        const std::string from = !series || i == 0 ? positive : name + "_k" + std::to_string(i);
        const std::string to =
            !series || i + 1 == rows.size() ? negative : name + "_k" + std::to_string(i + 1);
        char line[256];
        if (row.frequency == 0.0) {
            // Only row 0 adds its plain amplitude: {0, 0.5, 0} there gives 0.5 + 0.5*sin(0) = 0.5,
            // while {0, 0.1, 0.7} further down gives 0.1*sin(0.7), about 0.064.
            const double constant = i == 0 ? row.amplitude : 0.0;
            // Seventeen significant digits bring a double back unchanged, so rounding in the text
            // adds no difference between the runs compared.
            std::snprintf(line, sizeof line, "%c%s_%zu %s %s DC %.17g\n", kind, name.c_str(), i,
                          from.c_str(), to.c_str(), constant + row.amplitude * std::sin(row.phase));
        } else {
            std::snprintf(line, sizeof line, "%c%s_%zu %s %s SIN(0 %.17g %.17g 0 0 %.17g)\n", kind,
                          name.c_str(), i, from.c_str(), to.c_str(), row.amplitude, row.frequency,
                          row.phase * 180.0 / std::numbers::pi);
        }
        lines += line;
    }
    return lines;
}
