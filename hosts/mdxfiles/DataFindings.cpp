#include "hosts/mdxfiles/DataFindings.h"

#include "hosts/mdxfiles/FindingWords.h"
#include "hosts/mdxfiles/MdxFieldText.h"
#include "hosts/program_kit/NumberText.h"
#include "mdx/MDXLineText.h"

#include <string>

using program_kit::brief_text;
using program_kit::round_trip_text;

namespace mdxfiles {

DataFindings::DataFindings(const ReadPosition& position, Findings& findings, HeaderFindings& header)
    : position_(position), findings_(findings), header_(header)
{
}

void DataFindings::on_text_line(std::uint32_t row, std::string_view line) const
{
    if (MDXLineText(line).size() != line.size()) {
        findings_.warning(position_.result.data_file, position_.first_data_line() + row,
                          "a zero byte ends this line's text");
    }
}

void DataFindings::on_text_field(std::uint32_t row, std::uint32_t field_index,
                                 std::string_view field, double value,
                                 std::size_t number_length) const
{
    const FieldKind kind = classify_field(field, number_length);
    if (kind == FieldKind::number) return;
    const std::string& file = position_.result.data_file;
    const std::uint64_t line_number = position_.first_data_line() + row;
    const std::string name = kFieldNames[field_index];
    const std::string what = name + " \"" + shown(field) + "\"";
    switch (kind) {
        case FieldKind::number:
            break;
        case FieldKind::empty:
            findings_.warning(file, line_number, name + " is empty: reads as 0");
            break;
        case FieldKind::decimal_comma:
            findings_.error(file, line_number,
                            what + " has a decimal comma: the library reads " +
                                round_trip_text(value) + " (the decimal mark is a point)");
            break;
        case FieldKind::not_a_number:
            findings_.error(file, line_number,
                            what + " is not a number: the library reads " + round_trip_text(value));
            break;
    }
}

void DataFindings::on_line_after_rows(std::string_view line)
{
    const std::uint64_t line_number =
        position_.first_data_line() + position_.header.m_nCount + lines_after_;
    ++lines_after_;
    if (TrimMDXField(MDXLineText(line)).empty()) return;
    if (more_lines_++ == 0) first_more_line_ = line_number;
}

void DataFindings::on_binary_end(std::uint64_t bytes_read, std::uint64_t bytes_after)
{
    binary_bytes_read_ = bytes_read;
    binary_bytes_after_ = bytes_after;
}

std::size_t DataFindings::data_over(std::uint32_t table_rows)
{
    if (!header_.header_over()) return 0;
    const CMDXHeader& header = position_.header;
    const std::uint32_t count = header.m_nCount;
    if (!position_.is_binary()) {
        if (more_lines_ > 0) {
            findings_.warning(position_.result.data_file, first_more_line_,
                              std::to_string(more_lines_) +
                                  (more_lines_ == 1 ? " more line" : " more lines") +
                                  " after the " + std::to_string(count) + " rows of " + kLen +
                                  std::to_string(count) + " are not read");
        }
        return table_rows;
    }
    const std::string& file = position_.result.data_file;
    if (header.m_nChannels == 0) {
        findings_.error(file, position_.key_line[MDX_KEY_TYP],
                        "binary data without " + kDim +
                            ": the library reads no value and every "
                            "row is 0 (give " +
                            kDim + "3)");
        return 0;
    }
    const std::uint64_t width = position_.value_width();
    const std::uint64_t row_bytes = std::uint64_t{header.m_nChannels} * width;
    const double wanted = static_cast<double>(count) * static_cast<double>(row_bytes);
    if (static_cast<double>(binary_bytes_read_) < wanted) {
        const std::uint64_t full_rows = binary_bytes_read_ / row_bytes;
        findings_.error(file, 0,
                        "the binary data hold " +
                            brief_text(static_cast<double>(binary_bytes_read_)) + " bytes, " +
                            kLen + std::to_string(count) + " x " + kDim +
                            std::to_string(header.m_nChannels) + " x " + std::to_string(width) +
                            " = " + brief_text(wanted) +
                            (binary_bytes_read_ % width != 0 ? ": they end inside a value" : "") +
                            ": from row " + std::to_string(full_rows) + " on the library reads 0");
        return static_cast<std::size_t>(full_rows);
    }
    if (binary_bytes_after_ > 0) {
        findings_.warning(file, 0,
                          brief_text(static_cast<double>(binary_bytes_after_)) +
                              " bytes after the " + std::to_string(count) + " rows of " + kLen +
                              std::to_string(count) + " are not read");
    }
    return table_rows;
}

}  // namespace mdxfiles
