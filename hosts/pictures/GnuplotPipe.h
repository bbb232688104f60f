// Pictures drawn by gnuplot: the commands (data included, as inline data blocks) go to
// gnuplot through a pipe, never through a shell command with user text in it; gnuplot
// draws into a private folder (hosts/program_kit/PrivateFolder.h), and the picture goes out
// through the one writer (hosts/program_kit/OutputFile.h), whole or not at all.
#ifndef HARMONODE_HOSTS_PICTURES_GNUPLOTPIPE_H
#define HARMONODE_HOSTS_PICTURES_GNUPLOTPIPE_H

#include "hosts/program_kit/OutputFile.h"

#include <optional>
#include <string>

namespace pictures {

enum class PictureFormat { png, svg };

struct PictureSize {
    int width = 900;  // pixels (PNG) or SVG user units
    int height = 700;
};

// From the picture's extension, .png or .svg in any case; none for any other.
std::optional<PictureFormat> picture_format_of(const std::string& path);

// The smallest picture the programs' pictures (up to three panels stacked, a title, axis
// labels, the text at its smallest, 6 points) are drawn in: gnuplot refuses narrower ones
// below about 70 pixels ("Terminal canvas area too small"); lower ones it draws with the
// panels' text over each other, with no room left for the curves. And the largest side.
inline constexpr PictureSize kSmallestPicture{200, 180};
inline constexpr int kLargestPictureSide = 10000;

// "WxH" from kSmallestPicture to kLargestPictureSide each; none otherwise.
std::optional<PictureSize> parse_picture_size(const std::string& text);

// The text size (points) for a picture: 10 at the default size, smaller on small pictures
// so that the panels keep room for their curves.
int picture_font_points(PictureSize size);

// The left and right margins of every panel, in characters, so that the panels' axes line
// up whatever their tic labels.
inline constexpr char kPanelMargins[] = "set lmargin 10\nset rmargin 3\n";

// A picture too low for a title over each panel: the panels go without (the picture's own
// title stays), so that their curves keep room.
bool compact_picture(PictureSize size);

// The plotting area of one of panels panels stacked in a picture, in pixels: the picture's
// share less the margins, the title, the tic labels and the axis label.
struct PanelArea {
    double width = 0.0;
    double height = 0.0;
};
PanelArea panel_area(PictureSize size, int panels);

// Axis tics for a panel of the given length in pixels: "set xtics STEP\n" (or ytics) with
// a step of 1, 2 or 5 times a power of ten such that the tic labels, label_chars
// characters wide (x) or a line high (y), do not run into each other; gnuplot's own
// choice when span is not a positive finite number.
std::string tics_command(char axis, double span, double pixels, PictureSize size,
                         double label_chars = 1.0);

// "set title TITLE", or "unset title" on a compact picture.
std::string panel_title(const std::string& title, PictureSize size);

// Text as a gnuplot string in single quotes (in which only the quote itself is special,
// written twice); control characters become '?'.
std::string gnuplot_quoted(const std::string& text);

// True when a gnuplot program is on the PATH.
bool gnuplot_available();

// A PictureError (gnuplot_missing) naming path when gnuplot is not installed.
void require_gnuplot(const std::string& path);

// Draws the picture into picture, which the caller commits: gnuplot gets the terminal
// for format and size, its output file, then commands. Throws PictureError when gnuplot is
// not installed or draws nothing whole, or the writer's HostError.
void draw_with_gnuplot(program_kit::OutputFile& picture, PictureFormat format, PictureSize size,
                       const std::string& commands);

}  // namespace pictures

#endif
