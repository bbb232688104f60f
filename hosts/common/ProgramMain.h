// How every program's main ends: the work's exit status, or its error as one line on
// stderr, "PROGRAM: what is wrong", and the error's status (HostError.h). An error of any
// other kind (out of memory, an error passing out of the library) ends with status 1.
#ifndef HARMONODE_HOSTS_COMMON_PROGRAMMAIN_H
#define HARMONODE_HOSTS_COMMON_PROGRAMMAIN_H

#include <functional>
#include <string>

int run_reporting_errors(const std::string& program, const std::function<int()>& work);

#endif
