// The findings on an MDX file's header: each key line as it is read (unknown keys and
// their likely meaning, two keys on a line, a key given again, text after a count, a
// separator at the end of its line), and the header as a whole once the data begin.
#ifndef HARMONODE_HOSTS_MDXFILES_HEADERFINDINGS_H
#define HARMONODE_HOSTS_MDXFILES_HEADERFINDINGS_H

#include "hosts/mdxfiles/Findings.h"
#include "hosts/mdxfiles/ReadPosition.h"
#include "mdx/MDXHeader.h"

namespace mdxfiles {

class HeaderFindings {
public:
    HeaderFindings(ReadPosition& position, Findings& findings);

    // A key line as the library read it, and the header as it stands after it; notes the
    // key's line in the position.
    void on_key_line(const CMDXHeaderLine& line, const CMDXHeader& header);

    // The findings on the header as a whole, once it has been read: false when the file
    // gives no rows at all (nothing more is said about its data then). Said once; later
    // calls give the same answer.
    bool header_over();

    // Whether the last key line read had its count (DIM:= or LEN:= with a number).
    bool last_count_read() const { return last_count_read_; }

private:
    // "LEN:= 1 rows": text after the count is ignored by the library; say so once. Shown
    // as written, not upper-cased.
    void count_followed_by(const CMDXHeaderLine& line, eMDXHeaderKey key);

    ReadPosition& position_;
    Findings& findings_;
    bool any_key_ = false;
    bool last_count_read_ = false;
    bool header_checked_ = false;
    bool header_gives_rows_ = false;
};

}  // namespace mdxfiles

#endif
