// What a picture file says of itself: a PNG's size from its IHDR chunk, an SVG's from its
// root element; and the data handed to gnuplot for it.
#ifndef HARMONODE_TESTS_SUPPORT_PICTUREFILE_H
#define HARMONODE_TESTS_SUPPORT_PICTUREFILE_H

#include <string>
#include <utility>
#include <vector>

// The width and height a PNG's IHDR chunk (png) or an SVG's root element gives; {0, 0}
// when bytes are neither (or the SVG has no closing tag).
std::pair<int, int> picture_size(const std::string& bytes, bool png);

// The points of the two-column inline data block $name of gnuplot commands ("$name << EOD"
// ... "EOD"); none when there is no such block.
std::vector<std::pair<double, double>> gnuplot_data_block(const std::string& commands,
                                                          const std::string& name);

#endif
