/*
 * Reads a picture's size from its leading bytes or root tag, and the points from a gnuplot data
 * block.
 */
#include "tests/support/PictureFile.h"

#include <cstddef>
#include <regex>
#include <sstream>

std::pair<int, int> picture_size(const std::string& bytes, bool png)
{
    if (png) {
        // 24 bytes cover the 8-byte signature, the chunk's length and type at 8 and 12, and width
        // and height at 16 and 20.
        if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
            bytes.compare(12, 4, "IHDR") != 0) {
            return {0, 0};
        }
        // Most significant byte first: 0, 0, 2, 128 gives 2 * 256 + 128 = 640.
        auto big_endian = [&](std::size_t at) {
            int value = 0;
            for (std::size_t i = 0; i < 4; ++i)
                value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
            return value;
        };
        return {big_endian(16), big_endian(20)};
    }
    std::smatch match;
    // Matches only whole numbers, with width before height.
    static const std::regex root(R"re(<svg[^>]*\swidth="(\d+)"[^>]*\sheight="(\d+)")re");
    if (!std::regex_search(bytes, match, root) || bytes.find("</svg>") == std::string::npos) {
        return {0, 0};
    }
    return {std::stoi(match[1]), std::stoi(match[2])};
}

std::vector<std::pair<double, double>> gnuplot_data_block(const std::string& commands,
                                                          const std::string& name)
{
    const std::string begin = "$" + name + " << EOD\n";
    const std::size_t at = commands.find(begin);
    if (at == std::string::npos) return {};
    const std::size_t from = at + begin.size();
    // The search starts past the opening line, which itself ends in EOD; without a closing mark
    // the block runs to the end of the text.
    std::istringstream lines(commands.substr(from, commands.find("EOD\n", from) - from));
    std::vector<std::pair<double, double>> points;
    double x = 0.0;
    double y = 0.0;
    while (lines >> x >> y) points.emplace_back(x, y);
    return points;
}
