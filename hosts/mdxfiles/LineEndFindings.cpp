#include "hosts/mdxfiles/LineEndFindings.h"

namespace mdxfiles {

namespace {

// The byte-order mark a file begins with, if any.
enum class ByteOrderMark { none, utf8, utf16 };

ByteOrderMark byte_order_mark(std::string_view first_line)
{
    if (first_line.substr(0, 3) == "\xEF\xBB\xBF") return ByteOrderMark::utf8;
    if (first_line.substr(0, 2) == "\xFF\xFE" || first_line.substr(0, 2) == "\xFE\xFF") {
        return ByteOrderMark::utf16;
    }
    return ByteOrderMark::none;
}

}  // namespace

LineEndFindings::LineEndFindings(const ReadPosition& position, Findings& findings)
    : position_(position), findings_(findings)
{
}

void LineEndFindings::byte_order_mark_of(const std::string& file, std::string_view first_line,
                                         bool data)
{
    switch (byte_order_mark(first_line)) {
        case ByteOrderMark::none:
            return;
        case ByteOrderMark::utf8:
            if (data) {
                findings_.error(file, 1,
                                "the file begins with a UTF-8 byte-order mark (EF BB BF): "
                                "the library reads it as part of the first frequency");
            } else {
                findings_.warning(file, 1,
                                  "the file begins with a UTF-8 byte-order mark (EF BB BF): "
                                  "the library reads it as text of the first line");
            }
            return;
        case ByteOrderMark::utf16:
            findings_.error(file, 1,
                            "the file begins with a UTF-16 byte-order mark: the library "
                            "reads 8-bit text only (save the file as ASCII or UTF-8)");
            return;
    }
}

void LineEndFindings::line_ends_of(const std::string& file, std::uint64_t line_number,
                                   std::string_view line)
{
    if (line.find('\r') == std::string_view::npos) return;
    bool& said = file == position_.result.file ? cr_said_in_header_ : cr_said_in_data_;
    if (said) return;
    said = true;
    findings_.error(file, line_number,
                    "line ends of a carriage return alone (CR without LF): the library "
                    "reads on to the next line feed as one line");
}

}  // namespace mdxfiles
