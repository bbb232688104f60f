// Pictures drawn by gnuplot: the commands (data included, as inline data blocks) go to
// gnuplot through a pipe, never through a shell command with user text in it; gnuplot
// draws into a private folder (hosts/common/PrivateFolder.h), and the picture goes out
// through the one writer (hosts/common/OutputFile.h), whole or not at all.
#ifndef HARMONODE_HOSTS_MDXTOOL_GNUPLOTPIPE_H
#define HARMONODE_HOSTS_MDXTOOL_GNUPLOTPIPE_H

#include "hosts/common/OutputFile.h"

#include <optional>
#include <string>

enum class PictureFormat { png, svg };

struct PictureSize {
    int width = 900;  // pixels (PNG) or SVG user units
    int height = 700;
};

// From the picture's extension, .png or .svg in any case; none for any other.
std::optional<PictureFormat> picture_format_of(const std::string& path);

// "WxH" with each between 16 and 10000; none otherwise.
std::optional<PictureSize> parse_picture_size(const std::string& text);

// Text as a gnuplot string in single quotes (in which only the quote itself is special,
// written twice); control characters become '?'.
std::string gnuplot_quoted(const std::string& text);

// True when a gnuplot program is on the PATH.
bool gnuplot_available();

// A HostError of status 2 naming path when gnuplot is not installed.
void require_gnuplot(const std::string& path);

// Draws the picture into picture, which the caller commits: gnuplot gets the terminal
// for format and size, its output file, then commands. Throws HostError (status 2 when
// gnuplot is not installed, 1 when it draws nothing), or the writer's HostError.
void draw_with_gnuplot(OutputFile& picture, PictureFormat format, PictureSize size,
                       const std::string& commands);

#endif
