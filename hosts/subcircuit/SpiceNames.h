// Names and comments that every SPICE reads the same way. SPICE 3f5, ngspice, LTspice,
// PSpice and Xyce all take a name of letters, digits and underscores that begins with a
// letter (case does not matter); anything else (blanks, dots, '=', parentheses, letters
// outside ASCII) is read as a separator, an operator or a scale factor by one of them.
#ifndef HARMONODE_HOSTS_SUBCIRCUIT_SPICENAMES_H
#define HARMONODE_HOSTS_SUBCIRCUIT_SPICENAMES_H

#include <string>
#include <string_view>

namespace subcircuit {

// A letter, then letters, digits and underscores.
bool is_spice_name(std::string_view name);

// The subcircuit name for a file: its name without folder and last extension, each
// character that is no letter, digit or underscore made an underscore, "mdx_" in front
// when it does not begin with a letter ("mains 50Hz.mdx": "mains_50Hz", "3phase.mdk":
// "mdx_3phase"); "harmonode" when nothing is left.
std::string spice_name_for_file(std::string_view file);

// The text as one comment line: every control character (a line feed in a file name)
// shown as '?', so that the comment never ends early.
std::string comment_text(std::string_view text);

}  // namespace subcircuit

#endif
