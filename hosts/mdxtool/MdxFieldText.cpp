#include "hosts/mdxtool/MdxFieldText.h"

#include "platform/CCharacters.h"
#include "platform/NumberConversion.h"

#include <string>

namespace {

// Digits, an optional point with digits, an optional exponent: the decimal form.
std::size_t decimal_length(std::string_view text)
{
    std::size_t i = 0;
    std::size_t digits = 0;
    while (i < text.size() && IsCDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsCDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const std::size_t exponent_begin = j;
        while (j < text.size() && IsCDigit(text[j])) ++j;
        if (j > exponent_begin) i = j;
    }
    return i;
}

}  // namespace

std::size_t number_prefix_length(std::string_view field)
{
    std::size_t sign = 0;
    if (!field.empty() && (field[0] == '+' || field[0] == '-')) sign = 1;
    const std::string_view rest = field.substr(sign);
    // The other forms need zero-terminated text; a short copy is enough to see them.
    const std::string head(rest.substr(0, 512));
    double value = 0.0;
    const char* end = nullptr;
    if (StrtodNonDecimal(head.c_str(), false, &value, &end)) {
        return sign + static_cast<std::size_t>(end - head.c_str());
    }
    const std::size_t length = decimal_length(rest);
    return length == 0 ? 0 : sign + length;
}

FieldKind classify_field(std::string_view field)
{
    if (field.empty()) return FieldKind::empty;
    const std::size_t length = number_prefix_length(field);
    if (length == 0) return FieldKind::no_number;
    if (length == field.size()) return FieldKind::number;
    if (field[length] == ',' && length + 1 < field.size() && IsCDigit(field[length + 1])) {
        return FieldKind::decimal_comma;
    }
    return FieldKind::trailing_text;
}
