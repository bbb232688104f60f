#include "tests/mdxtool/MdxProgram.h"

#include <cstdlib>
#include <sstream>

using mdxfiles::SeriesRow;

std::string mdx_program()
{
    return HARMONODE_MDX_PROGRAM;
}

bool fit_built()
{
    return HARMONODE_FIT_BUILT != 0;
}

const char kFitLeftOut[] =
    "harmonode-mdx fit is not built (install libfftw3-dev libsndfile1-dev pkg-config)";

std::vector<SeriesRow> text_mdx_rows(const std::string& text)
{
    std::vector<SeriesRow> rows;
    const std::size_t end = text.find("END:=");
    if (end == std::string::npos) return rows;
    std::istringstream lines(text.substr(text.find('\n', end) + 1));
    std::string line;
    while (std::getline(lines, line)) {
        SeriesRow row;
        char* next = nullptr;
        row.frequency = std::strtod(line.c_str(), &next);
        row.amplitude = std::strtod(next + 1, &next);
        row.phase = std::strtod(next + 1, &next);
        rows.push_back(row);
    }
    return rows;
}
