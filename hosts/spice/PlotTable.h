// The real vectors of one ngspice plot, filled point by point from ngspice's data
// callback, and written as CSV: a header of the vector names as ngspice gives them, the
// scale (time) first and the others in ngspice's order, then one row per accepted point,
// every value "%.17g", LF line ends.
//
// An .ac's vectors are complex phasors: each is written as two columns, its magnitude
// "mag(NAME)" and its phase in radians "ph(NAME)" (as ngspice's mag() and ph()); its scale,
// the frequency, is real and keeps its name.
#ifndef HARMONODE_HOSTS_SPICE_PLOTTABLE_H
#define HARMONODE_HOSTS_SPICE_PLOTTABLE_H

#include <cstdio>
#include <string>
#include <vector>

namespace spice {

class PlotTable {
public:
    // A new plot (such as "tran1"); its columns are set by the first point.
    void start(const std::string& plot_name);
    bool has_columns() const { return !names_.empty(); }
    // The columns, in the order the CSV writes them.
    void set_columns(std::vector<std::string> names);
    // One row, a value for every column in their order.
    void add_row(const std::vector<double>& values);

    // The two columns of a complex vector, and its two values appended to a row.
    static void add_phasor_names(const std::string& name, std::vector<std::string>& names);
    static void add_phasor(double real, double imaginary, std::vector<double>& row);

    const std::string& plot_name() const { return plot_name_; }
    const std::vector<std::string>& names() const { return names_; }
    std::size_t row_count() const { return names_.empty() ? 0 : values_.size() / names_.size(); }
    double value(std::size_t row, std::size_t column) const
    {
        return values_[row * names_.size() + column];
    }

    // Writes the CSV; false when the stream reports an error.
    bool write_csv(std::FILE* out) const;

private:
    std::string plot_name_;
    std::vector<std::string> names_;
    std::vector<double> values_;  // row by row
};

}  // namespace spice

#endif
