// The whole content of a file, byte for byte ("" when it cannot be read), and the names
// in a folder.
#ifndef HARMONODE_TESTS_SUPPORT_FILETEXT_H
#define HARMONODE_TESTS_SUPPORT_FILETEXT_H

#include <filesystem>
#include <set>
#include <string>

std::string file_text(const std::string& path);

// The names of the entries of folder (not below it), without the folder.
std::set<std::string> names_in(const std::filesystem::path& folder);

#endif
