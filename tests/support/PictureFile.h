// What a picture file says of itself: a PNG's size from its IHDR chunk, an SVG's from its
// root element.
#ifndef HARMONODE_TESTS_SUPPORT_PICTUREFILE_H
#define HARMONODE_TESTS_SUPPORT_PICTUREFILE_H

#include <string>
#include <utility>

// The width and height a PNG's IHDR chunk (png) or an SVG's root element gives; {0, 0}
// when bytes are neither (or the SVG has no closing tag).
std::pair<int, int> picture_size(const std::string& bytes, bool png);

#endif
