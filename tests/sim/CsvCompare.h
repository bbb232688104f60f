// Comparing two CSV outputs of harmonode-sim number by number, and the tolerance the
// comparisons across machines use: 1e-12 x (sum of |A| + 1), with the amplitudes of the
// table as --dump prints them.
#ifndef HARMONODE_TESTS_SIM_CSVCOMPARE_H
#define HARMONODE_TESTS_SIM_CSVCOMPARE_H

#include <string>
#include <vector>

struct CsvData {
    std::string header;
    std::vector<std::vector<double>> rows;
};

CsvData parse_csv(const std::string& text);

// "" when both have the same header and row count and every value agrees within
// tolerance (absolute); otherwise where and how they differ first. The derivative columns
// "dV" and "dI" are differences of two values divided by dt, so a difference in the last
// bit of a value grows by 2/dt in them: their tolerance is 2*tolerance/dt.
std::string csv_difference(const CsvData& expected, const CsvData& actual, double tolerance,
                           double dt = 1e-5);

// The sum of |A| over the rows of a --dump text.
double amplitude_sum(const std::string& dump);

// 1e-12 x (sum of |A| + 1).
double platform_tolerance(const std::string& dump);

#endif
