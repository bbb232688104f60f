// Listens to the library's reading of one file and hands what it hears to the pieces of the
// check, in the order it comes: the openings, the header's lines, the data's lines and
// fields, the rows. It holds those pieces and where the reading stands; it judges nothing
// itself.
#ifndef HARMONODE_HOSTS_MDXFILES_CHECKOBSERVER_H
#define HARMONODE_HOSTS_MDXFILES_CHECKOBSERVER_H

#include "hosts/mdxfiles/DataFindings.h"
#include "hosts/mdxfiles/Findings.h"
#include "hosts/mdxfiles/HeaderFindings.h"
#include "hosts/mdxfiles/LineEndFindings.h"
#include "hosts/mdxfiles/MdxCheck.h"
#include "hosts/mdxfiles/ReadPosition.h"
#include "hosts/mdxfiles/RowJudge.h"
#include "hosts/mdxfiles/RowKeeper.h"
#include "mdx/MDXData.h"
#include "mdx/MDXHeader.h"
#include "mdx/MDXObserver.h"
#include "mdx/MDXResult.h"
#include "platform/ReadOnlyFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace mdxfiles {

class CheckObserver : public CMDXObserver {
public:
    CheckObserver(MdxCheckResult& result, Findings& findings, const CheckOptions& options);

    void OnOpen(const char* file_name, eOpenFailure failure, int error) override;
    void OnHeaderLine(const CMDXHeaderLine& line, const CMDXHeader& header) override;
    void OnTextLine(std::uint32_t row, std::string_view line) override;
    void OnTextField(std::uint32_t row, std::uint32_t field_index, std::string_view field,
                     double value, std::size_t number_length) override;
    void OnLineAfterRows(std::string_view line) override { data_.on_line_after_rows(line); }
    void OnBinaryEnd(std::uint64_t bytes_read, std::uint64_t bytes_after) override;
    void OnRows(std::uint32_t first_row, std::uint32_t row_count, const CMDXData& window) override;

    std::uint64_t rows_told() const { return judge_.rows_told(); }
    bool repeats_bounded() const { return judge_.repeats_bounded(); }

    // The finding on a reading the library refuses.
    void refused(const CMDXResult& refusal, const std::string& message);

    // The findings on the data block of a loaded file, and the rows that are the file's own.
    std::size_t data_over(std::uint32_t table_rows) { return data_.data_over(table_rows); }

private:
    ReadPosition position_;
    Findings& findings_;
    LineEndFindings line_ends_;
    HeaderFindings header_;
    DataFindings data_;
    RowKeeper keeper_;
    RowJudge judge_;
    int openings_ = 0;
    eOpenFailure open_failure_ = OPEN_FAILURE_NONE;
    int open_error_ = 0;
};

}  // namespace mdxfiles

#endif
