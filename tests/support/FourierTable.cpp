/*
 * Writes Fourier rows as MDX text and sums their amplitudes.
 */
#include "tests/support/FourierTable.h"

#include <cmath>
#include <cstdio>

std::string mdx_text(const std::vector<FourierRow>& rows)
{
    std::string text = "TYP:=A\nDIM:=3\nLEN:=" + std::to_string(rows.size()) + "\nSEP:=;\nEND:=\n";
    for (const FourierRow& row : rows) {
        char line[128];
        // 17 significant digits let each double be read back exactly.
        std::snprintf(line, sizeof line, "%.17g;%.17g;%.17g;\n", row.frequency, row.amplitude,
                      row.phase);
        text += line;
    }
    return text;
}

double value_scale(const std::vector<FourierRow>& rows)
{
    // Starting at 1 keeps the scale above zero without rows; amplitudes 2 and -3 give 6.
    double scale = 1.0;
    for (const FourierRow& row : rows) scale += std::fabs(row.amplitude);
    return scale;
}
