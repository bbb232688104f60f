// The CSV of a run: header time,EMF,IS,V,I,dV,dI (the model's outputs in their order), one row per
// accepted time point, every value printed with %.17g (nan and inf as glibc spells them), LF line
// ends.
#ifndef HARMONODE_HOSTS_SIM_CSVTABLE_H
#define HARMONODE_HOSTS_SIM_CSVTABLE_H

#include "host/HarmonodeModel.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace sim {

struct CsvRow {
    double time = 0.0;
    std::array<double, kOutputCount> outputs{};  // by eModelOutput
};

class CsvTable {
public:
    explicit CsvTable(std::FILE* file);
    void add(const CsvRow& row);
    // Every row added from now on is also kept here (for --plot); null keeps none.
    void keep_rows_in(std::vector<CsvRow>* rows) { kept_ = rows; }
    // False when the file took fewer characters than written (a full disk).
    bool finish();

    std::uint64_t row_count() const { return rows_; }
    double first_time() const { return first_time_; }
    double last_time() const { return last_time_; }
    double emf_min() const { return emf_min_; }
    double emf_max() const { return emf_max_; }

private:
    std::FILE* file_;
    std::vector<CsvRow>* kept_ = nullptr;
    std::string line_;
    std::uint64_t rows_ = 0;
    double first_time_ = 0.0;
    double last_time_ = 0.0;
    double emf_min_ = 0.0;
    double emf_max_ = 0.0;
};

}  // namespace sim

#endif
