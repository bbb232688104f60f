// What the bytes of a file's lines say about how it was saved: a byte-order mark, line ends
// of a carriage return alone (said once per file).
#ifndef HARMONODE_HOSTS_MDXFILES_LINEENDFINDINGS_H
#define HARMONODE_HOSTS_MDXFILES_LINEENDFINDINGS_H

#include "hosts/mdxfiles/Findings.h"
#include "hosts/mdxfiles/ReadPosition.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace mdxfiles {

class LineEndFindings {
public:
    LineEndFindings(const ReadPosition& position, Findings& findings);

    // The byte-order mark first_line of file begins with, if any: in a header it is read as
    // text of the first line, in data (data: the data file of a pair) as part of a number.
    void byte_order_mark_of(const std::string& file, std::string_view first_line, bool data);

    // A carriage return inside a line (one right before the line feed belongs to the line
    // end): the file's lines end in a carriage return alone, which the library does not
    // take as a line end. Said once per file.
    void line_ends_of(const std::string& file, std::uint64_t line_number, std::string_view line);

private:
    const ReadPosition& position_;
    Findings& findings_;
    bool cr_said_in_header_ = false;
    bool cr_said_in_data_ = false;
};

}  // namespace mdxfiles

#endif
