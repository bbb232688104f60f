#include "hosts/program_kit/LetterCase.h"

#include "platform/CCharacters.h"

#include <algorithm>

namespace program_kit {

std::string lower_case(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) c = ToLowerC(c);
    return lower;
}

bool same_ignoring_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ToLowerC(x) == ToLowerC(y);
           });
}

}  // namespace program_kit
