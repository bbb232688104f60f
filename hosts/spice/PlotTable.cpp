#include "hosts/spice/PlotTable.h"
#include "hosts/program_kit/NumberText.h"

#include <cmath>

using program_kit::data_file_text;

namespace spice {

void PlotTable::start(const std::string& plot_name)
{
    plot_name_ = plot_name;
    names_.clear();
    values_.clear();
}

void PlotTable::set_columns(std::vector<std::string> names)
{
    names_ = std::move(names);
}

void PlotTable::add_row(const std::vector<double>& values)
{
    // Needs exactly one value per name: one too few would shift every later row by a column.
    values_.insert(values_.end(), values.begin(), values.end());
}

void PlotTable::add_phasor_names(const std::string& name, std::vector<std::string>& names)
{
    names.push_back("mag(" + name + ")");
    names.push_back("ph(" + name + ")");
}

void PlotTable::add_phasor(double real, double imaginary, std::vector<double>& row)
{
    row.push_back(std::hypot(real, imaginary));
    row.push_back(std::atan2(imaginary, real));
}

bool PlotTable::write_csv(std::FILE* out) const
{
    for (std::size_t column = 0; column < names_.size(); ++column) {
        std::fprintf(out, "%s%s", column == 0 ? "" : ",", names_[column].c_str());
    }
    std::fputc('\n', out);
    for (std::size_t row = 0; row < row_count(); ++row) {
        for (std::size_t column = 0; column < names_.size(); ++column) {
            std::fprintf(out, "%s%s", column == 0 ? "" : ",",
                         data_file_text(value(row, column)).c_str());
        }
        std::fputc('\n', out);
    }
    // The stream's error flag stays set, so one look covers all writes tried so far, though not
    // text still buffered.
    return std::ferror(out) == 0;
}

}  // namespace spice
