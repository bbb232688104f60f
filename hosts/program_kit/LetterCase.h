// Letter case as the C locale defines it, whatever locale the process has set: only the
// ASCII letters A-Z and a-z have a case, every other byte (UTF-8 and Latin-1 ones too) is
// its own lower case. Names in netlists, file extensions, channel and column names and the
// words of parameters compare the same on every machine, a Turkish one ('I' is not 'ı')
// included.
#ifndef HARMONODE_HOSTS_PROGRAM_KIT_LETTERCASE_H
#define HARMONODE_HOSTS_PROGRAM_KIT_LETTERCASE_H

#include <string>
#include <string_view>

namespace program_kit {

// The text with A-Z made a-z.
std::string lower_case(std::string_view text);

// True when the texts are the same but for the case of ASCII letters.
bool same_ignoring_case(std::string_view a, std::string_view b);

}  // namespace program_kit

#endif
