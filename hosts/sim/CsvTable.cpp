#include "hosts/sim/CsvTable.h"

#include "hosts/program_kit/NumberText.h"

using program_kit::data_file_text;

namespace sim {

CsvTable::CsvTable(std::FILE* file) : file_(file)
{
    std::string header = "time";
    for (const CModelOutput& output : kOutputs) header += std::string(",") + output.m_szName;
    header += '\n';
    std::fputs(header.c_str(), file_);
}

void CsvTable::add(const CsvRow& row)
{
    if (kept_ != nullptr) kept_->push_back(row);
    line_ = data_file_text(row.time);
    for (const double value : row.outputs) {
        line_ += ',';
        line_ += data_file_text(value);
    }
    line_ += '\n';
    std::fputs(line_.c_str(), file_);

    const double emf = row.outputs[OUTPUT_EMF];
    // The first row seeds the range; otherwise a series running from 5 to 7 would report a minimum
    // of 0.
    if (rows_ == 0) {
        first_time_ = row.time;
        emf_min_ = emf_max_ = emf;
    }
    if (emf < emf_min_) emf_min_ = emf;
    if (emf > emf_max_) emf_max_ = emf;
    last_time_ = row.time;
    ++rows_;
}

bool CsvTable::finish()
{
    // Flushing first brings out errors still hidden in the buffer; ferror remembers earlier ones.
    return std::fflush(file_) == 0 && std::ferror(file_) == 0;
}

}  // namespace sim
