// The code model's text parameters as ngspice hands them over, and what they mean.
//
// ngspice takes the quotes off a quoted model parameter and then splits the model line at
// blanks, so a blank cannot reach the code model as written: "/home/me/my tables/x.mdx"
// arrives as "/home/me/my" and a stray parameter "tables". A file name with blanks is
// written with each blank as \040 (as in /etc/fstab): "/home/me/my\040tables/x.mdx".
// Other bytes (UTF-8 names too) arrive as written inside the quotes, lower-cased.
// The parameter file is the exception ngspice makes: the quoted name of a model's
// file="..." keeps its blanks and its case, and the code model takes it as it arrives.
#ifndef HARMONODE_HOSTS_CODEMODEL_PARAMETERTEXT_H
#define HARMONODE_HOSTS_CODEMODEL_PARAMETERTEXT_H

#include <optional>
#include <string>

namespace codemodel {

// The name with every backslash followed by three octal digits (\040, \134, ...) replaced
// by the byte they give; any other backslash (and \000) stays as it is.
std::string decoded_file_name(const std::string& text);

// What the model parameter "check" asks of the checker's findings on the MDX file.
enum class FileCheck {
    kError,  // errors stop the device, warnings are printed (the default)
    kWarn,   // errors and warnings are printed, the device runs as the library reads the file
    kOff,    // the file is not checked
};

// The setting of check ("error", "warn" or "off", in any case; none: the default), or none
// when the text is none of them.
std::optional<FileCheck> file_check_of(const std::optional<std::string>& text);

}  // namespace codemodel

#endif
