#include "hosts/mdxfiles/CheckObserver.h"

#include "hosts/mdxfiles/CheckRefusal.h"

namespace mdxfiles {

CheckObserver::CheckObserver(MdxCheckResult& result, Findings& findings,
                             const CheckOptions& options)
    : position_(result),
      findings_(findings),
      line_ends_(position_, findings),
      header_(position_, findings),
      data_(position_, findings, header_),
      keeper_(position_, options),
      judge_(position_, findings, options)
{
}

void CheckObserver::OnOpen(const char* file_name, eOpenFailure failure, int error)
{
    MdxCheckResult& result = position_.result;
    ++openings_;
    if (openings_ == 1) {
        result.file = file_name;
        result.data_file = file_name;
    } else {
        result.data_file = file_name;
        position_.pair = result.data_file != result.file;
        header_.header_over();
    }
    open_failure_ = failure;
    open_error_ = error;
}

void CheckObserver::OnHeaderLine(const CMDXHeaderLine& line, const CMDXHeader& header)
{
    position_.header = header;
    const std::string& file = position_.result.file;
    if (line.m_nLine == 1) line_ends_.byte_order_mark_of(file, line.m_strAsRead, false);
    line_ends_.line_ends_of(file, line.m_nLine, line.m_strAsRead);
    header_.on_key_line(line, header);
}

void CheckObserver::OnTextLine(std::uint32_t row, std::string_view line)
{
    const std::uint64_t line_number = position_.first_data_line() + row;
    const std::string& file = position_.result.data_file;
    if (row == 0 && position_.pair) line_ends_.byte_order_mark_of(file, line, true);
    line_ends_.line_ends_of(file, line_number, line);
    data_.on_text_line(row, line);
}

void CheckObserver::OnTextField(std::uint32_t row, std::uint32_t field_index,
                                std::string_view field, double value, std::size_t number_length)
{
    data_.on_text_field(row, field_index, field, value, number_length);
}

void CheckObserver::OnBinaryEnd(std::uint64_t bytes_read, std::uint64_t bytes_after)
{
    data_.on_binary_end(bytes_read, bytes_after);
}

void CheckObserver::OnRows(std::uint32_t first_row, std::uint32_t row_count, const CMDXData& window)
{
    keeper_.keep(first_row, row_count, window);
    judge_.on_rows(first_row, row_count, window);
}

void CheckObserver::refused(const CMDXResult& refusal, const std::string& message)
{
    tell_refusal(refusal, message, position_, header_, findings_, open_failure_, open_error_);
}

}  // namespace mdxfiles
