// The findings on an MDX file's data block: its text lines and fields as they are read
// (a zero byte in a line, empty fields, decimal commas, fields that are no number), what
// follows the rows, and the block as a whole once the file is loaded (binary data that
// end early or go on).
#ifndef HARMONODE_HOSTS_MDXFILES_DATAFINDINGS_H
#define HARMONODE_HOSTS_MDXFILES_DATAFINDINGS_H

#include "hosts/mdxfiles/Findings.h"
#include "hosts/mdxfiles/HeaderFindings.h"
#include "hosts/mdxfiles/ReadPosition.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mdxfiles {

class DataFindings {
public:
    DataFindings(const ReadPosition& position, Findings& findings, HeaderFindings& header);

    void on_text_line(std::uint32_t row, std::string_view line) const;
    void on_text_field(std::uint32_t row, std::uint32_t field_index, std::string_view field,
                       double value, std::size_t number_length) const;
    void on_line_after_rows(std::string_view line);
    void on_binary_end(std::uint64_t bytes_read, std::uint64_t bytes_after);

    // The findings on the data block of a loaded file; the rows whose values are the
    // file's own (a binary block that ends early leaves the rest at 0).
    std::size_t data_over(std::uint32_t table_rows);

private:
    const ReadPosition& position_;
    Findings& findings_;
    HeaderFindings& header_;
    std::uint64_t lines_after_ = 0;
    std::uint64_t more_lines_ = 0;
    std::uint64_t first_more_line_ = 0;
    std::uint64_t binary_bytes_read_ = 0;
    std::uint64_t binary_bytes_after_ = 0;
};

}  // namespace mdxfiles

#endif
