// Where the code model finds the Harmonode model library when the netlist names none.
#ifndef HARMONODE_HOSTS_CODEMODEL_LIBRARYLOCATION_H
#define HARMONODE_HOSTS_CODEMODEL_LIBRARYLOCATION_H

#include <string>
#include <vector>

// The file harmonode.cm was loaded from (dladdr on its own code), or "" when unknown.
std::string code_model_file();

// The places looked at, in order, for a code model loaded from code_model: the library
// beside it (the build tree: bin/harmonode.cm and bin/libharmonode.so), then
// ../harmonode/libharmonode.so from its folder (installed: lib/ngspice/harmonode.cm and
// lib/harmonode/libharmonode.so).
std::vector<std::string> library_candidates(const std::string& code_model);

// The first candidate that exists, or the first candidate when none does (so that the
// error names where the library was expected).
std::string default_library(const std::string& code_model);

#endif
