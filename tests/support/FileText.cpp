#include "tests/support/FileText.h"

#include <fstream>
#include <sstream>

std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
