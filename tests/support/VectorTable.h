// The vectors a simulation wrote, one row per point of its scale (time, frequency or the
// operating point), the scale first; and how far two runs of one circuit stray apart.
#ifndef HARMONODE_TESTS_SUPPORT_VECTORTABLE_H
#define HARMONODE_TESTS_SUPPORT_VECTORTABLE_H

#include <string>
#include <vector>

struct VectorTable {
    std::vector<std::string> names;
    std::vector<std::vector<double>> rows;
    // The column of a vector, or -1.
    int column(const std::string& name) const;
};

// The column's value at this point of the scale, linearly interpolated between the rows
// around it; the first or last row's value outside them. The table has rows, sorted by
// their scale.
double interpolated(const VectorTable& table, int column, double scale);

// The largest magnitude in the column (0 for a table without rows).
double peak(const VectorTable& table, int column);

// The largest difference between a column of one run, at each of its points, and a column
// of another run interpolated there (the runs need not take the same points), and where.
struct Deviation {
    double largest = 0.0;
    double at = 0.0;  // the scale value of the first point where it is largest
};
Deviation deviation(const VectorTable& run, int column, const VectorTable& reference,
                    int reference_column);

#endif
