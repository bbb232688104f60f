// The whole content of a file, byte for byte ("" when it cannot be read).
#ifndef HARMONODE_TESTS_SUPPORT_FILETEXT_H
#define HARMONODE_TESTS_SUPPORT_FILETEXT_H

#include <string>

std::string file_text(const std::string& path);

#endif
