// ngspice 44 for Windows reads a netlist as UTF-8, while the Harmonode library (as every
// char-based Windows program) opens files by names in the Windows code page. The code
// model hands a name with letters beyond ASCII over in that code page.
#ifndef HARMONODE_HOSTS_CODEMODEL_WINDOWSFILENAME_H
#define HARMONODE_HOSTS_CODEMODEL_WINDOWSFILENAME_H

#include <string>

// On Windows: the UTF-8 name in the code page, when every letter of it is there; else,
// and on every other system, the name as it is.
std::string in_windows_code_page(const std::string& utf8_name);

#endif
