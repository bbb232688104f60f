// Where the checker's reading of one file stands: the header as read so far and the lines
// of its keys, the file of the header and the file of the data (the same but for a pair),
// and the result the pieces of the check fill in.
#ifndef HARMONODE_HOSTS_MDXFILES_READPOSITION_H
#define HARMONODE_HOSTS_MDXFILES_READPOSITION_H

#include "hosts/mdxfiles/MdxCheck.h"
#include "mdx/MDXHeader.h"

#include <cstdint>

namespace mdxfiles {

struct ReadPosition {
    explicit ReadPosition(MdxCheckResult& checked) : result(checked) {}

    bool is_binary() const { return header.m_cType != 'A'; }
    std::uint64_t value_width() const
    {
        return header.m_cType == '4' || header.m_cType == 'O' ? 4 : 8;
    }
    std::uint64_t first_data_line() const { return pair ? 1 : key_line[MDX_KEY_END] + 1; }
    // The line of row i of text data; 0 for binary data, whose rows have no lines.
    std::uint64_t line_of_row(std::uint64_t i) const
    {
        return is_binary() ? 0 : first_data_line() + i;
    }

    MdxCheckResult& result;
    CMDXHeader header;
    bool pair = false;
    std::uint64_t key_line[kMDXHeaderKeys] = {};
};

}  // namespace mdxfiles

#endif
