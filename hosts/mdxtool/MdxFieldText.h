// How much of a text field the C library's atof takes as its number, so that the checker
// can say when a field is not entirely a number (a unit after it, a decimal comma, no
// number at all). The value itself always comes from AtofC, as in the library.
#ifndef HARMONODE_HOSTS_MDXTOOL_MDXFIELDTEXT_H
#define HARMONODE_HOSTS_MDXTOOL_MDXFIELDTEXT_H

#include <cstddef>
#include <string_view>

// The length of the longest prefix of field (white space already removed at its front)
// that atof reads as a number: a decimal or hexadecimal number, an infinity or a NaN,
// with its sign; 0 when there is none.
std::size_t number_prefix_length(std::string_view field);

enum class FieldKind {
    number,         // entirely a number
    empty,          // nothing: reads as 0
    no_number,      // no number at its front: reads as 0
    decimal_comma,  // a number, then a comma and digits: "325,27" reads as 325
    trailing_text,  // a number, then other text: "325.27 V" reads as 325.27
};

// What a trimmed field is, in the terms above.
FieldKind classify_field(std::string_view field);

#endif
