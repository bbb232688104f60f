// --format of the commands that write MDX files (convert, fit, from-table).
#ifndef HARMONODE_HOSTS_MDXTOOL_FORMATOPTION_H
#define HARMONODE_HOSTS_MDXTOOL_FORMATOPTION_H

#include "hosts/mdxfiles/MdxWriter.h"
#include "hosts/program_kit/CommandLine.h"

#include <optional>

namespace mdxtool {

// The layout --format names, or nothing when it is not given; a usage error naming the
// layouts there are for any other name.
std::optional<mdxfiles::MdxFormat> format_option(const program_kit::CommandLine& line);

}  // namespace mdxtool

#endif
