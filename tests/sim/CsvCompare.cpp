/*
 * Turns CSV text into rows of numbers and reports the first place where two such tables differ,
 * checking header, row count and row lengths before any value. Separately, it sums the amplitudes
 * of a table dump, from which the tolerance for those comparisons is derived.
 */
#include "tests/sim/CsvCompare.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {
// time,EMF,IS,V,I,dV,dI: dV and dI are the derivatives.
constexpr std::size_t kFirstDerivativeColumn = 5;
}  // namespace

CsvData parse_csv(const std::string& text)
{
    CsvData data;
    std::istringstream lines(text);
    std::getline(lines, data.header);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<double> row;
        std::istringstream fields(line);
        // strtod yields 0 for a field that is no number, so "1,,2" gives 1, 0, 2. An empty line
        // becomes a row without values.
        std::string field;
        while (std::getline(fields, field, ',')) row.push_back(std::strtod(field.c_str(), nullptr));
        data.rows.push_back(row);
    }
    return data;
}

std::string csv_difference(const CsvData& expected, const CsvData& actual, double value_tolerance,
                           double dt)
{
    if (expected.header != actual.header) return "headers differ: " + actual.header;
    if (expected.rows.size() != actual.rows.size()) {
        return std::to_string(actual.rows.size()) + " rows instead of " +
               std::to_string(expected.rows.size());
    }
    for (std::size_t i = 0; i < expected.rows.size(); ++i) {
        const auto& want = expected.rows[i];
        const auto& got = actual.rows[i];
        if (want.size() != got.size()) return "row " + std::to_string(i) + " has another length";
        for (std::size_t k = 0; k < want.size(); ++k) {
            const bool derivative = k >= kFirstDerivativeColumn;
            // With a value tolerance of 1e-12 and dt = 1e-5, columns 5 and up may differ by 2e-7.
            const double tolerance = derivative ? 2.0 * value_tolerance / dt : value_tolerance;
            // Written as a negated <= so that a NaN on either side, or on both, counts as a
            // difference.
            if (!(std::fabs(want[k] - got[k]) <= tolerance)) {
                std::ostringstream text;
                text.precision(17);
                text << "row " << i << " column " << k << ": " << got[k] << " instead of "
                     << want[k] << " (tolerance " << tolerance << ")";
                return text.str();
            }
        }
    }
    return "";
}

double amplitude_sum(const std::string& dump)
{
    std::istringstream lines(dump);
    std::string line;
    double sum = 0.0;
    // Skips the three lines before the table; a shorter dump ends the loop early and sums to 0.
    for (int header = 0; header < 3 && std::getline(lines, line); ++header) {
    }
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        double frequency = 0.0, amplitude = 0.0;
        // A line without two leading numbers leaves the amplitude at 0 and adds nothing.
        fields >> frequency >> amplitude;
        sum += std::fabs(amplitude);
    }
    return sum;
}

double platform_tolerance(const std::string& dump)
{
    return 1e-12 * (amplitude_sum(dump) + 1.0);
}
