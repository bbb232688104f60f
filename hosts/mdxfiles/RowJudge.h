// What the library takes of the rows' values without a word but what is surely not meant
// (errors) or odd (warnings): values that are not finite, a second DC row, negative and
// repeated frequencies, frequencies above the Nyquist frequency of the time step, and
// frequencies whose phase no host can evaluate (EvaluableFrequency.h).
#ifndef HARMONODE_HOSTS_MDXFILES_ROWJUDGE_H
#define HARMONODE_HOSTS_MDXFILES_ROWJUDGE_H

#include "hosts/mdxfiles/Findings.h"
#include "hosts/mdxfiles/FirstRowOfFrequency.h"
#include "hosts/mdxfiles/MdxCheck.h"
#include "hosts/mdxfiles/ReadPosition.h"
#include "hosts/mdxfiles/SeriesRow.h"
#include "mdx/MDXData.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mdxfiles {

class RowJudge {
public:
    RowJudge(const ReadPosition& position, Findings& findings, const CheckOptions& options);

    // Rows first_row to first_row + row_count - 1, as the window of the library's table
    // holds them.
    void on_rows(std::uint32_t first_row, std::uint32_t row_count, const CMDXData& window);

    // How many rows the reading told; whether repeats were sought past the table of first rows.
    std::uint64_t rows_told() const { return rows_told_; }
    bool repeats_bounded() const { return first_row_of_.full(); }

private:
    // Row i of text data is line line_of_row(i) of the file.
    void judge_row(std::uint64_t i, const SeriesRow& row);

    // "row i: " in front of a finding on a binary row, which has no line.
    std::string row_name(std::uint64_t i) const;
    void value_error(std::uint64_t i, const char* text);
    // The text is made only when the finding is shown.
    template <typename Text>
    void value_warning(std::uint64_t i, Text&& text)
    {
        if (findings_.values_full()) {
            findings_.count_value();
            return;
        }
        findings_.value_warning(position_.result.data_file, position_.line_of_row(i),
                                row_name(i) + text());
    }

    const ReadPosition& position_;
    Findings& findings_;
    const CheckOptions& options_;
    std::optional<double> nyquist_;
    FirstRowOfFrequency first_row_of_;
    double previous_frequency_ = 0.0;
    std::uint64_t rows_told_ = 0;
};

}  // namespace mdxfiles

#endif
