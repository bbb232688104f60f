// How every program's main ends: the work's exit status, or its error as one line on
// stderr, "PROGRAM: what is wrong", and the error's status (HostError.h). An error of any
// other kind (out of memory where no reader named its file: "PROGRAM: not enough memory";
// an error passing out of the library) ends with status 1. SIGINT and SIGTERM end it as
// InterruptCleanup.h says.
#ifndef HARMONODE_HOSTS_PROGRAM_KIT_PROGRAMMAIN_H
#define HARMONODE_HOSTS_PROGRAM_KIT_PROGRAMMAIN_H

#include <functional>
#include <string>
#include <string_view>

namespace program_kit {

int run_reporting_errors(const std::string& program, const std::function<int()>& work);

// A line as a program prints it (its error, a warning, a hint, a message of the library):
// control characters shown as \n, \r, \t or \xHH, so that a file name holding a line break
// never splits the one line into two. Everything else is printed as it is.
std::string one_line(std::string_view text);

}  // namespace program_kit

#endif
