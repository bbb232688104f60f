// The rows of a checked file into its result while the options ask for them all; a table
// with more rows than asked for leaves none there.
#ifndef HARMONODE_HOSTS_MDXFILES_ROWKEEPER_H
#define HARMONODE_HOSTS_MDXFILES_ROWKEEPER_H

#include "hosts/mdxfiles/MdxCheck.h"
#include "hosts/mdxfiles/ReadPosition.h"
#include "mdx/MDXData.h"

#include <cstdint>

namespace mdxfiles {

class RowKeeper {
public:
    RowKeeper(ReadPosition& position, const CheckOptions& options);

    // Rows first_row to first_row + row_count - 1, as the window of the library's table holds them.
    void keep(std::uint32_t first_row, std::uint32_t row_count, const CMDXData& window);

private:
    ReadPosition& position_;
    const CheckOptions& options_;
    bool keeping_ = options_.rows_to_keep != 0;
};

}  // namespace mdxfiles

#endif
