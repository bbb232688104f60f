#include "hosts/mdxfiles/MdxFieldText.h"

#include "platform/CCharacters.h"

namespace mdxfiles {

FieldKind classify_field(std::string_view field, std::size_t number_length)
{
    if (field.empty()) return FieldKind::empty;
    if (number_length >= field.size()) return FieldKind::number;
    if (number_length > 0 && field[number_length] == ',' && number_length + 1 < field.size() &&
        IsCDigit(field[number_length + 1])) {
        return FieldKind::decimal_comma;
    }
    return FieldKind::not_a_number;
}

}  // namespace mdxfiles
