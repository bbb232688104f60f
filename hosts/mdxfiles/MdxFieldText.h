// What a text field is, once the library's reader has said how much of it forms the number
// it stores: entirely a number, empty, or not entirely a number (a unit after it, a
// decimal comma, no number at all).
#ifndef HARMONODE_HOSTS_MDXFILES_MDXFIELDTEXT_H
#define HARMONODE_HOSTS_MDXFILES_MDXFIELDTEXT_H

#include <cstddef>
#include <string_view>

namespace mdxfiles {

enum class FieldKind {
    number,         // entirely a number
    empty,          // nothing: reads as 0
    not_a_number,   // no number, or a number and then other text ("25O", "325.27 V")
    decimal_comma,  // a number, then a comma and digits: "325,27" reads as 325
};

// field: white space removed at both ends; number_length: how many of its characters the
// reader took as the number (0 when none).
FieldKind classify_field(std::string_view field, std::size_t number_length);

}  // namespace mdxfiles

#endif
