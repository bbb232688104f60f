#include "hosts/mdxfiles/RowKeeper.h"

#include "hosts/mdxfiles/SeriesRow.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace mdxfiles {

RowKeeper::RowKeeper(ReadPosition& position, const CheckOptions& options)
    : position_(position), options_(options)
{
}

void RowKeeper::keep(std::uint32_t first_row, std::uint32_t row_count, const CMDXData& window)
{
    if (!keeping_) return;
    std::vector<SeriesRow>& rows = position_.result.rows;
    const std::uint64_t wanted = std::uint64_t{first_row} + row_count;
    if (wanted > options_.rows_to_keep) {
        keeping_ = false;
        std::vector<SeriesRow>().swap(rows);
        return;
    }
    // The room for the rows of LEN:= at once, as the library's table takes it: one
    // copy, never a second while it grows.
    if (first_row == 0) {
        rows.reserve(static_cast<std::size_t>(
            std::min<std::uint64_t>(position_.header.m_nCount, options_.rows_to_keep)));
    }
    for (std::uint32_t k = 0; k < row_count; ++k) {
        rows.push_back({window.m_pdFrequency[k], window.m_pdAmplitude[k], window.m_pdPhase[k]});
    }
}

}  // namespace mdxfiles
